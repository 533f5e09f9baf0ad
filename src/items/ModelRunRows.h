// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/RunRows.h"
#include "items/RunView.h"
#include "rules/RenameEngine.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QPointer>

#include <vector>

class ItemIcons;
class ItemListModel;

// The rows of model with a selected cell, in ascending order, gathered from
// the selection's ranges at once. QItemSelectionModel::selectedRows asks
// row by row and grows with the square of a scattered selection. No
// selection, or one over another model, gives none.
QList<int> SelectedRowNumbers(const QItemSelectionModel* selection, const QAbstractItemModel& model);

// The item list's rows and selection as the renaming run and the undo see
// them. Everything is read from the model and the selection when asked; the
// selected rows are gathered once per change of the selection or the rows,
// so that asking row after row stays cheap with a scattered selection.
// The model's "Rename" column is written whole through it too.
class ModelRunRows final : public QObject, public IRunRows, public IRenameColumn
{
    Q_OBJECT

public:
    // selection may be null or go away: then no row is selected. Without
    // icons RefreshIcon does nothing.
    ModelRunRows(ItemListModel& model, QItemSelectionModel* selection, ItemIcons* icons,
                 QObject* parent = nullptr);

    int Count() const override;
    QString Folder(int row) const override;
    QString OriginalName(int row) const override;
    QString Rename(int row) const override;
    bool Selected(int row) const override;
    std::optional<ItemId> Id(int row) const override;
    QList<int> RowsAt(const QString& folder, const QString& name) const override;
    void SetOriginalName(int row, const QString& name, const FoundItem& item) override;
    void RefreshIcon(int row, const FoundItem& item) override;
    void FolderMoved(const QString& from, const QString& to) override;
    void SetRenames(const QStringList& names) override;

private:
    void Forget();

    ItemListModel& m_model;
    QPointer<QItemSelectionModel> m_selection;
    ItemIcons* m_icons;
    mutable std::vector<char> m_selected;
    mutable bool m_stale = true;
};

// The item list's rows and selection as the rename computation sees them:
// the cells read and the "Rename" cells written in place in the model, the
// selection read once, when made. Finish tells of the rows changed, with one
// change signal for the column.
class ModelRenameRows final : public IRenameRows
{
public:
    // selection may be null: then no row is selected.
    ModelRenameRows(ItemListModel& model, const QItemSelectionModel* selection);

    qsizetype Count() const override;
    RowCells Cells(qsizetype row) const override;
    bool Selected(qsizetype row) const override { return m_selected[size_t(row)] != 0; }
    void SetRename(qsizetype row, QStringView name) override;
    void ShareRename(qsizetype row, const QString& name) override;
    // Each row's cell is its own, so rows may be written side by side.
    bool WritesFromThreads() const override { return true; }

    void Finish();

private:
    ItemListModel& m_model;
    std::vector<char> m_selected;
    // A byte of its own per row, so that rows written side by side never
    // share what they write.
    std::vector<char> m_changed;
};
