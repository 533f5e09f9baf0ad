// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace SupDate {

// English day names, 1 Sunday to 7 Saturday; out of range gives Sunday. With
// shortName only the first three characters.
QString DowName(qint32 n, bool shortName);

// English month names, 1 January to 12 December; out of range gives January.
QString MonthName(qint32 n, bool shortName);

// The user's long and short date and time texts (QLocale()). The short time
// has hours and minutes, the long time seconds too; neither names the time
// zone, since these texts go into file names, nor keeps the brackets or the
// comma that stood around it. A field of the locale's format that Qt cannot
// fill in is left out rather than shown as its letter.
QString LongDate(const QDateTime& when);
QString ShortDate(const QDateTime& when);
QString LongTime(const QDateTime& when);
QString ShortTime(const QDateTime& when);

// A date or time text as it goes into a file name: "/", which many locales
// put between day, month and year ("3/9/24") and which no Linux name can
// hold, becomes "-".
QString ForName(QString text);

} // namespace SupDate
