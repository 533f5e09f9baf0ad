// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/SavedItemList.h"

#include "support/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace SavedItemList {
namespace {

// A lookup of the item itself, never of what a link points to.
bool ItemExists(const QString& path)
{
    struct stat item;
    return ::lstat(QFile::encodeName(path).constData(), &item) == 0;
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
        if (item.contains(u'\n') || item.contains(u'\r'))
            continue;
        content += item.toUtf8();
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
    QStringList lines;
    for (const QByteArray& line : content.split('\n')) {
        const QString trimmed = QString::fromUtf8(line).trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

QStringList ExistingItems(const QString& path)
{
    QStringList items;
    for (const QString& line : ReadLines(path)) {
        // A relative line would name whatever lies under the folder the
        // program happens to run in.
        if (QDir::isAbsolutePath(line) && ItemExists(line))
            items.append(line);
    }
    return items;
}

} // namespace SavedItemList
