// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemId.h"
#include "items/RowDragModel.h"

#include <QHash>
#include <QIcon>
#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One row of the item list: five text cells and the item's icon. The item on
// disk is found again from Folder + "/" + name, texts of the path's bytes
// (PathBytes) that name it exactly.
struct ItemRow
{
    QString originalName;
    QString rename;
    QString size;
    QString modified;
    QString folder; // the parent's path without a trailing "/"; "" under "/"
    int icon = -1;  // index into the model's shared icons; -1 for none
    // The item as the disk last told it: when the row was made, and after
    // every rename of the row. None for a row not made from the disk.
    std::optional<ItemId> id = std::nullopt;
};

// The item list. Two rows never name the same item: the same file on disk
// (the same ItemId as lstat tells it now), or, for an item no longer there,
// byte-equal paths. Names that differ only in letter case are two items on a
// file system that tells them apart, and both can be listed. The model keeps
// an index of the listed paths and items, true through every add, removal,
// rename, reorder and sort, so the duplicate rule costs constant time per
// added item; the disk is asked again only when an added item's ItemId is
// one a row was made with, to tell whether that row still names it.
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

    // True when a row already rebuilds to exactly path, after one trailing
    // "/" of a folder's path is dropped.
    bool ContainsPath(const QString& path) const;

    // Appends the row unless a row already names its item; false when
    // refused.
    bool AppendRow(ItemRow row);

    // Appends, in their order, the rows that are not listed yet (nor earlier
    // in rows) with one insertion; the number appended.
    int AppendRows(std::vector<ItemRow> rows);

    // Out-of-range rows are passed over by the setters below.
    void SetRenames(const QStringList& names); // one change signal for the column
    void SetRename(int row, const QString& name);
    // After the row's item was renamed: id is its ItemId as the renaming run
    // found it just before the rename, which keeps it. The index of listed
    // paths and items takes the new name at its next use, so that a run
    // renaming many rows updates it once.
    void SetOriginalName(int row, const QString& name, std::optional<ItemId> id);
    void SetIcon(int row, int icon);

    // Removes the rows given by number (any order, repeats and numbers out
    // of range ignored); the others keep their order.
    void RemoveRowsAt(QList<int> rows);
    void Clear();

    // The shared icons the rows point into.
    int AddIcon(const QIcon& icon);

private:
    bool ValidRow(int row) const;
    // Whether a listed row names the item of row, whose path is path.
    bool Listed(const ItemRow& row, const QString& path) const;
    void AddToIndex(const ItemRow& row, const QString& path) const;
    void RemoveFromIndex(const ItemRow& row) const;
    // Brings the index up to the renames made since its last use.
    void UpdateIndex() const;
    // Reorders the rows to order (new position -> old row) as one layout
    // change, persistent indexes following their rows.
    void Permute(const std::vector<int>& order, QAbstractItemModel::LayoutChangeHint hint);

    std::vector<ItemRow> m_rows;
    QList<QIcon> m_icons;
    mutable QHash<QString, int> m_paths;       // a listed path -> number of rows
    mutable QMultiHash<ItemId, QString> m_ids; // a row's ItemId -> its path
    // The renames the index has not taken yet, in their order: a row as it
    // was and as it is. When they are many the index is made afresh instead.
    mutable std::vector<std::pair<ItemRow, ItemRow>> m_renamed;
    mutable bool m_remakeIndex = false;
};
