// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/LongPath.h"

#include "items/ItemId.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_PATH gives a descriptor that only serves as a starting point for later look-ups, so a folder
// that can be searched but not read still opens; O_DIRECTORY makes anything but a folder fail.
constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Opens part (a run of names) from the folder at fd, and lets go of fd.
int Step(int fd, const QByteArray& part)
{
    const int next = ::openat(fd, part.constData(), FolderFlags);
    // Saved first, as close may overwrite the errno that callers read after -1.
    const int error = errno;
    if (fd != AT_FDCWD)
        ::close(fd);
    errno = error;
    return next;
}

} // namespace

namespace LongPath {

int OpenFolder(const QByteArray& path)
{
    // PATH_MAX counts the closing NUL, hence less than, not equal.
    if (path.size() < PATH_MAX)
        return ::open(path.constData(), FolderFlags);
    qsizetype start = 0;
    int fd = AT_FDCWD;
    if (path.startsWith('/')) {
        fd = ::open("/", FolderFlags);
        if (fd < 0)
            return -1;
        // Past the leading "/": a part that began with one would be taken from the root, not from
        // fd.
        start = 1;
    }
    while (start < path.size()) {
        // The longest run of whole names that one call takes.
        qsizetype end = path.size();
        if (end - start >= PATH_MAX) {
            // The search starts at the last index that keeps the part within PATH_MAX - 1 bytes:
            // with a PATH_MAX of 4096 and start 1, a "/" at 4096 at the latest, so 4095 bytes.
            end = path.lastIndexOf('/', start + PATH_MAX - 1);
            if (end <= start) {
                if (fd != AT_FDCWD)
                    ::close(fd);
                errno = ENAMETOOLONG;
                return -1;
            }
        }
        fd = Step(fd, path.sliced(start, end - start));
        if (fd < 0)
            return -1;
        start = end + 1;
    }
    return fd == AT_FDCWD ? ::open(".", FolderFlags) : fd;
}

int Lstat(const QByteArray& path, struct statx& st)
{
    if (path.size() < PATH_MAX)
        return ::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, ItemIdFields(), &st) == 0 ? 0 : errno;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.sliced(slash + 1);
    const int fd = OpenFolder(name.isEmpty() ? path : path.first(slash + 1));
    if (fd < 0)
        return errno;
    // A path ending in "/" has no name left, so the folder just opened is asked about itself.
    const int result = ::statx(fd, name.isEmpty() ? "" : name.constData(),
                               AT_SYMLINK_NOFOLLOW | (name.isEmpty() ? AT_EMPTY_PATH : 0), ItemIdFields(),
                               &st);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace LongPath
