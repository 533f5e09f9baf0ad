// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemListModel.h"

#include "items/SystemFileOps.h"
#include "support/PathBytes.h"
#include "support/SupDate.h"
#include "support/SupMisc.h"
#include "support/ThemeColors.h"

#include <QBrush>
#include <QDateTime>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

QString RowPath(const ItemRow& row)
{
    return SupMisc::MakeFullFolderAndName(row.folder, row.originalName);
}

// For order (new place -> old row), the new place of every old row.
std::vector<int> Inverse(const std::vector<int>& order)
{
    std::vector<int> inverse(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        inverse[size_t(order[i])] = int(i);
    return inverse;
}

const ItemRow& EmptyRow()
{
    static const ItemRow empty;
    return empty;
}

} // namespace

ItemListModel::ItemListModel(QObject* parent)
    : ItemListModel(SystemFileOps::Instance(), parent)
{
}

ItemListModel::ItemListModel(IFileOps& ops, QObject* parent)
    : RowDragModel(QStringLiteral("application/x-tessivar-item-rows"), parent)
    , m_listed(m_rows, ops)
    , m_zone(QTimeZone::systemTimeZone())
{
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

int ItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !ValidRow(index.row()) || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    const ItemRow& row = m_rows[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    // Names and folders are shown with a visible mark where a name holds
    // bytes that are not valid UTF-8; the rows keep the exact text.
    case Qt::DisplayRole:
        switch (column) {
        case OriginalName: return PathBytes::Display(row.originalName);
        case Rename: return PathBytes::Display(row.rename);
        case Size: return SizeText(row);
        case Modified: return ModifiedText(row);
        case Folder: return PathBytes::Display(row.folder);
        default: return {};
        }
    case Qt::ToolTipRole:
        if (column == OriginalName && !row.folder.isEmpty())
            return PathBytes::Display(row.folder);
        return {};
    case Qt::TextAlignmentRole:
        if (column == Size || column == Modified)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::DecorationRole:
        if (column == OriginalName && row.icon >= 0 && row.icon < m_icons.size())
            return m_icons[row.icon];
        return {};
    case Qt::BackgroundRole: return QBrush(Globals::GetThemeColor(index.row() % 2 == 0 ? 56 : 57));
    default: return {};
    }
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case OriginalName: return QStringLiteral("Original name");
        case Rename: return QStringLiteral("Rename");
        case Size: return QStringLiteral("Size");
        case Modified: return QStringLiteral("Modified");
        case Folder: return QStringLiteral("Folder");
        default: return {};
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const
{
    // Rows are dropped between rows, never onto one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

void ItemListModel::sort(int column, Qt::SortOrder order)
{
    // A view asks for column -1 when its sort indicator is cleared: the
    // rows stay as they are.
    if (column < 0)
        return;
    std::vector<int> byName(m_rows.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) {
        const int c = QString::compare(m_rows[size_t(a)].originalName, m_rows[size_t(b)].originalName,
                                       Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    if (std::is_sorted(byName.begin(), byName.end()))
        return;
    Permute(byName, QAbstractItemModel::VerticalSortHint);
}

bool ItemListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                             const QModelIndex& destinationParent, int destinationChild)
{
    const int n = Count();
    if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0
        || sourceRow > n - count || destinationChild < 0 || destinationChild > n)
        return false;
    // Moving rows to where they already are is no move.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count)
        return false;
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;
    // The rows and their numbers in the index turn round together.
    std::vector<int> order(m_rows.size()); // new place -> old row
    std::iota(order.begin(), order.end(), 0);
    const auto turn = [&](auto begin) {
        if (destinationChild < sourceRow)
            std::rotate(begin + destinationChild, begin + sourceRow, begin + sourceRow + count);
        else
            std::rotate(begin + sourceRow, begin + sourceRow + count, begin + destinationChild);
    };
    turn(m_rows.begin());
    turn(order.begin());
    const std::vector<int> newRowOf = Inverse(order);
    m_listed.Renumber(newRowOf);
    m_folders.Rebuild();
    endMoveRows();
    return true;
}

const ItemRow& ItemListModel::Row(int row) const
{
    return ValidRow(row) ? m_rows[size_t(row)] : EmptyRow();
}

QString ItemListModel::SizeText(const ItemRow& row)
{
    return row.length > 0 ? SupMisc::ToKB(row.length, true, true) : QString();
}

QString ItemListModel::ModifiedText(const ItemRow& row) const
{
    if (row.modified == ItemRow::NoDate)
        return {};
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(row.modified, m_zone);
    return SupDate::LongDate(when) + QStringLiteral(" @ ") + SupDate::LongTime(when);
}

QString ItemListModel::PathOf(int row) const
{
    return ValidRow(row) ? RowPath(m_rows[size_t(row)]) : QString();
}

bool ItemListModel::ContainsPath(const QString& path) const
{
    return m_listed.ContainsPath(QStringView(path).chopped(path.endsWith(u'/') ? 1 : 0));
}

QList<int> ItemListModel::RowsAt(const QString& folder, const QString& name) const
{
    return m_listed.RowsAt(folder, name);
}

bool ItemListModel::AppendRow(ItemRow row)
{
    std::vector<ItemRow> one;
    one.push_back(std::move(row));
    return AppendRows(std::move(one)) == 1;
}

int ItemListModel::AppendRows(std::vector<ItemRow> rows)
{
    // The rows kept move to the front of rows; while they wait there, the
    // index numbers them as the rows they are about to become.
    const int first = Count();
    m_listed.Reserve(qsizetype(first) + qsizetype(rows.size()));
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (m_listed.Listed(rows[i], rows))
            continue;
        if (kept != i)
            rows[kept] = std::move(rows[i]);
        m_listed.Insert(rows[kept], first + int(kept));
        m_folders.Append(rows[kept], first + int(kept));
        ++kept;
    }
    if (kept == 0)
        return 0;
    rows.resize(kept);
    // Rows refused or never made leave room that the list need not keep.
    if (rows.capacity() > 2 * kept)
        rows.shrink_to_fit();
    beginInsertRows({}, first, first + int(kept) - 1);
    if (m_rows.empty())
        m_rows = std::move(rows);
    else
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
    endInsertRows();
    return int(kept);
}

void ItemListModel::SetRenames(const QStringList& names)
{
    const int n = std::min(int(names.size()), Count());
    int firstChanged = -1;
    int lastChanged = -1;
    for (int i = 0; i < n; ++i) {
        if (!PutRename(i, names[i]))
            continue;
        if (firstChanged < 0)
            firstChanged = i;
        lastChanged = i;
    }
    if (firstChanged >= 0)
        RenamesChanged(firstChanged, lastChanged);
}

bool ItemListModel::PutRename(int row, QStringView name)
{
    if (!ValidRow(row))
        return false;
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
        rename = std::move(room);
    }
    std::copy(name.begin(), name.end(), rename.begin());
    return true;
}

bool ItemListModel::PutRename(int row, const QString& name)
{
    if (!ValidRow(row))
        return false;
    QString& rename = m_rows[size_t(row)].rename;
    // A text of its own is kept for the next preview, which will most
    // likely change the name again.
    if (rename.isDetached() && rename.capacity() >= name.size())
        return PutRename(row, QStringView(name));
    if (rename == name)
        return false;
    rename = name;
    return true;
}

void ItemListModel::RenamesChanged(int first, int last)
{
    Q_EMIT dataChanged(index(first, Rename), index(last, Rename), {Qt::DisplayRole});
}

void ItemListModel::SetRename(int row, const QString& name)
{
    if (PutRename(row, name))
        RenamesChanged(row, row);
}

void ItemListModel::SetOriginalName(int row, const QString& name, std::optional<ItemId> id)
{
    if (!ValidRow(row) || m_rows[size_t(row)].originalName == name)
        return;
    ItemRow& r = m_rows[size_t(row)];
    if (r.id == id) {
        m_listed.ErasePath(r, row);
        r.originalName = name;
        m_listed.InsertPath(r, row);
    } else {
        m_listed.Erase(r, row);
        r.originalName = name;
        r.id = id;
        m_listed.Insert(r, row);
    }
    CellsChanged(row, row, OriginalName, OriginalName, {Qt::DisplayRole});
}

void ItemListModel::MoveFolder(const QString& from, const QString& to)
{
    int first = Count();
    int last = -1;
    m_folders.Move(from, to, [&](int row, const QString& folder) {
        ItemRow& r = m_rows[size_t(row)];
        m_listed.ErasePath(r, row);
        r.folder = folder;
        m_listed.InsertPath(r, row);
        first = std::min(first, row);
        last = std::max(last, row);
    });
    // The Folder cell and the name's tip show the folder.
    if (last >= 0)
        CellsChanged(first, last, OriginalName, Folder, {Qt::DisplayRole, Qt::ToolTipRole});
}

void ItemListModel::SetIcon(int row, int icon)
{
    if (!ValidRow(row) || m_rows[size_t(row)].icon == icon)
        return;
    m_rows[size_t(row)].icon = icon;
    CellsChanged(row, row, OriginalName, OriginalName, {Qt::DecorationRole});
}

void ItemListModel::HoldChangeNotices()
{
    ++m_noticeHolds;
}

void ItemListModel::ReleaseChangeNotices()
{
    if (m_noticeHolds > 0 && --m_noticeHolds == 0)
        TellHeldChanges();
}

void ItemListModel::TellHeldChanges()
{
    // Rows may have gone since they changed; the cells that stay are told.
    const int last = std::min(m_heldLast, Count() - 1);
    if (m_heldFirst <= last)
        Q_EMIT dataChanged(index(m_heldFirst, 0), index(last, ColumnCount - 1), {});
    m_heldFirst = 0;
    m_heldLast = -1;
}

void ItemListModel::CellsChanged(int first, int last, Column firstColumn, Column lastColumn,
                                 std::initializer_list<int> roles)
{
    if (m_noticeHolds == 0) {
        Q_EMIT dataChanged(index(first, firstColumn), index(last, lastColumn), QList<int>(roles));
        return;
    }
    if (m_heldLast < m_heldFirst) {
        m_heldFirst = first;
        m_heldLast = last;
    } else {
        m_heldFirst = std::min(m_heldFirst, first);
        m_heldLast = std::max(m_heldLast, last);
    }
}

void ItemListModel::RemoveRowsAt(QList<int> rows)
{
    const int n = Count();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [n](int r) { return r < 0 || r >= n; }), rows.end());
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const int k = int(rows.size());

    // Rows far apart would each cost a removal signal and a shift of every
    // row below; instead the doomed rows are first gathered at the end in one
    // layout change and then removed at once.
    if (rows.back() - rows.front() + 1 != k) {
        std::vector<char> doomed(size_t(n), 0);
        for (const int r : rows)
            doomed[size_t(r)] = 1;
        std::vector<int> order;
        order.reserve(size_t(n));
        for (int r = 0; r < n; ++r) {
            if (!doomed[size_t(r)])
                order.push_back(r);
        }
        order.insert(order.end(), rows.begin(), rows.end());
        Permute(order, QAbstractItemModel::NoLayoutChangeHint);
    }

    const int first = rows.back() - rows.front() + 1 == k ? rows.front() : n - k;
    beginRemoveRows({}, first, first + k - 1);
    if (first + k == n) {
        for (int r = n - 1; r >= first; --r) {
            m_listed.Erase(m_rows[size_t(r)], r);
            m_folders.Remove(m_rows[size_t(r)], r);
        }
        m_rows.erase(m_rows.begin() + first, m_rows.end());
    } else {
        std::vector<int> newRowOf(m_rows.size());
        for (int r = 0; r < n; ++r)
            newRowOf[size_t(r)] = r < first ? r : r < first + k ? -1 : r - k;
        m_listed.Renumber(newRowOf);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + k);
        m_folders.Rebuild();
    }
    endRemoveRows();
}

void ItemListModel::Clear()
{
    if (m_rows.empty())
        return;
    beginRemoveRows({}, 0, Count() - 1);
    m_rows.clear();
    m_listed.Clear();
    m_folders.Clear();
    endRemoveRows();
}

int ItemListModel::AddIcon(const QIcon& icon)
{
    m_icons.append(icon);
    return int(m_icons.size()) - 1;
}

void ItemListModel::Permute(const std::vector<int>& order, QAbstractItemModel::LayoutChangeHint hint)
{
    Q_EMIT layoutAboutToBeChanged({}, hint);
    std::vector<ItemRow> reordered;
    reordered.reserve(m_rows.size());
    for (const int old : order)
        reordered.push_back(std::move(m_rows[size_t(old)]));
    m_rows.swap(reordered);
    const std::vector<int> newRowOf = Inverse(order);
    m_listed.Renumber(newRowOf);
    m_folders.Rebuild();

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
        to.append(index(newRowOf[size_t(old.row())], old.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, hint);
}
