// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupOptions.h"

namespace SupOptions {

// Looked up on each call, so a new path applies from the next one.
QString OptionsFileName;

QStringList GetOptions(const QStringList& keys)
{
    return SettingsFile::ReadValues(OptionsFileName, keys);
}

SaveResult PutOptions(const QList<SettingsFile::Entry>& entries)
{
    // An empty path is no failure here, though nothing gets stored.
    return SettingsFile::WriteValues(OptionsFileName, entries);
}

} // namespace SupOptions
