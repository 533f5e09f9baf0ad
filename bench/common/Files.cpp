// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Files.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace Bench {

std::optional<QStringList> MakeNumberedFiles(const QString& folder, const QString& stem,
                                             const QString& suffix, int count, FileSizes sizes)
{
    const std::vector<char> content(4096, 'x');
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString path = folder + u'/' + stem + QString::number(i).rightJustified(6, u'0') + suffix;
        // O_EXCL: a file left by an earlier run fails the set-up, never joins it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return std::nullopt;
        const size_t bytes = sizes == FileSizes::Assorted ? size_t(i) % content.size() : 0;
        const bool written = bytes == 0 || ::write(fd, content.data(), bytes) == ssize_t(bytes);
        ::close(fd);
        if (!written)
            return std::nullopt;
        paths.append(path);
    }
    return paths;
}

} // namespace Bench
