// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The state every renaming run and undo shares, for the life of the process.
namespace Globals {

// A renaming run or an undo is in progress; commands refuse to act meanwhile.
extern bool Working;

// The user asked the current run to stop.
extern bool Aborted;

// The undo record of the last renaming run: per renamed item its new path and
// then its old path, one per line ("\n"), in run order; a folder's paths end
// with "/". Empty when there is nothing to undo.
extern QString UndoFileNames;

} // namespace Globals
