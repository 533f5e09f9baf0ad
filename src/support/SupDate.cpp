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

// The locale's long time format without its time-zone field ("t"), so that a
// long time reads "1:02:03 PM" rather than "1:02:03 PM CET". Brackets around
// the field go with it ("H.mm:ss (t)"). Quoted literal text never holds a
// lone "t" in the locales Qt ships. The result for the format last asked is
// kept, since the item list asks once per row.
QString WithoutZone(const QString& format)
{
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?\\bt+\\b\\)?\\s*"));
    thread_local QString lastFormat;
    thread_local QString lastResult;
    if (format != lastFormat) {
        lastFormat = format;
        lastResult = QString(format).replace(zone, QStringLiteral(" ")).trimmed();
    }
    return lastResult;
}

// The locale's short time format with hours and minutes only: the C locale's
// short format "HH:mm:ss" carries seconds, which a short time never shows.
QString WithoutSeconds(QString format)
{
    static const QRegularExpression seconds(QStringLiteral("[:.]?\\bs+\\b"));
    return format.remove(seconds);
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
    const QLocale locale;
    return locale.toString(when.time(), WithoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

} // namespace SupDate
