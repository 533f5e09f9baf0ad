// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Bench {

// Stops at the first failure, leaving Error() set, Paths() empty and MadeMs() at 0, so a caller
// must look at Error() before using the files.
NumberedFiles::NumberedFiles(const QString& stem, const QString& suffix, int count, FileSizes sizes,
                             int digits, const QString& parent)
    : m_dir(parent.isEmpty() ? QDir::tempPath() + QStringLiteral("/tessivar-bench-XXXXXX")
                             : parent + QStringLiteral("/tessivar-bench-XXXXXX"))
    , m_stem(stem)
    , m_suffix(suffix)
    , m_digits(digits)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot make a temporary folder");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    const std::vector<char> content(4096, 'x');
    m_paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString path = PathOf(i);
        // O_EXCL: a file left by an earlier run fails the set-up, never joins it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        // The remainder stays below the buffer's 4096 bytes, so the write never reads past its
        // end: file 5000 gets 904 bytes, and file 4096 is empty again.
        const size_t bytes = sizes == FileSizes::Assorted ? size_t(i) % content.size() : 0;
        // An empty file needs only the open; a write that stores fewer bytes than asked counts as
        // a failure.
        const bool written = fd >= 0 && (bytes == 0 || ::write(fd, content.data(), bytes) == ssize_t(bytes));
        // Closed before the result is looked at, so that a failed write leaves no descriptor open.
        if (fd >= 0)
            ::close(fd);
        if (!written) {
            m_error = QStringLiteral("cannot create the files in ") + m_dir.path();
            m_paths.clear();
            return;
        }
        m_paths.append(path);
    }
    m_madeMs = timer.elapsed();
}

QString NumberedFiles::PathOf(int i) const
{
    // Pads but never cuts: with 5 digits, 42 becomes 00042, while 100000 keeps its six digits and
    // would sort by name before 10001.
    return m_dir.path() + u'/' + m_stem + QString::number(i).rightJustified(m_digits, u'0') + m_suffix;
}

QString MemoryFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    // Making files in a folder takes both write and search permission on it.
    return ::access("/dev/shm", W_OK | X_OK) == 0 ? shm : QDir::tempPath();
}

bool ReportMade(const NumberedFiles& files, int count)
{
    if (!files.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(files.Error()));
        return false;
    }
    std::printf("created %d files in %s in %lld ms\n", count, qPrintable(files.Folder()), files.MadeMs());
    return true;
}

double ListWithLstat(const QByteArray& folder, int expected)
{
    QElapsedTimer timer;
    timer.start();
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr)
        return -1;
    std::string path = folder.toStdString() + '/';
    // The length of the folder with its slash: each turn cuts the path back to it and appends the
    // next name, so one string serves all items.
    const size_t stem = path.size();
    int found = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // This also passes over the "." and ".." entries.
        if (entry->d_name[0] == '.')
            continue;
        path.resize(stem);
        path += entry->d_name;
        struct stat item;
        if (::lstat(path.c_str(), &item) == 0)
            ++found;
    }
    ::closedir(dir);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // An item whose lstat failed was not counted, so it gives -1 here, as do more items than
    // expected.
    return found == expected ? ms : -1;
}

} // namespace Bench
