// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/RowDragModel.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <vector>

// One row of the item list: five text cells and the item's icon. Nothing
// refers to the item on disk: it is found again from Folder + "/" + name.
struct ItemRow
{
    QString originalName;
    QString rename;
    QString size;
    QString modified;
    QString folder; // the parent's path without a trailing "/"; "" under "/"
    int icon = -1;  // index into the model's shared icons; -1 for none
};

// The item list. It keeps an index of the listed paths (case-insensitive),
// true through every add, removal, rename, reorder and sort, so the duplicate
// rule costs constant time per added item.
//
// Rows are reordered by dragging them inside the list (RowDragModel).
class ItemListModel : public RowDragModel
{
    Q_OBJECT

public:
    enum Column { OriginalName, Rename, Size, Modified, Folder, ColumnCount };

    explicit ItemListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // By "Original name" whatever the column, letter case ignored; rows
    // that compare equal keep their order. Column -1 leaves the rows alone.
    void sort(int column, Qt::SortOrder order) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;

    const ItemRow& Row(int row) const;
    int Count() const;

    // The item's path as its row rebuilds it: Folder + "/" + Original name.
    QString PathOf(int row) const;

    // True when a row already rebuilds to path, compared regardless of case,
    // after one trailing "/" of a folder's path is dropped.
    bool ContainsPath(const QString& path) const;

    // Appends the row unless ContainsPath; false when refused.
    bool AppendRow(ItemRow row);

    // Appends, in their order, the rows that are not listed yet (nor earlier
    // in rows) with one insertion; the number appended.
    int AppendRows(std::vector<ItemRow> rows);

    // Out-of-range rows are passed over by the setters below.
    void SetRenames(const QStringList& names); // one change signal for the column
    void SetRename(int row, const QString& name);
    void SetOriginalName(int row, const QString& name);
    void SetIcon(int row, int icon);

    // Removes the rows given by number (any order, repeats and numbers out
    // of range ignored); the others keep their order.
    void RemoveRowsAt(QList<int> rows);
    void Clear();

    // The shared icons the rows point into.
    int AddIcon(const QIcon& icon);

private:
    bool ValidRow(int row) const;
    void AddToIndex(const QString& key);
    void RemoveFromIndex(const QString& key);
    // Reorders the rows to order (new position -> old row) as one layout
    // change, persistent indexes following their rows.
    void Permute(const std::vector<int>& order, QAbstractItemModel::LayoutChangeHint hint);

    std::vector<ItemRow> m_rows;
    QList<QIcon> m_icons;
    QHash<QString, int> m_paths; // fold key of a listed path -> number of rows
};
