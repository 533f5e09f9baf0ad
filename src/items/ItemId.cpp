// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemId.h"

#include "items/LongPath.h"
#include "support/PathBytes.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// Turns statx answers into ItemId values and decides whether two of them stand for one item.
// IsSameItem takes numbersKept from its caller and compares either the numbers or, where those do
// not last, the look that this method compares.
bool ItemId::SameLook(const ItemId& other) const
{
    if (type != other.type)
        return false;
    return S_ISDIR(type) || (size == other.size && modified == other.modified);
}

bool IsSameItem(const ItemId& known, const ItemId& now, bool numbersKept)
{
    return numbersKept ? known.SameNumber(now) : known.SameLook(now);
}

bool KeepsItemNumbers(const QByteArray& type)
{
    return type != "fuse.sshfs";
}

unsigned ItemIdFields()
{
    return STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
}

ItemId ItemIdOf(const struct statx& st)
{
    ItemId id;
    id.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    id.inode = st.stx_ino;
    // Without the mask bit the birth field means nothing; born then stays NoBirth, and two such
    // items compare by device and inode alone.
    if (st.stx_mask & STATX_BTIME)
        id.born = qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
    id.type = st.stx_mode & S_IFMT;
    id.size = S_ISDIR(st.stx_mode) ? 0 : qint64(st.stx_size);
    id.modified = qint64(st.stx_mtime.tv_sec) * 1000 + st.stx_mtime.tv_nsec / 1000000;
    return id;
}

std::optional<ItemId> ItemIdOf(const QString& path)
{
    const std::optional<QByteArray> bytes = PathBytes::Encode(path);
    struct statx item;
    // A zero byte would end the C string early, so that the call would look at a shorter path.
    if (!bytes || bytes->contains('\0') || LongPath::Lstat(*bytes, item) != 0)
        return std::nullopt;
    return ItemIdOf(item);
}
