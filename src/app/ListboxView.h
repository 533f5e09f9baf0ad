// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QTableView>

// A multi-column list of rows. Column widths are given as one text, each
// width in pixels or as a percentage of the visible width ("50%,50%,95"); the
// percentage columns follow the list's width. With drag reordering on, the
// selected rows can be dragged to another place within the list.
class ListboxView : public QTableView
{
    Q_OBJECT

public:
    explicit ListboxView(QWidget* parent = nullptr);

    void SetColumnWidths(const QString& widths);
    void SetDragReorder(bool on);
    // Once rows are selected, no click leaves the list without a selected
    // row; the program may still clear the selection.
    void SetRequiresSelection(bool on) { m_requiresSelection = on; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void ApplyPercentWidths();

    struct Width
    {
        int value = 0;
        bool percent = false;
    };
    QList<Width> m_widths;
    bool m_requiresSelection = false;
};
