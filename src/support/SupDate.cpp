// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupDate.h"


#include <QLocale>
#include <QRegularExpression>

#include <array>

namespace SupDate {
namespace {

const std::array<const char16_t*, 7> DayNames = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

const std::array<const char16_t*, 12> MonthNames = {
    u"January", u"February", u"March", u"April", u"May", u"June",
    u"July", u"August", u"September", u"October", u"November", u"December"};

QString Named(const char16_t* name, bool shortName)
{
    const QString full = QString::fromUtf16(name);
    return shortName ? full.left(3) : full;
}

// The locale's time format without its time-zone field ("t"), so that a long
// time reads "1:02:03 PM" rather than "1:02:03 PM CET".
QString WithoutZone(QString format)
{
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    // Quoted literal text never holds a lone "t" in the locales Qt ships;
    // only the field is removed.
    return format.replace(zone, QStringLiteral(" ")).trimmed();
}

} // namespace

QString DowName(qint32 n, bool shortName)
{
    if (n < 1 || n > 7)
        n = 1;
    return Named(DayNames[size_t(n - 1)], shortName);
}

QString MonthName(qint32 n, bool shortName)
{
    if (n < 1 || n > 12)
        n = 1;
    return Named(MonthNames[size_t(n - 1)], shortName);
}

QString LongDate(const QDateTime& when)
{
    return QLocale().toString(when.date(), QLocale::LongFormat);
}

QString ShortDate(const QDateTime& when)
{
    return QLocale().toString(when.date(), QLocale::ShortFormat);
}

QString LongTime(const QDateTime& when)
{
    const QLocale locale;
    return locale.toString(when.time(), WithoutZone(locale.timeFormat(QLocale::LongFormat)));
}

QString ShortTime(const QDateTime& when)
{
    return QLocale().toString(when.time(), QLocale::ShortFormat);
}

} // namespace SupDate
