// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/RenameOptions.h"

#include <QString>

// The rule-set files: the stored rule controls, one key each, in the current
// rule-set file (SupOptions::OptionsFileName). Every call reads or rewrites
// the file afresh; none reports a failure.
namespace RuleSetFiles {

// "Tessivar Rename.vollix" in the user's Documents folder; "" when the
// system gives no Documents folder.
QString DefaultFileName();

// The control's value as the current file holds it under its key, read back
// by the control's kind; a missing file or key reads as the empty text does
// (unchecked, empty, first item).
ControlValue Load(const RuleControl& control);

// Stores the control's value under its key in the current file. The
// Documents folder is made first when the current file is the default one.
void Save(const RuleControl& control, const ControlValue& value);

} // namespace RuleSetFiles
