// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/CopyKinds.h"

// Maps each copy kind to the path parts it takes; parts a case leaves unnamed, or a value outside
// the enum, get ClipParts' defaults.
ClipParts PartsOf(CopyKind kind)
{
    switch (kind) {
    case CopyKind::Complete: return {.folder = true, .name = true, .extension = true};
    case CopyKind::Filename: return {.name = true};
    case CopyKind::Extension: return {.extension = true};
    case CopyKind::FilenameExtension: return {.name = true, .extension = true};
    case CopyKind::Folder: return {.folder = true};
    }
    return {};
}
