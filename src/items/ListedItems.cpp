// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ListedItems.h"

#include "items/FoundItem.h"
#include "items/IFileOps.h"
#include "items/PathHash.h"
#include "items/RowStore.h"
#include "support/PathBytes.h"
#include "support/SupMisc.h"
#include "support/Text.h"

namespace {

// A path as the pieces it is made of: a row's folder, "/" unless the folder
// ends with one, and its name. A path given whole is its own single piece.
struct PathPieces
{
    QStringView folder;
    bool slash = false;
    QStringView name;

    explicit PathPieces(QStringView path)
        : name(path)
    {
    }
    PathPieces(QStringView folderPart, QStringView namePart)
        : folder(folderPart)
        , slash(!folderPart.endsWith(u'/'))
        , name(namePart)
    {
    }
    PathPieces(const RowStore& rows, int row)
        : PathPieces(rows.Folder(row), rows.Name(row))
    {
    }

    qsizetype Size() const { return folder.size() + (slash ? 1 : 0) + name.size(); }
    QChar At(qsizetype i) const
    {
        if (i < folder.size())
            return folder[i];
        i -= folder.size();
        if (slash) {
            if (i == 0)
                return QChar(u'/');
            --i;
        }
        return name[i];
    }

    // The same path, whatever the pieces.
    bool operator==(const PathPieces& other) const
    {
        if (Size() != other.Size())
            return false;
        if (slash == other.slash && folder == other.folder)
            return name == other.name;
        for (qsizetype i = 0; i < Size(); ++i) {
            if (At(i) != other.At(i))
                return false;
        }
        return true;
    }
};

quint64 IdHash(const ItemId& id)
{
    return qHash(id, QHashSeed::globalSeed());
}

} // namespace

// The folder at path (its links followed, as a path through it follows
// them); nothing when there is none.
std::optional<ItemId> ListedItems::FolderId(const QString& path) const
{
    const std::optional<QByteArray> bytes = PathBytes::Encode(path + u'/');
    struct statx st;
    if (!bytes || m_ops.Lstat(FileFolder{}, *bytes, st) != 0)
        return std::nullopt;
    return ItemIdOf(st);
}

ListedItems::ListedItems(const RowStore& rows, IFileOps& ops)
    : m_rows(rows)
    , m_ops(ops)
{
}

bool ListedItems::Listed(int row) const
{
    if (m_paths.Any(m_rows.PathHashOf(row), [&](int other) { return SamePath(other, row); }))
        return true;
    const std::optional<ItemId> id = m_rows.Id(row);
    if (!id)
        return false;
    return m_ids.Any(IdHash(*id), [&](int other) {
        const std::optional<ItemId> otherId = m_rows.Id(other);
        return otherId && otherId->SameNumber(*id) && SameEntry(other, row);
    });
}

void ListedItems::Prefetch(int row) const
{
    m_paths.Prefetch(m_rows.PathHashOf(row));
    if (const std::optional<ItemId> id = m_rows.Id(row))
        m_ids.Prefetch(IdHash(*id));
}

bool ListedItems::SamePath(int a, int b) const
{
    if (m_rows.FolderNumber(a) == m_rows.FolderNumber(b))
        return m_rows.Name(a) == m_rows.Name(b);
    return PathPieces(m_rows, a) == PathPieces(m_rows, b);
}

bool ListedItems::SameEntry(int other, int row) const
{
    // A row keeps the ItemId it was made with; its item may have gone since
    // and the number been given to another item, so the disk tells. The row
    // to be added was made from the disk just now: the two looks at the
    // disk are of one moment, when numbers tell items apart on any file
    // system.
    const QString& otherFolder = m_rows.Folder(other);
    const QString& rowFolder = m_rows.Folder(row);
    const QString& otherName = m_rows.Name(other);
    const QString& rowName = m_rows.Name(row);
    const FoundItem item = LookUpItem(SupMisc::MakeFullFolderAndName(otherFolder, otherName), m_ops);
    const std::optional<ItemId> rowId = m_rows.Id(row);
    if (!item.Found() || !rowId || !item.id.SameNumber(*rowId))
        return false;
    if (otherFolder != rowFolder) {
        const std::optional<ItemId> folder = FolderId(otherFolder);
        const std::optional<ItemId> rowFolderId = FolderId(rowFolder);
        if (!folder || !rowFolderId || !folder->SameNumber(*rowFolderId))
            return false;
    }
    if (otherName == rowName)
        return true;
    // Two names of one file in one folder: two entries when the listing
    // spells both, else one name is another spelling of the other.
    const std::optional<QByteArray> folder = PathBytes::Encode(rowFolder + u'/');
    const std::optional<QByteArray> a = PathBytes::Encode(otherName);
    const std::optional<QByteArray> b = PathBytes::Encode(rowName);
    if (!folder || !a || !b)
        return false;
    const FileFolder listing{*folder};
    if (m_ops.FindEntry(listing, *a) == 0 && m_ops.FindEntry(listing, *b) == 0)
        return false;
    return Text::SameText(otherName, rowName);
}

bool ListedItems::ContainsPath(QStringView path) const
{
    const PathPieces wanted(path);
    return m_paths.Any(PathHash::Add(PathHash::Start(), path),
                       [&](int r) { return PathPieces(m_rows, r) == wanted; });
}

QList<int> ListedItems::RowsAt(QStringView folder, QStringView name) const
{
    const PathPieces wanted(folder, name);
    QList<int> rows;
    m_paths.Any(PathHash::Add(PathHash::OfFolder(folder), name), [&](int r) {
        if (PathPieces(m_rows, r) == wanted)
            rows.append(r);
        return false;
    });
    return rows;
}

void ListedItems::Insert(int row)
{
    m_paths.Insert(m_rows.PathHashOf(row), row);
    if (const std::optional<ItemId> id = m_rows.Id(row))
        m_ids.Insert(IdHash(*id), row);
}

void ListedItems::Erase(int row)
{
    m_paths.Erase(m_rows.PathHashOf(row), row);
    if (const std::optional<ItemId> id = m_rows.Id(row))
        m_ids.Erase(IdHash(*id), row);
}

void ListedItems::Renumber(const std::vector<int>& newRowOf)
{
    m_paths.Renumber(newRowOf);
    m_ids.Renumber(newRowOf);
}

void ListedItems::Reserve(qsizetype rows)
{
    m_paths.Reserve(rows);
    m_ids.Reserve(rows);
}

void ListedItems::Clear()
{
    m_paths.Clear();
    m_ids.Clear();
}
