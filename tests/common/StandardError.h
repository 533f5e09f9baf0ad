// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

// While it lives, what the process writes to its standard error output goes
// into a pipe instead, where the test reads it: unlike a file, a pipe takes
// the lines also while a file-size limit holds. What does not fit into the
// pipe's room (some 64 KiB) between two readings is lost, never waited for.
class StandardError
{
public:
    StandardError();
    ~StandardError();
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

    bool IsCaptured() const { return m_read >= 0; }
    // What was written so far.
    QByteArray Written();
    // The lines written so far that begin with start (the toolkit may write
    // warnings of its own between them).
    QStringList LinesBeginning(const QByteArray& start);

private:
    int m_read = -1;
    int m_saved = -1;
    QByteArray m_written;
};
