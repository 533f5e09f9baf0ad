// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SettingsFile.h"

#include "support/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace SettingsFile {
namespace {

const QChar Equals = u'=';

// The file's lines without their line endings; a line break after the last
// line starts no line of its own. Empty when the file cannot be read.
std::optional<QStringList> ReadLines(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

bool KeyMatches(const QString& line, const QString& key)
{
    const qsizetype equals = line.indexOf(Equals);
    return equals >= 0 && Text::SameText(QStringView(line).left(equals), key);
}

void WriteLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray content;
    for (const QString& line : lines) {
        content += line.toUtf8();
        content += '\n';
    }
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace

QString Read(const QString& path, const QString& key)
{
    if (path.isEmpty())
        return {};
    const std::optional<QStringList> lines = ReadLines(path);
    if (!lines)
        return {};
    for (const QString& line : *lines) {
        if (KeyMatches(line, key))
            return line.mid(line.indexOf(Equals) + 1);
    }
    return {};
}

void Write(const QString& path, const QString& key, const QString& value)
{
    if (path.isEmpty())
        return;
    const QString entry = key + Equals + value;
    if (!QFileInfo::exists(path)) {
        WriteLines(path, {entry});
        return;
    }
    std::optional<QStringList> lines = ReadLines(path);
    if (!lines)
        return;
    for (QString& line : *lines) {
        if (KeyMatches(line, key)) {
            line = line.left(line.indexOf(Equals) + 1) + value;
            WriteLines(path, *lines);
            return;
        }
    }
    lines->append(entry);
    WriteLines(path, *lines);
}

} // namespace SettingsFile
