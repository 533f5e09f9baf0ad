// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QString>

#include <limits>
#include <optional>

struct statx;

// Which item on disk a path names, as one statx of the item itself tells it
// (a symbolic link is its own item): its device and inode number, and its
// birth time where the file system keeps one, so that a new file given the
// number of a deleted one is another item. Two paths name the same item when
// they give the same numbers: another spelling of a name on a file system
// that ignores letter case, a path through a linked folder, a second hard
// link.
//
// It also holds what a listing shows of the item (its type, size and
// modification time), which is all that tells one item from another on a file
// system whose numbers last only as long as its program remembers an item
// (sshfs): see IsSameItem.
struct ItemId
{
    static constexpr qint64 NoBirth = std::numeric_limits<qint64>::min();

    quint64 device = 0;
    quint64 inode = 0;
    qint64 born = NoBirth; // nanoseconds since the epoch; NoBirth where the file system keeps none
    quint32 type = 0;      // the S_IFMT bits of the item's mode
    qint64 size = 0;       // in bytes; 0 for a folder
    qint64 modified = 0;   // milliseconds since the epoch

    // Every fact alike. Whether a path still names an item is IsSameItem's
    // to tell, not this.
    friend bool operator==(const ItemId&, const ItemId&) = default;

    // The same device, number and birth: one item, as two looks at the disk
    // in one moment see it.
    bool SameNumber(const ItemId& other) const
    {
        return device == other.device && inode == other.inode && born == other.born;
    }
    // The same type, and for anything but a folder the same size and
    // modification time. A folder's own time changes whenever an item inside
    // it comes or goes, as a run's renames make them.
    bool SameLook(const ItemId& other) const;
};

inline size_t qHash(const ItemId& id, size_t seed = 0)
{
    return qHashMulti(seed, id.device, id.inode, id.born);
}

// Whether now, what a path names at present, is the item known was taken
// from. Where the file system keeps its numbers (numbersKept), the same
// numbers; where it does not, the same look. The size and time of a file
// that was changed in place tell another item there: it is refused rather
// than risk renaming a stranger.
bool IsSameItem(const ItemId& known, const ItemId& now, bool numbersKept);

// Whether the file system of the mount table's type keeps an item's number
// across a hard link, a remount and its program forgetting the item. sshfs
// numbers items itself: an item gets a new number for each name it is
// linked under, and each time sshfs looks it up afresh after forgetting it.
bool KeepsItemNumbers(const QByteArray& type);

// The statx fields an ItemId is made of, asked for in the lookup's one call.
unsigned ItemIdFields();

// The ItemId that st tells of.
ItemId ItemIdOf(const struct statx& st);

// The ItemId of the item at path (a PathBytes text); nothing when there is
// none.
std::optional<ItemId> ItemIdOf(const QString& path);
