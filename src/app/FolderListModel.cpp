// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FolderListModel.h"

#include "support/PathBytes.h"
#include "support/SupMisc.h"

#include <QFileInfo>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Whether the entry leads to a folder: a folder, or a link to one, which the
// panel opens as the file manager does.
bool LeadsToFolder(int folder, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat target;
    return ::fstatat(folder, entry.d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
}

} // namespace

FolderListModel::FolderListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

bool FolderListModel::SetFolder(const QString& folder)
{
    const std::optional<QByteArray> bytes = PathBytes::Encode(folder);
    DIR* listing = bytes ? ::opendir(bytes->constData()) : nullptr;
    if (listing == nullptr)
        return false;
    std::vector<Entry> entries;
    while (const dirent* entry = ::readdir(listing)) {
        // Hidden items, "." and ".." among them, stay hidden as in a file
        // manager.
        if (entry->d_name[0] == '.')
            continue;
        Entry item;
        item.name = PathBytes::Decode(entry->d_name);
        item.shown = PathBytes::Display(item.name);
        item.folder = LeadsToFolder(::dirfd(listing), *entry);
        entries.push_back(std::move(item));
    }
    ::closedir(listing);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder)
            return a.folder;
        const int byName = QString::compare(a.shown, b.shown, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.name < b.name;
    });

    beginResetModel();
    m_folder = folder;
    m_entries = std::move(entries);
    endResetModel();
    return true;
}

int FolderListModel::rowCount(const QModelIndex& parent) const
{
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
