// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileBytes.h"

#include <gtest/gtest.h>

#include <QFile>

// Reads and writes whole files for tests. An unreadable file and an empty one look the same to
// Bytes, while a failed assertion in WriteBytes marks the test as failed but returns from
// WriteBytes alone.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}
