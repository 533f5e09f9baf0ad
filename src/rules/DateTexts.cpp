// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/DateTexts.h"

#include "support/SupDate.h"

#include <QLocale>

namespace {

template <typename Format>
QString Remembered(QHash<qint64, QString>& texts, qint64 key, const QDateTime& when, Format format)
{
    auto found = texts.constFind(key);
    if (found == texts.cend())
        found = texts.insert(key, SupDate::ForName(format(when)));
    return *found;
}

} // namespace

DateTexts::DateTexts()
{
    // No locale writes fractions of a second into its time texts, so one
    // text serves a whole second. Should a format ever hold them, every
    // millisecond gets its own text.
    const QLocale locale;
    if (locale.timeFormat(QLocale::LongFormat).contains(u'z')
        || locale.timeFormat(QLocale::ShortFormat).contains(u'z'))
        m_precision = 1;
}

std::optional<qint64> DateTexts::Step(const QDateTime& when) const
{
    if (when.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    const qint64 msecs = when.toMSecsSinceEpoch();
    return msecs / m_precision - (msecs % m_precision < 0 ? 1 : 0);
}

QDateTime DateTexts::Local(const QDateTime& when)
{
    // Dates from the disk come in UTC; turning each into local time costs
    // as much as reading the file, so every second is turned once.
    const std::optional<qint64> key = Step(when);
    if (!key)
        return when;
    // Items of one folder often share their second: the last one is at hand.
    if (key == m_lastKey)
        return m_lastLocal;
    auto found = m_locals.constFind(*key);
    if (found == m_locals.cend())
        found = m_locals.insert(*key, when.toLocalTime());
    m_lastKey = key;
    m_lastLocal = *found;
    return m_lastLocal;
}

qint64 DateTexts::TimeKey(const QDateTime& local) const
{
    return local.time().msecsSinceStartOfDay() / m_precision;
}

QString DateTexts::LongDate(const QDateTime& when)
{
    const QDateTime local = Local(when);
    return Remembered(m_longDates, local.date().toJulianDay(), local, SupDate::LongDate);
}

QString DateTexts::ShortDate(const QDateTime& when)
{
    const QDateTime local = Local(when);
    return Remembered(m_shortDates, local.date().toJulianDay(), local, SupDate::ShortDate);
}

QString DateTexts::LongTime(const QDateTime& when)
{
    const QDateTime local = Local(when);
    return Remembered(m_longTimes, TimeKey(local), local, SupDate::LongTime);
}

QString DateTexts::ShortTime(const QDateTime& when)
{
    const QDateTime local = Local(when);
    return Remembered(m_shortTimes, TimeKey(local), local, SupDate::ShortTime);
}
