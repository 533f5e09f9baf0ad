// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/RowIndex.h"

#include <QList>
#include <QStringView>

#include <vector>

struct ItemRow;

// Which items the rows of the item list name: every row by its path and,
// when it has one, by its ItemId. Kept true through every change of the
// rows, it tells in constant time whether an item is listed. It holds row
// numbers, never copies of the paths; the rows themselves are those of the
// list it serves.
class ListedItems
{
public:
    explicit ListedItems(const std::vector<ItemRow>& rows);

    // Whether a row of the list, or of pending (rows numbered from the
    // list's end on, about to be appended), names the item of row: the same
    // path, or the same item on disk as the disk tells it now.
    bool Listed(const ItemRow& row, const std::vector<ItemRow>& pending) const;
    // True when a row rebuilds to exactly path.
    bool ContainsPath(QStringView path) const;
    // Every row that rebuilds to exactly path, in no set order.
    QList<int> RowsAt(QStringView path) const;

    // Row number enters the index under its path and its ItemId, and is
    // taken out again. Every change of a row's name, folder or ItemId goes
    // through Erase and Insert around it.
    void Insert(const ItemRow& row, int number);
    void Erase(const ItemRow& row, int number);
    // After the rows moved: every row's number becomes newRowOf[old number],
    // -1 taking the row out.
    void Renumber(const std::vector<int>& newRowOf);
    // Room for rows rows in all.
    void Reserve(qsizetype rows);
    void Clear();

private:
    const std::vector<ItemRow>& m_rows;
    RowIndex m_paths; // every row by its path
    RowIndex m_ids;   // every row that has an ItemId by it
};
