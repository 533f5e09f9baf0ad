// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SettingsFile.h"

#include "support/Text.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace SettingsFile {
namespace {

// An "=" byte never occurs inside a multi-byte UTF-8 character, so the first
// "=" byte of a line is its first "=".
const char Equals = '=';

// A settings file is a regular file at an absolute path: a relative path
// would land wherever the program happens to run, and reading a pipe or a
// device could block or never end.
bool IsSettingsFile(const QString& path)
{
    return QDir::isAbsolutePath(path) && QFileInfo(path).isFile();
}

// The file's lines as stored, without their line endings ("\n" or "\r\n"); a
// line break after the last line starts no line of its own. The lines stay
// bytes, so a rewrite carries every other line exactly as it was, even one
// that is not valid UTF-8. No lines at all when the file cannot be read whole.
std::optional<QByteArrayList> ReadLines(const QString& path)
{
    if (!IsSettingsFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QByteArrayList lines = content.split('\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// The offset of the "=" that ends line's key when that key is key, else -1.
qsizetype KeyEnd(const QByteArray& line, const QString& key)
{
    const qsizetype equals = line.indexOf(Equals);
    if (equals < 0 || !Text::SameText(QString::fromUtf8(line.constData(), equals), key))
        return -1;
    return equals;
}

void WriteLines(const QString& path, const QByteArrayList& lines)
{
    QByteArray content;
    for (const QByteArray& line : lines) {
        content += line;
        content += '\n';
    }
    // A failed write leaves the old file as it was. The explicit flush
    // matters: a write that fails only when the buffer is flushed (a full
    // disk, a size limit) would otherwise go unnoticed by commit(), which
    // would then put the cut-off file in place of the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace

QString Read(const QString& path, const QString& key)
{
    const std::optional<QByteArrayList> lines = ReadLines(path);
    if (!lines)
        return {};
    for (const QByteArray& line : *lines) {
        const qsizetype equals = KeyEnd(line, key);
        if (equals >= 0)
            return QString::fromUtf8(line.mid(equals + 1));
    }
    return {};
}

void Write(const QString& path, const QString& key, const QString& value)
{
    if (!QDir::isAbsolutePath(path))
        return;
    const QByteArray encodedValue = value.toUtf8();
    if (!QFileInfo::exists(path)) {
        WriteLines(path, {key.toUtf8() + Equals + encodedValue});
        return;
    }
    std::optional<QByteArrayList> lines = ReadLines(path);
    if (!lines)
        return;
    for (QByteArray& line : *lines) {
        const qsizetype equals = KeyEnd(line, key);
        if (equals >= 0) {
            line = line.left(equals + 1) + encodedValue;
            WriteLines(path, *lines);
            return;
        }
    }
    lines->append(key.toUtf8() + Equals + encodedValue);
    WriteLines(path, *lines);
}

} // namespace SettingsFile
