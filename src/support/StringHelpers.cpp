// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StringHelpers.h"

#include "support/Text.h"

namespace Globals {
namespace {

QString Padding(const QString& s, const QString& pad, qint32 n)
{
    const int missing = n - Text::Length(s);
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
    QString result = source;
    // Qt's replace walks left to right without overlap and never searches the
    // inserted text, which is exactly the rule; it compares under the same
    // case folding as Text::SameText.
    return result.replace(find, replacement, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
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
