// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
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

// Rows dragged to another place within their own list: the mime data a list
// model hands out for them and the drop that moves them. The data names the
// model it came from, so that rows dragged from another list or another
// running copy of the program are never taken for its own; only a move is
// taken.
class RowDrag
{
public:
    explicit RowDrag(QString mimeType);

    QStringList MimeTypes() const { return {m_mimeType}; }
    // The rows of the valid indexes of model, each once; nullptr for none.
    QMimeData* MimeData(const QAbstractItemModel& model, const QModelIndexList& indexes) const;
    bool CanDrop(const QMimeData* data, Qt::DropAction action) const;
    // Moves the rows of data to just before row, or before parent's row
    // when row is -1, or to the end when both say nothing.
    bool Drop(QAbstractItemModel& model, const QMimeData* data, Qt::DropAction action, int row,
              const QModelIndex& parent) const;

private:
    std::optional<QList<int>> Rows(const QMimeData* data) const;

    QString m_mimeType;
    QByteArray m_tag;
};
