// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemId.h"

#include "items/LongPath.h"
#include "support/PathBytes.h"

#include <sys/stat.h>

ItemId ItemIdOf(const struct stat& st)
{
    return ItemId{quint64(st.st_dev), quint64(st.st_ino)};
}

std::optional<ItemId> ItemIdOf(const QString& path)
{
    const std::optional<QByteArray> bytes = PathBytes::Encode(path);
    struct stat item;
    if (!bytes || bytes->contains('\0') || LongPath::Lstat(*bytes, item) != 0)
        return std::nullopt;
    return ItemIdOf(item);
}
