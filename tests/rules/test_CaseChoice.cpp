// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/CaseChoice.h"

#include "RulesFakes.h"
#include "common/CaseName.h"
#include "support/StringHelpers.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <string>

namespace {

enum { Lower = 1, Upper = 2 };

QString OfCode(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

// Lower and upper case go character by character where a character keeps
// its length; they must give exactly what QString gives, for every code
// point, including the ones QString spells out as several and the halves
// of pairs standing alone.
TEST(CaseChoice, EveryCodePointAsQStringCasesIt)
{
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        const QString s = code >= 0xD800 && code <= 0xDFFF ? QString(QChar(char16_t(code))) : OfCode(code);
        ASSERT_EQ(ApplyCaseChoice(s, Lower), s.toLower()) << "U+" << std::hex << unsigned(code);
        ASSERT_EQ(ApplyCaseChoice(s, Upper), s.toUpper()) << "U+" << std::hex << unsigned(code);
    }
}

struct CaseCase
{
    const char* name;
    QString text;
    int choice;
    QString expected;
};

class CaseChoiceTable : public testing::TestWithParam<CaseCase>
{
};

TEST_P(CaseChoiceTable, GivesTheCase)
{
    EXPECT_EQ(ApplyCaseChoice(GetParam().text, GetParam().choice), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseChoiceTable,
    testing::Values(
        CaseCase{"AsciiLower", QStringLiteral("My Photo_01.JPG"), Lower, QStringLiteral("my photo_01.jpg")},
        CaseCase{"AsciiUpper", QStringLiteral("My Photo_01.jpg"), Upper, QStringLiteral("MY PHOTO_01.JPG")},
        CaseCase{"LatinAndCyrillicLower", QStringLiteral("ÜNÏCÖDÉ ОТЧЁТ"), Lower,
                 QStringLiteral("ünïcödé отчёт")},
        CaseCase{"GreekUpper", QStringLiteral("ὀδός"), Upper, QStringLiteral("ὈΔΌΣ")},
        CaseCase{"DottedCapitalIBecomesTwo", QStringLiteral("İstanbul"), Lower,
                 QStringLiteral("i\u0307stanbul")},
        CaseCase{"SharpSBecomesTwo", QStringLiteral("Straße"), Upper, QStringLiteral("STRASSE")},
        CaseCase{"LigatureBecomesTwo", QStringLiteral("\uFB00x"), Upper, QStringLiteral("FFX")},
        CaseCase{"TitlecaseDigraph", QStringLiteral("ǅemal"), Lower, QStringLiteral("ǆemal")},
        CaseCase{"OutsideTheFirstPlane", QStringLiteral("𐐀🎉"), Lower, QStringLiteral("𐐨🎉")},
        CaseCase{"SameCase", QStringLiteral("MiXeD"), 0, QStringLiteral("MiXeD")},
        CaseCase{"UnknownChoiceIsSameCase", QStringLiteral("MiXeD"), 9, QStringLiteral("MiXeD")},
        CaseCase{"FirstWord", QStringLiteral("hELLO wORLD"), 3, QStringLiteral("Hello world")},
        CaseCase{"AllWords", QStringLiteral("hELLO wORLD"), 4, QStringLiteral("Hello World")},
        CaseCase{"Empty", QString(), Upper, QString()}),
    CaseName<CaseCase>);

// QString turns half a pair standing alone into U+FFFD once a character
// before it has changed; the rules leave it as it is wherever it stands (it
// is a byte of a name in a legacy encoding), and case the rest as QString.
TEST(CaseChoice, LoneHalvesStayAsTheyAre)
{
    for (const QString& s : {QStringLiteral("A") + QChar(0xD83D) + QStringLiteral("B"),
                             QString(QChar(0xDE00)) + QStringLiteral("AB"),
                             QStringLiteral("Ab") + QChar(0xD83D), QStringLiteral("é") + QChar(0xDE00)}) {
        EXPECT_EQ(ApplyCaseChoice(s, Lower), Text::ToLower(s));
        EXPECT_EQ(ApplyCaseChoice(s, Upper), Text::ToUpper(s));
    }
    EXPECT_EQ(ApplyCaseChoice(QStringLiteral("A") + QChar(0xD83D) + QStringLiteral("B"), Lower),
              QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"));
    EXPECT_EQ(ApplyCaseChoice(QStringLiteral("é") + QChar(0xDE00) + QStringLiteral("ß"), Upper),
              QStringLiteral("É") + QChar(0xDE00) + QStringLiteral("SS"));
}

// Texts mixed from the characters that take the slow roads, the fast ones
// and the ones in between, cased as wholes: as QString cases them, halves of
// no pair left as they are.
TEST(CaseChoice, MixedTextsAsQStringCasesThem)
{
    const QStringList pieces = {
        QStringLiteral("a"),    QStringLiteral("Z"),   QStringLiteral("é"), QStringLiteral("É"),
        QStringLiteral("İ"),    QStringLiteral("ß"),   QStringLiteral("ẞ"), QStringLiteral("Σ"),
        QStringLiteral("ς"),    QStringLiteral("д"),   QStringLiteral("Ж"), QStringLiteral("ǅ"),
        QStringLiteral("ﬀ"),    QStringLiteral("🎉"),   QStringLiteral("𐐀"), QStringLiteral("ɐ"),
        QStringLiteral(" "),    QStringLiteral("."),   QStringLiteral("Ω"), QStringLiteral("ΐ"),
        QString(QChar(0xDE00)), QString(QChar(0xD83D))};
    QRandomGenerator random(11);
    for (int round = 0; round < 5000; ++round) {
        QString s;
        const int length = int(random.bounded(12));
        for (int i = 0; i < length; ++i)
            s += pieces[random.bounded(qsizetype(pieces.size()))];
        ASSERT_EQ(ApplyCaseChoice(s, Lower), Text::ToLower(s)) << s.toStdString();
        ASSERT_EQ(ApplyCaseChoice(s, Upper), Text::ToUpper(s)) << s.toStdString();
        ASSERT_EQ(ApplyCaseChoice(s, 3), Globals::CapitaliseFirst(s, true)) << s.toStdString();
        if (Text::NextLoneSurrogate(s, 0) < 0) {
            ASSERT_EQ(ApplyCaseChoice(s, Lower), s.toLower()) << s.toStdString();
            ASSERT_EQ(ApplyCaseChoice(s, Upper), s.toUpper()) << s.toStdString();
        }
    }
}

} // namespace
