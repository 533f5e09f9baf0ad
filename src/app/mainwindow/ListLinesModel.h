// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/RowDragModel.h"

#include <QList>
#include <QStringList>

// The List rule's lines: column 0 the line number shown, column 1 the
// replacement text, which the user may edit in place. Row r serves item row r.
// Lines are reordered by dragging them inside the list (RowDragModel), each
// keeping its number.
class ListLinesModel : public RowDragModel
{
    Q_OBJECT

public:
    enum Column { Line, Replacement, ColumnCount };

    explicit ListLinesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;

    // Column 1 of every row, in row order.
    const QStringList& Replacements() const { return m_replacements; }
    QString LineNumber(int row) const { return m_numbers.at(row); }

    // Appends one row per text, each with an empty line number.
    void AppendLines(const QStringList& texts);
    // Column 0 of every row := its 1-based row number.
    void Renumber();
    // Removes the given rows; the others keep their line numbers.
    void RemoveRowsAt(QList<int> rows);
    void Clear();

private:
    QStringList m_numbers;
    QStringList m_replacements;
};
