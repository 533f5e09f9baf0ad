// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupMisc.h"

#include "support/Text.h"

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

QString GetFileName(const QString& path)
{
    QString t = path;
    if (t.endsWith(Slash))
        t.chop(1);
    const qsizetype slash = t.lastIndexOf(Slash);
    return slash < 0 ? t : t.mid(slash + 1);
}

QString GetFileExt(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(Dot);
    if (dot <= 0)
        return {};
    return name.mid(dot + 1);
}

QString RemoveFileExt(const QString& name)
{
    const qint32 p = LastPos(name, QString(Dot), false);
    if (p <= 1)
        return name;
    return Text::Left(name, p - 1);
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
    QString t = path.trimmed();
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

QString MakeFullFolderAndName(const QString& folder, const QString& name)
{
    if (folder.endsWith(Slash))
        return folder + name;
    return folder + Slash + name;
}

qint32 LastPos(const QString& s, const QString& c, bool upperBoth)
{
    // Letter case never matters here, with or without upperBoth.
    Q_UNUSED(upperBoth);
    if (c.isEmpty())
        return 0;
    const QString first = Text::Left(c, 1);
    const char32_t code = first.size() == 2 ? QChar::surrogateToUcs4(first[0], first[1])
                                            : char32_t(first[0].unicode());
    const char32_t wanted = QChar::toCaseFolded(code);
    for (qsizetype i = s.size(); i > 0;) {
        --i;
        char32_t code = s[i].unicode();
        if (s[i].isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate()) {
            --i;
            code = QChar::surrogateToUcs4(s[i], s[i + 1]);
        }
        if (QChar::toCaseFolded(code) == wanted)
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
