// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

// The file-system calls a rename is made of. Each returns 0 or an errno
// value. Tests put a double in their place to play file systems that the test
// machine does not have (one that refuses the no-replace flag, one that
// ignores letter case) and to make any call fail.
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
    // The item at path itself (a symbolic link is not followed); fills
    // st_dev, st_ino and st_mode. The answer is asked of the file system
    // afresh: a FUSE file system may otherwise answer from a cache that still
    // holds a name the item was just renamed away from.
    virtual int Lstat(const QByteArray& path, struct stat& st) = 0;
    // 0 when folder holds an entry spelled exactly name (byte for byte),
    // ENOENT when it holds none, else the error of reading it.
    virtual int FindEntry(const QByteArray& folder, const QByteArray& name) = 0;
    // The longest name, in bytes, that the file system holding folder allows.
    virtual long NameMax(const QByteArray& folder) = 0;
};

// The real calls.
class SystemFileOps final : public IFileOps
{
public:
    // One for every caller: the calls keep no state.
    static IFileOps& Instance();

    int RenameNoReplace(const QByteArray& from, const QByteArray& to) override;
    int Rename(const QByteArray& from, const QByteArray& to) override;
    int Link(const QByteArray& from, const QByteArray& to) override;
    int Unlink(const QByteArray& path) override;
    int Lstat(const QByteArray& path, struct stat& st) override;
    int FindEntry(const QByteArray& folder, const QByteArray& name) override;
    long NameMax(const QByteArray& folder) override;
};

struct RenameOutcome
{
    int error = 0;   // 0 on success, else an errno value
    QString newPath; // on success: where the item now is (no trailing "/")
    // On failure: every path the item bears besides its old one, when a step
    // could not be taken back (a second name that could not be removed, a
    // temporary name it could not leave again).
    QStringList leftBehind;
    bool Ok() const { return error == 0; }
};

// Renames the item at path (one trailing "/" is ignored; a last name of "."
// or ".." names no item) to newName inside its own folder, and never replaces
// an existing item. A symbolic link is renamed
// itself. A newName that is empty, holds "/" or a NUL, is "." or "..", cannot
// be written as a file name or is too long for the file system fails with
// EINVAL, EILSEQ or ENAMETOOLONG: it is never taken as a path. The item's own
// name succeeds without touching it. When the item that bears newName is the
// item itself (a change of letter case on a file system that ignores case),
// the rename goes through a temporary name in the same folder.
RenameOutcome SafeRename(const QString& path, const QString& newName);
RenameOutcome SafeRename(const QString& path, const QString& newName, IFileOps& ops);

// What a lookup of an item found.
struct ItemLookup
{
    int error = 0; // 0: found; ENOENT or ENOTDIR: no such item; else the lookup failed
    bool isFolder = false;
    bool Found() const { return error == 0; }
    // Nothing is there. Any other error (a permission, a file system that
    // went away) says nothing of the item: it is a failure, not an absence.
    bool Missing() const;
};

// The item at path as itself (a symbolic link is not followed). A path ending
// with "/" names a folder: any other item there is not it.
ItemLookup LookUpItem(const QString& path, IFileOps& ops);

struct ItemOnDisk
{
    bool isFolder = false;
};

// The item at path, or nothing when no item can be found there.
std::optional<ItemOnDisk> LookUpItem(const QString& path);
