// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/FoundItem.h"
#include "items/IFileOps.h"
#include "items/ItemId.h"
#include "items/RenameOutcome.h"
#include "support/Clock.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Looks items up and renames them inside their folders, for one renaming run
// or one undo. Each folder is opened once: its items are reached through its
// descriptor, and its file system's name limit is asked once. A folder opened
// is forgotten when an item is renamed that a path may pass through (a folder
// or a symbolic link), and it is checked to be still at its path at least
// every FolderCheckMs by the tick clock: a folder that another program moves
// meanwhile is reached through its old path for that long at the most, and
// then no more. At most OpenMax folders are held open at a time.
class ItemRenamer
{
public:
    static constexpr int OpenMax = 32;
    static constexpr qint64 FolderCheckMs = 50;

    explicit ItemRenamer(IFileOps& ops, const ITickClock& ticks = SteadyClock::Instance());
    ItemRenamer(const ItemRenamer&) = delete;
    ItemRenamer& operator=(const ItemRenamer&) = delete;

    // The item at path as itself (a symbolic link is not followed). A path
    // ending with "/" names a folder: any other item there is not it.
    FoundItem LookUp(const QString& path);

    // Renames the item that lookup found to newName inside its own folder,
    // and never replaces an existing item. A symbolic link is renamed itself.
    // A path whose last name is "." or ".." names no item. A newName that is
    // empty, holds "/" or a NUL, is "." or "..", cannot be written as a file
    // name or is too long for the file system fails with EINVAL, EILSEQ or
    // ENAMETOOLONG: it is never taken as a path. A lookup that failed fails
    // the rename with its error. The item's own name succeeds without
    // touching it. When the item that bears newName is the item itself (a
    // change of letter case on a file system that ignores case), the rename
    // goes through a temporary name in the same folder. Nothing on a file
    // system known to lose items it renames is renamed: the outcome gives
    // the reason.
    //
    // On success the outcome holds the item as it is known at its new name:
    // a file system that numbers items itself may give it a new number
    // where the rename went another way than the one that keeps it.
    RenameOutcome Rename(const FoundItem& item, const QString& newName);

    // Whether the item that a lookup found is the item known was taken from,
    // as the item's file system tells items apart (IsSameItem).
    bool IsItem(const FoundItem& now, const ItemId& known);

private:
    struct Open
    {
        FileFolder folder;
        long nameMax = -1;    // not asked yet
        qint64 checkedMs = 0; // when the folder was last found at its path
        ItemId identity;      // of the folder opened
    };

    // The folder at path opened, or nothing when it cannot be opened.
    Open* Folder(QByteArrayView path);
    bool StillAtItsPath(Open& open);
    long NameMax(const FileFolder& folder);
    // The mount table's type of the file system on device, asked once.
    QByteArray FileSystemType(quint64 device);
    bool NumbersKept(quint64 device);
    ItemId FoundAgain(const FoundItem& item, const QByteArray& name);
    // After item was renamed in its folder: a folder reached through it is
    // no longer at its path, and every folder but the item's own is
    // forgotten (a path may reach the item by another spelling or link).
    void Moved(const FoundItem& item);

    IFileOps& m_ops;
    const ITickClock& m_ticks;
    std::vector<Open> m_open; // the last used first
    std::vector<std::pair<quint64, QByteArray>> m_types;
    std::optional<std::pair<quint64, bool>> m_kept; // the device last asked of NumbersKept
};
