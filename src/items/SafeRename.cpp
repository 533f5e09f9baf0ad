// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/SafeRename.h"

#include "support/PathBytes.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/syscall.h>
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

int NameError(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return EINVAL;
    if (name.contains(u'/') || name.contains(QChar(u'\0')))
        return EINVAL;
    return 0;
}

// Moves from to to in one folder without replacing anything at to.
int MoveNoReplace(IFileOps& ops, const QByteArray& from, const QByteArray& to, bool isFolder)
{
    const int error = ops.RenameNoReplace(from, to);
    if (!FlagRefused(error))
        return error;
    if (isFolder) {
        // A folder cannot be hard-linked. A rename over an empty folder would
        // succeed, so the name is checked first.
        struct stat st;
        const int missing = ops.Lstat(to, st);
        if (missing == 0)
            return EEXIST;
        if (missing != ENOENT)
            return missing;
        return ops.Rename(from, to);
    }
    // link() fails when to exists, which makes it the no-replace step.
    if (const int linked = ops.Link(from, to))
        return linked;
    if (const int unlinked = ops.Unlink(from)) {
        ops.Unlink(to);
        return unlinked;
    }
    return 0;
}

QByteArray TemporaryName(const QByteArray& folder)
{
    const quint64 random = QRandomGenerator::global()->generate64();
    return folder + ".tessivar-rename-" + QByteArray::number(random, 16);
}

// For a name the file system takes to be the item's own (it ignores case):
// a detour through a free temporary name, put back when the second step fails.
int MoveThroughTemporary(IFileOps& ops, const QByteArray& folder, const QByteArray& from,
                         const QByteArray& to, bool isFolder)
{
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const QByteArray temporary = TemporaryName(folder);
        const int away = MoveNoReplace(ops, from, temporary, isFolder);
        if (away == EEXIST)
            continue;
        if (away != 0)
            return away;
        const int error = MoveNoReplace(ops, temporary, to, isFolder);
        if (error != 0)
            MoveNoReplace(ops, temporary, from, isFolder);
        return error;
    }
    return EEXIST;
}

} // namespace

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
    return Result(::lstat(path.constData(), &st));
}

long SystemFileOps::NameMax(const QByteArray& folder)
{
    const long max = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

RenameOutcome SafeRename(const QString& path, const QString& newName)
{
    SystemFileOps ops;
    return SafeRename(path, newName, ops);
}

RenameOutcome SafeRename(const QString& path, const QString& newName, IFileOps& ops)
{
    QString item = path;
    if (item.size() > 1 && item.endsWith(u'/'))
        item.chop(1);
    const qsizetype slash = item.lastIndexOf(u'/');
    if (slash < 0 || NameError(item.mid(slash + 1)) != 0)
        return {EINVAL, {}};
    if (const int error = NameError(newName))
        return {error, {}};

    const std::optional<QByteArray> encodedName = PathBytes::Encode(newName);
    const QString folder = item.left(slash + 1);
    const std::optional<QByteArray> encodedFolder = PathBytes::Encode(folder);
    const std::optional<QByteArray> encodedItem = PathBytes::Encode(item);
    if (!encodedName || !encodedFolder || !encodedItem)
        return {EILSEQ, {}};
    if (encodedName->size() > ops.NameMax(*encodedFolder))
        return {ENAMETOOLONG, {}};

    const QByteArray& from = *encodedItem;
    const QByteArray to = *encodedFolder + *encodedName;
    struct stat source;
    if (const int error = ops.Lstat(from, source))
        return {error, {}};
    const QString newPath = folder + newName;
    if (from == to)
        return {0, newPath};

    const bool isFolder = S_ISDIR(source.st_mode);
    int error = MoveNoReplace(ops, from, to, isFolder);
    if (error == EEXIST) {
        struct stat target;
        if (ops.Lstat(to, target) == 0 && target.st_dev == source.st_dev
            && target.st_ino == source.st_ino)
            error = MoveThroughTemporary(ops, *encodedFolder, from, to, isFolder);
    }
    if (error != 0)
        return {error, {}};
    return {0, newPath};
}

std::optional<ItemOnDisk> LookUpItem(const QString& path)
{
    const bool folderPath = path.size() > 1 && path.endsWith(u'/');
    const QByteArray encoded = PathBytes::EncodeLossy(folderPath ? path.chopped(1) : path);
    struct stat st;
    if (encoded.isEmpty() || ::lstat(encoded.constData(), &st) != 0)
        return std::nullopt;
    const bool isFolder = S_ISDIR(st.st_mode);
    if (folderPath && !isFolder)
        return std::nullopt;
    return ItemOnDisk{isFolder};
}
