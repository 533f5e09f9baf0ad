// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The current rule-set file, named by OptionsFileName.
namespace SupOptions {

// The path of the current rule-set file; empty when the process starts.
extern QString OptionsFileName;

QString GetOption(const QString& key);
void PutOption(const QString& key, const QString& value);

} // namespace SupOptions
