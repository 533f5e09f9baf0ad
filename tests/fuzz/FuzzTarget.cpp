// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzTarget.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Ends the process by abort() on a broken property; InputFile reports its own failures to write
// the same way.
void FuzzCheck(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", property);
    std::abort();
}

QString InputFile(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input"));
    QFile file(path);
    // Truncating leaves no tail of a longer earlier input.
    FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file can be written");
    FuzzCheck(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
              "the whole input is written");
    // Leaving the function closes the file, which flushes it before the caller reads.
    return path;
}
