// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ListedItems.h"

#include "items/FoundItem.h"
#include "items/IFileOps.h"
#include "items/ItemListModel.h"
#include "support/PathBytes.h"
#include "support/SupMisc.h"
#include "support/Text.h"

namespace {

QString RowPath(const ItemRow& row)
{
    return SupMisc::MakeFullFolderAndName(row.folder, row.originalName);
}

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
    explicit PathPieces(const ItemRow& row)
        : PathPieces(row.folder, row.originalName)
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

    // A hash of the path's characters, whatever the pieces: FNV-1a over the
    // UTF-16 units, which the index mixes further.
    quint64 Hash() const
    {
        quint64 h = 0xcbf29ce484222325ULL ^ quint64(QHashSeed::globalSeed());
        const auto add = [&h](QStringView part) {
            for (const QChar c : part)
                h = (h ^ c.unicode()) * 0x100000001b3ULL;
        };
        add(folder);
        if (slash)
            add(u"/");
        add(name);
        return h;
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
    struct stat st;
    if (!bytes || m_ops.Lstat(FileFolder{}, *bytes, st) != 0)
        return std::nullopt;
    return ItemIdOf(st);
}

ListedItems::ListedItems(const std::vector<ItemRow>& rows, IFileOps& ops)
    : m_rows(rows)
    , m_ops(ops)
{
}

bool ListedItems::Listed(const ItemRow& row, const std::vector<ItemRow>& pending) const
{
    const int first = int(m_rows.size());
    const auto rowAt = [&](int r) -> const ItemRow& {
        return r < first ? m_rows[size_t(r)] : pending[size_t(r - first)];
    };
    const PathPieces path(row);
    if (m_paths.Any(path.Hash(), [&](int r) { return PathPieces(rowAt(r)) == path; }))
        return true;
    if (!row.id)
        return false;
    return m_ids.Any(IdHash(*row.id), [&](int r) {
        const ItemRow& other = rowAt(r);
        return other.id == row.id && SameEntry(other, row);
    });
}

bool ListedItems::SameEntry(const ItemRow& other, const ItemRow& row) const
{
    // A row keeps the ItemId it was made with; its item may have gone since
    // and the number been given to another item, so the disk tells.
    const FoundItem item = LookUpItem(RowPath(other), m_ops);
    if (!item.Found() || item.id != *row.id)
        return false;
    if (other.folder != row.folder) {
        const std::optional<ItemId> folder = FolderId(other.folder);
        if (!folder || folder != FolderId(row.folder))
            return false;
    }
    if (other.originalName == row.originalName)
        return true;
    // Two names of one file in one folder: two entries when the listing
    // spells both, else one name is another spelling of the other.
    const std::optional<QByteArray> folder = PathBytes::Encode(row.folder + u'/');
    const std::optional<QByteArray> a = PathBytes::Encode(other.originalName);
    const std::optional<QByteArray> b = PathBytes::Encode(row.originalName);
    if (!folder || !a || !b)
        return false;
    const FileFolder listing{*folder};
    if (m_ops.FindEntry(listing, *a) == 0 && m_ops.FindEntry(listing, *b) == 0)
        return false;
    return Text::SameText(other.originalName, row.originalName);
}

bool ListedItems::ContainsPath(QStringView path) const
{
    const PathPieces wanted(path);
    return m_paths.Any(wanted.Hash(), [&](int r) {
        return r < int(m_rows.size()) && PathPieces(m_rows[size_t(r)]) == wanted;
    });
}

QList<int> ListedItems::RowsAt(QStringView folder, QStringView name) const
{
    const PathPieces wanted(folder, name);
    QList<int> rows;
    m_paths.Any(wanted.Hash(), [&](int r) {
        if (r < int(m_rows.size()) && PathPieces(m_rows[size_t(r)]) == wanted)
            rows.append(r);
        return false;
    });
    return rows;
}

void ListedItems::Insert(const ItemRow& row, int number)
{
    InsertPath(row, number);
    if (row.id)
        m_ids.Insert(IdHash(*row.id), number);
}

void ListedItems::Erase(const ItemRow& row, int number)
{
    ErasePath(row, number);
    if (row.id)
        m_ids.Erase(IdHash(*row.id), number);
}

void ListedItems::InsertPath(const ItemRow& row, int number)
{
    m_paths.Insert(PathPieces(row).Hash(), number);
}

void ListedItems::ErasePath(const ItemRow& row, int number)
{
    m_paths.Erase(PathPieces(row).Hash(), number);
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
