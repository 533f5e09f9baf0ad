// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Text.h"

#include <algorithm>

namespace Text {
namespace {

bool HasSurrogates(QStringView s)
{
    for (const QChar c : s) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

// False only between the two UTF-16 units of one character.
bool AtBoundary(QStringView s, qsizetype offset)
{
    return offset <= 0 || offset >= s.size()
           || !(s[offset - 1].isHighSurrogate() && s[offset].isLowSurrogate());
}

// The code point starting at offset i (a lone surrogate stands for itself)
// and the number of UTF-16 units it takes.
char32_t CodeAt(QStringView s, qsizetype i, qsizetype& units)
{
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(s[i], s[i + 1]);
    }
    units = 1;
    return s[i].unicode();
}

char32_t Folded(char32_t code)
{
    if (code < 0x80)
        return code >= u'A' && code <= u'Z' ? code + (u'a' - u'A') : code;
    return QChar::toCaseFolded(code);
}

// Whether s holds find, folded, at the character boundary `at`.
bool FoldedMatchAt(QStringView s, QStringView find, qsizetype at)
{
    qsizetype i = at;
    qsizetype j = 0;
    while (j < find.size()) {
        if (i >= s.size())
            return false;
        qsizetype sUnits = 0;
        qsizetype fUnits = 0;
        if (Folded(CodeAt(s, i, sUnits)) != Folded(CodeAt(find, j, fUnits)))
            return false;
        i += sUnits;
        j += fUnits;
    }
    return true;
}

// convert applied to every run of s between the halves of no pair, the
// halves copied as they are.
template <typename Convert>
QString ByRuns(QStringView s, Convert convert)
{
    qsizetype lone = NextLoneSurrogate(s, 0);
    if (lone < 0)
        return convert(s.toString());
    QString result;
    result.reserve(s.size());
    qsizetype from = 0;
    for (; lone >= 0; lone = NextLoneSurrogate(s, from)) {
        result += convert(s.sliced(from, lone - from).toString());
        result += s[lone];
        from = lone + 1;
    }
    result += convert(s.sliced(from).toString());
    return result;
}

} // namespace

qsizetype Offset(QStringView s, qsizetype index)
{
    qsizetype offset = 0;
    for (qsizetype i = 0; i < index && offset < s.size(); ++i) {
        const bool pair = s[offset].isHighSurrogate() && offset + 1 < s.size()
                          && s[offset + 1].isLowSurrogate();
        offset += pair ? 2 : 1;
    }
    return offset;
}

int Length(QStringView s)
{
    if (!HasSurrogates(s))
        return int(s.size());
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!(s[i].isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate()))
            ++n;
    }
    return n;
}

QString Left(QStringView s, int n)
{
    if (n <= 0)
        return {};
    return s.left(Offset(s, n)).toString();
}

QString Mid(QStringView s, int start, int n)
{
    if (start < 1)
        start = 1;
    const qsizetype from = Offset(s, start - 1);
    if (n < 0)
        return s.mid(from).toString();
    const qsizetype to = from + Offset(s.mid(from), n);
    return s.mid(from, to - from).toString();
}

int IndexOf(QStringView s, QStringView find, int from, Qt::CaseSensitivity cs)
{
    if (find.isEmpty())
        return 0;
    if (from < 1)
        from = 1;
    const qsizetype start = Offset(s, from - 1);
    const qsizetype found = cs == Qt::CaseSensitive ? Find(s, find, start) : FindFolded(s, find, start);
    if (found < 0)
        return 0;
    return Length(s.left(found)) + 1;
}

qsizetype Find(QStringView s, QStringView find, qsizetype from)
{
    if (find.isEmpty())
        return -1;
    // A unit that is a character of its own ("_", " ", ".") is found
    // wherever it stands: it can neither start nor end inside a character.
    // A plain scan beats the general search on names this short.
    if (find.size() == 1 && !find[0].isSurrogate()) {
        const qsizetype start = qBound<qsizetype>(0, from, s.size());
        const auto at = std::find(s.begin() + start, s.end(), find[0]);
        return at == s.end() ? -1 : at - s.begin();
    }
    for (qsizetype at = s.indexOf(find, qMax<qsizetype>(from, 0)); at >= 0; at = s.indexOf(find, at + 1)) {
        if (AtBoundary(s, at) && AtBoundary(s, at + find.size()))
            return at;
    }
    return -1;
}

qsizetype FindFolded(QStringView s, QStringView find, qsizetype from)
{
    if (find.isEmpty())
        return -1;
    qsizetype units = 0;
    const char32_t first = Folded(CodeAt(find, 0, units));
    for (qsizetype at = qMax<qsizetype>(from, 0); at < s.size(); at += units) {
        const char32_t code = CodeAt(s, at, units);
        if (AtBoundary(s, at) && Folded(code) == first && FoldedMatchAt(s, find, at))
            return at;
    }
    return -1;
}

qsizetype NextLoneSurrogate(QStringView s, qsizetype from)
{
    for (qsizetype i = qMax<qsizetype>(from, 0); i < s.size(); ++i) {
        if (!s[i].isSurrogate())
            continue;
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else
            return i;
    }
    return -1;
}

// QString puts U+FFFD in place of every half of no pair that follows the
// first character it changes. Each run between such halves is cased by
// QString, which maps every character on its own, whatever stands around it:
// a text without them comes out as QString cases it.
QString ToLower(QStringView s)
{
    return ByRuns(s, [](QString run) { return std::move(run).toLower(); });
}

QString ToUpper(QStringView s)
{
    return ByRuns(s, [](QString run) { return std::move(run).toUpper(); });
}

QString CaseFolded(QStringView s)
{
    return ByRuns(s, [](QString run) { return std::move(run).toCaseFolded(); });
}

// The lines as a split at the regular expression "\r\n|\n|\r" gives them,
// without one: a regular expression finds nothing in a text that holds a half
// of no pair.
QStringList Lines(QStringView text)
{
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        lines.append(text.sliced(from, i - from).toString());
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    lines.append(text.sliced(from).toString());
    return lines;
}

bool SameText(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Both compare() without case and toCaseFolded() apply Unicode simple case
// folding code point by code point (never "ß" to "ss"), and folding keeps
// every character's UTF-16 length; the tests hold this for every code point.
// compare() takes a half of no pair for itself, as CaseFolded keeps it.
QString FoldKey(QStringView s)
{
    return CaseFolded(s);
}

} // namespace Text
