// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/ListLinesModel.h"

#include <algorithm>

// Keeps two lists of equal length, the line numbers and the replacement texts, and serves them as
// the two columns of one table. Each change to the rows is made to both lists between the model's
// begin and end calls, so that views and selections follow it. Appended rows stay unnumbered until
// Renumber runs, and after a removal or a move the numbers can differ from the row positions until
// it runs again. Edits reach the texts alone.
ListLinesModel::ListLinesModel(QObject* parent)
    : RowDragModel(QStringLiteral("application/x-tessivar-list-lines"), parent)
{
}

int ListLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_replacements.size());
}

int ListLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ListLinesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return index.column() == Line ? m_numbers.at(index.row()) : m_replacements.at(index.row());
}

bool ListLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != Replacement
        || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // An unchanged text counts as accepted but raises no dataChanged, so listeners do no work for
    // it.
    if (m_replacements.at(index.row()) == text)
        return true;
    m_replacements[index.row()] = text;
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ListLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Line: return QStringLiteral("Line");
    case Replacement: return QStringLiteral("Replacement text");
    default: return {};
    }
}

Qt::ItemFlags ListLinesModel::flags(const QModelIndex& index) const
{
    // Only the space outside the rows takes a drop: dragged lines land between rows, never on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                           | Qt::ItemNeverHasChildren;
    if (index.column() == Replacement)
        result |= Qt::ItemIsEditable;
    return result;
}

void ListLinesModel::AppendLines(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    const int first = int(m_replacements.size());
    beginInsertRows({}, first, first + int(texts.size()) - 1);
    m_replacements.append(texts);
    // Both lists must grow together, as data() reads either with the same row.
    for (qsizetype i = 0; i < texts.size(); ++i)
        m_numbers.append(QString());
    endInsertRows();
}

void ListLinesModel::Renumber()
{
    // With no rows, the last index below would be invalid.
    if (m_numbers.isEmpty())
        return;
    for (qsizetype r = 0; r < m_numbers.size(); ++r)
        m_numbers[r] = QString::number(r + 1);
    Q_EMIT dataChanged(index(0, Line), index(rowCount() - 1, Line), {Qt::DisplayRole});
}

void ListLinesModel::RemoveRowsAt(QList<int> rows)
{
    // Descending and without duplicates, as the run search needs: 2, 5, 4, 2 becomes 5, 4, 2,
    // removed as rows 4 to 5, then row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // One removal per run of neighbouring rows, from the bottom up, so that
    // the rows still to go keep their numbers.
    qsizetype i = 0;
    while (i < rows.size()) {
        const int last = rows.at(i);
        int first = last;
        while (i + 1 < rows.size() && rows.at(i + 1) == first - 1) {
            first = rows.at(i + 1);
            ++i;
        }
        ++i;
        if (first < 0 || last >= rowCount())
            continue;
        beginRemoveRows({}, first, last);
        m_numbers.remove(first, last - first + 1);
        m_replacements.remove(first, last - first + 1);
        endRemoveRows();
    }
}

bool ListLinesModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                              const QModelIndex& destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0
        || sourceRow + count > rowCount() || destinationChild < 0 || destinationChild > rowCount())
        return false;
    // Qt refuses a destination from sourceRow to sourceRow + count, which would move nothing; past
    // here the block really moves.
    if (!beginMoveRows({}, sourceRow, sourceRow + count - 1, {}, destinationChild))
        return false;
    const int to = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    for (int i = 0; i < count; ++i) {
        // Moving down, the block's next row always comes up to sourceRow and goes to the block's
        // last place: rows 0 and 1 of A B C D E to destination 4 give B C D A E, then C D A B E.
        // Moving up, source and target advance together.
        const int from = destinationChild > sourceRow ? sourceRow : sourceRow + i;
        const int where = destinationChild > sourceRow ? to + count - 1 : to + i;
        m_numbers.move(from, where);
        m_replacements.move(from, where);
    }
    endMoveRows();
    return true;
}

void ListLinesModel::Clear()
{
    beginResetModel();
    m_numbers.clear();
    m_replacements.clear();
    endResetModel();
}
