// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ClipText.h"

// The five ways the Copy commands put the selected rows on the clipboard, in
// the order the toolbar's Copy menu and the File menu's "Copy to clipboard"
// both offer them.
enum class CopyKind {
    Complete,
    Filename,
    Extension,
    FilenameExtension,
    Folder,
};

// The parts of a row's path that kind puts on the clipboard.
ClipParts PartsOf(CopyKind kind);
