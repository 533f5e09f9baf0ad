// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

// The folders of the item list's rows: every Folder text once, by a number
// that the rows hold in its place, with the rows under it, so that the rows
// inside a folder, at any depth, are found in time linear in their number.
// Each folder's rows are held in ascending order. A folder whose rows are all
// gone keeps its number until Clear.
class FolderRows
{
public:
    // The number of the folder whose text is folder, made when there is
    // none. Rows come mostly folder by folder: the folder of the last call is
    // tried first.
    quint32 Enter(const QString& folder);
    const QString& Text(quint32 folder) const { return m_folders[folder].text; }
    // The path hash (PathHash) of the folder's text and the "/" after it.
    quint64 Hash(quint32 folder) const { return m_folders[folder].hash; }

    // Row number, above every row of its folder, enters under folder.
    void Append(quint32 folder, int row);
    // Takes row number out; cheapest for the last row of its folder.
    void Remove(quint32 folder, int row);
    // Made afresh for rows rows numbered from 0, row r under folderOf(r),
    // after they were reordered.
    void Rebuild(int rows, const std::function<quint32(int row)>& folderOf);
    void Clear();

    // The rows whose folder is folder or lies inside it, in no set order.
    std::vector<int> RowsInside(const QString& folder) const;
    // The folder at path from is now at path to: every folder that is from or
    // lies inside it takes to in place of from. Where a folder of the new
    // text is held already (items gone from it since), the moved rows join
    // it, each told to moved with its new folder.
    void Move(const QString& from, const QString& to,
              const std::function<void(int row, quint32 folder)>& moved);

private:
    struct Folder
    {
        QString text;
        quint64 hash = 0;
        std::vector<int> rows;
    };
    using Texts = std::map<QString, quint32>;

    // The folders at text or inside it: their texts begin with text + "/" and
    // sort together before text + "0", "0" coming right after "/".
    template <typename Visit>
    void ForEachInside(const QString& text, Visit visit) const;

    std::vector<Folder> m_folders;
    Texts m_numbers; // text -> folder number
    quint32 m_last = 0;
};
