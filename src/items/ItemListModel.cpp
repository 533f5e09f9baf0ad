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

// For order (new place -> old row), the new place of every old row.
std::vector<int> Inverse(const std::vector<int>& order)
{
    std::vector<int> inverse(order.size());
    // An order of {2, 0, 1} gives {1, 2, 0}: old row 2 is now at place 0, old row 0 at place 1 and
    // old row 1 at place 2.
    for (size_t i = 0; i < order.size(); ++i)
        inverse[size_t(order[i])] = int(i);
    return inverse;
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
    // The table is flat: a valid parent is a row, and rows have no children.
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
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    // Names and folders are shown with a visible mark where a name holds
    // bytes that are not valid UTF-8; the rows keep the exact text.
    case Qt::DisplayRole:
        switch (column) {
        case OriginalName: return PathBytes::Display(m_rows.Name(row));
        case Rename: return PathBytes::Display(m_rows.Rename(row));
        case Size: return SizeText(m_rows.Length(row));
        case Modified: return ModifiedText(m_rows.Modified(row));
        case Folder: return PathBytes::Display(m_rows.Folder(row));
        default: return {};
        }
    case Qt::ToolTipRole:
        if (column == OriginalName && !m_rows.Folder(row).isEmpty())
            return PathBytes::Display(m_rows.Folder(row));
        return {};
    case Qt::TextAlignmentRole:
        if (column == Size || column == Modified)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::DecorationRole: {
        // A row without an icon holds -1, which the range test below turns into no decoration.
        const int icon = m_rows.Icon(row);
        if (column == OriginalName && icon >= 0 && icon < m_icons.size())
            return m_icons[icon];
        return {};
    }
    // The shade follows the row's present place, not its item, so the stripes stay regular after a
    // sort or a move.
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
    const auto rows = size_t(Count());
    // Row numbers are sorted, not rows, which gives the new place -> old row order that Permute
    // takes.
    std::vector<int> byName(rows);
    std::iota(byName.begin(), byName.end(), 0);
    // Names that differ only in letter case compare equal and keep their present order. Descending
    // tests c > 0 rather than reversing the result, so equal names keep their order that way round
    // too.
    std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) {
        const int c = QString::compare(m_rows.Name(a), m_rows.Name(b), Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    // Numbers still ascending mean that no row would move, so the views are spared a layout
    // change.
    if (std::is_sorted(byName.begin(), byName.end()))
        return;
    Permute(byName, QAbstractItemModel::VerticalSortHint);
}

bool ItemListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                             const QModelIndex& destinationParent, int destinationChild)
{
    const int n = Count();
    // The test against n - count keeps sourceRow + count from overflowing for a huge count.
    if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0
        || sourceRow > n - count || destinationChild < 0 || destinationChild > n)
        return false;
    // Moving rows to where they already are is no move.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count)
        return false;
    // This has to come before the rows change, and Qt then carries the persistent indexes along
    // itself, which is why Permute with its layout signals is not used here. destinationChild
    // counts places as they were before the move.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;
    // The rows and their numbers in the index turn round together.
    const auto rows = size_t(n);
    // With five rows, moving rows 1 and 2 to place 4 rotates 0 1 2 3 4 into 0 3 1 2 4: the row
    // passed over slides up and the block lands just before old row 4.
    std::vector<int> order(rows); // new place -> old row
    std::iota(order.begin(), order.end(), 0);
    if (destinationChild < sourceRow)
        std::rotate(order.begin() + destinationChild, order.begin() + sourceRow,
                    order.begin() + sourceRow + count);
    else
        std::rotate(order.begin() + sourceRow, order.begin() + sourceRow + count,
                    order.begin() + destinationChild);
    m_rows.Permute(order);
    // The index wants old row -> new row, the opposite direction of the order the store was given.
    m_listed.Renumber(Inverse(order));
    endMoveRows();
    return true;
}

ItemRow ItemListModel::Row(int row) const
{
    return ValidRow(row) ? m_rows.Row(row) : ItemRow();
}

QString ItemListModel::SizeText(const ItemRow& row)
{
    return SizeText(row.length);
}

QString ItemListModel::ModifiedText(const ItemRow& row) const
{
    return ModifiedText(row.modified);
}

QString ItemListModel::SizeText(qint64 length)
{
    // A length of zero or less shows as an empty cell.
    return length > 0 ? SupMisc::ToKB(length, true, true) : QString();
}

QString ItemListModel::ModifiedText(qint64 modified) const
{
    // NoDate marks a row without a time; it must not reach the date conversion, which would show
    // it as a real moment.
    if (modified == ItemRow::NoDate)
        return {};
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(modified, m_zone);
    return SupDate::LongDate(when) + QStringLiteral(" @ ") + SupDate::LongTime(when);
}

QString ItemListModel::PathOf(int row) const
{
    return ValidRow(row) ? SupMisc::MakeFullFolderAndName(m_rows.Folder(row), m_rows.Name(row)) : QString();
}

bool ItemListModel::ContainsPath(const QString& path) const
{
    // At most one trailing slash is cut, so "/a/" is asked for as "/a".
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
    // False means that the row's item was listed already and the list is unchanged.
    return AppendRows(std::move(one)) == 1;
}

int ItemListModel::AppendRows(std::vector<ItemRow> rows)
{
    // Each i is asked for once, so a row moved out of the vector is not read again.
    return AppendRows(qsizetype(rows.size()), [&rows](qsizetype i) { return std::move(rows[size_t(i)]); });
}

int ItemListModel::AppendRows(qsizetype count, const std::function<std::optional<ItemRow>(qsizetype i)>& make)
{
    // Each row waits in the store past the rows shown, indexed under the
    // number it is about to have, until all are inserted at once; a row whose
    // item is listed already goes again.
    const int first = Count();
    // Room is made for the most rows that can come; those that make declines or the index refuses
    // only leave some of it unused.
    const qsizetype all = qsizetype(first) + count;
    m_rows.Reserve(all);
    m_listed.Reserve(all);
    qsizetype next = 0;
    std::optional<ItemRow> row;
    // Steps over the places for which make gives nothing. When count is used up, row stays empty,
    // and that ends the loop below.
    const auto makeNext = [&] {
        row.reset();
        while (!row && next < count)
            row = make(next++);
    };
    makeNext();
    while (row) {
        // Taken before Append, the store's size is the number the new row will have.
        const int number = m_rows.Size();
        m_rows.Append(*std::move(row));
        // The index's slots for the row come from memory while the next row
        // is made, which asks the system about its item.
        m_listed.Prefetch(number);
        // make runs here while the present row is in the store but not yet in the index.
        makeNext();
        // Asked before the row's own Insert, or it would find itself. Earlier rows of this batch
        // are indexed by now, so duplicates within the batch are refused as well: with 5 rows
        // listed, if the second new row repeats the first, it is taken off again and the third
        // gets number 6 in its place.
        if (m_listed.Listed(number))
            m_rows.RemoveLast();
        else
            m_listed.Insert(number);
    }
    // Rows refused leave room that the list need not keep.
    m_rows.Settle();
    const int kept = m_rows.Size() - first;
    if (kept == 0)
        return 0;
    // m_count still holds the old number at this point and rises only between the begin and end
    // calls, as Qt requires, although the store has grown already.
    beginInsertRows({}, first, first + kept - 1);
    m_count = m_rows.Size();
    endInsertRows();
    return kept;
}

void ItemListModel::SetRenames(const QStringList& names)
{
    // Surplus names are ignored, and rows beyond the last name keep the rename they have.
    const int n = std::min(int(names.size()), Count());
    int firstChanged = -1;
    int lastChanged = -1;
    for (int i = 0; i < n; ++i) {
        // A row for which PutRename answers false does not widen the span told to the views.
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
    // No view is told here: a caller that changes rows this way calls RenamesChanged for them
    // afterwards.
    return ValidRow(row) && m_rows.PutRename(row, name);
}

bool ItemListModel::PutRename(int row, const QString& name)
{
    return ValidRow(row) && m_rows.PutRename(row, name);
}

void ItemListModel::RenamesChanged(int first, int last)
{
    // This signal goes out at once even while notices are held, since the hold works only in
    // CellsChanged.
    Q_EMIT dataChanged(index(first, Rename), index(last, Rename), {Qt::DisplayRole});
}

void ItemListModel::SetRename(int row, const QString& name)
{
    if (PutRename(row, name))
        RenamesChanged(row, row);
}

void ItemListModel::SetOriginalName(int row, const QString& name, std::optional<ItemId> id)
{
    if (!ValidRow(row) || m_rows.Name(row) == name)
        return;
    // The index is given only the row number, so the row has to leave it while the store still
    // holds the old name, and return once the new one is in place.
    m_listed.Erase(row);
    m_rows.SetName(row, name, id);
    m_listed.Insert(row);
    CellsChanged(row, row, OriginalName, OriginalName, {Qt::DisplayRole});
}

void ItemListModel::MoveFolder(const QString& from, const QString& to)
{
    if (from == to)
        return;
    // The rows leave the index under their old paths and come back under
    // their new ones.
    const std::vector<int> moved = m_rows.RowsInside(from);
    for (const int row : moved)
        m_listed.Erase(row);
    // The rows inside were collected above because from finds them only until this call. All of
    // them are out of the index before any path changes, and none returns until every path has.
    m_rows.MoveFolder(from, to);
    for (const int row : moved)
        m_listed.Insert(row);
    // The Folder cell and the name's tip show the folder.
    if (!moved.empty())
        CellsChanged(*std::min_element(moved.begin(), moved.end()),
                     *std::max_element(moved.begin(), moved.end()), OriginalName, Folder,
                     {Qt::DisplayRole, Qt::ToolTipRole});
}

void ItemListModel::SetIcon(int row, int icon)
{
    // An unchanged icon sends no signal.
    if (!ValidRow(row) || m_rows.Icon(row) == icon)
        return;
    m_rows.SetIcon(row, icon);
    CellsChanged(row, row, OriginalName, OriginalName, {Qt::DecorationRole});
}

void ItemListModel::HoldChangeNotices()
{
    // Holds are counted, so they may nest; only the release that matches the outermost one tells
    // the views.
    ++m_noticeHolds;
}

void ItemListModel::ReleaseChangeNotices()
{
    // A release without a hold does nothing, as the count is tested before it is lowered.
    if (m_noticeHolds > 0 && --m_noticeHolds == 0)
        TellHeldChanges();
}

void ItemListModel::TellHeldChanges()
{
    // Rows may have gone since they changed; the cells that stay are told.
    const int last = std::min(m_heldLast, Count() - 1);
    // With rows 3 to 9 held and 5 rows left, rows 3 and 4 are told; with 3 rows left, last is 2
    // and nothing is sent. The empty role list tells views that any role may have changed.
    if (m_heldFirst <= last)
        Q_EMIT dataChanged(index(m_heldFirst, 0), index(last, ColumnCount - 1), {});
    // First 0 with last -1 is the empty span that CellsChanged recognises by last being below
    // first.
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
    // While notices are held, only a span of rows is kept. The columns and roles are dropped,
    // because TellHeldChanges reports whole rows.
    if (m_heldLast < m_heldFirst) {
        m_heldFirst = first;
        m_heldLast = last;
    } else {
        // The span grows to cover both changes along with the rows between them: 2 to 3 and then 8
        // to 8 becomes 2 to 8.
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
    // unique drops only neighbouring duplicates, so the sort comes first. k must count distinct
    // rows, since the tests below compare it with the distance from first to last.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const int k = int(rows.size());

    // Rows far apart would each cost a removal signal and a shift of every
    // row below; instead the doomed rows are first gathered at the end in one
    // layout change and then removed at once.
    if (rows.back() - rows.front() + 1 != k) {
        // One flag for each row keeps the pass below linear, with no search through rows.
        std::vector<char> doomed(size_t(n), 0);
        for (const int r : rows)
            doomed[size_t(r)] = 1;
        // Of six rows with 1 and 4 doomed, the order becomes 0 2 3 5 1 4: the rows that stay keep
        // their order, and the doomed ones fill the last two places.
        std::vector<int> order;
        order.reserve(size_t(n));
        for (int r = 0; r < n; ++r) {
            if (!doomed[size_t(r)])
                order.push_back(r);
        }
        order.insert(order.end(), rows.begin(), rows.end());
        Permute(order, QAbstractItemModel::NoLayoutChangeHint);
    }

    // rows still holds the numbers from before any gathering, so the same test tells the cases
    // apart: a single block goes from where it stands, and gathered rows are the last k.
    const int first = rows.back() - rows.front() + 1 == k ? rows.front() : n - k;
    beginRemoveRows({}, first, first + k - 1);
    if (first + k == n) {
        // No row stands below the block, so no other number changes and it is enough to erase
        // these, last one first, while the store still has them.
        for (int r = n - 1; r >= first; --r)
            m_listed.Erase(r);
    } else {
        const auto all = size_t(n);
        std::vector<int> newRowOf(all);
        // Rows below the block move up by k, and -1 marks a row that goes: with six rows and 2 and
        // 3 removed, this holds 0 1 -1 -1 2 3.
        for (int r = 0; r < n; ++r)
            newRowOf[size_t(r)] = r < first ? r : r < first + k ? -1 : r - k;
        m_listed.Renumber(newRowOf);
    }
    // The store lets go of the rows only after the index has been brought up to date.
    m_rows.Erase(first, k);
    m_count = m_rows.Size();
    endRemoveRows();
}

void ItemListModel::Clear()
{
    // An empty list would give beginRemoveRows a last row of -1, which is no valid range.
    if (Count() == 0)
        return;
    beginRemoveRows({}, 0, Count() - 1);
    // The icons stay, so numbers handed out by AddIcon remain good for rows added later.
    m_rows.Clear();
    m_count = 0;
    m_listed.Clear();
    endRemoveRows();
}

int ItemListModel::AddIcon(const QIcon& icon)
{
    // Icons are only ever appended here, so an icon's number is its place in the list and does not
    // change. Equal icons are not looked for.
    m_icons.append(icon);
    return int(m_icons.size()) - 1;
}

void ItemListModel::Permute(const std::vector<int>& order, QAbstractItemModel::LayoutChangeHint hint)
{
    // Views may save their selection and current cell as persistent indexes on this signal, so it
    // goes out before any row moves, and the list of those indexes is read only after it.
    Q_EMIT layoutAboutToBeChanged({}, hint);
    m_rows.Permute(order);
    const std::vector<int> newRowOf = Inverse(order);
    m_listed.Renumber(newRowOf);

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    // Each index keeps its column and follows its row. The two lists must match place by place, as
    // changePersistentIndexList pairs them that way.
    for (const QModelIndex& old : from)
        to.append(index(newRowOf[size_t(old.row())], old.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, hint);
}
