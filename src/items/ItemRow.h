// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemId.h"

#include <QString>

#include <limits>
#include <optional>

// One row of the item list: the item's name, its new name and its folder,
// its size and date, and its icon. The item on disk is found again from
// Folder + "/" + name, texts of the path's bytes (PathBytes) that name it
// exactly. The size and date are kept as numbers: the model makes their texts
// for the rows shown.
struct ItemRow
{
    static constexpr qint64 NoDate = std::numeric_limits<qint64>::min();

    QString originalName;
    QString rename;
    QString folder;           // the parent's path without a trailing "/"; "" under "/"
    qint64 length = 0;        // in bytes; 0 for a folder
    qint64 modified = NoDate; // milliseconds since the epoch
    int icon = -1;            // index into the model's shared icons; -1 for none
    // The item as the disk last told it: when the row was made, and after
    // every rename of the row. None for a row not made from the disk. Its
    // size and modification time are length and modified as listed: the
    // list keeps them once, for the cells and the identity alike.
    std::optional<ItemId> id = std::nullopt;
};
