// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QTableView>

#include <functional>

// A multi-column list of rows. Column widths are given as one text, each
// width in pixels or as a percentage of the visible width ("50%,50%,95"); the
// percentage columns follow the list's width. With drag reordering on, the
// selected rows can be dragged to another place within the list. With file
// drops on, files and folders dragged in from another program are taken.
class ListboxView : public QTableView
{
    Q_OBJECT

public:
    explicit ListboxView(QWidget* parent = nullptr);

    void SetColumnWidths(const QString& widths);
    void SetDragReorder(bool on);
    // Asked when a reorder drag would start and when it is dropped: while it
    // says no, the rows stay where they are. Unset, reordering is always on.
    void SetReorderAllowed(std::function<bool()> allowed) { m_reorderAllowed = std::move(allowed); }
    // Files and folders dropped from another program are taken as a copy,
    // never as a move (a move would let the source delete them), and handed
    // over by DropObject.
    void SetAcceptFileDrop(bool on);

    // What a reorder drop does: the selected rows move, keeping their order,
    // to just before row target (the row count: to the end).
    void MoveSelectedRows(int target);
    // Once rows are selected, no click leaves the list without a selected
    // row; the program may still clear the selection.
    void SetRequiresSelection(bool on) { m_requiresSelection = on; }

    // The height that shows rows whole rows below the heading, with the
    // frame and the horizontal scroll bar.
    int HeightForRows(int rows) const;

Q_SIGNALS:
    // The local paths of the files and folders of one drop, in drag order.
    void DropObject(const QStringList& paths);

protected:
    // Select All and Copy (the current cell) stay the list's own keys while
    // it has the focus, ahead of the window's shortcuts for the same keys.
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void ApplyPercentWidths();
    bool ReorderAllowed() const { return !m_reorderAllowed || m_reorderAllowed(); }
    bool IsFileDrop(const QDropEvent* event) const;
    // Takes a drag of files as a copy and refuses a reorder that is not
    // allowed; false when the table is to handle the drag as it is.
    bool DecideDrag(QDragMoveEvent* event);

    struct Width
    {
        int value = 0;
        bool percent = false;
    };
    QList<Width> m_widths;
    bool m_requiresSelection = false;
    bool m_acceptFileDrop = false;
    bool m_takingFiles = false; // the drag under way is one of files from elsewhere
    std::function<bool()> m_reorderAllowed;
};
