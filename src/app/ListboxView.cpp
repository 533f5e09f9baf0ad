// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListboxView.h"

#include <QDropEvent>
#include <QHeaderView>

#include <algorithm>

ListboxView::ListboxView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    // One row height for every row, so that a long list lays out in constant time.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
}

void ListboxView::SetColumnWidths(const QString& widths)
{
    m_widths.clear();
    const QStringList parts = widths.split(u',');
    for (const QString& raw : parts) {
        QString part = raw.trimmed();
        Width width;
        width.percent = part.endsWith(u'%');
        if (width.percent)
            part.chop(1);
        width.value = part.toInt();
        m_widths.append(width);
    }
    for (int c = 0; c < m_widths.size(); ++c) {
        if (!m_widths.at(c).percent)
            setColumnWidth(c, m_widths.at(c).value);
    }
    ApplyPercentWidths();
}

void ListboxView::SetDragReorder(bool on)
{
    setDragEnabled(on);
    setAcceptDrops(on);
    setDragDropMode(on ? InternalMove : NoDragDrop);
    setDefaultDropAction(on ? Qt::MoveAction : Qt::IgnoreAction);
    setDropIndicatorShown(on);
    setDragDropOverwriteMode(false);
}

void ListboxView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    ApplyPercentWidths();
}

void ListboxView::ApplyPercentWidths()
{
    const int visible = viewport()->width();
    for (int c = 0; c < m_widths.size(); ++c) {
        if (m_widths.at(c).percent)
            setColumnWidth(c, std::max(1, visible * m_widths.at(c).value / 100));
    }
}

void ListboxView::dropEvent(QDropEvent* event)
{
    if (event->source() != this || dragDropMode() != InternalMove || model() == nullptr) {
        QTableView::dropEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex at = indexAt(pos);
    int target = model()->rowCount();
    if (at.isValid())
        target = pos.y() < visualRect(at).center().y() ? at.row() : at.row() + 1;

    QList<int> rows;
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());

    // Rows above the target go in from the bottom up, rows below from the top
    // down, so every row keeps its order relative to the others moved.
    int insertAt = target;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it >= target)
            continue;
        model()->moveRows({}, *it, 1, {}, insertAt);
        --insertAt;
    }
    insertAt = target;
    for (int row : std::as_const(rows)) {
        if (row < target)
            continue;
        model()->moveRows({}, row, 1, {}, insertAt);
        ++insertAt;
    }
    // The rows are moved already: a copy action keeps the view from removing
    // the dragged rows once more.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

QItemSelectionModel::SelectionFlags ListboxView::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    if (!m_requiresSelection || event == nullptr || !selectionModel()->hasSelection())
        return flags;
    // A click beside the rows would clear the selection.
    if (!index.isValid() && (flags & QItemSelectionModel::Clear))
        return QItemSelectionModel::NoUpdate;
    // Toggling the one selected row would leave none.
    if (index.isValid() && (flags & (QItemSelectionModel::Toggle | QItemSelectionModel::Deselect))) {
        const QItemSelection selection = selectionModel()->selection();
        if (selection.size() == 1 && selection.first().top() == index.row()
            && selection.first().bottom() == index.row())
            return QItemSelectionModel::NoUpdate;
    }
    return flags;
}
