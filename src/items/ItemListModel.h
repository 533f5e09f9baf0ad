// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemId.h"
#include "items/ItemRow.h"
#include "items/ListedItems.h"
#include "items/RowDragModel.h"
#include "items/RowStore.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

// The item list. Two rows never name the same item: the same entry on disk
// (ListedItems), or, for an item no longer there, byte-equal paths. Names
// that differ only in letter case are two items on a file system that tells
// them apart, and two names of one file (hard links) are two entries: both
// can be listed. The model keeps
// the index of the listed items (ListedItems) true through every add,
// removal, rename, reorder and sort, so the duplicate rule costs constant
// time per added item.
//
// Rows are reordered by dragging them inside the list (RowDragModel).
class ItemListModel : public RowDragModel
{
    Q_OBJECT

public:
    enum Column { OriginalName, Rename, Size, Modified, Folder, ColumnCount };

    explicit ItemListModel(QObject* parent = nullptr);
    // With the file-system calls of ops in place of the system's, for the
    // look at the disk that tells whether two rows name one item.
    explicit ItemListModel(IFileOps& ops, QObject* parent = nullptr);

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

    // Every cell of the row, made when asked; an empty row out of range.
    ItemRow Row(int row) const;
    // Inline, as the preview asks for every row at every keystroke.
    int Count() const { return m_count; }
    // The cells of a row as they are kept, for readers of every row; the row
    // must be in range.
    const QString& OriginalNameOf(int row) const { return m_rows.Name(row); }
    const QString& RenameOf(int row) const { return m_rows.Rename(row); }
    const QString& FolderOf(int row) const { return m_rows.Folder(row); }
    std::optional<ItemId> IdOf(int row) const { return m_rows.Id(row); }

    // The texts of the Size and Modified cells: the size in kilobytes with at
    // most two decimals and the unit when the length is above 0, else "";
    // the long date and the long time of the local time zone joined by
    // " @ ", or "" for a row without a date.
    static QString SizeText(const ItemRow& row);
    QString ModifiedText(const ItemRow& row) const;

    // The item's path as its row rebuilds it: Folder + "/" + Original name.
    QString PathOf(int row) const;

    // True when a row already rebuilds to exactly path, after one trailing
    // "/" of a folder's path is dropped.
    bool ContainsPath(const QString& path) const;
    // The rows that rebuild to exactly folder + "/" + name, found through
    // the index.
    QList<int> RowsAt(const QString& folder, const QString& name) const;

    // Appends the row unless a row already names its item; false when
    // refused.
    bool AppendRow(ItemRow row);

    // Appends, in their order, the rows that are not listed yet (nor earlier
    // in rows) with one insertion; the number appended.
    int AppendRows(std::vector<ItemRow> rows);
    // The same for the rows that make gives for 0 up to count - 1, where it
    // gives one: each is asked for as its turn comes, so that no batch of
    // rows is held besides the list's own.
    int AppendRows(qsizetype count, const std::function<std::optional<ItemRow>(qsizetype i)>& make);

    // Out-of-range rows are passed over by the setters below.
    //
    // The "Rename" column is written one way, PutRename, and its change told
    // one way, RenamesChanged: a cell written without a change signal, for a
    // whole column written row by row, and then one signal over the rows
    // changed. A cell whose text is its own keeps it and is written over
    // where it has room, else it shares name's text where it can; true when
    // the cell changed. SetRenames and SetRename write and tell at once.
    bool PutRename(int row, QStringView name);
    bool PutRename(int row, const QString& name);
    void RenamesChanged(int first, int last);
    void SetRenames(const QStringList& names); // one change signal for the column
    void SetRename(int row, const QString& name);
    // After the row's item was renamed: id is its ItemId as the renaming run
    // found it just before the rename, which keeps it.
    void SetOriginalName(int row, const QString& name, std::optional<ItemId> id);
    // After the folder at path from was renamed to path to: every row of an
    // item inside it, at any depth, takes the folder's new path, in time
    // linear in the number of those rows.
    void MoveFolder(const QString& from, const QString& to);
    void SetIcon(int row, int icon);

    // SetOriginalName, MoveFolder and SetIcon tell each change at once. While
    // their notices are held, they note the rows they changed, and
    // TellHeldChanges tells those as one change of every cell from the first
    // such row to the last: a renaming run changes a row every few
    // microseconds, and the view needs to hear of them only before it next
    // paints. Holds nest; the last release tells what was held.
    void HoldChangeNotices();
    void ReleaseChangeNotices();
    void TellHeldChanges();

    // Removes the rows given by number (any order, repeats and numbers out
    // of range ignored); the others keep their order.
    void RemoveRowsAt(QList<int> rows);
    void Clear();

    // The shared icons the rows point into.
    int AddIcon(const QIcon& icon);

private:
    bool ValidRow(int row) const { return row >= 0 && row < Count(); }
    // Reorders the rows to order (new position -> old row) as one layout
    // change, persistent indexes following their rows.
    void Permute(const std::vector<int>& order, QAbstractItemModel::LayoutChangeHint hint);
    // The change of the cells of rows first to last, columns firstColumn to
    // lastColumn, in roles: told, or noted while the notices are held.
    void CellsChanged(int first, int last, Column firstColumn, Column lastColumn,
                      std::initializer_list<int> roles);
    static QString SizeText(qint64 length);
    QString ModifiedText(qint64 modified) const;

    // The store holds the rows shown, then, while rows are being appended,
    // those about to be.
    RowStore m_rows;
    int m_count = 0;
    QList<QIcon> m_icons;
    ListedItems m_listed;
    // The local time zone, read once: asking the C library for local time
    // rereads the zone file every time, the dearest step of a date text.
    QTimeZone m_zone;
    int m_noticeHolds = 0;
    int m_heldFirst = 0; // the rows changed while held; none when last < first
    int m_heldLast = -1;
};
