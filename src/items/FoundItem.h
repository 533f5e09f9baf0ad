// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/IFileOps.h"
#include "items/ItemId.h"

#include <QByteArray>
#include <QString>

#include <QByteArrayView>

#include <functional>
#include <optional>

// What a lookup of an item found, and where it found it, so that renaming
// the item asks the disk for it no more.
struct FoundItem
{
    int error = 0; // 0: found; ENOENT or ENOTDIR: no such item; else the lookup failed
    bool isFolder = false;
    quint32 mode = 0; // the item's own st_mode, when found
    ItemId id;        // the item's identity, when found
    bool Found() const { return error == 0; }
    // Nothing is there. Any other error (a permission, a file system that
    // went away) says nothing of the item: it is a failure, not an absence.
    bool Missing() const;
    // Paths of other items may pass through it: it is a folder, or a
    // symbolic link that may stand for one.
    bool OnPaths() const;

    // Where the item was looked for: its path without a trailing "/", the
    // folder that holds it, and its name there ("" when the path names no
    // item inside a folder; nothing when the path has no bytes).
    QString path;
    FileFolder folder;
    std::optional<QByteArray> name;
};

// The item at path as itself (a symbolic link is not followed). A path
// ending with "/" names a folder: any other item there is not it. A path
// that names no item inside a folder ("/", one ending with "//", one without
// "/") is looked up whole. folderOf makes the folder of the bytes of the path
// up to and with its last "/".
FoundItem LookUpItem(const QString& path, IFileOps& ops,
                     const std::function<FileFolder(QByteArrayView)>& folderOf);
// The same, the folder reached by its path.
FoundItem LookUpItem(const QString& path, IFileOps& ops);
