// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

// The file-system calls a rename is made of. Each returns 0 or an errno
// value. Tests put a double in their place to play file systems that the test
// machine does not have (one that refuses the no-replace flag, one that
// ignores letter case).
class IFileOps
{
public:
    virtual ~IFileOps() = default;
    // Renames, failing with EEXIST rather than replacing an existing item.
    virtual int RenameNoReplace(const QByteArray& from, const QByteArray& to) = 0;
    // A plain rename, which replaces what it finds at to.
    virtual int Rename(const QByteArray& from, const QByteArray& to) = 0;
    // A hard link of from itself (a symbolic link is not followed).
    virtual int Link(const QByteArray& from, const QByteArray& to) = 0;
    virtual int Unlink(const QByteArray& path) = 0;
    virtual int Lstat(const QByteArray& path, struct stat& st) = 0;
    // The longest name, in bytes, that the file system holding folder allows.
    virtual long NameMax(const QByteArray& folder) = 0;
};

// The real calls.
class SystemFileOps final : public IFileOps
{
public:
    int RenameNoReplace(const QByteArray& from, const QByteArray& to) override;
    int Rename(const QByteArray& from, const QByteArray& to) override;
    int Link(const QByteArray& from, const QByteArray& to) override;
    int Unlink(const QByteArray& path) override;
    int Lstat(const QByteArray& path, struct stat& st) override;
    long NameMax(const QByteArray& folder) override;
};

struct RenameOutcome
{
    int error = 0;   // 0 on success, else an errno value
    QString newPath; // on success: where the item now is (no trailing "/")
    bool Ok() const { return error == 0; }
};

// Renames the item at path (one trailing "/" is ignored; a last name of "."
// or ".." names no item) to newName inside its own folder, and never replaces
// an existing item. A symbolic link is renamed
// itself. A newName that is empty, holds "/" or a NUL, is "." or "..", cannot
// be written as a file name or is too long for the file system fails with
// EINVAL, EILSEQ or ENAMETOOLONG: it is never taken as a path. The item's own
// name succeeds without touching it. When the only item bearing newName is the
// item itself (a change of letter case on a file system that ignores case), the
// rename goes through a temporary name in the same folder.
RenameOutcome SafeRename(const QString& path, const QString& newName);
RenameOutcome SafeRename(const QString& path, const QString& newName, IFileOps& ops);

struct ItemOnDisk
{
    bool isFolder = false;
};

// The item at path as itself (a symbolic link is not followed), or nothing
// when there is none. A path ending with "/" names a folder: any other item
// there is not it.
std::optional<ItemOnDisk> LookUpItem(const QString& path);
