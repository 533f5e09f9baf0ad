// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/SavedItemList.h"

#include "items/ItemRowFactory.h"
#include "support/Folders.h"
#include "support/PathBytes.h"
#include "support/SaveWhole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SavedItemList {
namespace {

// The first character of a line of the other form, and of its escapes.
constexpr char Escape = '\\';

// Whether a path's bytes take a line of the other form: a line break would
// cut it, and a line that begins with the escape reads as that form.
bool TakesEscapedLine(QByteArrayView bytes)
{
    return bytes.startsWith(Escape) || bytes.contains('\n') || bytes.contains('\r');
}

QByteArray EscapedLine(QByteArrayView bytes)
{
    QByteArray line(1, Escape);
    line.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        switch (c) {
        case Escape: line += "\\\\"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
    return line;
}

// The bytes a line of the other form stands for, the escape that begins it
// left out; nothing when it holds an escape that EscapedLine does not write.
std::optional<QByteArray> Unescaped(QByteArrayView escaped)
{
    QByteArray bytes;
    bytes.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != Escape) {
            bytes += escaped[i];
            continue;
        }
        if (++i == escaped.size())
            return std::nullopt;
        switch (escaped[i]) {
        case Escape: bytes += Escape; break;
        case 'n': bytes += '\n'; break;
        case 'r': bytes += '\r'; break;
        default: return std::nullopt;
        }
    }
    return bytes;
}

// The paths of a list file's content, in order: each line as written, only
// its line ending removed (a blank is part of a name, never trimmed), as the
// text of its bytes, or the path a line of the other form stands for; empty
// lines and unreadable ones are left out.
QStringList ParseLines(QByteArrayView content)
{
    QStringList lines;
    while (!content.isEmpty()) {
        const qsizetype end = content.indexOf('\n');
        QByteArrayView line = end < 0 ? content : content.first(end);
        content = end < 0 ? QByteArrayView() : content.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.startsWith(Escape)) {
            if (!line.isEmpty())
                lines.append(PathBytes::Decode(line));
            continue;
        }
        const std::optional<QByteArray> bytes = Unescaped(line.sliced(1));
        if (bytes && !bytes->isEmpty())
            lines.append(PathBytes::Decode(*bytes));
    }
    return lines;
}

} // namespace

QString FileName()
{
    const QString documents = Folders::Documents();
    if (documents.isEmpty())
        return {};
    return documents + QStringLiteral("Tessivar Rename.items");
}

void Remove(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return;
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        QFile::remove(path);
}

SaveResult Write(const QString& path, const QStringList& itemPaths)
{
    if (!QDir::isAbsolutePath(path))
        return SaveResult::Failed(path, QStringLiteral("Not an absolute path"));
    if (path == FileName())
        Folders::EnsureDocuments();
    QByteArray content;
    for (const QString& item : itemPaths) {
        const std::optional<QByteArray> bytes = PathBytes::Encode(item);
        if (!bytes)
            continue;
        content += TakesEscapedLine(*bytes) ? EscapedLine(*bytes) : *bytes;
        content += '\n';
    }
    return SaveWhole(path, content);
}

QStringList ReadLines(const QString& path)
{
    // Only a regular file: a pipe or a device could block or never end.
    if (!QDir::isAbsolutePath(path) || !QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    return ParseLines(content);
}

QStringList ItemLines(const QString& path)
{
    QStringList items = ReadLines(path);
    // A relative line would name whatever lies under the folder the
    // program happens to run in. The item itself is looked up, never what
    // a link points to.
    items.removeIf([](const QString& line) {
        return !QDir::isAbsolutePath(line) || !ItemRowFactory::NamesAsWritten(line);
    });
    return items;
}

} // namespace SavedItemList
