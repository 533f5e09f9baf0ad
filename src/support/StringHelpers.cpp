// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StringHelpers.h"

#include "support/Text.h"

#include <algorithm>

namespace Globals {
namespace {

// s brought to n characters with copies of pad's first character: after s
// when padAfter, else before it.
QString Padded(const QString& s, const QString& pad, qint32 n, bool padAfter)
{
    // In 64 bits, so that a width near the 32-bit minimum cannot overflow.
    const qint64 missing = qint64(n) - Text::Length(s);
    if (pad.isEmpty() || missing <= 0)
        return s;
    const qsizetype unitSize = pad.size() > 1 && pad[0].isHighSurrogate() && pad[1].isLowSurrogate() ? 2 : 1;
    const QStringView unit = QStringView(pad).left(unitSize);
    QString result;
    result.reserve(s.size() + missing * unitSize);
    if (padAfter)
        result += s;
    for (qint64 i = 0; i < missing; ++i)
        result += unit;
    if (!padAfter)
        result += s;
    return result;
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
    QString result;
    const bool found = Occurrences(find, caseSensitive)
                           .Replace(source, replacement, [&result](QStringView piece) { result += piece; });
    return found ? result : source;
}

Occurrences::Occurrences(QStringView find, bool caseSensitive)
    : m_find(find)
    // Folding keeps every character's length, so an occurrence found without
    // regard to case spans find's length in source too. Nothing folds to an
    // ASCII character that is no letter, so such a find needs no folding.
    , m_plain(caseSensitive || std::all_of(find.cbegin(), find.cend(), [](QChar c) {
                  return c.unicode() < 0x80 && !c.isLetter();
              }))
{
}

qsizetype Occurrences::Next(QStringView source, qsizetype from) const
{
    return m_plain ? Text::Find(source, m_find, from) : Text::FindFolded(source, m_find, from);
}

QString PadLeft(const QString& s, const QString& pad, qint32 n)
{
    return Padded(s, pad, n, true);
}

QString PadRight(const QString& s, const QString& pad, qint32 n)
{
    return Padded(s, pad, n, false);
}

QString CapitaliseFirst(const QString& s, bool lowerRest)
{
    if (s.isEmpty())
        return s;
    const QString t = lowerRest ? Text::ToLower(s) : s;
    return Text::ToUpper(Text::Left(t, 1)) + Text::Mid(t, 2);
}

} // namespace Globals
