// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCompleter>
#include <QString>

class FolderListModel;

// Completion for a field that holds a folder's path as shown: the folders
// of the folder typed so far whose names begin with the last part typed,
// listed by their bytes (the toolkit's file system model drops names that
// are not valid UTF-8). A chosen folder completes the field to its path as
// shown; its index's FolderListModel::PathRole gives the exact path.
class FolderCompleter : public QCompleter
{
public:
    explicit FolderCompleter(QObject* parent);

    // The folder the panel shows: a typed path that reads as its path, odd
    // bytes shown as marks, stands for it exactly.
    void SetCurrentFolder(const QString& folder);

    // Whether hidden folders are offered; they are too when the part typed
    // starts with ".".
    void SetShowHidden(bool show);

    // Lists the folder of the field's text, typed, when it is another.
    void Follow(const QString& typed);

    QStringList splitPath(const QString& path) const override;
    QString pathFromIndex(const QModelIndex& index) const override;

private:
    FolderListModel* m_folders;
    QString m_current;
    QString m_typedFolder; // the folder listed, as typed, with its "/"
    bool m_showHidden = false;
};
