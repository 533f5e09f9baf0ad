// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/RowStore.h"

#include "items/ItemRow.h"
#include "items/PathHash.h"

#include <algorithm>

// Keeps the item list in one vector of compact rows, swapping each row's folder and device for
// numbers on the way in and back to values in Row and Id. The folder table is given row numbers as
// well, so m_rows and m_folders have to change together: a change at the end of the list updates
// the table for that row, while reordering or erasing in the middle rebuilds it from the rows.
quint64 RowStore::PathHashOf(int row) const
{
    const Kept& kept = m_rows[size_t(row)];
    return PathHash::Add(m_folders.Hash(kept.folder), kept.name);
}

std::optional<ItemId> RowStore::Id(int row) const
{
    const Kept& kept = m_rows[size_t(row)];
    if (kept.device == 0)
        return std::nullopt;
    return ItemId{m_devices[kept.device - 1], kept.inode, kept.born, kept.type, kept.length, kept.modified};
}

ItemRow RowStore::Row(int row) const
{
    const Kept& kept = m_rows[size_t(row)];
    return {kept.name, kept.rename, m_folders.Text(kept.folder), kept.length, kept.modified,
            kept.icon, Id(row)};
}

void RowStore::Reserve(qsizetype rows)
{
    if (size_t(rows) <= m_rows.capacity())
        return;
    // With room for 100 rows, a request for 101 reserves 200 and one for 500 reserves 500.
    m_rows.reserve(std::max(size_t(rows), 2 * m_rows.capacity()));
}

void RowStore::Settle()
{
    if (m_rows.capacity() > 2 * m_rows.size())
        m_rows.shrink_to_fit();
}

void RowStore::Append(ItemRow row)
{
    const quint32 folder = m_folders.Enter(row.folder);
    // Size() is the new row's number only until push_back.
    m_folders.Append(folder, Size());
    m_rows.push_back({std::move(row.originalName), std::move(row.rename), row.length, row.modified,
                      row.id ? row.id->inode : 0, row.id ? row.id->born : ItemId::NoBirth, folder,
                      row.id ? DeviceNumber(row.id->device) : 0, row.icon, row.id ? row.id->type : 0});
}

void RowStore::RemoveLast()
{
    // Goes before pop_back, which destroys the row that the folder number is read from.
    m_folders.Remove(m_rows.back().folder, Size() - 1);
    m_rows.pop_back();
}

bool RowStore::PutRename(int row, QStringView name)
{
    QString& rename = m_rows[size_t(row)].rename;
    if (rename == name)
        return false;
    if (rename.isDetached() && rename.capacity() >= name.size()) {
        rename.resize(name.size());
    } else {
        // Room for a few more characters, as a name typed into a rule field
        // grows by one at every keystroke.
        QString room;
        room.reserve(name.size() + 8);
        room.resize(name.size());
        // The fresh text is shared with nobody, so the next call can write into it: after a name
        // of 10 characters there is room for at least 18.
        rename = std::move(room);
    }
    std::copy(name.begin(), name.end(), rename.begin());
    return true;
}

bool RowStore::PutRename(int row, const QString& name)
{
    QString& rename = m_rows[size_t(row)].rename;
    // A text of its own is kept for the next preview, which will most
    // likely change the name again.
    if (rename.isDetached() && rename.capacity() >= name.size())
        return PutRename(row, QStringView(name));
    if (rename == name)
        return false;
    // Takes a reference to name's text instead of copying it; isDetached is then false while both
    // hold it, which keeps the shared characters from being overwritten.
    rename = name;
    return true;
}

void RowStore::SetName(int row, const QString& name, std::optional<ItemId> id)
{
    Kept& kept = m_rows[size_t(row)];
    kept.name = name;
    kept.inode = id ? id->inode : 0;
    kept.born = id ? id->born : ItemId::NoBirth;
    kept.type = id ? id->type : 0;
    kept.device = id ? DeviceNumber(id->device) : 0;
}

void RowStore::MoveFolder(const QString& from, const QString& to)
{
    m_folders.Move(from, to, [this](int row, quint32 folder) { m_rows[size_t(row)].folder = folder; });
}

void RowStore::Permute(const std::vector<int>& order)
{
    std::vector<Kept> reordered;
    reordered.reserve(m_rows.size());
    // Each old row must occur exactly once, as its texts are moved out: order {2, 0, 1} puts old
    // row 2 first.
    for (const int old : order)
        reordered.push_back(std::move(m_rows[size_t(old)]));
    m_rows.swap(reordered);
    // Runs after the swap, because FolderNumber reads m_rows.
    m_folders.Rebuild(Size(), [this](int row) { return FolderNumber(row); });
}

void RowStore::Erase(int first, int count)
{
    // Rows before a removed tail keep their numbers, so no rebuild is needed.
    if (first + count == Size()) {
        for (int r = Size() - 1; r >= first; --r)
            RemoveLast();
        return;
    }
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
    // The rows behind the gap moved down by count.
    m_folders.Rebuild(Size(), [this](int row) { return FolderNumber(row); });
}

void RowStore::Clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_folders.Clear();
    m_devices.clear();
    m_deviceNumbers.clear();
}

quint32 RowStore::DeviceNumber(quint64 device)
{
    // Rows come from a handful of file systems: the one of the last row is
    // tried first.
    if (!m_devices.empty() && m_devices.back() == device)
        return quint32(m_devices.size());
    if (const auto held = m_deviceNumbers.constFind(device); held != m_deviceNumbers.cend())
        return held.value();
    m_devices.push_back(device);
    // Taken after push_back, the size is the place plus one: the first device gets 1, and 0 stays
    // free for rows without an ItemId.
    m_deviceNumbers.insert(device, quint32(m_devices.size()));
    return quint32(m_devices.size());
}
