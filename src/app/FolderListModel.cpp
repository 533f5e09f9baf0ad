// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FolderListModel.h"

#include "support/FileStatus.h"
#include "support/PathBytes.h"
#include "support/SupMisc.h"

#include <QFileInfo>

#include <algorithm>

// Serves one folder's items to a view as a flat list. SetFolder reads and sorts the items into a
// new vector and puts it in place only when the reading worked; data() then answers from that
// vector, building an item's path from the folder and its name. An icon is looked up when a view
// first asks for it and is kept with its item.
FolderListModel::FolderListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

bool FolderListModel::SetFolder(const QString& folder)
{
    // Hidden items stay hidden as in a file manager.
    std::optional<std::vector<FileStatus::Entry>> listed = FileStatus::List(folder);
    if (!listed)
        return false;
    std::vector<Entry> entries;
    entries.reserve(listed->size());
    for (FileStatus::Entry& found : *listed) {
        Entry item;
        item.name = std::move(found.name);
        item.shown = PathBytes::Display(item.name);
        item.folder = found.folder;
        entries.push_back(std::move(item));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder)
            return a.folder;
        // a.txt and A.txt are equal by this comparison; the exact names then settle it, which
        // keeps their order the same at each listing.
        const int byName = QString::compare(a.shown, b.shown, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.name < b.name;
    });

    // Folder and items change inside one reset, as paths are made from both.
    beginResetModel();
    m_folder = folder;
    m_entries = std::move(entries);
    endResetModel();
    return true;
}

int FolderListModel::rowCount(const QModelIndex& parent) const
{
    // Items have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Entry& entry = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return entry.shown;
    case Qt::DecorationRole: return IconOf(entry, PathOf(entry));
    case PathRole: return PathOf(entry);
    case FolderRole: return entry.folder;
    default: return {};
    }
}

QString FolderListModel::PathOf(const Entry& entry) const
{
    return SupMisc::MakeFullFolderAndName(m_folder, entry.name);
}

QIcon FolderListModel::IconOf(const Entry& entry, const QString& path) const
{
    // The icon is mutable so that this const method can keep it; a new listing starts with none.
    if (entry.icon.isNull()) {
        // The toolkit's file classes cannot reach a path that is not valid
        // UTF-8: such an item shows the generic picture of its kind.
        if (PathBytes::HasEscapedBytes(path))
            entry.icon = m_icons.icon(entry.folder ? QAbstractFileIconProvider::Folder
                                                   : QAbstractFileIconProvider::File);
        else
            entry.icon = m_icons.icon(QFileInfo(path));
    }
    return entry.icon;
}
