// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// A Linux path is bytes, and not every name on disk is valid UTF-8 (a file
// copied from an old archive or a memory card keeps its legacy bytes). These
// two functions carry a path between its bytes and its text without loss:
// valid UTF-8 decodes as usual, and every byte that is not part of valid
// UTF-8 becomes the lone surrogate U+DC80 + byte (U+DC80..U+DCFF), which
// encoding turns back into that byte. Every path that crosses to or from the
// file system goes through them; Qt's own file classes encode as plain UTF-8
// and must never be handed a path that holds such a surrogate.
namespace PathBytes {

// The text of a path's bytes. Never fails: Encode(Decode(b)) == b.
QString Decode(QByteArrayView bytes);

// The bytes of a path's text, or nothing when the text holds a lone
// surrogate that stands for no byte (one outside U+DC80..U+DCFF), which no
// file name can carry.
std::optional<QByteArray> Encode(QStringView text);

// Encode for a text known to come from Decode or from typing: a surrogate
// that stands for no byte is written as "?" (such a path names nothing).
QByteArray EncodeLossy(QStringView text);

// The text as it is shown: every escaped byte as U+FFFD, so that a name from
// a legacy encoding reads with a visible mark where its odd bytes are.
QString Display(const QString& text);

// True when the text holds an escaped byte.
bool HasEscapedBytes(QStringView text);

// The path as the system resolves it (every symbolic link, "." and ".."
// followed: realpath), as the text of its bytes; nothing when a step of it is
// missing or cannot be entered.
std::optional<QString> Resolved(QStringView path);

} // namespace PathBytes
