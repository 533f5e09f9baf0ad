// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileTypeIconProvider.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QString>

#include <vector>

// The items of one folder as the Add panel lists them, read by the bytes of
// their names: a name that is not valid UTF-8 is listed, shown with a visible
// mark where its odd bytes are, and gives back its exact path. Folders come
// first, then files, each by name regardless of case; hidden items (a name
// starting with ".") are left out.
class FolderListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        PathRole = Qt::UserRole + 1, // the item's exact path (PathBytes text)
        FolderRole,                  // true for a folder or a link to one
    };

    explicit FolderListModel(QObject* parent = nullptr);

    // Lists folder (a path text, "/" for the root); false, keeping the
    // listing it had, when folder cannot be read.
    bool SetFolder(const QString& folder);
    const QString& Folder() const { return m_folder; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Entry
    {
        QString name;
        QString shown;
        bool folder = false;
        mutable QIcon icon;
    };

    QIcon IconOf(const Entry& entry, const QString& path) const;
    QString PathOf(const Entry& entry) const;

    QString m_folder;
    std::vector<Entry> m_entries;
    FileTypeIconProvider m_icons;
};
