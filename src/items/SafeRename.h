// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemId.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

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
    // st_dev, st_ino and st_mode. The answer is asked of the file system
    // afresh: a FUSE file system may otherwise answer from a cache that still
    // holds a name the item was just renamed away from.
    virtual int Lstat(const FileFolder& folder, const QByteArray& name, struct stat& st) = 0;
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
};

// The real calls.
class SystemFileOps final : public IFileOps
{
public:
    // One for every caller: the calls keep no state.
    static IFileOps& Instance();

    int RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Unlink(const FileFolder& folder, const QByteArray& name) override;
    int Lstat(const FileFolder& folder, const QByteArray& name, struct stat& st) override;
    int FindEntry(const FileFolder& folder, const QByteArray& name) override;
    long NameMax(const FileFolder& folder) override;
    int OpenFolder(const QByteArray& path, int& fd) override;
    void CloseFolder(int fd) override;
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

// What a lookup of an item found, and where it found it, so that renaming
// the item asks the disk for it no more.
struct ItemLookup
{
    int error = 0; // 0: found; ENOENT or ENOTDIR: no such item; else the lookup failed
    bool isFolder = false;
    quint32 mode = 0; // the item's own st_mode, when found
    ItemId id;        // the item's device and number, when found
    bool Found() const { return error == 0; }
    // Nothing is there. Any other error (a permission, a file system that
    // went away) says nothing of the item: it is a failure, not an absence.
    bool Missing() const;

    // Where the item was looked for: its path without a trailing "/", the
    // folder that holds it, and its name there ("" when the path names no
    // item inside a folder; nothing when the path has no bytes).
    QString path;
    FileFolder folder;
    std::optional<QByteArray> name;
};

// Looks items up and renames them inside their folders, for one renaming run
// or one undo. Each folder is opened once: its items are reached through its
// descriptor, and its file system's name limit is asked once. A folder opened
// is forgotten when an item is renamed that a path may pass through (a folder
// or a symbolic link), and it is checked to be still at its path at least
// every FolderCheckMs: a folder that another program moves meanwhile is
// reached through its old path for that long at the most, and then no more.
// At most OpenMax folders are held open at a time.
class ItemRenamer
{
public:
    static constexpr int OpenMax = 32;
    static constexpr qint64 FolderCheckMs = 50;

    explicit ItemRenamer(IFileOps& ops);
    ItemRenamer(const ItemRenamer&) = delete;
    ItemRenamer& operator=(const ItemRenamer&) = delete;

    // The item at path as itself (a symbolic link is not followed). A path
    // ending with "/" names a folder: any other item there is not it.
    ItemLookup LookUp(const QString& path);

    // Renames the item that lookup found to newName inside its own folder,
    // and never replaces an existing item. A symbolic link is renamed itself.
    // A path whose last name is "." or ".." names no item. A newName that is
    // empty, holds "/" or a NUL, is "." or "..", cannot be written as a file
    // name or is too long for the file system fails with EINVAL, EILSEQ or
    // ENAMETOOLONG: it is never taken as a path. A lookup that failed fails
    // the rename with its error. The item's own name succeeds without
    // touching it. When the item that bears newName is the item itself (a
    // change of letter case on a file system that ignores case), the rename
    // goes through a temporary name in the same folder.
    RenameOutcome Rename(const ItemLookup& item, const QString& newName);

private:
    struct Open
    {
        FileFolder folder;
        long nameMax = -1;     // not asked yet
        QElapsedTimer checked; // since the folder was last found at its path
        ItemId identity;       // of the folder opened
    };

    // The folder at path opened, or nothing when it cannot be opened.
    Open* Folder(QByteArrayView path);
    bool StillAtItsPath(Open& open);
    long NameMax(const FileFolder& folder);
    // After an item of mode was renamed in folder: a folder reached through
    // it is no longer at its path, and every folder but this one is
    // forgotten (a path may reach the item by another spelling or link).
    void Moved(const FileFolder& folder, quint32 mode);

    IFileOps& m_ops;
    std::vector<Open> m_open; // the last used first
};

// The item at path as ItemRenamer::LookUp finds it.
ItemLookup LookUpItem(const QString& path, IFileOps& ops);

struct ItemOnDisk
{
    bool isFolder = false;
};

// The item at path, or nothing when no item can be found there.
std::optional<ItemOnDisk> LookUpItem(const QString& path);
