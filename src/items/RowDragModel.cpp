// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/RowDragModel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Told apart per model and per process.
QByteArray NewDragTag()
{
    // The process id sets running copies apart and the counter the models within one: the second
    // model made in process 812 gets "812-2". The dash keeps 81 and 22 from reading like 812 and
    // 2.
    static quint64 counter = 0;
    return QByteArray::number(QCoreApplication::applicationPid()) + '-' + QByteArray::number(++counter);
}

} // namespace

void MoveRowsBefore(QAbstractItemModel& model, const QList<int>& rows, int target)
{
    std::vector<std::pair<int, int>> above; // first row, length
    std::vector<std::pair<int, int>> below;
    // Ascending order lets each row either lengthen the last run or start a new one. Rows 1, 2, 4,
    // 5 with target 5 give (1,2) and (4,1) above and (5,1) below.
    for (const int row : rows) {
        auto& runs = row < target ? above : below;
        if (!runs.empty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.emplace_back(row, 1);
    }
    // Runs above the target go in from the bottom up, runs below from the top
    // down, so every row keeps its order relative to the others moved.
    int insertAt = target;
    // Going from the bottom up shifts no run still waiting. Rows 0 and 2 of four with target 4:
    // row 2 goes before 4, then row 0 before 3, which leaves 1, 3, 0, 2.
    for (auto it = above.crbegin(); it != above.crend(); ++it) {
        model.moveRows({}, it->first, it->second, {}, insertAt);
        insertAt -= it->second;
    }
    // The moves above stayed within the rows before target, so the runs from target on still have
    // their old numbers.
    insertAt = target;
    for (const auto& [first, length] : below) {
        model.moveRows({}, first, length, {}, insertAt);
        insertAt += length;
    }
}

RowDragModel::RowDragModel(QString mimeType, QObject* parent)
    : QAbstractTableModel(parent)
    , m_mimeType(std::move(mimeType))
    , m_tag(NewDragTag())
{
}

Qt::DropActions RowDragModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList RowDragModel::mimeTypes() const
{
    return {m_mimeType};
}

QMimeData* RowDragModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.model() == this && index.row() < rowCount())
            rows.append(index.row());
    }
    if (rows.isEmpty())
        return nullptr;
    // A selected row gives an index for each of its cells, so its number can come up several
    // times.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // DraggedRows reads the tag and the rows back in this same order.
    stream << m_tag << rows;
    auto* data = new QMimeData;
    data->setData(m_mimeType, payload);
    return data;
}

std::optional<QList<int>> RowDragModel::DraggedRows(const QMimeData* data) const
{
    if (data == nullptr || !data->hasFormat(m_mimeType))
        return std::nullopt;
    QByteArray payload = data->data(m_mimeType);
    QDataStream stream(&payload, QIODevice::ReadOnly);
    QByteArray tag;
    QList<int> rows;
    stream >> tag >> rows;
    // Data cut short fails on the stream status, and rows of another model on the tag.
    if (stream.status() != QDataStream::Ok || tag != m_tag)
        return std::nullopt;
    return rows;
}

bool RowDragModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                   const QModelIndex& parent) const
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    Q_UNUSED(parent);
    // Row numbers are not checked here; dropMimeData does that against the count at the time of
    // the drop.
    return action == Qt::MoveAction && DraggedRows(data).has_value();
}

bool RowDragModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                const QModelIndex& parent)
{
    Q_UNUSED(column);
    if (action == Qt::IgnoreAction)
        return true;
    if (action != Qt::MoveAction)
        return false;
    std::optional<QList<int>> dragged = DraggedRows(data);
    if (!dragged || dragged->isEmpty())
        return false;
    // MoveRowsBefore relies on ascending rows without repeats, and the range check below on the
    // smallest being first and the largest last.
    QList<int> rows = *dragged;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const int count = rowCount();
    if (rows.front() < 0 || rows.back() >= count)
        return false;
    int target = count;
    if (row >= 0)
        target = std::min(row, count);
    else if (parent.isValid())
        target = parent.row();
    MoveRowsBefore(*this, rows, target);
    return true;
}
