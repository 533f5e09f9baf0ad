// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/FolderRows.h"
#include "items/ItemId.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

struct ItemRow;

// The rows of the item list as they are kept: a row holds its name, its new
// name (sharing the name's text until the two differ), its size, date and
// icon, and in place of its folder's text and its device the numbers of the
// two in tables of their own, which the rows of one folder, or of one file
// system, share. Rows are numbered from 0 in list order.
class RowStore
{
public:
    int Size() const { return int(m_rows.size()); }

    const QString& Name(int row) const { return m_rows[size_t(row)].name; }
    const QString& Rename(int row) const { return m_rows[size_t(row)].rename; }
    const QString& Folder(int row) const { return m_folders.Text(FolderNumber(row)); }
    // The rows with one number have one Folder text.
    quint32 FolderNumber(int row) const { return m_rows[size_t(row)].folder; }
    // The path hash (PathHash) of Folder + "/" + Name.
    quint64 PathHashOf(int row) const;
    qint64 Length(int row) const { return m_rows[size_t(row)].length; }
    qint64 Modified(int row) const { return m_rows[size_t(row)].modified; }
    int Icon(int row) const { return m_rows[size_t(row)].icon; }
    std::optional<ItemId> Id(int row) const;
    // Every cell of the row at once.
    ItemRow Row(int row) const;

    // Room for rows rows in all; rows added a few at a time double the room
    // each time, so that the moves stay linear in the rows and the rooms
    // left behind, which the allocator may keep, are no larger than the last.
    void Reserve(qsizetype rows);
    // Gives back the room that rows not added after all left, when it is
    // more than the rows take.
    void Settle();
    void Append(ItemRow row);
    void RemoveLast();

    // The "Rename" cell: a cell whose text is its own keeps it and is written
    // over where it has room, else it shares name's text where it can; true
    // when the cell changed.
    bool PutRename(int row, QStringView name);
    bool PutRename(int row, const QString& name);
    // After the row's item was renamed to name: id is the item as found at
    // its new name. The row's size and date stay as they were listed.
    void SetName(int row, const QString& name, std::optional<ItemId> id);
    void SetIcon(int row, int icon) { m_rows[size_t(row)].icon = icon; }

    // The rows whose folder is folder or lies inside it, in no set order.
    std::vector<int> RowsInside(const QString& folder) const { return m_folders.RowsInside(folder); }
    // Every row whose folder is from or lies inside it takes to in place of
    // from.
    void MoveFolder(const QString& from, const QString& to);

    // Reorders the rows to order (new position -> old row).
    void Permute(const std::vector<int>& order);
    // Removes count rows from first on.
    void Erase(int first, int count);
    void Clear();

private:
    // The row's ItemId is its device, inode, birth and type, with its
    // length and modified time as listed.
    struct Kept
    {
        QString name;
        QString rename;
        qint64 length;
        qint64 modified;
        quint64 inode;
        qint64 born;
        quint32 folder; // in m_folders
        quint32 device; // 1 + its place in m_devices; 0 for a row without an ItemId
        qint32 icon;
        quint32 type;
    };

    quint32 DeviceNumber(quint64 device);

    std::vector<Kept> m_rows;
    FolderRows m_folders;
    std::vector<quint64> m_devices;
    QHash<quint64, quint32> m_deviceNumbers;
};
