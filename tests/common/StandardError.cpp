// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/StandardError.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

// Points standard error at a pipe and keeps a duplicate of the old descriptor, which the
// destructor puts back. Readings drain the pipe into m_written, so each returns everything read
// since the start.
StandardError::StandardError()
{
    // Non-blocking, so a full pipe refuses a write and an empty one ends the loop in Written().
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    std::fflush(stderr);
    m_saved = ::dup(STDERR_FILENO);
    if (m_saved < 0 || ::dup2(ends[1], STDERR_FILENO) < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    ::close(ends[1]);
    m_read = ends[0];
}

StandardError::~StandardError()
{
    std::fflush(stderr);
    if (m_saved >= 0) {
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    if (m_read >= 0)
        ::close(m_read);
}

QByteArray StandardError::Written()
{
    std::fflush(stderr);
    char buffer[4096];
    ssize_t n = 0;
    while (m_read >= 0 && (n = ::read(m_read, buffer, sizeof buffer)) > 0)
        m_written.append(buffer, qsizetype(n));
    return m_written;
}

QStringList StandardError::LinesBeginning(const QByteArray& start)
{
    QStringList lines;
    // A last line still without its newline counts too.
    for (const QByteArray& line : Written().split('\n')) {
        if (line.startsWith(start))
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}
