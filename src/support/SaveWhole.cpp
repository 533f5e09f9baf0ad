// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SaveWhole.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {

QString SystemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the step of file that just failed failed: the system's reason for the
// call that failed in it, when one did, else the file's own account (a
// write cut short tells no reason of its own).
SaveResult Failed(const QString& path, const QSaveFile& file)
{
    const int error = errno;
    return SaveResult::Failed(path, error != 0 ? SystemWords(error) : file.errorString());
}

} // namespace

SaveResult SaveWhole(const QString& path, const QByteArray& content)
{
    // QSaveFile refuses a file that may not be written in words of its own.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable())
        return SaveResult::Failed(path, SystemWords(EACCES));
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Failed(path, file);
    // The explicit flush matters: a write that fails only when the buffer
    // goes out (a full disk, a size limit) would otherwise go unnoticed by
    // commit(), which would then put the cut-off file in place of the old one.
    errno = 0;
    if (file.write(content) != content.size() || !file.flush()) {
        const SaveResult failed = Failed(path, file);
        file.cancelWriting();
        return failed;
    }
    errno = 0;
    if (!file.commit())
        return Failed(path, file);
    return SaveResult::Done();
}
