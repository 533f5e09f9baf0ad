// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemListModel.h"

#include "support/PathBytes.h"
#include "support/SupMisc.h"
#include "support/ThemeColors.h"

#include <QBrush>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

QString RowPath(const ItemRow& row)
{
    return SupMisc::MakeFullFolderAndName(row.folder, row.originalName);
}

const ItemRow& EmptyRow()
{
    static const ItemRow empty;
    return empty;
}

} // namespace

ItemListModel::ItemListModel(QObject* parent)
    : RowDragModel(QStringLiteral("application/x-tessivar-item-rows"), parent)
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
    if (!index.isValid() || !ValidRow(index.row()) || index.column() < 0
        || index.column() >= ColumnCount)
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
        case Size: return row.size;
        case Modified: return row.modified;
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
    case Qt::BackgroundRole:
        return QBrush(Globals::GetThemeColor(index.row() % 2 == 0 ? 56 : 57));
    default:
        return {};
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
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
           | Qt::ItemNeverHasChildren;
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
        const int c = QString::compare(m_rows[size_t(a)].originalName,
                                       m_rows[size_t(b)].originalName, Qt::CaseInsensitive);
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
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent,
                       destinationChild))
        return false;
    const auto first = m_rows.begin() + sourceRow;
    const auto last = first + count;
    if (destinationChild < sourceRow)
        std::rotate(m_rows.begin() + destinationChild, first, last);
    else
        std::rotate(first, last, m_rows.begin() + destinationChild);
    endMoveRows();
    return true;
}

const ItemRow& ItemListModel::Row(int row) const
{
    return ValidRow(row) ? m_rows[size_t(row)] : EmptyRow();
}

int ItemListModel::Count() const
{
    return int(m_rows.size());
}

QString ItemListModel::PathOf(int row) const
{
    return ValidRow(row) ? RowPath(m_rows[size_t(row)]) : QString();
}

bool ItemListModel::ContainsPath(const QString& path) const
{
    UpdateIndex();
    return m_paths.contains(path.endsWith(u'/') ? path.chopped(1) : path);
}

bool ItemListModel::AppendRow(ItemRow row)
{
    std::vector<ItemRow> one;
    one.push_back(std::move(row));
    return AppendRows(std::move(one)) == 1;
}

int ItemListModel::AppendRows(std::vector<ItemRow> rows)
{
    UpdateIndex();
    std::vector<ItemRow> fresh;
    fresh.reserve(rows.size());
    for (ItemRow& row : rows) {
        const QString path = RowPath(row);
        if (Listed(row, path))
            continue;
        AddToIndex(row, path);
        fresh.push_back(std::move(row));
    }
    if (fresh.empty())
        return 0;
    const int first = Count();
    beginInsertRows({}, first, first + int(fresh.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
    endInsertRows();
    return int(fresh.size());
}

void ItemListModel::SetRenames(const QStringList& names)
{
    const int n = std::min(int(names.size()), Count());
    int firstChanged = -1;
    int lastChanged = -1;
    for (int i = 0; i < n; ++i) {
        QString& rename = m_rows[size_t(i)].rename;
        if (rename == names[i])
            continue;
        rename = names[i];
        if (firstChanged < 0)
            firstChanged = i;
        lastChanged = i;
    }
    if (firstChanged >= 0)
        Q_EMIT dataChanged(index(firstChanged, Rename), index(lastChanged, Rename),
                           {Qt::DisplayRole});
}

void ItemListModel::SetRename(int row, const QString& name)
{
    if (!ValidRow(row) || m_rows[size_t(row)].rename == name)
        return;
    m_rows[size_t(row)].rename = name;
    const QModelIndex cell = index(row, Rename);
    Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
}

void ItemListModel::SetOriginalName(int row, const QString& name, std::optional<ItemId> id)
{
    if (!ValidRow(row) || m_rows[size_t(row)].originalName == name)
        return;
    ItemRow& r = m_rows[size_t(row)];
    if (!m_remakeIndex) {
        ItemRow before;
        before.folder = r.folder;
        before.originalName = r.originalName;
        before.id = r.id;
        ItemRow after;
        after.folder = r.folder;
        after.originalName = name;
        after.id = id;
        m_renamed.emplace_back(std::move(before), std::move(after));
        // Past a quarter of the rows, the index made afresh costs less than
        // taking each rename.
        if (m_renamed.size() > std::max<size_t>(64, m_rows.size() / 4)) {
            m_renamed = {};
            m_remakeIndex = true;
        }
    }
    r.originalName = name;
    r.id = id;
    const QModelIndex cell = index(row, OriginalName);
    Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
}

void ItemListModel::SetIcon(int row, int icon)
{
    if (!ValidRow(row) || m_rows[size_t(row)].icon == icon)
        return;
    m_rows[size_t(row)].icon = icon;
    const QModelIndex cell = index(row, OriginalName);
    Q_EMIT dataChanged(cell, cell, {Qt::DecorationRole});
}

void ItemListModel::RemoveRowsAt(QList<int> rows)
{
    const int n = Count();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [n](int r) { return r < 0 || r >= n; }),
               rows.end());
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
    UpdateIndex();
    beginRemoveRows({}, first, first + k - 1);
    for (int r = first; r < first + k; ++r)
        RemoveFromIndex(m_rows[size_t(r)]);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + k);
    endRemoveRows();
}

void ItemListModel::Clear()
{
    if (m_rows.empty())
        return;
    beginRemoveRows({}, 0, Count() - 1);
    m_rows.clear();
    m_paths.clear();
    m_ids.clear();
    m_renamed = {};
    m_remakeIndex = false;
    endRemoveRows();
}

int ItemListModel::AddIcon(const QIcon& icon)
{
    m_icons.append(icon);
    return int(m_icons.size()) - 1;
}

bool ItemListModel::ValidRow(int row) const
{
    return row >= 0 && row < Count();
}

bool ItemListModel::Listed(const ItemRow& row, const QString& path) const
{
    if (m_paths.contains(path))
        return true;
    if (!row.id)
        return false;
    // A row keeps the ItemId it was made with; its item may have gone since
    // and the number been given to another item, so the disk tells.
    for (auto it = m_ids.constFind(*row.id); it != m_ids.cend() && it.key() == *row.id; ++it) {
        if (ItemIdOf(it.value()) == row.id)
            return true;
    }
    return false;
}

void ItemListModel::AddToIndex(const ItemRow& row, const QString& path) const
{
    ++m_paths[path];
    if (row.id)
        m_ids.insert(*row.id, path);
}

void ItemListModel::RemoveFromIndex(const ItemRow& row) const
{
    const QString path = RowPath(row);
    const auto it = m_paths.find(path);
    if (it != m_paths.end() && --it.value() <= 0)
        m_paths.erase(it);
    if (row.id) {
        const auto held = m_ids.find(*row.id, path);
        if (held != m_ids.end())
            m_ids.erase(held);
    }
}

void ItemListModel::UpdateIndex() const
{
    if (m_remakeIndex) {
        m_remakeIndex = false;
        m_paths.clear();
        m_ids.clear();
        m_paths.reserve(qsizetype(m_rows.size()));
        m_ids.reserve(qsizetype(m_rows.size()));
        for (const ItemRow& row : m_rows)
            AddToIndex(row, RowPath(row));
        return;
    }
    for (const auto& [before, after] : m_renamed) {
        RemoveFromIndex(before);
        AddToIndex(after, RowPath(after));
    }
    m_renamed = {};
}

void ItemListModel::Permute(const std::vector<int>& order,
                            QAbstractItemModel::LayoutChangeHint hint)
{
    Q_EMIT layoutAboutToBeChanged({}, hint);
    std::vector<ItemRow> reordered;
    reordered.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        reordered.push_back(std::move(m_rows[size_t(order[i])]));
        newRowOf[size_t(order[i])] = int(i);
    }
    m_rows.swap(reordered);

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
        to.append(index(newRowOf[size_t(old.row())], old.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, hint);
}
