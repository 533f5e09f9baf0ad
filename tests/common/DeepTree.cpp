// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DeepTree.h"

#include <QFile>

#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a chain of nested folders under a base folder and takes it down again, going one step at
// a time from open descriptors. Both constructors hand Make a source of folder names, and Make
// keeps a descriptor of the base and one of the bottom folder. MakeFile, Holds and Content work
// from the bottom descriptor. The destructor goes back to the base descriptor and the first
// folder's name, and Empty clears what lies below.
constexpr int FolderNameLength = 200;

// Removes everything in the folder at fd, a folder at a time.
void Empty(int fd)
{
    // closedir also closes the descriptor that fdopendir was given, so it gets a duplicate and fd
    // stays usable for the calls below. The duplicate shares its read position with fd, hence the
    // rewind.
    DIR* dir = ::fdopendir(::dup(fd));
    if (dir == nullptr)
        return;
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        // Links are not followed: a link to a folder is unlinked itself, and what it points to
        // stays.
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            const int inner = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (inner >= 0) {
                Empty(inner);
                ::close(inner);
            }
            ::unlinkat(fd, name.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, name.constData(), 0);
        }
    }
    ::closedir(dir);
}

} // namespace

DeepTree::DeepTree(const QString& base)
{
    qsizetype length = QFile::encodeName(base).size();
    Make(base, [&length](int depth) {
        // With PATH_MAX at 4096 and a base of 20 bytes, the first ten folders add 202 bytes each
        // and later ones 203. After 21 folders the length is 4273, still within 4296; the 22nd
        // makes it 4476 and the next call ends the chain.
        if (length > PATH_MAX + FolderNameLength)
            return QByteArray();
        const QByteArray name = QByteArray::number(depth) + QByteArray(FolderNameLength, 'd');
        length += 1 + name.size();
        return name;
    });
}

DeepTree::DeepTree(const QString& base, const QList<QByteArray>& folders)
{
    // value() gives an empty name past the end of the list, which is what stops Make.
    Make(base, [&folders](int depth) { return folders.value(depth); });
}

template <typename Name>
void DeepTree::Make(const QString& base, Name name)
{
    const QByteArray top = QFile::encodeName(base);
    m_baseFd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_baseFd < 0)
        return;
    QByteArray path = top;
    // The loop closes each descriptor as it steps down, so it starts from a duplicate and m_baseFd
    // stays open for the destructor.
    int fd = ::dup(m_baseFd);
    for (int depth = 0; fd >= 0; ++depth) {
        const QByteArray folder = name(depth);
        if (folder.isEmpty())
            break;
        if (depth == 0)
            m_top = folder;
        // A folder that cannot be made or opened gives -1, which ends the loop and leaves
        // IsValid() false.
        const int inner = ::mkdirat(fd, folder.constData(), 0755) == 0
                              ? ::openat(fd, folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                              : -1;
        ::close(fd);
        fd = inner;
        path += '/' + folder;
    }
    m_bottomFd = fd;
    m_bottom = QFile::decodeName(path);
}

DeepTree::~DeepTree()
{
    if (m_bottomFd >= 0)
        ::close(m_bottomFd);
    if (m_baseFd < 0)
        return;
    const int top = ::openat(m_baseFd, m_top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top >= 0) {
        Empty(top);
        ::close(top);
        ::unlinkat(m_baseFd, m_top.constData(), AT_REMOVEDIR);
    }
    ::close(m_baseFd);
}

bool DeepTree::MakeFile(const QByteArray& name, const QByteArray& content) const
{
    const int fd = ::openat(m_bottomFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure too.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return written;
}

bool DeepTree::Holds(const QByteArray& name) const
{
    struct stat st;
    // A link at the bottom counts as held even when its target does not exist.
    return ::fstatat(m_bottomFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

QByteArray DeepTree::Content(const QByteArray& name) const
{
    const int fd = ::openat(m_bottomFd, name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray content;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, qsizetype(n));
    ::close(fd);
    return content;
}
