// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/SystemFileOps.h"

#include "items/ItemId.h"
#include "items/LongPath.h"

#include <QList>

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr unsigned NoReplaceFlag = 1; // RENAME_NOREPLACE

// The whole of a file that tells no size, as those of /proc do.
QByteArray ReadAll(const char* path)
{
    QByteArray content;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return content;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, qsizetype(n));
    ::close(fd);
    return content;
}

// Must wrap the call directly: errno is read before the temporaries that hold the names are freed,
// and before another call can overwrite it.
int Result(int rc)
{
    return rc == 0 ? 0 : errno;
}

// What the system calls take for name in folder: the name itself beside the
// folder's descriptor, else the whole path.
QByteArray At(const FileFolder& folder, const QByteArray& name)
{
    // The parts are joined as they stand, so a folder's path has to end with "/": "/a/" and "b"
    // give "/a/b", while "/a" would give "/ab".
    return folder.fd == AT_FDCWD ? folder.path + name : name;
}

} // namespace

IFileOps& SystemFileOps::Instance()
{
    static SystemFileOps ops;
    return ops;
}

int SystemFileOps::RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    // The kernel checks for the target and renames in one step, so no file made in between can be
    // overwritten; a taken name gives EEXIST.
    return Result(int(::syscall(SYS_renameat2, folder.fd, At(folder, from).constData(), folder.fd,
                                At(folder, to).constData(), NoReplaceFlag)));
}

int SystemFileOps::Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    return Result(::renameat(folder.fd, At(folder, from).constData(), folder.fd, At(folder, to).constData()));
}

int SystemFileOps::Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    // With no flags a symbolic link is itself linked, not its target.
    return Result(
        ::linkat(folder.fd, At(folder, from).constData(), folder.fd, At(folder, to).constData(), 0));
}

int SystemFileOps::Unlink(const FileFolder& folder, const QByteArray& name)
{
    return Result(::unlinkat(folder.fd, At(folder, name).constData(), 0));
}

int SystemFileOps::Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st)
{
    // PATH_MAX counts the closing zero byte: a joined length of 4095 still goes to the single call
    // below, 4096 comes here.
    if (folder.fd == AT_FDCWD && folder.path.size() + name.size() >= PATH_MAX) {
        // Too long for one call: the item is asked of its folder, opened a
        // part at a time.
        const QByteArray path = folder.path + name;
        const qsizetype slash = path.lastIndexOf('/');
        FileFolder opened{path.first(slash + 1), LongPath::OpenFolder(path.first(slash + 1))};
        if (opened.fd < 0)
            return errno;
        const QByteArray last = path.sliced(slash + 1);
        // This goes one level deep only, since the folder now has a real descriptor. A path ending
        // in "/" leaves no last part, so "." asks about the folder itself.
        const int error = Lstat(opened, last.isEmpty() ? QByteArrayLiteral(".") : last, st);
        ::close(opened.fd);
        return error;
    }
    // A link is described itself, and a network file system is made to fetch current attributes
    // rather than answer from its cache.
    if (::statx(folder.fd, At(folder, name).constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC,
                ItemIdFields(), &st)
        != 0)
        return errno;
    return 0;
}

// Reads the folder's listing and compares names byte for byte, so where the file system ignores
// case, "A.txt" is not found as "a.txt" although a lookup would succeed. Gives 0, ENOENT, or the
// error that stopped the reading.
int SystemFileOps::FindEntry(const FileFolder& folder, const QByteArray& name)
{
    const int reached = folder.fd == AT_FDCWD
                            ? LongPath::OpenFolder(folder.path.isEmpty() ? "." : folder.path)
                            : folder.fd;
    if (reached < 0)
        return errno;
    // Opening "." anew gives a separate read position, and a descriptor that closedir may close
    // while the caller's stays open.
    const int fd = ::openat(reached, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Kept now, because closing the folder below may change errno.
    const int opened = errno;
    if (reached != folder.fd)
        ::close(reached);
    if (fd < 0)
        return opened;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int result = ENOENT;
    // readdir returns null both at the end and on failure; only an errno cleared beforehand tells
    // them apart.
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

long SystemFileOps::NameMax(const FileFolder& folder)
{
    const long max = folder.fd == AT_FDCWD ? ::pathconf(folder.path.constData(), _PC_NAME_MAX)
                                           : ::fpathconf(folder.fd, _PC_NAME_MAX);
    // A folder without a stated limit, or one that cannot be asked, gets the general NAME_MAX.
    return max > 0 ? max : NAME_MAX;
}

int SystemFileOps::OpenFolder(const QByteArray& path, int& fd)
{
    fd = LongPath::OpenFolder(path);
    return fd < 0 ? errno : 0;
}

void SystemFileOps::CloseFolder(int fd)
{
    ::close(fd);
}

// A line of the mount table: "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 -
// ext3 /dev/root rw": its third field the device, the field after the lone
// "-" the type. The paths are never read.
QByteArray SystemFileOps::FileSystemType(quint64 device)
{
    const QByteArray wanted = QByteArray::number(major(dev_t(device))) + ':'
                              + QByteArray::number(minor(dev_t(device)));
    const QByteArray table = ReadAll("/proc/self/mountinfo");
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Short lines, such as the empty one after the last line break, are passed over before the
        // third field is touched.
        if (fields.size() < 3 || fields[2] != wanted)
            continue;
        // The number of optional fields before "-" varies, so it is searched for: in the line
        // above it is field 7, counted from 0, and field 8, "ext3", is returned.
        for (qsizetype i = 3; i + 1 < fields.size(); ++i) {
            if (fields[i] == "-")
                return fields[i + 1];
        }
    }
    return {};
}
