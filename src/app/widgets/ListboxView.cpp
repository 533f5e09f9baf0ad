// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/ListboxView.h"

#include "items/ModelRunRows.h"
#include "items/RowDragModel.h"
#include "support/PathBytes.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

namespace {

// The path of a file URL on this machine; "" for any other URL. The URL
// carries the path's bytes percent-encoded; QUrl's own decoding would turn
// those of a name that is not valid UTF-8 into replacement characters, so
// the bytes are taken as they are and decoded losslessly.
QString LocalPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) != 0)
        return {};
    return PathBytes::Decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QStringList LocalPaths(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        const QString path = LocalPath(url);
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

} // namespace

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

int ListboxView::HeightForRows(int rows) const
{
    const int heading = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int scrollBar = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                              ? 0
                              : horizontalScrollBar()->sizeHint().height();
    return heading + rows * verticalHeader()->defaultSectionSize() + scrollBar + 2 * frameWidth();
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
    setDragDropMode(on ? InternalMove : NoDragDrop);
    setAcceptDrops(on || m_acceptFileDrop);
    setDefaultDropAction(on ? Qt::MoveAction : Qt::IgnoreAction);
    setDropIndicatorShown(on);
    setDragDropOverwriteMode(false);
}

void ListboxView::SetAcceptFileDrop(bool on)
{
    m_acceptFileDrop = on;
    setAcceptDrops(on || dragDropMode() == InternalMove);
}

bool ListboxView::event(QEvent* event)
{
    // The Edit menu's Select All and Copy are for text fields.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy)) {
            key->accept();
            return true;
        }
    }
    return QTableView::event(event);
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

void ListboxView::startDrag(Qt::DropActions supportedActions)
{
    if (!ReorderAllowed())
        return;
    QTableView::startDrag(supportedActions);
}

bool ListboxView::IsFileDrop(const QDropEvent* event) const
{
    // Only a copy is ever taken from another program: taking a move would
    // let it delete the originals once they are "moved" here.
    return m_acceptFileDrop && event->source() != this && (event->possibleActions() & Qt::CopyAction) != 0
           && !LocalPaths(event->mimeData()).isEmpty();
}

bool ListboxView::DecideDrag(QDragMoveEvent* event)
{
    if (m_takingFiles) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return true;
    }
    if (event->source() == this && !ReorderAllowed()) {
        event->ignore();
        return true;
    }
    return false;
}

void ListboxView::dragEnterEvent(QDragEnterEvent* event)
{
    // Told once per drag: a drag of many files is not read again at every
    // move of the mouse.
    m_takingFiles = IsFileDrop(event);
    if (!DecideDrag(event))
        QTableView::dragEnterEvent(event);
}

void ListboxView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DecideDrag(event))
        QTableView::dragMoveEvent(event);
}

void ListboxView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_takingFiles = false;
    QTableView::dragLeaveEvent(event);
}

void ListboxView::dropEvent(QDropEvent* event)
{
    m_takingFiles = false;
    if (IsFileDrop(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        Q_EMIT DropObject(LocalPaths(event->mimeData()));
        return;
    }
    if (event->source() != this || dragDropMode() != InternalMove || model() == nullptr) {
        QTableView::dropEvent(event);
        return;
    }
    if (!ReorderAllowed()) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex at = indexAt(pos);
    int target = model()->rowCount();
    if (at.isValid())
        target = pos.y() < visualRect(at).center().y() ? at.row() : at.row() + 1;
    MoveSelectedRows(target);
    // The rows are moved already: a copy action keeps the view from removing
    // the dragged rows once more.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ListboxView::MoveSelectedRows(int target)
{
    MoveRowsBefore(*model(), SelectedRowNumbers(selectionModel(), *model()), target);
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
