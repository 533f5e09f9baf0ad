// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StringHelpers.h"

#include "support/Text.h"

namespace Globals {
namespace {

QString Padding(const QString& s, const QString& pad, qint32 n)
{
    // In 64 bits, so that a width near the 32-bit minimum cannot overflow.
    const qint64 missing = qint64(n) - Text::Length(s);
    if (pad.isEmpty() || missing <= 0)
        return {};
    return Text::Left(pad, 1).repeated(missing);
}

} // namespace

bool Odd(qint32 n)
{
    return (n & 1) != 0;
}

bool SameString(const QString& a, const QString& b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    return Text::SameText(a, b);
}

QString ReplaceWith(const QString& source, const QString& find, const QString& replacement,
                    bool caseSensitive)
{
    if (find.isEmpty())
        return source;
    // Folding keeps every character's length, so an occurrence found in the
    // folded texts lies at the same offsets in source.
    const QString haystack = caseSensitive ? source : Text::FoldKey(source);
    const QString needle = caseSensitive ? find : Text::FoldKey(find);
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = Text::Find(haystack, needle, 0); at >= 0;
         at = Text::Find(haystack, needle, copied)) {
        result += QStringView(source).sliced(copied, at - copied);
        result += replacement;
        copied = at + needle.size();
    }
    if (copied == 0)
        return source;
    result += QStringView(source).sliced(copied);
    return result;
}

QString PadLeft(const QString& s, const QString& pad, qint32 n)
{
    return s + Padding(s, pad, n);
}

QString PadRight(const QString& s, const QString& pad, qint32 n)
{
    return Padding(s, pad, n) + s;
}

QString CapitaliseFirst(const QString& s, bool lowerRest)
{
    if (s.isEmpty())
        return s;
    const QString t = lowerRest ? s.toLower() : s;
    return Text::Left(t, 1).toUpper() + Text::Mid(t, 2);
}

} // namespace Globals
