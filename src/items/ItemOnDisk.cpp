// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemOnDisk.h"

#include "items/FoundItem.h"
#include "items/SystemFileOps.h"

// Runs the fuller lookup on the system's file calls, keeping only the folder flag; a failure's
// error is dropped.
std::optional<ItemOnDisk> LookUpItem(const QString& path)
{
    const FoundItem item = LookUpItem(path, SystemFileOps::Instance());
    if (!item.Found())
        return std::nullopt;
    return ItemOnDisk{item.isFolder};
}
