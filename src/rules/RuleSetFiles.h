// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/RenameOptions.h"
#include "support/SaveFailure.h"

#include <QString>

// The rule-set files: the stored rule controls, one key each, in the current
// rule-set file (SupOptions::OptionsFileName). A load reads the file once and
// a save writes it once; a file that cannot be read loads as an empty one,
// and a save that fails says why.
namespace RuleSetFiles {

// "Tessivar Rename.vollix" in the user's Documents folder; "" when the
// system gives no Documents folder.
QString DefaultFileName();

// The stored controls' values as the current file holds them under their
// keys, each read back by its control's kind; a missing file or key reads as
// the empty text does (unchecked, empty, first item). The fields that no
// rule-set file holds are those of a new RenameOptions.
RenameOptions Load();

// Stores the stored controls' values of options under their keys in the
// current file, in rule-set key order. The Documents folder is made first
// when the current file is the default one. Without a current file nothing
// is saved, and nothing fails.
SaveResult Save(const RenameOptions& options);

} // namespace RuleSetFiles
