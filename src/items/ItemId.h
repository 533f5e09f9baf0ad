// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

struct stat;

// Which item on disk a path names: its device and inode number, as lstat
// gives them for the item itself (a symbolic link is its own item). Two paths
// name the same item when they give the same ItemId: another spelling of a
// name on a file system that ignores letter case, a path through a linked
// folder, a second hard link.
struct ItemId
{
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const ItemId&, const ItemId&) = default;
};

inline size_t qHash(const ItemId& id, size_t seed = 0)
{
    return qHashMulti(seed, id.device, id.inode);
}

// The ItemId that st tells of.
ItemId ItemIdOf(const struct stat& st);

// The ItemId of the item at path (a PathBytes text); nothing when there is
// none.
std::optional<ItemId> ItemIdOf(const QString& path);
