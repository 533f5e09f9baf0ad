// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The current rule-set file, named by OptionsFileName.
namespace SupOptions {

// The absolute path of the current rule-set file; empty when the process
// starts. While it is empty or names no file in an existing folder, reads
// give "" and stores write nothing.
extern QString OptionsFileName;

QString GetOption(const QString& key);
void PutOption(const QString& key, const QString& value);

} // namespace SupOptions
