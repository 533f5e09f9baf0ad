// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes as they are on disk; none when it cannot be read.
QByteArray Bytes(const QString& path);

// Makes the file hold exactly these bytes; the test fails when it cannot.
void WriteBytes(const QString& path, const QByteArray& bytes);
