// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/HandOverMessage.h"

#include "support/PathBytes.h"

#include <QDir>

namespace HandOverMessage {
namespace {

// The path without "." and ".." parts and doubled slashes; ".." at the root
// stays at the root, as the system takes it.
QString Cleaned(const QString& path)
{
    QString cleaned = QDir::cleanPath(path);
    while (cleaned.startsWith(QStringLiteral("/../")))
        cleaned.remove(0, 3);
    return cleaned == QStringLiteral("/..") ? QStringLiteral("/") : cleaned;
}

// The end of a message: the empty line after the paths. Paths are never
// empty, so the first empty line is the end.
qsizetype EndOf(const QByteArray& received)
{
    if (received.startsWith('\n'))
        return 0;
    const qsizetype at = received.indexOf("\n\n");
    return at < 0 ? -1 : at + 1;
}

} // namespace

QByteArray Encode(const QStringList& paths)
{
    QByteArray message;
    for (const QString& path : paths) {
        std::optional<QByteArray> bytes = PathBytes::Encode(path);
        if (!bytes || !bytes->startsWith('/') || bytes->contains('\0'))
            continue;
        // No path holds a NUL: it stands for a line break of the name, which
        // would end the line.
        message += bytes->replace('\n', '\0');
        message += '\n';
    }
    message += '\n';
    return message;
}

QStringList Decode(const QByteArray& body)
{
    QStringList paths;
    for (QByteArray& line : body.split('\n')) {
        if (!line.startsWith('/'))
            continue;
        paths.append(Cleaned(PathBytes::Decode(line.replace('\0', '\n'))));
    }
    return paths;
}

std::optional<QStringList> Parse(const QByteArray& received)
{
    const qsizetype end = EndOf(received);
    if (end < 0)
        return std::nullopt;
    return Decode(received.left(end));
}

} // namespace HandOverMessage
