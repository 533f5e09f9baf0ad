// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// The user's date and time texts of SupDate as they go into names
// (SupDate::ForName), in local time, kept per date and per time of day for
// one computation: formatting them anew for every row would cost more than
// all the rules together on a long list.
class DateTexts
{
public:
    DateTexts();

    QString LongDate(const QDateTime& when);
    QString ShortDate(const QDateTime& when);
    QString LongTime(const QDateTime& when);
    QString ShortTime(const QDateTime& when);

    // when in local time, whatever time zone form it came in.
    QDateTime Local(const QDateTime& when);

    // A number that two times share exactly when Local turns both into the
    // one local time it keeps for them; nothing for a time in local time,
    // which Local gives back as it is.
    std::optional<qint64> Step(const QDateTime& when) const;

private:
    qint64 TimeKey(const QDateTime& local) const;

    qint64 m_precision = 1000;         // the milliseconds that one text covers
    QHash<qint64, QDateTime> m_locals; // an instant, in steps of m_precision, in local time
    std::optional<qint64> m_lastKey;   // the step Local was last asked for
    QDateTime m_lastLocal;             // and what it gave
    QHash<qint64, QString> m_longDates;
    QHash<qint64, QString> m_shortDates;
    QHash<qint64, QString> m_longTimes;
    QHash<qint64, QString> m_shortTimes;
};
