// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ModelRunRows.h"

#include "items/FoundItem.h"
#include "items/ItemIcons.h"
#include "items/ItemListModel.h"

#include <algorithm>

namespace {

// Guards the cell getters below: a row outside the list reads as an empty value instead of
// reaching the model.
bool InList(const ItemListModel& model, int row)
{
    return row >= 0 && row < model.Count();
}

// One flag per row of model: set when a cell of the row is selected.
std::vector<char> SelectedFlags(const QItemSelectionModel* selection, const QAbstractItemModel& model)
{
    const int count = model.rowCount();
    std::vector<char> flags(size_t(count), 0);
    if (selection == nullptr || selection->model() != &model)
        return flags;
    for (const QItemSelectionRange& range : selection->selection()) {
        // Ranges below a parent number their rows within that parent, not within the list.
        if (range.parent().isValid())
            continue;
        // Cut to the rows there are, so that a range reaching past them cannot write outside
        // flags: with 5 rows, a range of 3 to 7 sets 3 and 4.
        const int last = std::min(range.bottom(), count - 1);
        for (int r = std::max(range.top(), 0); r <= last; ++r)
            flags[size_t(r)] = 1;
    }
    return flags;
}

} // namespace

// Going through flags rather than ranges gives each row once and in ascending order, however many
// of its cells are selected and in whatever order the ranges come.
QList<int> SelectedRowNumbers(const QItemSelectionModel* selection, const QAbstractItemModel& model)
{
    const std::vector<char> flags = SelectedFlags(selection, model);
    QList<int> rows;
    for (size_t r = 0; r < flags.size(); ++r) {
        if (flags[r])
            rows.append(int(r));
    }
    return rows;
}

ModelRunRows::ModelRunRows(ItemListModel& model, QItemSelectionModel* selection, ItemIcons* icons,
                           QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_selection(selection)
    , m_icons(icons)
{
    // Flags are kept by row number, so whatever adds, removes or reorders rows makes them stale.
    // Changes to cell contents leave them valid and are not listened to.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &ModelRunRows::Forget);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &ModelRunRows::Forget);
    connect(&m_model, &QAbstractItemModel::rowsMoved, this, &ModelRunRows::Forget);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, &ModelRunRows::Forget);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &ModelRunRows::Forget);
    if (selection != nullptr) {
        connect(selection, &QItemSelectionModel::selectionChanged, this, &ModelRunRows::Forget);
        connect(selection, &QItemSelectionModel::modelChanged, this, &ModelRunRows::Forget);
        // By the time destroyed is emitted the QPointer is already null, so the next gathering
        // finds no selection and flags no row.
        connect(selection, &QObject::destroyed, this, &ModelRunRows::Forget);
    }
}

int ModelRunRows::Count() const
{
    return m_model.Count();
}

// The run reads a row's cells once or twice per item: straight from the
// list's store, with no whole row made for one of them.
QString ModelRunRows::Folder(int row) const
{
    return InList(m_model, row) ? m_model.FolderOf(row) : QString();
}

QString ModelRunRows::OriginalName(int row) const
{
    return InList(m_model, row) ? m_model.OriginalNameOf(row) : QString();
}

QString ModelRunRows::Rename(int row) const
{
    return InList(m_model, row) ? m_model.RenameOf(row) : QString();
}

bool ModelRunRows::Selected(int row) const
{
    if (row < 0 || row >= m_model.Count())
        return false;
    // Gathered on the first question after a change and kept until Forget is called again. The
    // flags are as many as the rows were at that moment, which is why every change in the number
    // of rows has to reach Forget before the index below is used.
    if (m_stale) {
        m_selected = SelectedFlags(m_selection, m_model);
        m_stale = false;
    }
    return m_selected[size_t(row)] != 0;
}

std::optional<ItemId> ModelRunRows::Id(int row) const
{
    return InList(m_model, row) ? m_model.IdOf(row) : std::nullopt;
}

QList<int> ModelRunRows::RowsAt(const QString& folder, const QString& name) const
{
    return m_model.RowsAt(folder, name);
}

void ModelRunRows::SetOriginalName(int row, const QString& name, const FoundItem& item)
{
    // An item that was not found leaves the row without an ItemId, rather than with the one of its
    // former name.
    m_model.SetOriginalName(row, name, item.Found() ? std::optional<ItemId>(item.id) : std::nullopt);
}

void ModelRunRows::RefreshIcon(int row, const FoundItem& item)
{
    if (m_icons == nullptr || row < 0 || row >= m_model.Count() || !item.Found())
        return;
    const QString path = m_model.PathOf(row);
    const int icon = m_icons->IconFor(path, IconTypeOf(path, item.mode));
    // A negative icon means none was chosen; the row then keeps the icon it has.
    if (icon >= 0)
        m_model.SetIcon(row, icon);
}

void ModelRunRows::FolderMoved(const QString& from, const QString& to)
{
    m_model.MoveFolder(from, to);
}

void ModelRunRows::SetRenames(const QStringList& names)
{
    m_model.SetRenames(names);
}

void ModelRunRows::Forget()
{
    // Only marks the flags, so a burst of signals costs one gathering, at the next call of
    // Selected.
    m_stale = true;
}

// The flags are sized here, once, for the rows the model has now: rows must not be added, removed
// or moved between making this object and calling Finish. m_changed takes its size from
// m_selected, which is declared, and so initialized, before it.
ModelRenameRows::ModelRenameRows(ItemListModel& model, const QItemSelectionModel* selection)
    : m_model(model)
    , m_selected(SelectedFlags(selection, model))
    , m_changed(m_selected.size(), 0)
{
}

qsizetype ModelRenameRows::Count() const
{
    return m_model.Count();
}

RowCells ModelRenameRows::Cells(qsizetype row) const
{
    return {m_model.OriginalNameOf(int(row)), m_model.FolderOf(int(row))};
}

// Marks the row only when PutRename returns true, and leaves telling the views to Finish. The row
// must be below the count at construction, since m_changed is indexed unchecked.
void ModelRenameRows::SetRename(qsizetype row, QStringView name)
{
    if (m_model.PutRename(int(row), name))
        m_changed[size_t(row)] = 1;
}

void ModelRenameRows::ShareRename(qsizetype row, const QString& name)
{
    if (m_model.PutRename(int(row), name))
        m_changed[size_t(row)] = 1;
}

void ModelRenameRows::Finish()
{
    // One span from the first to the last marked row is reported, unmarked rows between them
    // included. With rows 1 and 3 marked out of 5, first is at 1, the search from the end stops
    // where rend() - last is 4, and 4 - 1 gives 3: RenamesChanged(1, 3). With no row marked,
    // nothing is reported.
    const auto first = std::find(m_changed.begin(), m_changed.end(), char(1));
    if (first == m_changed.end())
        return;
    const auto last = std::find(m_changed.rbegin(), m_changed.rend(), char(1));
    m_model.RenamesChanged(int(first - m_changed.begin()), int(m_changed.rend() - last) - 1);
}
