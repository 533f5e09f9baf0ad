// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class FolderListModel;
class QAction;
class QDialogButtonBox;
class QLineEdit;
class QModelIndex;
class QTableView;
class QToolButton;

// The program's own Add panel: one folder's files and folders in a table
// (name, size, date; a click on a heading sorts), where files and folders
// are chosen together. The toolkit's file dialog cannot take both at once,
// and it drops every name that is not valid UTF-8; this one lists such names
// and gives back their exact paths (PathBytes texts). Activating a folder (a
// double click, or Return in the list) opens it; activating a file takes the
// chosen items. A folder path typed into the folder field and confirmed with
// Return opens that folder. Ctrl+H shows hidden items while the panel is
// open.
class AddFilesDialog : public QDialog
{
    Q_OBJECT

public:
    AddFilesDialog(QWidget* parent, const QString& startFolder);

    // The folder listed, and listing another; false when it cannot be read.
    QString Folder() const;
    bool SetFolder(const QString& folder);

    // Once accepted: the chosen items in the panel's order.
    QStringList Chosen() const { return m_chosen; }

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpList();
    // The start folder when it can be listed, else the nearest one above it,
    // else the home folder: a start folder removed or locked meanwhile opens
    // close by.
    void OpenNearest(const QString& startFolder);
    void Activate(const QModelIndex& index);
    void GoToTyped();
    QStringList SelectedInPanelOrder() const;
    void UpdateButtons();

    FolderListModel* m_model;
    QAction* m_hidden;
    QLineEdit* m_folderField;
    QToolButton* m_up;
    QTableView* m_list;
    QDialogButtonBox* m_buttons;
    QStringList m_chosen;
};
