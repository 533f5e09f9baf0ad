// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

// A folder the file-system calls below find names in: its path, ending with
// "/", and a descriptor of it once it was opened. Through the descriptor a
// name is found from the folder opened, without its path being walked again;
// without one (fd AT_FDCWD) the name is found as path + name, and an empty
// path takes the name as a whole path.
struct FileFolder
{
    QByteArray path;
    int fd = AT_FDCWD;
    // Keeps fd open for as long as a copy of the folder is held.
    std::shared_ptr<const void> keep = nullptr;
};

// The file-system calls a rename is made of, each on names inside a folder.
// Each returns 0 or an errno value. Tests put a double in their place to play
// file systems that the test machine does not have (one that refuses the
// no-replace flag, one that ignores letter case) and to make any call fail.
class IFileOps
{
public:
    virtual ~IFileOps() = default;
    // Renames, failing with EEXIST rather than replacing an existing item.
    virtual int RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to) = 0;
    // A plain rename, which replaces what it finds at to.
    virtual int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) = 0;
    // A hard link of from itself (a symbolic link is not followed).
    virtual int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) = 0;
    virtual int Unlink(const FileFolder& folder, const QByteArray& name) = 0;
    // The item named name itself (a symbolic link is not followed); fills
    // the fields of an ItemId (ItemIdFields), in one call. The answer is
    // asked of the file system afresh: a FUSE file system may otherwise
    // answer from a cache that still holds a name the item was just renamed
    // away from.
    virtual int Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st) = 0;
    // 0 when the folder holds an entry spelled exactly name (byte for byte),
    // ENOENT when it holds none, else the error of reading it.
    virtual int FindEntry(const FileFolder& folder, const QByteArray& name) = 0;
    // The longest name, in bytes, that the file system holding the folder
    // allows.
    virtual long NameMax(const FileFolder& folder) = 0;
    // Opens the folder at path (ending with "/") for the calls above: its
    // descriptor goes to fd. Only searching the folders on the way is needed,
    // as for reaching a name inside it.
    virtual int OpenFolder(const QByteArray& path, int& fd) = 0;
    virtual void CloseFolder(int fd) = 0;
    // The type of the file system mounted on device (an st_dev), as the
    // mount table names it ("ext4", "fuse.fusefat"); "" when it names none.
    virtual QByteArray FileSystemType(quint64 device) = 0;
};
