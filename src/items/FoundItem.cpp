// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/FoundItem.h"

#include "support/PathBytes.h"

#include <cerrno>

// Looks up one path on disk and sorts the outcome into found, absent or failed. The path is
// encoded to bytes and split at its last slash into folder and name, and one Lstat then answers
// for both existence and type. The mode and identity are filled only once Lstat succeeds, so the
// mode test here asks Found first.
bool FoundItem::Missing() const
{
    return error == ENOENT || error == ENOTDIR;
}

bool FoundItem::OnPaths() const
{
    return Found() && (S_ISDIR(mode) || S_ISLNK(mode));
}

FoundItem LookUpItem(const QString& path, IFileOps& ops,
                     const std::function<FileFolder(QByteArrayView)>& folderOf)
{
    FoundItem item;
    // "/a/" is looked up as "/a", while "/" alone keeps its slash.
    const bool folderPath = path.size() > 1 && path.endsWith(u'/');
    item.path = folderPath ? path.chopped(1) : path;
    std::optional<QByteArray> bytes = PathBytes::Encode(item.path);
    // No name on disk can hold what has no bytes.
    if (!bytes || bytes->isEmpty()) {
        item.error = ENOENT;
        return item;
    }
    const qsizetype slash = bytes->lastIndexOf('/');
    // "/a/b" splits into folder "/a/" and name "b"; "/" or "a" goes to Lstat whole, with the
    // folder path left empty.
    if (slash < 0 || slash + 1 == bytes->size()) {
        item.name = std::move(bytes);
    } else {
        item.folder = folderOf(QByteArrayView(*bytes).first(slash + 1));
        item.name = bytes->sliced(slash + 1);
    }
    struct statx st;
    item.error = ops.Lstat(item.folder, *item.name, st);
    if (item.error != 0)
        return item;
    item.mode = st.stx_mode;
    item.id = ItemIdOf(st);
    item.isFolder = S_ISDIR(st.stx_mode);
    // The mode and id stay filled here, although Found now answers false.
    if (folderPath && !item.isFolder)
        item.error = ENOTDIR;
    return item;
}

FoundItem LookUpItem(const QString& path, IFileOps& ops)
{
    // One lookup needs no folder opened for it.
    return LookUpItem(path, ops, [](QByteArrayView folder) { return FileFolder{folder.toByteArray()}; });
}
