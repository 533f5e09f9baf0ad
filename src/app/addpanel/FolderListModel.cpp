// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/addpanel/FolderListModel.h"

#include "support/PathBytes.h"
#include "support/SupDate.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace {

// Holds one folder's entries in memory as sorted rows and serves them to views by column and role.
// SetFolder reads the entries, gives each a shown name and a folded key, orders them with Before
// and swaps them in under a model reset; a folder that cannot be listed leaves the old rows in
// place. sort rearranges the same rows without reading the disk and keeps persistent indexes on
// their items. Both use m_sortColumn and m_sortOrder, so the next folder comes up in the order
// last chosen.
template <typename T>
int ThreeWay(T a, T b)
{
    return int(a > b) - int(a < b);
}

} // namespace

FolderListModel::FolderListModel(QObject* parent, Listing listing)
    : QAbstractTableModel(parent)
    , m_listing(listing)
{
}

bool FolderListModel::SetFolder(const QString& folder)
{
    std::optional<std::vector<FileStatus::Entry>> entries = FileStatus::List(
        folder, {.hidden = m_showHidden, .foldersOnly = m_listing == Listing::FoldersOnly});
    if (!entries)
        return false;
    std::vector<Row> rows;
    rows.reserve(entries->size());
    for (FileStatus::Entry& entry : *entries) {
        Row row{std::move(entry), {}, {}, {}};
        // The name is read from row.entry, as entry itself has just been moved from. The shown
        // name and key are worked out once here because sorting compares them many times.
        row.shown = PathBytes::Display(row.entry.name);
        row.key = Text::FoldKey(row.shown);
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [this](const Row& a, const Row& b) { return Before(a, b); });

    beginResetModel();
    // folder may be m_folder itself, as SetShowHidden passes it; assigning it to itself changes
    // nothing.
    m_folder = folder;
    m_rows = std::move(rows);
    endResetModel();
    return true;
}

void FolderListModel::Clear()
{
    beginResetModel();
    // An empty folder means nothing is listed, so a later SetShowHidden only notes its flag and
    // does not read the disk.
    m_folder.clear();
    m_rows.clear();
    endResetModel();
}

void FolderListModel::SetShowHidden(bool show)
{
    if (show == m_showHidden)
        return;
    m_showHidden = show;
    if (!m_folder.isEmpty())
        SetFolder(m_folder);
}

int FolderListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FolderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[size_t(index.row())];
    // These two roles are answered before the column is looked at, so any cell of a row gives its
    // path and kind.
    switch (role) {
    case PathRole: return PathOf(row);
    case FolderRole: return row.entry.folder;
    default: break;
    }
    switch (index.column()) {
    case NameColumn:
        if (role == Qt::DisplayRole)
            return row.shown;
        if (role == Qt::DecorationRole)
            return IconOf(row);
        return {};
    case SizeColumn:
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        // As the item list shows sizes: none for a folder or an empty file.
        if (role == Qt::DisplayRole && !row.entry.folder && row.entry.size > 0)
            return SupMisc::ToKB(row.entry.size, true, true);
        return {};
    case ModifiedColumn:
        if (role == Qt::DisplayRole && row.entry.modified != FileStatus::Entry::NoDate) {
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(row.entry.modified);
            return SupDate::ShortDate(when) + u' ' + SupDate::ShortTime(when);
        }
        return {};
    default: return {};
    }
}

QVariant FolderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn: return QStringLiteral("Name");
    case SizeColumn: return QStringLiteral("Size");
    case ModifiedColumn: return QStringLiteral("Modified");
    default: return {};
    }
}

void FolderListModel::sort(int column, Qt::SortOrder order)
{
    // A view asks for column -1 when its sort indicator is cleared: the rows
    // stay as they are.
    if (column < 0 || column >= ColumnCount)
        return;
    // Kept even when there are no rows, as the next SetFolder sorts by it.
    m_sortColumn = column;
    m_sortOrder = order;
    std::vector<int> sorted(m_rows.size()); // new place -> old row
    std::iota(sorted.begin(), sorted.end(), 0);
    std::sort(sorted.begin(), sorted.end(),
              [this](int a, int b) { return Before(m_rows[size_t(a)], m_rows[size_t(b)]); });
    // Places 0, 1, 2 and so on in rising order mean that no row moves, so the views are not
    // disturbed.
    if (std::is_sorted(sorted.begin(), sorted.end()))
        return;

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Row> rows;
    rows.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    // For rows c, a, b, sorted is 1, 2, 0 and newRowOf becomes 2, 0, 1: c, once at row 0, is now
    // at 2. Each old row is moved from exactly once.
    for (size_t place = 0; place < sorted.size(); ++place) {
        rows.push_back(std::move(m_rows[size_t(sorted[place])]));
        newRowOf[size_t(sorted[place])] = int(place);
    }
    m_rows = std::move(rows);
    // Taken after layoutAboutToBeChanged, since selection models and views may make persistent
    // indexes in answer to that signal. Without the mapping, a selection would stay on its row
    // number and mark another item.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(newRowOf[size_t(old.row())], old.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool FolderListModel::Before(const Row& a, const Row& b) const
{
    // Decided before the sort order is applied, so folders come first in descending order too.
    if (a.entry.folder != b.entry.folder)
        return a.entry.folder;
    int order = 0;
    if (m_sortColumn == SizeColumn && !a.entry.folder)
        order = ThreeWay(a.entry.size, b.entry.size);
    else if (m_sortColumn == ModifiedColumn)
        order = ThreeWay(a.entry.modified, b.entry.modified);
    // Names equal regardless of case, or shown alike for their odd bytes,
    // keep one order by their own code.
    if (order == 0)
        order = a.key.compare(b.key);
    if (order == 0)
        order = a.entry.name.compare(b.entry.name);
    // Descending tests for order > 0 and does not negate the ascending answer: equal rows must
    // give false both ways, or std::sort has no valid ordering to work with.
    return m_sortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
}

QString FolderListModel::PathOf(const Row& row) const
{
    return SupMisc::MakeFullFolderAndName(m_folder, row.entry.name);
}

QIcon FolderListModel::IconOf(const Row& row) const
{
    // The icon is looked up when a view first asks for it and then kept in the row, so rows never
    // shown cost nothing. sort moves it along with its row.
    if (row.icon.isNull()) {
        const QString path = PathOf(row);
        // The toolkit's file classes cannot reach a path that is not valid
        // UTF-8: such an item shows the generic picture of its kind.
        if (PathBytes::HasEscapedBytes(path))
            row.icon = m_icons.icon(row.entry.folder ? QAbstractFileIconProvider::Folder
                                                     : QAbstractFileIconProvider::File);
        else
            row.icon = m_icons.icon(QFileInfo(path));
    }
    return row.icon;
}
