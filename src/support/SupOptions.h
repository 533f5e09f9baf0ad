// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SettingsFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The current rule-set file, named by OptionsFileName.
namespace SupOptions {

// The absolute path of the current rule-set file; empty when the process
// starts. While it is empty or names no file in an existing folder, reads
// give "" and stores write nothing.
extern QString OptionsFileName;

// The values stored under keys, in their order, from one reading of the file.
QStringList GetOptions(const QStringList& keys);

// Stores every entry, in their order, in one write of the file.
SaveResult PutOptions(const QList<SettingsFile::Entry>& entries);

} // namespace SupOptions
