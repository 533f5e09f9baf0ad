// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/pictures/FileTypeIconProvider.h"
#include "support/FileStatus.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <vector>

// The items of one folder as the Add panel lists them, read by the bytes of
// their names: a name that is not valid UTF-8 is listed, shown with a visible
// mark where its odd bytes are, and gives back its exact path. Folders come
// first, as file choosers list them, then files; each group in the order of
// the sort column, by name regardless of case unless told otherwise. Hidden
// items (a name starting with ".") are left out unless shown.
class FolderListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, SizeColumn, ModifiedColumn, ColumnCount };

    enum Role {
        PathRole = Qt::UserRole + 1, // the item's exact path (PathBytes text)
        FolderRole,                  // true for a folder or a link to one
    };

    // What a listing holds: the location field's completion wants folders
    // alone, and no size or date of theirs.
    enum class Listing { FilesAndFolders, FoldersOnly };

    explicit FolderListModel(QObject* parent = nullptr, Listing listing = Listing::FilesAndFolders);

    // Lists folder (a path text, "/" for the root); false, keeping the
    // listing it had, when folder cannot be read.
    bool SetFolder(const QString& folder);
    const QString& Folder() const { return m_folder; }
    // Lists nothing, and no folder.
    void Clear();

    // Whether hidden items are listed; a change lists the folder anew.
    void SetShowHidden(bool show);
    bool ShowsHidden() const { return m_showHidden; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Folders stay first in either order.
    void sort(int column, Qt::SortOrder order) override;

private:
    struct Row
    {
        FileStatus::Entry entry;
        QString shown; // the name as shown
        QString key;   // the shown name's key for an order regardless of case
        mutable QIcon icon;
    };

    bool Before(const Row& a, const Row& b) const;
    QIcon IconOf(const Row& row) const;
    QString PathOf(const Row& row) const;

    Listing m_listing;
    QString m_folder;
    bool m_showHidden = false;
    int m_sortColumn = NameColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<Row> m_rows;
    FileTypeIconProvider m_icons;
};
