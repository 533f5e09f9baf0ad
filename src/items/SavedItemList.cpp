// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/SavedItemList.h"

#include "items/ItemRowFactory.h"
#include "support/Folders.h"
#include "support/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace SavedItemList {
namespace {

// The paths of a list file's content, in order: each line as written, only
// its line ending removed (a blank is part of a name, never trimmed), as the
// text of its bytes; empty lines are left out.
QStringList ParseLines(QByteArrayView content)
{
    QStringList lines;
    while (!content.isEmpty()) {
        const qsizetype end = content.indexOf('\n');
        QByteArrayView line = end < 0 ? content : content.first(end);
        content = end < 0 ? QByteArrayView() : content.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(PathBytes::Decode(line));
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

bool Write(const QString& path, const QStringList& itemPaths)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    if (path == FileName())
        Folders::EnsureDocuments();
    QByteArray content;
    for (const QString& item : itemPaths) {
        const std::optional<QByteArray> bytes = PathBytes::Encode(item);
        if (!bytes || bytes->contains('\n') || bytes->contains('\r'))
            continue;
        content += *bytes;
        content += '\n';
    }
    // The explicit flush reports a write that fails only when the buffer
    // goes out; commit() would otherwise put the cut-off file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
