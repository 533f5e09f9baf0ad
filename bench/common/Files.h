// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace Bench {

enum class FileSizes {
    Empty,
    Assorted, // file i holds i % 4096 bytes, so that the size texts differ
};

// count new files in a temporary folder of their own, named stem, a number
// from 0 up of digits digits, and suffix; the folder goes with the object. It
// is made in parent, or in the system's temporary folder when parent is "".
class NumberedFiles
{
public:
    NumberedFiles(const QString& stem, const QString& suffix, int count, FileSizes sizes, int digits = 6,
                  const QString& parent = {});

    // Why the files are not all there; "" when they are.
    const QString& Error() const { return m_error; }
    // Their paths in number order; none after ForgetPaths.
    const QStringList& Paths() const { return m_paths; }
    // The path of file number i, made anew.
    QString PathOf(int i) const;
    // Lets the list of paths go, so that it takes no memory from what is
    // measured; PathOf still gives them.
    void ForgetPaths() { m_paths = {}; }
    QString Folder() const { return m_dir.path(); }
    qint64 MadeMs() const { return m_madeMs; }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
    QString m_stem;
    QString m_suffix;
    int m_digits;
    QString m_error;
    qint64 m_madeMs = 0;
};

// A folder in memory (/dev/shm) when the system has one that takes files,
// else the system's temporary folder: a million files are made and looked up
// there without waiting on a disk.
QString MemoryFolder();

// Says on stdout how long making the files took and gives true, or on
// stderr why they are not all there and gives false.
bool ReportMade(const NumberedFiles& files, int count);

// Milliseconds to list folder and lstat every item in it by its whole path,
// hidden items aside: the floor of any listing that tells the items' kinds,
// sizes and dates. -1 when the folder cannot be read or not all expected
// items could be looked up.
double ListWithLstat(const QByteArray& folder, int expected);

} // namespace Bench
