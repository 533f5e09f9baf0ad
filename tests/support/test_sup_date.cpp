// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupDate.h"

#include "common/CaseName.h"
#include "common/DefaultLocaleGuard.h"
#include "common/EnvironmentGuard.h"
#include "common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimeZone>

#include <limits>
#include <optional>
#include <string>

#include <time.h>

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

// Texts for names: "/" can stand in no Linux name; every other character,
// ":" included, stays.
TEST(SupDateTexts, ForNameTurnsSlashesIntoHyphens)
{
    EXPECT_EQ(SupDate::ForName(QStringLiteral("3/5/24")), QStringLiteral("3-5-24"));
    EXPECT_EQ(SupDate::ForName(QStringLiteral("2024/03/05 13:02")), QStringLiteral("2024-03-05 13:02"));
    EXPECT_EQ(SupDate::ForName(QStringLiteral("05.03.24 \u0661/\u0662")),
              QStringLiteral("05.03.24 \u0661-\u0662"));
    EXPECT_EQ(SupDate::ForName(QString()), QString());
}

// The C locale's own short time format carries seconds; the short time does not.
TEST(SupDateTexts, ShortTimeHasNoSecondsInTheCLocale)
{
    const DefaultLocaleGuard guard(QLocale::c());
    EXPECT_EQ(SupDate::ShortTime(Afternoon), QStringLiteral("13:02"));
    EXPECT_EQ(SupDate::LongTime(Afternoon), QStringLiteral("13:02:03"));
}

// ---- Locales whose formats need mending ------------------------------

struct LocaleCase
{
    const char* name;
    const char* locale;
    QString longTime; // at 13:47:58
    QString shortTime;
};

class SupDateLocales : public testing::TestWithParam<LocaleCase>
{
};

TEST_P(SupDateLocales, GiveTimesWithoutZoneOrStrayLetters)
{
    const LocaleCase& c = GetParam();
    const DefaultLocaleGuard guard{QLocale(QString::fromLatin1(c.locale))};
    const QDateTime when(QDate(2024, 3, 5), QTime(13, 47, 58));
    EXPECT_EQ(SupDate::LongTime(when), c.longTime);
    EXPECT_EQ(SupDate::ShortTime(when), c.shortTime);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupDateLocales,
    testing::Values(
        // "Bh:mm:ss [t]": a day period Qt cannot fill in, a zone in brackets.
        LocaleCase{"TraditionalChineseTaiwan", "zh_TW", QStringLiteral("下午1:47:58"),
                   QStringLiteral("下午1:47")},
        // "APh:mm:ss [t]"
        LocaleCase{"TraditionalChineseHongKong", "zh_HK", QStringLiteral("下午1:47:58"),
                   QStringLiteral("下午1:47")},
        LocaleCase{"TraditionalChineseMacao", "zh_MO", QStringLiteral("下午1:47:58"),
                   QStringLiteral("下午1:47")},
        LocaleCase{"CantoneseHongKong", "yue_HK", QStringLiteral("下午1:47:58"), QStringLiteral("下午1:47")},
        // "t HH:mm:ss": the zone in front.
        LocaleCase{"SimplifiedChinese", "zh_CN", QStringLiteral("13:47:58"), QStringLiteral("13:47")},
        // "HH:mm:ss, t" and "h:mm:ss AP, t": no comma left behind.
        LocaleCase{"Belarusian", "be_BY", QStringLiteral("13:47:58"), QStringLiteral("13:47")},
        LocaleCase{"Albanian", "sq_AL", QStringLiteral("1:47:58 E PASDITES"),
                   QStringLiteral("1:47 E PASDITES")},
        // "H:mm:ss 'ч'. t": the quoted word and its dot stay.
        LocaleCase{"Bulgarian", "bg_BG", QStringLiteral("13:47:58 ч."), QStringLiteral("13:47 ч.")},
        // "'Klock' H.mm:ss (t)"
        LocaleCase{"LowGerman", "nds_DE", QStringLiteral("Klock 13.47:58"), QStringLiteral("Kl. 13.47")},
        LocaleCase{"CanadianFrench", "fr_CA", QStringLiteral("13 h 47 min 58 s"), QStringLiteral("13 h 47")},
        LocaleCase{"Catalan", "ca_ES", QStringLiteral("13:47:58"), QStringLiteral("13:47")},
        // "HH:mm:ss" as the short format too.
        LocaleCase{"C", "C", QStringLiteral("13:47:58"), QStringLiteral("13:47")}),
    CaseName<LocaleCase>);

// ---- Every locale, in several time zones ------------------------------

// The ASCII letters a locale's texts may show: those of its day and month
// names, of its morning and afternoon texts in either case, and of the words
// its formats quote. Any other ASCII letter in a text is a format letter
// printed as it stands, or a zone name.
QString AllowedLetters(const QLocale& locale)
{
    QString words = locale.amText() + locale.pmText();
    words += words.toUpper() + words.toLower();
    for (int i = 1; i <= 12; ++i) {
        for (const auto form : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
            words += locale.monthName(i, form) + locale.standaloneMonthName(i, form);
            if (i <= 7)
                words += locale.dayName(i, form) + locale.standaloneDayName(i, form);
        }
    }
    for (const QString& format :
         {locale.dateFormat(QLocale::LongFormat), locale.dateFormat(QLocale::ShortFormat),
          locale.timeFormat(QLocale::LongFormat), locale.timeFormat(QLocale::ShortFormat)}) {
        const QStringList parts = format.split(u'\'');
        for (qsizetype i = 1; i < parts.size(); i += 2)
            words += parts[i];
    }
    QString letters;
    for (const QChar c : words) {
        if (c.unicode() < 128 && c.isLetter() && !letters.contains(c))
            letters += c;
    }
    return letters;
}

// What is wrong with one text of a locale, or "".
QString FaultOf(const QString& text, const QString& allowedLetters, const QStringList& zoneNames)
{
    static const QRegularExpression emptyBrackets(
        QStringLiteral("[(\\[{\uFF08\uFF3B\u3010]\\s*[)\\]}\uFF09\uFF3D\u3011]"));
    if (text.isEmpty())
        return QStringLiteral("empty");
    if (text != text.trimmed())
        return QStringLiteral("blanks at an end");
    if (text.contains(emptyBrackets))
        return QStringLiteral("empty brackets");
    for (const QChar c : text) {
        if (c.unicode() < 128 && c.isLetter() && !allowedLetters.contains(c))
            return QStringLiteral("stray letter ") + c;
    }
    for (const QString& zone : zoneNames) {
        if (!zone.isEmpty() && text.contains(zone))
            return QStringLiteral("zone name ") + zone;
    }
    if (text.endsWith(u',') || text.endsWith(u'\uFF0C'))
        return QStringLiteral("comma at the end");
    return {};
}

struct ZoneCase
{
    const char* name;
    QByteArray zone; // as TZ names it
};

// Runs in the zone of its case; the zone the process had comes back after.
class SupDateEveryLocale : public testing::TestWithParam<ZoneCase>
{
protected:
    void SetUp() override { tzset(); }
    void TearDown() override
    {
        m_zone.reset();
        tzset();
    }

private:
    std::optional<EnvironmentGuard> m_zone{std::in_place, "TZ", GetParam().zone};
};

// In every locale Qt knows: the dates are the locale's own, the short time
// shows no seconds, the long time shows them; no text names the time zone,
// shows a bracket pair with nothing in it or a format letter Qt could not
// fill in.
TEST_P(SupDateEveryLocale, TextsAreTheLocalesWithoutZoneOrLeftovers)
{
    // Two-digit minutes and seconds read alike with and without a leading zero.
    const QDateTime when(QDate(2024, 3, 5), QTime(13, 47, 58));
    const QTime time = when.time();
    const QDateTime local(when.date(), time);
    // The zone's names as Qt would write them: its abbreviation, its offset
    // and its names, short and long.
    const QTimeZone system = QTimeZone::systemTimeZone();
    QStringList zoneNames{local.timeZoneAbbreviation(), system.abbreviation(local)};
    for (const auto type : {QTimeZone::StandardTime, QTimeZone::DaylightTime, QTimeZone::GenericTime}) {
        for (const auto form : {QTimeZone::LongName, QTimeZone::ShortName, QTimeZone::OffsetName})
            zoneNames.append(system.displayName(type, form));
    }
    zoneNames.removeAll(QString());
    // Among them the one a format's zone field writes, in this zone.
    const QString written = QLocale::c().toString(local, QStringLiteral("t"));
    ASSERT_FALSE(written.isEmpty());
    ASSERT_TRUE(zoneNames.contains(written)) << written.toStdString();

    QStringList faults;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const DefaultLocaleGuard guard(locale);
        const QString name = locale.name();
        const QString allowed = AllowedLetters(locale);
        const QStringList texts{SupDate::LongDate(when), SupDate::ShortDate(when), SupDate::LongTime(when),
                                SupDate::ShortTime(when)};
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString& text = texts[i];
            // A date names no zone; an offset such as "-03" may look like
            // a part of one.
            const QString fault = FaultOf(text, allowed, i < 2 ? QStringList() : zoneNames);
            if (!fault.isEmpty())
                faults.append(QStringLiteral("%1: \"%2\": %3").arg(name, text, fault));
        }
        if (texts[0] != locale.toString(when.date(), QLocale::LongFormat)
            || texts[1] != locale.toString(when.date(), QLocale::ShortFormat))
            faults.append(name + QStringLiteral(": dates not the locale's own"));

        const QString seconds = locale.toString(time, QStringLiteral("ss"));
        const QString minutes = locale.toString(time, QStringLiteral("mm"));
        if (texts[3].contains(seconds) || !texts[3].contains(minutes))
            faults.append(QStringLiteral("%1: short time \"%2\"").arg(name, texts[3]));
        if (!texts[2].contains(seconds) || !texts[2].contains(minutes))
            faults.append(QStringLiteral("%1: long time \"%2\"").arg(name, texts[2]));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Zones, SupDateEveryLocale,
                         testing::Values(ZoneCase{"CentralEurope", "Europe/Berlin"},
                                         ZoneCase{"India", "Asia/Kolkata"},
                                         ZoneCase{"SaoPaulo", "America/Sao_Paulo"},
                                         ZoneCase{"NewYork", "America/New_York"}, ZoneCase{"Utc", "UTC"}),
                         CaseName<ZoneCase>);

} // namespace
