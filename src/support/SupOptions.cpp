// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupOptions.h"

#include "support/SettingsFile.h"

namespace SupOptions {

QString OptionsFileName;

QString GetOption(const QString& key)
{
    return SettingsFile::Read(OptionsFileName, key);
}

void PutOption(const QString& key, const QString& value)
{
    SettingsFile::Write(OptionsFileName, key, value);
}

} // namespace SupOptions
