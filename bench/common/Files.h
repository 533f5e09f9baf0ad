// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace Bench {

enum class FileSizes {
    Empty,
    Assorted, // file i holds i % 4096 bytes, so that the size texts differ
};

// count new files in a temporary folder of their own, named stem, a six-digit
// number from 0 up, and suffix; the folder goes with the object.
class NumberedFiles
{
public:
    NumberedFiles(const QString& stem, const QString& suffix, int count, FileSizes sizes);

    // Why the files are not all there; "" when they are.
    const QString& Error() const { return m_error; }
    // Their paths in number order.
    const QStringList& Paths() const { return m_paths; }
    QString Folder() const { return m_dir.path(); }
    qint64 MadeMs() const { return m_madeMs; }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
    QString m_error;
    qint64 m_madeMs = 0;
};

} // namespace Bench
