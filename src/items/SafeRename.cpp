// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/SafeRename.h"

#include "support/PathBytes.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr unsigned NoReplaceFlag = 1; // RENAME_NOREPLACE
constexpr int TemporaryNameAttempts = 100;

int Result(int rc)
{
    return rc == 0 ? 0 : errno;
}

// A file system that does not know the no-replace flag says so with one of
// these; any other error is the rename's own.
bool FlagRefused(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// A file system without hard links (FAT, exFAT, many FUSE file systems), or
// an item that takes no more of them.
bool LinkRefused(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

int NameError(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return EINVAL;
    if (name.contains(u'/') || name.contains(QChar(u'\0')))
        return EINVAL;
    return 0;
}

// The renames of one item inside its folder, each without replacing
// anything. Every name it could not take back is noted.
class Mover
{
public:
    Mover(IFileOps& ops, bool isFolder)
        : m_ops(ops)
        , m_isFolder(isFolder)
    {
    }

    int Move(const QByteArray& from, const QByteArray& to)
    {
        const int error = m_ops.RenameNoReplace(from, to);
        if (!FlagRefused(error))
            return error;
        // A folder cannot be hard-linked.
        if (m_isFolder)
            return CheckedRename(from, to);
        // link() fails when to exists, which makes it the no-replace step.
        const int linked = m_ops.Link(from, to);
        if (LinkRefused(linked))
            return CheckedRename(from, to);
        if (linked != 0)
            return linked;
        if (const int unlinked = m_ops.Unlink(from)) {
            if (m_ops.Unlink(to) != 0)
                m_leftBehind.append(PathBytes::Decode(to));
            return unlinked;
        }
        return 0;
    }

    // For a name the file system takes to be the item's own (it ignores
    // case): a detour through a free temporary name, put back when the second
    // step fails.
    int MoveThroughTemporary(const QByteArray& folder, const QByteArray& from, const QByteArray& to)
    {
        for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
            const QByteArray temporary = TemporaryName(folder);
            const int away = Move(from, temporary);
            if (away == EEXIST)
                continue;
            if (away != 0)
                return away;
            const int error = Move(temporary, to);
            if (error != 0 && Move(temporary, from) != 0)
                m_leftBehind.append(PathBytes::Decode(temporary));
            return error;
        }
        return EEXIST;
    }

    QStringList LeftBehind() const { return m_leftBehind; }

private:
    // The target looked up as absent just before a plain rename, which would
    // replace it. A rename over an empty folder, or over anything on FAT and
    // exFAT, would succeed.
    int CheckedRename(const QByteArray& from, const QByteArray& to)
    {
        struct stat st;
        const int lookup = m_ops.Lstat(to, st);
        if (lookup == 0)
            return EEXIST;
        if (lookup != ENOENT)
            return lookup;
        return m_ops.Rename(from, to);
    }

    static QByteArray TemporaryName(const QByteArray& folder)
    {
        const quint64 random = QRandomGenerator::global()->generate64();
        return folder + ".tessivar-rename-" + QByteArray::number(random, 16);
    }

    IFileOps& m_ops;
    bool m_isFolder;
    QStringList m_leftBehind;
};

// Whether the item found at to is the item itself: the same file, or, on a
// file system that ignores case and gives each spelling its own inode
// number, a name that no entry of the folder bears as it is spelled. When it
// is another item after all, the detour's second step finds it taken.
bool IsTheItemItself(IFileOps& ops, const struct stat& item, const QByteArray& folder,
                     const QByteArray& name, const QByteArray& to)
{
    struct stat found;
    if (ops.Lstat(to, found) != 0)
        return false;
    if (found.st_dev == item.st_dev && found.st_ino == item.st_ino)
        return true;
    return ops.FindEntry(folder, name) == ENOENT;
}

} // namespace

IFileOps& SystemFileOps::Instance()
{
    static SystemFileOps ops;
    return ops;
}

int SystemFileOps::RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    return Result(int(::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD,
                                to.constData(), NoReplaceFlag)));
}

int SystemFileOps::Rename(const QByteArray& from, const QByteArray& to)
{
    return Result(::rename(from.constData(), to.constData()));
}

int SystemFileOps::Link(const QByteArray& from, const QByteArray& to)
{
    return Result(::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0));
}

int SystemFileOps::Unlink(const QByteArray& path)
{
    return Result(::unlink(path.constData()));
}

int SystemFileOps::Lstat(const QByteArray& path, struct stat& st)
{
    struct statx found;
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC,
                STATX_TYPE | STATX_INO, &found)
        != 0)
        return errno;
    st = {};
    st.st_dev = makedev(found.stx_dev_major, found.stx_dev_minor);
    st.st_ino = found.stx_ino;
    st.st_mode = found.stx_mode;
    return 0;
}

int SystemFileOps::FindEntry(const QByteArray& folder, const QByteArray& name)
{
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr)
        return errno;
    int result = ENOENT;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (name == entry->d_name) {
            result = 0;
            break;
        }
    }
    if (result == ENOENT && errno != 0)
        result = errno;
    ::closedir(dir);
    return result;
}

long SystemFileOps::NameMax(const QByteArray& folder)
{
    const long max = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

RenameOutcome SafeRename(const QString& path, const QString& newName)
{
    return SafeRename(path, newName, SystemFileOps::Instance());
}

RenameOutcome SafeRename(const QString& path, const QString& newName, IFileOps& ops)
{
    QString item = path;
    if (item.size() > 1 && item.endsWith(u'/'))
        item.chop(1);
    const qsizetype slash = item.lastIndexOf(u'/');
    if (slash < 0 || NameError(item.mid(slash + 1)) != 0)
        return {EINVAL, {}, {}};
    if (const int error = NameError(newName))
        return {error, {}, {}};

    const std::optional<QByteArray> encodedName = PathBytes::Encode(newName);
    const QString folder = item.left(slash + 1);
    const std::optional<QByteArray> encodedFolder = PathBytes::Encode(folder);
    const std::optional<QByteArray> encodedItem = PathBytes::Encode(item);
    if (!encodedName || !encodedFolder || !encodedItem)
        return {EILSEQ, {}, {}};
    if (encodedName->size() > ops.NameMax(*encodedFolder))
        return {ENAMETOOLONG, {}, {}};

    const QByteArray& from = *encodedItem;
    const QByteArray to = *encodedFolder + *encodedName;
    struct stat source;
    if (const int error = ops.Lstat(from, source))
        return {error, {}, {}};
    const QString newPath = folder + newName;
    if (from == to)
        return {0, newPath, {}};

    Mover mover(ops, S_ISDIR(source.st_mode));
    int error = mover.Move(from, to);
    if (error == EEXIST && IsTheItemItself(ops, source, *encodedFolder, *encodedName, to))
        error = mover.MoveThroughTemporary(*encodedFolder, from, to);
    if (error != 0) {
        // The old path is the failure's own.
        QStringList leftBehind = mover.LeftBehind();
        leftBehind.removeAll(item);
        return {error, {}, leftBehind};
    }
    return {0, newPath, {}};
}

bool ItemLookup::Missing() const
{
    return error == ENOENT || error == ENOTDIR;
}

ItemLookup LookUpItem(const QString& path, IFileOps& ops)
{
    const bool folderPath = path.size() > 1 && path.endsWith(u'/');
    const std::optional<QByteArray> encoded = PathBytes::Encode(folderPath ? path.chopped(1) : path);
    // No name on disk can hold what has no bytes.
    if (!encoded || encoded->isEmpty())
        return {ENOENT, false};
    struct stat st;
    if (const int error = ops.Lstat(*encoded, st))
        return {error, false};
    const bool isFolder = S_ISDIR(st.st_mode);
    if (folderPath && !isFolder)
        return {ENOTDIR, false};
    return {0, isFolder};
}

std::optional<ItemOnDisk> LookUpItem(const QString& path)
{
    const ItemLookup item = LookUpItem(path, SystemFileOps::Instance());
    if (!item.Found())
        return std::nullopt;
    return ItemOnDisk{item.isFolder};
}
