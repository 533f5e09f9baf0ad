// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// The message a later launch sends to the running program: one absolute path
// per line, each the path's own bytes (PathBytes; a name that is not valid
// UTF-8 travels as it is) with a NUL for each line break, then an empty line.
// The running program answers "OK" once it has the whole message.
namespace HandOverMessage {

// The message for paths. Paths that are not absolute, or that hold a NUL,
// name no item and are left out.
QByteArray Encode(const QStringList& paths);

// The paths of a message body (the lines before the empty line), as the
// texts of their bytes. Lines that are not absolute paths are dropped; the
// others come back with their line breaks, cleaned of "." and ".." parts and
// doubled slashes.
QStringList Decode(const QByteArray& body);

// What the running program reads of the bytes received so far: nothing
// while the message is not whole, then the paths of its body (Decode).
// Bytes after the end of the message are not read.
std::optional<QStringList> Parse(const QByteArray& received);

// The answer of the running program.
inline QByteArray Accepted()
{
    return QByteArrayLiteral("OK\n");
}

// The most a message may hold; a longer one is cut off unread.
inline constexpr qsizetype kMaxSize = 16 * 1024 * 1024;

} // namespace HandOverMessage
