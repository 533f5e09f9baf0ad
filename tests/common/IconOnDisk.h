// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemIcons.h"
#include "support/PathBytes.h"

#include <QString>

#include <optional>

#include <sys/stat.h>

// The icon type of the item at path itself (a link as a link), as the disk
// tells it now; nothing when nothing is there.
inline std::optional<IconType> IconTypeOnDisk(const QString& path)
{
    struct stat item;
    if (::lstat(PathBytes::EncodeLossy(path).constData(), &item) != 0)
        return std::nullopt;
    return IconTypeOf(path, item.st_mode);
}

// The icon icons give the item at path, as the disk tells its type now; -1
// when nothing is there.
inline int IconOnDisk(ItemIcons& icons, const QString& path)
{
    const std::optional<IconType> type = IconTypeOnDisk(path);
    return type ? icons.IconFor(path, *type) : -1;
}
