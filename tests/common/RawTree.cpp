// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RawTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace RawTree {
namespace {

// Makes, reads, lists and removes items through POSIX calls on the raw bytes of a path. Map hands
// the folder with a closing slash to Walk, which calls itself for subfolders, fills one shared map
// and takes file texts from Content. Walk and RemoveAll ask lstat, so a link is listed or removed
// as a link and not followed.
QByteArray Content(const QByteArray& path)
{
    QByteArray content;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened gives the same empty bytes as an empty file.
    if (fd < 0)
        return content;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, got);
    ::close(fd);
    return content;
}

// base ends with a slash, and relative is empty or ends with one, so plain joining works: relative
// "a/" and the entry "b" give the key "a/b".
void Walk(const QByteArray& base, const QByteArray& relative, QMap<QByteArray, QByteArray>& map)
{
    DIR* folder = ::opendir((base + relative).constData());
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray item = relative + name;
        const QByteArray path = base + item;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            // readlink writes no closing zero, so the target is built from the returned length; a
            // failure leaves "link:" alone.
            const ssize_t length = ::readlink(path.constData(), target, sizeof target);
            map.insert(item, "link:" + QByteArray(target, length < 0 ? 0 : length));
        } else if (S_ISDIR(st.st_mode)) {
            map.insert(item, "folder");
            Walk(base, item + '/', map);
        } else {
            map.insert(item, "file:" + Content(path));
        }
    }
    ::closedir(folder);
}

} // namespace

bool RemoveAll(const QByteArray& path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.constData()) == 0;
    ::chmod(path.constData(), 0700);
    bool removed = true;
    if (DIR* folder = ::opendir(path.constData())) {
        while (const dirent* entry = ::readdir(folder)) {
            const QByteArray name(entry->d_name);
            // The recursive call stands before the && so that the remaining entries are still
            // removed after one has failed.
            if (name != "." && name != "..")
                removed = RemoveAll(path + '/' + name) && removed;
        }
        ::closedir(folder);
    }
    return ::rmdir(path.constData()) == 0 && removed;
}

bool MakeFile(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, and the file is closed in either case.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

bool MakeFolder(const QByteArray& path)
{
    return ::mkdir(path.constData(), 0755) == 0;
}

bool Exists(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

QMap<QByteArray, QByteArray> Map(const QByteArray& folder)
{
    QMap<QByteArray, QByteArray> map;
    Walk(folder.endsWith('/') ? folder : folder + '/', {}, map);
    return map;
}

} // namespace RawTree
