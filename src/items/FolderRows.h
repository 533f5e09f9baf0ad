// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

struct ItemRow;

// The rows of the item list by the folder that holds their items, so that
// the rows inside a folder, at any depth, are found in time linear in their
// number. Each folder's rows are held in ascending order. The rows
// themselves are those of the list it serves.
class FolderRows
{
public:
    explicit FolderRows(const std::vector<ItemRow>& rows);

    // Row number, above every row held, enters under its folder.
    void Append(const ItemRow& row, int number);
    // Takes row number out; cheapest for the last row of its folder.
    void Remove(const ItemRow& row, int number);
    // Made afresh from the rows as they stand, after they were reordered.
    void Rebuild();
    void Clear();

    // The folder at path from is now at path to: every row whose folder is
    // from or lies inside it is handed to change with its folder's new path
    // (to in place of from), which change gives the row. The rows are held
    // under their new folders afterwards.
    void Move(const QString& from, const QString& to,
              const std::function<void(int row, const QString& folder)>& change);

private:
    const std::vector<ItemRow>& m_rows;
    std::map<QString, std::vector<int>> m_folders;
};
