// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupMisc.h"

#include "support/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SupMisc {
namespace {

const QChar Slash = u'/';
const QChar Dot = u'.';

} // namespace

QString Grouped(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

QStringView FileNameView(QStringView path)
{
    if (path.endsWith(Slash))
        path.chop(1);
    // A plain scan from the end beats a general search on a path's last
    // component.
    return path.sliced(path.crend() - std::find(path.crbegin(), path.crend(), Slash));
}

QString GetFileName(const QString& path)
{
    const QStringView name = FileNameView(path);
    return name.size() == path.size() ? path : name.toString();
}

qsizetype ExtensionDot(QStringView name)
{
    // Names are short: a plain scan from the end beats a general search.
    // The last "." as LastPos finds it: nothing but a dot folds to a dot.
    const qsizetype dot = qsizetype(name.crend() - std::find(name.crbegin(), name.crend(), Dot)) - 1;
    return dot > 0 ? dot : -1;
}

QString GetFileExt(const QString& name)
{
    const qsizetype dot = ExtensionDot(name);
    if (dot < 0)
        return {};
    return name.mid(dot + 1);
}

QString RemoveFileExt(const QString& name)
{
    const qsizetype dot = ExtensionDot(name);
    if (dot < 0)
        return name;
    return name.left(dot);
}

QString ChangeFileExt(const QString& name, const QString& ext)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return {};
    const qsizetype dot = t.lastIndexOf(Dot);
    const QString base = dot <= 0 ? t : t.left(dot);
    return base + Dot + ext;
}

QString GetFolderName(const QString& path, bool stripSlash)
{
    // Paths come from the file system, where blanks are part of a name: a
    // file named " " is an item like any other, and trimming its path would
    // give its folder's folder.
    QString t = path;
    if (t.isEmpty())
        return {};
    if (t.endsWith(Slash))
        t.chop(1);
    const qsizetype slash = t.lastIndexOf(Slash);
    if (slash < 0)
        return t;
    t.truncate(slash + 1);
    if (stripSlash)
        t.chop(1);
    return t;
}

QString HoldingFolder(const QString& path)
{
    const QString folder = GetFolderName(path, true);
    return folder.isEmpty() ? QString(Slash) : folder;
}

QString MakeFullFolderAndName(const QString& folder, const QString& name)
{
    // Made in one allocation: the Build step joins a path per file token.
    const bool slash = !folder.endsWith(Slash);
    QString path(folder.size() + (slash ? 1 : 0) + name.size(), Qt::Uninitialized);
    QChar* end = std::copy(folder.cbegin(), folder.cend(), path.data());
    if (slash)
        *end++ = Slash;
    std::copy(name.cbegin(), name.cend(), end);
    return path;
}

qint32 LastPos(const QString& s, const QString& c, bool upperBoth)
{
    // Letter case never matters here, with or without upperBoth.
    Q_UNUSED(upperBoth);
    if (c.isEmpty())
        return 0;
    const bool pair = c.size() > 1 && c[0].isHighSurrogate() && c[1].isLowSurrogate();
    const char32_t code = pair ? QChar::surrogateToUcs4(c[0], c[1]) : char32_t(c[0].unicode());
    if (code < 0x80 && !QChar::isLetter(code)) {
        // Nothing else folds to an ASCII character that is no letter (a dot,
        // a digit): a plain search finds the same character.
        const qsizetype at = s.lastIndexOf(QChar(code));
        return at < 0 ? 0 : Text::Length(QStringView(s).left(at)) + 1;
    }
    const char32_t wanted = QChar::toCaseFolded(code);
    for (qsizetype i = s.size(); i > 0;) {
        --i;
        char32_t found = s[i].unicode();
        if (s[i].isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate()) {
            --i;
            found = QChar::surrogateToUcs4(s[i], s[i + 1]);
        }
        if (QChar::toCaseFolded(found) == wanted)
            return Text::Length(QStringView(s).left(i)) + 1;
    }
    return 0;
}

QString ToKB(qint64 bytes, bool decimals, bool withUnit)
{
    // Sizes are never negative on disk; should one arrive, it keeps its sign
    // rather than turning into a garbled fraction.
    const bool negative = bytes < 0;
    const double kb = std::abs(double(bytes)) / 1024.0;
    QString text;
    if (decimals) {
        const qint64 hundredths = qint64(std::llround(kb * 100.0));
        const qint64 whole = hundredths / 100;
        const int fraction = int(hundredths % 100);
        if (whole > 0)
            text = Grouped(whole);
        if (fraction != 0) {
            text += Dot;
            text += fraction % 10 == 0 ? QString::number(fraction / 10)
                                       : QStringLiteral("%1").arg(fraction, 2, 10, QChar(u'0'));
        }
    } else {
        const qint64 whole = qint64(std::llround(kb));
        if (whole > 0)
            text = Grouped(whole);
    }
    if (text.isEmpty())
        text = QStringLiteral("0");
    else if (negative)
        text.prepend(u'-');
    if (withUnit)
        text += QStringLiteral(" KB");
    return text;
}

qint32 NumberFieldValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        any = true;
        if (value < limit)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    // A fraction (".5", "2.75") is dropped toward zero; ".5" alone reads 0.
    if (!any)
        return 0;
    if (negative)
        return value >= limit ? std::numeric_limits<qint32>::min() : qint32(-value);
    return value >= limit ? std::numeric_limits<qint32>::max() : qint32(value);
}

} // namespace SupMisc
