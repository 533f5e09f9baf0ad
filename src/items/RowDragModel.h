// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

// Moves the rows of model (ascending, each once) to just before row target
// (the row count: to the end), keeping their order among themselves, as
// neighbouring runs cut where the target falls into them.
void MoveRowsBefore(QAbstractItemModel& model, const QList<int>& rows, int target);

// A table whose rows are reordered by dragging them inside their list: it
// hands out its own mime type for the dragged rows and moves them itself
// when they are dropped. The data names the model it came from, so rows
// dragged from another list or another running copy of the program are
// never taken for its own; only a move is taken. It keeps
// QAbstractItemModel::removeRows as the base's refusal, so that a view which
// removes the dragged rows after a move drop finds nothing to remove.
class RowDragModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    RowDragModel(QString mimeType, QObject* parent);

    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    // The rows of the valid indexes, each once; nullptr for none.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Moves the dragged rows to just before row, or before parent's row when
    // row is -1, or to the end when both say nothing.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    std::optional<QList<int>> DraggedRows(const QMimeData* data) const;

    QString m_mimeType;
    QByteArray m_tag;
};
