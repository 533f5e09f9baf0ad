// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FreedNumber.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The new files made before one gets the number: a file system may hand out
// numbers of other groups first, or another program may take the freed one.
constexpr int Attempts = 2000;

QString SystemError(const char* what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool ReplaceOnFreedNumber(const QString& path, const QByteArray& content, QString* why)
{
    // Empty stands for no failed step, which the check after the loop relies on.
    why->clear();
    const QByteArray target = QFile::encodeName(path);
    struct stat old;
    // The number has to be read while the item still exists; lstat gives a symbolic link's own
    // number, and unlink removes that same link.
    if (::lstat(target.constData(), &old) != 0 || ::unlink(target.constData()) != 0) {
        *why = SystemError("cannot delete the item");
        return false;
    }
    // Files that got another number stay until the loop ends: each keeps its number in use, so the
    // next attempt must get a different one.
    QList<QByteArray> others;
    bool reused = false;
    for (int attempt = 0; attempt < Attempts && !reused; ++attempt) {
        const QByteArray name = target + ".new-" + QByteArray::number(attempt);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            *why = SystemError("cannot make a new file");
            break;
        }
        struct stat made;
        const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
        // Inode numbers are unique within one device, so both fields must match.
        reused = ::fstat(fd, &made) == 0 && made.st_ino == old.st_ino && made.st_dev == old.st_dev;
        ::close(fd);
        if (!written) {
            *why = SystemError("cannot write a new file");
            others.append(name);
            reused = false;
            break;
        }
        // A rename keeps the inode number, so the match still holds at path; if it fails, the file
        // joins the others to be deleted.
        if (reused && ::rename(name.constData(), target.constData()) != 0) {
            *why = SystemError("cannot name the new file");
            reused = false;
            others.append(name);
            break;
        }
        if (!reused)
            others.append(name);
    }
    for (const QByteArray& other : others)
        ::unlink(other.constData());
    // After a break, why already holds the reason; this one is for running out of attempts.
    if (!reused && why->isEmpty())
        *why = QStringLiteral("none of %1 new files got the freed inode number").arg(Attempts);
    return reused;
}
