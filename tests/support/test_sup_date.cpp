// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupDate.h"

#include "common/CaseName.h"
#include "common/DefaultLocaleGuard.h"
#include "common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

struct NameCase
{
    const char* name;
    qint32 n;
    QString full;
    QString abbreviated;
};

// ---- DowName ----------------------------------------------------------

class SupDateDowName : public testing::TestWithParam<NameCase>
{
};

TEST_P(SupDateDowName, EnglishWhateverTheLocale)
{
    const NameCase& c = GetParam();
    const DefaultLocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SupDate::DowName(c.n, false), c.full);
    EXPECT_EQ(SupDate::DowName(c.n, true), c.abbreviated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupDateDowName,
    testing::Values(NameCase{"Sunday", 1, QStringLiteral("Sunday"), QStringLiteral("Sun")},
                    NameCase{"Monday", 2, QStringLiteral("Monday"), QStringLiteral("Mon")},
                    NameCase{"Tuesday", 3, QStringLiteral("Tuesday"), QStringLiteral("Tue")},
                    NameCase{"Wednesday", 4, QStringLiteral("Wednesday"), QStringLiteral("Wed")},
                    NameCase{"Thursday", 5, QStringLiteral("Thursday"), QStringLiteral("Thu")},
                    NameCase{"Friday", 6, QStringLiteral("Friday"), QStringLiteral("Fri")},
                    NameCase{"Saturday", 7, QStringLiteral("Saturday"), QStringLiteral("Sat")},
                    NameCase{"ZeroIsSunday", 0, QStringLiteral("Sunday"), QStringLiteral("Sun")},
                    NameCase{"EightIsSunday", 8, QStringLiteral("Sunday"), QStringLiteral("Sun")},
                    NameCase{"NegativeIsSunday", -3, QStringLiteral("Sunday"), QStringLiteral("Sun")},
                    NameCase{"SmallestIsSunday", std::numeric_limits<qint32>::min(), QStringLiteral("Sunday"),
                             QStringLiteral("Sun")},
                    NameCase{"LargestIsSunday", std::numeric_limits<qint32>::max(), QStringLiteral("Sunday"),
                             QStringLiteral("Sun")}),
    CaseName<NameCase>);

// ---- MonthName --------------------------------------------------------

class SupDateMonthName : public testing::TestWithParam<NameCase>
{
};

TEST_P(SupDateMonthName, EnglishWhateverTheLocale)
{
    const NameCase& c = GetParam();
    const DefaultLocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SupDate::MonthName(c.n, false), c.full);
    EXPECT_EQ(SupDate::MonthName(c.n, true), c.abbreviated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupDateMonthName,
    testing::Values(NameCase{"January", 1, QStringLiteral("January"), QStringLiteral("Jan")},
                    NameCase{"February", 2, QStringLiteral("February"), QStringLiteral("Feb")},
                    NameCase{"March", 3, QStringLiteral("March"), QStringLiteral("Mar")},
                    NameCase{"April", 4, QStringLiteral("April"), QStringLiteral("Apr")},
                    NameCase{"May", 5, QStringLiteral("May"), QStringLiteral("May")},
                    NameCase{"June", 6, QStringLiteral("June"), QStringLiteral("Jun")},
                    NameCase{"July", 7, QStringLiteral("July"), QStringLiteral("Jul")},
                    NameCase{"August", 8, QStringLiteral("August"), QStringLiteral("Aug")},
                    NameCase{"September", 9, QStringLiteral("September"), QStringLiteral("Sep")},
                    NameCase{"October", 10, QStringLiteral("October"), QStringLiteral("Oct")},
                    NameCase{"November", 11, QStringLiteral("November"), QStringLiteral("Nov")},
                    NameCase{"December", 12, QStringLiteral("December"), QStringLiteral("Dec")},
                    NameCase{"ZeroIsJanuary", 0, QStringLiteral("January"), QStringLiteral("Jan")},
                    NameCase{"ThirteenIsJanuary", 13, QStringLiteral("January"), QStringLiteral("Jan")},
                    NameCase{"NegativeIsJanuary", -1, QStringLiteral("January"), QStringLiteral("Jan")}),
    CaseName<NameCase>);

// ---- Long and short dates and times -----------------------------------

const QDateTime Afternoon(QDate(2024, 3, 5), QTime(13, 2, 3));
const QDateTime Morning(QDate(1999, 12, 31), QTime(9, 5, 7));

TEST(SupDateTexts, FollowTheUsEnglishLocale)
{
    const DefaultLocaleGuard guard(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(SupDate::LongDate(Afternoon), QStringLiteral("Tuesday, March 5, 2024"));
    EXPECT_EQ(SupDate::ShortDate(Afternoon), QStringLiteral("3/5/24"));
    EXPECT_EQ(SupDate::ShortTime(Afternoon), QStringLiteral("1:02 PM"));
    EXPECT_EQ(SupDate::LongTime(Afternoon), QStringLiteral("1:02:03 PM"));
    EXPECT_EQ(SupDate::LongDate(Morning), QStringLiteral("Friday, December 31, 1999"));
    EXPECT_EQ(SupDate::ShortDate(Morning), QStringLiteral("12/31/99"));
    EXPECT_EQ(SupDate::ShortTime(Morning), QStringLiteral("9:05 AM"));
    EXPECT_EQ(SupDate::LongTime(Morning), QStringLiteral("9:05:07 AM"));
}

TEST(SupDateTexts, FollowTheGermanLocale)
{
    const DefaultLocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SupDate::LongDate(Afternoon), QStringLiteral("Dienstag, 5. März 2024"));
    EXPECT_EQ(SupDate::ShortDate(Afternoon), QStringLiteral("05.03.24"));
    EXPECT_EQ(SupDate::ShortTime(Afternoon), QStringLiteral("13:02"));
    EXPECT_EQ(SupDate::LongTime(Afternoon), QStringLiteral("13:02:03"));
}

// The C locale's own short time format carries seconds; the short time does not.
TEST(SupDateTexts, ShortTimeHasNoSecondsInTheCLocale)
{
    const DefaultLocaleGuard guard(QLocale::c());
    EXPECT_EQ(SupDate::ShortTime(Afternoon), QStringLiteral("13:02"));
    EXPECT_EQ(SupDate::LongTime(Afternoon), QStringLiteral("13:02:03"));
}

// In every locale Qt knows: the dates are the locale's own, the short time
// shows no seconds, and the long time shows the seconds but no time zone,
// not even empty brackets where a zone name stood.
TEST(SupDateTexts, HoldInEveryLocale)
{
    // Two-digit minutes and seconds read alike with and without a leading zero.
    const QDateTime when(QDate(2024, 3, 5), QTime(13, 47, 58));
    const QTime time = when.time();
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const DefaultLocaleGuard guard(locale);
        const std::string name = locale.name().toStdString();
        EXPECT_EQ(SupDate::LongDate(when), locale.toString(when.date(), QLocale::LongFormat)) << name;
        EXPECT_EQ(SupDate::ShortDate(when), locale.toString(when.date(), QLocale::ShortFormat)) << name;

        const QString seconds = locale.toString(time, QStringLiteral("ss"));
        const QString shortTime = SupDate::ShortTime(when);
        EXPECT_FALSE(shortTime.contains(seconds)) << name << ": " << shortTime.toStdString();
        EXPECT_TRUE(shortTime.contains(locale.toString(time, QStringLiteral("mm"))))
            << name << ": " << shortTime.toStdString();

        const QString longTime = SupDate::LongTime(when);
        const QString zone = locale.toString(time, QStringLiteral("t"));
        EXPECT_TRUE(longTime.contains(seconds)) << name << ": " << longTime.toStdString();
        if (!zone.isEmpty()) {
            EXPECT_FALSE(longTime.contains(zone)) << name << ": " << longTime.toStdString();
        }
        EXPECT_FALSE(longTime.contains(QStringLiteral("()"))) << name << ": " << longTime.toStdString();
        EXPECT_EQ(longTime, longTime.trimmed()) << name;
    }
}

} // namespace
