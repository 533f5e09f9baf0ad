// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>

class FolderCompleter;
class FolderListModel;
class QAction;
class QDialogButtonBox;
class QKeySequence;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QTableView;

// The program's own Add panel: one folder's files and folders in a table
// (name, size, date; a click on a heading sorts), where files and folders
// are chosen together, beside the places a file chooser offers (the user's
// folders, bookmarks, mounted volumes). The toolkit's file dialog cannot
// take both at once, and it drops every name that is not valid UTF-8; this
// one lists such names and gives back their exact paths (PathBytes texts).
// Activating a folder (a double click, or Return in the list) opens it;
// activating a file takes the chosen items. A folder path typed into the
// folder field, completed from the folders on disk, opens with one Return,
// also while completions show, unless one of them is picked. Back
// (Alt+Left), Forward (Alt+Right) and Up (Alt+Up, Backspace in the list)
// move as in a file chooser; Ctrl+L (or Alt+L) takes the keyboard to the
// folder field; Ctrl+H shows hidden items while the panel is open. The
// panel's size is kept for its next opening, also in the preferences
// ("AddPanelW", "AddPanelH").
class AddFilesDialog : public QDialog
{
    Q_OBJECT

public:
    AddFilesDialog(QWidget* parent, const QString& startFolder);

    // The folder listed, and listing another, which Back then leaves; false
    // when it cannot be read.
    QString Folder() const;
    bool SetFolder(const QString& folder);

    // Once accepted: the chosen items in the panel's order.
    QStringList Chosen() const { return m_chosen; }

public Q_SLOTS:
    void accept() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(const QString& text, const QKeySequence& key);
    QWidget* MakeTopBar();
    void FillPlaces();
    void SetUpList();
    void Connect();
    // The start folder when it can be listed, else the nearest one above it,
    // else the home folder: a start folder removed or locked meanwhile opens
    // close by.
    void OpenNearest(const QString& startFolder);
    // Lists folder without going in the history.
    bool Show(const QString& folder);
    void GoBack();
    void GoForward();
    void GoUp();
    void Activate(const QModelIndex& index);
    void OpenPlace(const QListWidgetItem* item);
    void GoToTyped();
    QStringList SelectedInPanelOrder() const;
    void UpdateButtons();
    void UpdateMoves();

    FolderListModel* m_model;
    QAction* m_back;
    QAction* m_forward;
    QAction* m_up;
    QAction* m_hidden;
    QAction* m_location;
    QLineEdit* m_folderField;
    FolderCompleter* m_completer;
    QListWidget* m_places;
    QTableView* m_list;
    QDialogButtonBox* m_buttons;
    QStringList m_history; // the folders shown, oldest first
    qsizetype m_at = -1;   // the history's entry shown
    QSize m_openedSize;
    QStringList m_chosen;
};
