// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SettingsFile.h"

#include "support/PathBytes.h"
#include "support/SaveWhole.h"
#include "support/Text.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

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

// The file's bytes, or why they cannot be read whole.
std::variant<QByteArray, QString> ReadOrWhyNot(const QString& path)
{
    if (!IsSettingsFile(path))
        return QFileInfo(path).isDir() ? QString::fromLocal8Bit(std::strerror(EISDIR))
                                       : QStringLiteral("Not a regular file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return content;
}

// The file's bytes; nothing when it cannot be read whole.
std::optional<QByteArray> ReadContent(const QString& path)
{
    std::variant<QByteArray, QString> read = ReadOrWhyNot(path);
    if (QByteArray* content = std::get_if<QByteArray>(&read))
        return std::move(*content);
    return std::nullopt;
}

// Where the entries of the folded keys stand: for each of them that a line
// holds, the index of the first such line (its key is the text before its
// first "=", folded by Text::FoldKey). One pass over the lines serves every
// key, so a file is read as fast for fifty keys as for one.
QHash<QString, qsizetype> FirstLines(const QByteArrayList& lines, const QSet<QString>& folded)
{
    QHash<QString, qsizetype> first;
    for (qsizetype i = 0; i < lines.size() && first.size() < folded.size(); ++i) {
        const qsizetype equals = lines[i].indexOf(Equals);
        if (equals < 0)
            continue;
        QString key = Text::FoldKey(QString::fromUtf8(lines[i].constData(), equals));
        if (folded.contains(key) && !first.contains(key))
            first.insert(std::move(key), i);
    }
    return first;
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

QString ValueOf(QByteArrayView stored)
{
    const QString text = PathBytes::Decode(stored);
    return ReadsAsQuoted(text) ? *Unquoted(text) : text;
}

QByteArray Stored(const QString& value)
{
    if (!HasLineBreak(value) && !ReadsAsQuoted(value))
        return PathBytes::EncodeLossy(value);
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
    return PathBytes::EncodeLossy(quoted);
}

// The lines that are not dropped, each ended by "\n".
QByteArray Joined(const QByteArrayList& lines, const std::vector<bool>& dropped)
{
    QByteArray content;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (dropped[std::size_t(i)])
            continue;
        content += lines[i];
        content += '\n';
    }
    return content;
}

} // namespace

QStringList ValuesIn(const QByteArray& content, const QStringList& keys)
{
    const QByteArrayList lines = Lines(content);
    QSet<QString> folded;
    for (const QString& key : keys)
        folded.insert(Text::FoldKey(key));
    const QHash<QString, qsizetype> first = FirstLines(lines, folded);
    QStringList values;
    values.reserve(keys.size());
    for (const QString& key : keys) {
        const auto found = first.constFind(Text::FoldKey(key));
        if (found == first.constEnd()) {
            values.append(QString());
            continue;
        }
        const QByteArray& line = lines[*found];
        values.append(ValueOf(QByteArrayView(line).sliced(line.indexOf(Equals) + 1)));
    }
    return values;
}

QByteArray WithValues(const QByteArray& content, const QList<Entry>& entries)
{
    QByteArrayList lines = Lines(content);
    QSet<QString> folded;
    for (const Entry& entry : entries) {
        if (IsKey(entry.key))
            folded.insert(Text::FoldKey(entry.key));
    }
    if (folded.isEmpty())
        return content;
    QHash<QString, qsizetype> first = FirstLines(lines, folded);
    // A line that goes is marked, not taken out, so that the places found
    // stay right.
    std::vector<bool> dropped(std::size_t(lines.size()), false);
    for (const Entry& entry : entries) {
        if (!IsKey(entry.key))
            continue;
        const QByteArray stored = Stored(entry.value);
        const QString key = Text::FoldKey(entry.key);
        const auto found = first.constFind(key);
        if (found == first.constEnd()) {
            first.insert(key, lines.size());
            lines.append(entry.key.toUtf8() + Equals + stored);
            dropped.push_back(false);
            continue;
        }
        const qsizetype i = *found;
        lines[i] = lines[i].left(lines[i].indexOf(Equals) + 1) + stored;
        for (qsizetype next = i + 1; next < lines.size() && !lines[next].contains(Equals); ++next)
            dropped[std::size_t(next)] = true;
    }
    return Joined(lines, dropped);
}

QString Read(const QString& path, const QString& key)
{
    return ReadValues(path, {key}).constFirst();
}

QStringList ReadValues(const QString& path, const QStringList& keys)
{
    const std::optional<QByteArray> content = ReadContent(path);
    return ValuesIn(content.value_or(QByteArray()), keys);
}

SaveResult Write(const QString& path, const QString& key, const QString& value)
{
    return WriteValues(path, {{key, value}});
}

SaveResult WriteValues(const QString& path, const QList<Entry>& entries)
{
    const bool storable = std::any_of(entries.begin(), entries.end(),
                                      [](const Entry& entry) { return IsKey(entry.key); });
    if (!QDir::isAbsolutePath(path) || !storable)
        return SaveResult::Done();
    if (!QFileInfo::exists(path))
        return SaveWhole(path, WithValues({}, entries));
    const std::variant<QByteArray, QString> read = ReadOrWhyNot(path);
    if (const QString* reason = std::get_if<QString>(&read))
        return SaveResult::Failed(path, *reason);
    return SaveWhole(path, WithValues(std::get<QByteArray>(read), entries));
}

} // namespace SettingsFile
