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

// The lines of content without their line endings ("\n" or "\r\n"); a
// line break after the last line starts no line of its own. The lines stay
// bytes, so a rewrite carries every other line exactly as it was, even one
// that is not valid UTF-8.
QByteArrayList Lines(const QByteArray& content)
{
    if (content.isEmpty())
        return {};
    QByteArrayList lines = content.split('\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// The file's bytes; nothing when it cannot be read whole.
std::optional<QByteArray> ReadContent(const QString& path)
{
    if (!IsSettingsFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

// The offset of the "=" that ends line's key when that key is key, else -1.
qsizetype KeyEnd(const QByteArray& line, const QString& key)
{
    const qsizetype equals = line.indexOf(Equals);
    if (equals < 0 || !Text::SameText(QString::fromUtf8(line.constData(), equals), key))
        return -1;
    return equals;
}

// A key that can stand before the "=" of a line of its own.
bool IsKey(const QString& key)
{
    return !key.contains(u'=') && !key.contains(u'\n') && !key.contains(u'\r');
}

// The value that the quoted text $'...' stands for; nothing when text is not
// exactly of that form.
std::optional<QString> Unquoted(QStringView text)
{
    if (text.size() < 3 || !text.startsWith(u"$'") || !text.endsWith(u'\''))
        return std::nullopt;
    const QStringView inner = text.sliced(2, text.size() - 3);
    QString value;
    value.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c == u'\'')
            return std::nullopt;
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (++i == inner.size())
            return std::nullopt;
        switch (inner[i].unicode()) {
        case u'\\':
        case u'\'': value += inner[i]; break;
        case u'n': value += u'\n'; break;
        case u'r': value += u'\r'; break;
        default: return std::nullopt;
        }
    }
    return value;
}

bool HasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Whether a stored text is read as quoted: it is of the quoted form, and what
// it stands for holds a line break or is, in turn, read as quoted. Every
// other text, "$'x'" too, reads as it stands, as it did before values could
// hold line breaks.
bool ReadsAsQuoted(QStringView text)
{
    for (std::optional<QString> inner = Unquoted(text); inner; inner = Unquoted(*inner)) {
        if (HasLineBreak(*inner))
            return true;
    }
    return false;
}

QString ValueOf(const QByteArray& stored)
{
    const QString text = QString::fromUtf8(stored);
    return ReadsAsQuoted(text) ? *Unquoted(text) : text;
}

QByteArray Stored(const QString& value)
{
    if (!HasLineBreak(value) && !ReadsAsQuoted(value))
        return value.toUtf8();
    QString quoted = QStringLiteral("$'");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': quoted += QStringLiteral("\\\\"); break;
        case u'\'': quoted += QStringLiteral("\\'"); break;
        case u'\n': quoted += QStringLiteral("\\n"); break;
        case u'\r': quoted += QStringLiteral("\\r"); break;
        default: quoted += c;
        }
    }
    quoted += u'\'';
    return quoted.toUtf8();
}

QByteArray Joined(const QByteArrayList& lines)
{
    QByteArray content;
    for (const QByteArray& line : lines) {
        content += line;
        content += '\n';
    }
    return content;
}

void WriteContent(const QString& path, const QByteArray& content)
{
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

QString ValueIn(const QByteArray& content, const QString& key)
{
    const QByteArrayList lines = Lines(content);
    for (const QByteArray& line : lines) {
        const qsizetype equals = KeyEnd(line, key);
        if (equals >= 0)
            return ValueOf(line.mid(equals + 1));
    }
    return {};
}

QByteArray WithValue(const QByteArray& content, const QString& key, const QString& value)
{
    if (!IsKey(key))
        return content;
    QByteArrayList lines = Lines(content);
    const QByteArray stored = Stored(value);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype equals = KeyEnd(lines[i], key);
        if (equals < 0)
            continue;
        lines[i] = lines[i].left(equals + 1) + stored;
        qsizetype end = i + 1;
        while (end < lines.size() && !lines[end].contains(Equals))
            ++end;
        lines.remove(i + 1, end - i - 1);
        return Joined(lines);
    }
    lines.append(key.toUtf8() + Equals + stored);
    return Joined(lines);
}

QString Read(const QString& path, const QString& key)
{
    const std::optional<QByteArray> content = ReadContent(path);
    return content ? ValueIn(*content, key) : QString();
}

void Write(const QString& path, const QString& key, const QString& value)
{
    if (!QDir::isAbsolutePath(path) || !IsKey(key))
        return;
    if (!QFileInfo::exists(path)) {
        WriteContent(path, WithValue({}, key, value));
        return;
    }
    const std::optional<QByteArray> content = ReadContent(path);
    if (content)
        WriteContent(path, WithValue(*content, key, value));
}

} // namespace SettingsFile
