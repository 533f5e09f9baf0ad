// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemId.h"
#include "items/RowIndex.h"

#include <QList>
#include <QStringView>

#include <optional>
#include <vector>

class IFileOps;
class RowStore;

// Which items the rows of the item list name: every row by its path and,
// when it has one, by its ItemId. Kept true through every change of the
// rows, it tells in constant time whether an item is listed. It holds row
// numbers, never copies of the paths; the rows themselves are those of the
// store it serves.
//
// Two rows name one item when they are one entry on disk: the same folder
// (its device and inode) and the same name as the folder's listing spells
// it, so that a second spelling of a name on a file system that ignores
// letter case, or a path through a linked folder, finds the row already
// there; two names of one file (hard links) are two entries. A row whose
// item is gone names it by its path's bytes alone.
class ListedItems
{
public:
    // ops looks at the disk when two rows may name one item.
    ListedItems(const RowStore& rows, IFileOps& ops);

    // Whether a row held names the item of row, a row of the store not held
    // yet: the same path, or the same entry on disk as the disk tells it now.
    bool Listed(int row) const;
    // Fetches what Listed and Insert will read for row ahead of them.
    void Prefetch(int row) const;
    // True when a row rebuilds to exactly path.
    bool ContainsPath(QStringView path) const;
    // Every row that rebuilds to exactly folder + "/" + name, in no set
    // order.
    QList<int> RowsAt(QStringView folder, QStringView name) const;

    // The row enters the index under its path and its ItemId, and is taken
    // out again. Every change of a row's name, folder or ItemId goes through
    // Erase and Insert around it.
    void Insert(int row);
    void Erase(int row);
    // After the rows moved: every row's number becomes newRowOf[old number],
    // -1 taking the row out.
    void Renumber(const std::vector<int>& newRowOf);
    // Room for rows rows in all.
    void Reserve(qsizetype rows);
    void Clear();

private:
    // Whether the rows with one ItemId, other listed and row to be added,
    // are one entry: other still names that item, in the same folder, under
    // a name the folder's listing spells as row's does.
    bool SameEntry(int other, int row) const;
    // Whether two rows rebuild to one path.
    bool SamePath(int a, int b) const;
    std::optional<ItemId> FolderId(const QString& path) const;

    const RowStore& m_rows;
    IFileOps& m_ops;
    RowIndex m_paths; // every row by its path
    RowIndex m_ids;   // every row that has an ItemId by it
};
