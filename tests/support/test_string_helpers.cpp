// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StringHelpers.h"

#include "common/CaseName.h"
#include "common/QStringPrinter.h"
#include "support/LoneUnit.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <limits>
#include <random>
#include <string>

namespace {

// ---- Odd --------------------------------------------------------------

struct OddCase
{
    // Becomes part of the test's name, if CaseName reads it: GoogleTest needs parameter names that
    // are unique within one instantiation and made of ASCII letters, digits and underscores only.
    const char* name;
    qint32 n;
    bool odd;
};

// The fixture adds no state; it gives the suite its name and fixes the parameter type, so TEST_P
// and INSTANTIATE_TEST_SUITE_P must both name this class.
class GlobalsOdd : public testing::TestWithParam<OddCase>
{
};

TEST_P(GlobalsOdd, TestsLowestBit)
{
    EXPECT_EQ(Globals::Odd(GetParam().n), GetParam().odd);
}

// Negative numbers matter because % in C++ keeps the sign of the dividend: -3 % 2 is -1, so a
// check against 1 would call -3 even. The smallest value, -2147483648, is even and has no positive
// counterpart in 32 bits, so a method that first negates its argument would overflow on it.
INSTANTIATE_TEST_SUITE_P(Cases, GlobalsOdd,
                         testing::Values(OddCase{"Three", 3, true}, OddCase{"MinusThree", -3, true},
                                         OddCase{"One", 1, true}, OddCase{"MinusOne", -1, true},
                                         OddCase{"Zero", 0, false}, OddCase{"MinusFour", -4, false},
                                         OddCase{"Largest", std::numeric_limits<qint32>::max(), true},
                                         OddCase{"Smallest", std::numeric_limits<qint32>::min(), false}),
                         CaseName<OddCase>);

// ---- SameString -------------------------------------------------------

struct SameCase
{
    const char* name;
    QString a;
    QString b;
    // True asks for an exact match, false for one that ignores case; the same meaning holds in
    // ReplaceCase.
    bool caseSensitive;
    bool same;
};

class GlobalsSameString : public testing::TestWithParam<SameCase>
{
};

TEST_P(GlobalsSameString, ComparesCharacterByCharacter)
{
    const SameCase& c = GetParam();
    EXPECT_EQ(Globals::SameString(c.a, c.b, c.caseSensitive), c.same);
    // The same pair with its sides swapped must give the same answer. This catches a comparison
    // that walks only the length of its first argument: "abc" against "abcd" would then pass in
    // one order and fail in the other.
    EXPECT_EQ(Globals::SameString(c.b, c.a, c.caseSensitive), c.same);
}

// The any-case rows need case folding of single characters. Lower-casing both sides is not enough,
// as "ς" stays "ς" while "Σ" becomes "σ"; and "ß" never equals "SS", because one character is not
// two. The accent rows show that composed and decomposed spellings stay different even when case
// is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalsSameString,
    testing::Values(
        SameCase{"BothEmpty", QString(), QString(), true, true},
        SameCase{"BothEmptyAnyCase", QString(), QString(), false, true},
        SameCase{"PrefixIsNotEqual", QStringLiteral("abc"), QStringLiteral("abcd"), false, false},
        SameCase{"PrefixIsNotEqualExact", QStringLiteral("abc"), QStringLiteral("abcd"), true, false},
        SameCase{"CaseIgnored", QStringLiteral("abc"), QStringLiteral("ABC"), false, true},
        SameCase{"CaseCounts", QStringLiteral("abc"), QStringLiteral("ABC"), true, false},
        SameCase{"Identical", QStringLiteral("abc"), QStringLiteral("abc"), true, true},
        SameCase{"CyrillicIgnored", QStringLiteral("Ёж"), QStringLiteral("ёЖ"), false, true},
        SameCase{"CyrillicCounts", QStringLiteral("Ёж"), QStringLiteral("ёЖ"), true, false},
        SameCase{"SharpS", QStringLiteral("ß"), QStringLiteral("ẞ"), false, true},
        SameCase{"SharpSNotDoubleS", QStringLiteral("ß"), QStringLiteral("SS"), false, false},
        SameCase{"FinalSigma", QStringLiteral("ς"), QStringLiteral("Σ"), false, true},
        SameCase{"Emoji", QStringLiteral("😀a"), QStringLiteral("😀A"), false, true},
        SameCase{"EmojiExact", QStringLiteral("😀"), QStringLiteral("😁"), true, false},
        SameCase{"NoNormalisation", QStringLiteral("é"), QStringLiteral("e\u0301"), false, false}),
    CaseName<SameCase>);

// ---- ReplaceWith ------------------------------------------------------

struct ReplaceCase
{
    const char* name;
    QString source;
    QString find;
    QString replacement;
    bool caseSensitive;
    // The whole text expected back; it equals source where nothing matches or where find is empty.
    QString result;
};

class GlobalsReplaceWith : public testing::TestWithParam<ReplaceCase>
{
};

TEST_P(GlobalsReplaceWith, ReplacesLeftToRightWithoutOverlap)
{
    const ReplaceCase& c = GetParam();
    // Source and find go in as they are, and the result is compared exactly, so a changed case in
    // text that was merely copied also fails.
    EXPECT_EQ(Globals::ReplaceWith(c.source, c.find, c.replacement, c.caseSensitive), c.result);
}

// The overlap rows fix where the search resumes. In "aaa" the find "aa" matches at the first
// character, the search goes on at the third, and the single "a" left is copied, giving "Xa". An
// empty find matches nowhere and leaves the source as it was.
INSTANTIATE_TEST_SUITE_P(
    Examples, GlobalsReplaceWith,
    testing::Values(ReplaceCase{"ExtensionAnyCase", QStringLiteral("File.TXT"), QStringLiteral("txt"),
                                QStringLiteral("doc"), false, QStringLiteral("File.doc")},
                    ReplaceCase{"ExtensionExactCase", QStringLiteral("File.TXT"), QStringLiteral("txt"),
                                QStringLiteral("doc"), true, QStringLiteral("File.TXT")},
                    ReplaceCase{"EveryOccurrence", QStringLiteral("a.b.a"), QStringLiteral("A"),
                                QStringLiteral("x"), false, QStringLiteral("x.b.x")},
                    ReplaceCase{"OverlapOddCount", QStringLiteral("aaa"), QStringLiteral("aa"),
                                QStringLiteral("X"), false, QStringLiteral("Xa")},
                    ReplaceCase{"OverlapEvenCount", QStringLiteral("aaaa"), QStringLiteral("aa"),
                                QStringLiteral("X"), false, QStringLiteral("XX")},
                    ReplaceCase{"ReplacementHoldsFind", QStringLiteral("a"), QStringLiteral("a"),
                                QStringLiteral("aa"), false, QStringLiteral("aa")},
                    ReplaceCase{"EmptyFind", QStringLiteral("abc"), QString(), QStringLiteral("X"), false,
                                QStringLiteral("abc")}),
    CaseName<ReplaceCase>);

// These rows pin the unit of matching to one whole Unicode character. "😀" is stored as the two
// halves D83D and DE00, and neither half alone may match inside it. A combining mark counts as its
// own character, so the "e" before U+0301 is replaced and the mark stays. "İ" does not match "i",
// since its full folding is "i" plus a combining dot.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, GlobalsReplaceWith,
    testing::Values(ReplaceCase{"AtTheVeryEnd", QStringLiteral("abcab"), QStringLiteral("ab"),
                                QStringLiteral("X"), true, QStringLiteral("XcX")},
                    ReplaceCase{"PartialAtEndCopied", QStringLiteral("abcab"), QStringLiteral("abc"),
                                QStringLiteral("X"), true, QStringLiteral("Xab")},
                    ReplaceCase{"ReplacementNotSearchedAgain", QStringLiteral("aXa"), QStringLiteral("a"),
                                QStringLiteral("aa"), true, QStringLiteral("aaXaa")},
                    ReplaceCase{"EmptyReplacementRemoves", QStringLiteral("a-b-c"), QStringLiteral("-"),
                                QString(), true, QStringLiteral("abc")},
                    ReplaceCase{"FindLongerThanSource", QStringLiteral("ab"), QStringLiteral("abc"),
                                QStringLiteral("X"), false, QStringLiteral("ab")},
                    ReplaceCase{"EmptySource", QString(), QStringLiteral("a"), QStringLiteral("X"), false,
                                QString()},
                    ReplaceCase{"WholeSource", QStringLiteral("Name"), QStringLiteral("NAME"),
                                QStringLiteral("x"), false, QStringLiteral("x")},
                    ReplaceCase{"ReplacementKeepsItsCase", QStringLiteral("FILE.txt"), QStringLiteral("file"),
                                QStringLiteral("Doc"), false, QStringLiteral("Doc.txt")},
                    ReplaceCase{"SharpSAnyCase", QStringLiteral("STRAẞE straße"), QStringLiteral("ß"),
                                QStringLiteral("ss"), false, QStringLiteral("STRAssE strasse")},
                    ReplaceCase{"SharpSNotDoubleS", QStringLiteral("STRASSE"), QStringLiteral("ß"),
                                QStringLiteral("x"), false, QStringLiteral("STRASSE")},
                    ReplaceCase{"FinalSigmaAnyCase", QStringLiteral("ΟΔΟΣ οδος"), QStringLiteral("σ"),
                                QStringLiteral("x"), false, QStringLiteral("ΟΔΟx οδοx")},
                    ReplaceCase{"CyrillicAnyCase", QStringLiteral("Ёлка ёЛКА"), QStringLiteral("ЁЛКА"),
                                QStringLiteral("x"), false, QStringLiteral("x x")},
                    ReplaceCase{"CyrillicExact", QStringLiteral("Ёлка ёЛКА"), QStringLiteral("ёЛКА"),
                                QStringLiteral("x"), true, QStringLiteral("Ёлка x")},
                    ReplaceCase{"DottedCapitalINotI", QStringLiteral("İstanbul"), QStringLiteral("i"),
                                QStringLiteral("x"), false, QStringLiteral("İstanbul")},
                    ReplaceCase{"Emoji", QStringLiteral("a😀b😀"), QStringLiteral("😀"), QStringLiteral("-"),
                                true, QStringLiteral("a-b-")},
                    ReplaceCase{"DeseretAnyCase", QStringLiteral("a𐐀b𐐨"), QStringLiteral("𐐨"),
                                QStringLiteral("-"), false, QStringLiteral("a-b-")},
                    ReplaceCase{"CombiningMarkIsOwnCharacter", QStringLiteral("e\u0301e"),
                                QStringLiteral("e"), QStringLiteral("x"), true, QStringLiteral("x\u0301x")},
                    ReplaceCase{"NoNormalisation", QStringLiteral("café"), QStringLiteral("e\u0301"),
                                QStringLiteral("x"), false, QStringLiteral("café")},
                    ReplaceCase{"LoneHalfNeverSplitsPair", QStringLiteral("a😀b"), Lone(0xD83D),
                                QStringLiteral("X"), true, QStringLiteral("a😀b")},
                    ReplaceCase{"LoneLowHalfNeverSplitsPair", QStringLiteral("a😀b"), Lone(0xDE00),
                                QStringLiteral("X"), false, QStringLiteral("a😀b")}),
    CaseName<ReplaceCase>);

// The walk of the rule itself, character by character: at each position the
// text of find's length is compared with SameString; an occurrence is
// replaced and the walk resumes after it.
QString ReferenceReplace(const QString& source, const QString& find, const QString& replacement,
                         bool caseSensitive)
{
    // Lengths come from Text and not from QString::size(), which counts UTF-16 units; they must
    // use the same unit as the positions given to Text::Mid below.
    const int sourceLength = Text::Length(source);
    const int findLength = Text::Length(find);
    // Without this return the walk would not end: the empty piece taken at p equals an empty find,
    // as the BothEmpty cases require, and p would then advance by zero.
    if (findLength == 0)
        return source;
    QString result;
    // Positions start at 1, so the last one is sourceLength itself. The header has no step because
    // each branch moves p by a different amount. For "aaa" and "aa", p goes from 1 to 3 after the
    // match, then to 4 after the copied "a", and the loop ends with "Xa".
    for (int p = 1; p <= sourceLength;) {
        // Using SameString here ties the two functions together: ReplaceWith must agree with it on
        // what an occurrence is. A mistake inside SameString itself would not show here, only in
        // its own table above.
        if (Globals::SameString(Text::Mid(source, p, findLength), find, caseSensitive)) {
            result += replacement;
            // Skips the whole occurrence in the source. The replacement goes only into result and
            // is never searched, so a replacement that contains find cannot cause further matches.
            p += findLength;
        } else {
            // Copies the character from the source and not from a folded form, so unmatched text
            // keeps its case.
            result += Text::Mid(source, p, 1);
            ++p;
        }
    }
    return result;
}

// Texts built from letters with tricky case pairs, emoji and combining marks:
// the case-insensitive search finds exactly what the one equality calls equal.
TEST(GlobalsReplaceWithProperty, MatchesTheCharacterWalkOnTrickyTexts)
{
    // Each entry is one character, though the emoji and the Deseret letters take two UTF-16 units.
    // Random neighbours also build harder texts: "e" followed by U+0301 looks like "é" but must
    // not match it. A new entry should stay a whole character and must not be "#", the replacement
    // used below.
    const QStringList alphabet = {QStringLiteral("a"),      QStringLiteral("A"), QStringLiteral("s"),
                                  QStringLiteral("ß"),      QStringLiteral("ẞ"), QStringLiteral("σ"),
                                  QStringLiteral("ς"),      QStringLiteral("Σ"), QStringLiteral("İ"),
                                  QStringLiteral("i"),      QStringLiteral("é"), QStringLiteral("e"),
                                  QStringLiteral("\u0301"), QStringLiteral("ё"), QStringLiteral("Ё"),
                                  QStringLiteral("😀"),      QStringLiteral("𐐀"), QStringLiteral("𐐨")};
    // The C++ standard fixes the numbers std::mt19937 yields for a given seed, so a failing round
    // comes back on every run. Changing the seed, the alphabet or the order of the draws changes
    // the texts tested.
    std::mt19937 random(20240305);
    auto text = [&](int maxLength) {
        QString t;
        // The remainder runs from 0 to maxLength inclusive, so empty texts occur too. The length
        // counts alphabet entries: twelve emoji make a QString of size 24.
        const int length = int(random() % unsigned(maxLength + 1));
        for (int i = 0; i < length; ++i)
            t += alphabet.at(qsizetype(random() % unsigned(alphabet.size())));
        return t;
    };
    for (int round = 0; round < 3000; ++round) {
        // Source and find are drawn in separate statements because both advance the same
        // generator; as arguments of one call their order would be unspecified.
        const QString source = text(12);
        // Kept to at most three characters so that matches in a source of up to twelve stay
        // likely. About one find in four is empty, which exercises the early return as well.
        const QString find = text(3);
        // Even rounds compare exactly and odd rounds ignore case, so each mode gets 1500 of the
        // 3000 rounds.
        const bool caseSensitive = round % 2 == 0;
        // "#" is not in the alphabet, so each one in a result marks a replacement and cannot be
        // copied text. ASSERT stops at the first mismatch, and the message gives the inputs needed
        // to repeat it by hand.
        ASSERT_EQ(Globals::ReplaceWith(source, find, QStringLiteral("#"), caseSensitive),
                  ReferenceReplace(source, find, QStringLiteral("#"), caseSensitive))
            << "source " << source.toUtf8().toStdString() << ", find " << find.toUtf8().toStdString()
            << (caseSensitive ? ", exact case" : ", any case");
    }
}

// ---- PadLeft and PadRight ---------------------------------------------

struct PadCase
{
    const char* name;
    QString s;
    QString pad;
    // The width wanted for the whole result, not the number of characters to add.
    qint32 n;
    // What PadLeft gives: the text stands at the left and the padding follows it. The field right
    // holds the opposite, with the padding in front.
    QString left;
    QString right;
};

class GlobalsPad : public testing::TestWithParam<PadCase>
{
};

TEST_P(GlobalsPad, LeftPadsAfterRightPadsBefore)
{
    const PadCase& c = GetParam();
    EXPECT_EQ(Globals::PadLeft(c.s, c.pad, c.n), c.left);
    EXPECT_EQ(Globals::PadRight(c.s, c.pad, c.n), c.right);
}

// The padding fills the difference between n and the text's length: "42" to width 5 gets three
// zeros. Only the first character of pad is used, a text already longer than n is never cut, and
// an empty pad adds nothing.
INSTANTIATE_TEST_SUITE_P(Examples, GlobalsPad,
                         testing::Values(PadCase{"SevenToThree", QStringLiteral("7"), QStringLiteral("0"), 3,
                                                 QStringLiteral("700"), QStringLiteral("007")},
                                         PadCase{"FortyTwoToFive", QStringLiteral("42"), QStringLiteral("0"),
                                                 5, QStringLiteral("42000"), QStringLiteral("00042")},
                                         PadCase{"OnlyFirstPadCharacter", QStringLiteral("12"),
                                                 QStringLiteral("ab"), 4, QStringLiteral("12aa"),
                                                 QStringLiteral("aa12")},
                                         PadCase{"AlreadyLonger", QStringLiteral("1234"), QStringLiteral("0"),
                                                 3, QStringLiteral("1234"), QStringLiteral("1234")},
                                         PadCase{"EmptyPad", QStringLiteral("7"), QString(), 3,
                                                 QStringLiteral("7"), QStringLiteral("7")}),
                         CaseName<PadCase>);

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, GlobalsPad,
    testing::Values(PadCase{"ExactlyN", QStringLiteral("123"), QStringLiteral("0"), 3, QStringLiteral("123"),
                            QStringLiteral("123")},
                    PadCase{"ZeroWidth", QStringLiteral("7"), QStringLiteral("0"), 0, QStringLiteral("7"),
                            QStringLiteral("7")},
                    PadCase{"NegativeWidth", QStringLiteral("7"), QStringLiteral("0"), -5,
                            QStringLiteral("7"), QStringLiteral("7")},
                    PadCase{"SmallestWidth", QStringLiteral("7"), QStringLiteral("0"),
                            std::numeric_limits<qint32>::min(), QStringLiteral("7"), QStringLiteral("7")},
                    PadCase{"EmptyText", QString(), QStringLiteral("-"), 2, QStringLiteral("--"),
                            QStringLiteral("--")},
                    PadCase{"EmojiPad", QStringLiteral("7"), QStringLiteral("😀x"), 3, QStringLiteral("7😀😀"),
                            QStringLiteral("😀😀7")},
                    PadCase{"EmojiTextCountsOne", QStringLiteral("😀"), QStringLiteral("0"), 3,
                            QStringLiteral("😀00"), QStringLiteral("00😀")},
                    PadCase{"CyrillicPad", QStringLiteral("ё"), QStringLiteral("Ж"), 3, QStringLiteral("ёЖЖ"),
                            QStringLiteral("ЖЖё")},
                    PadCase{"AccentedPad", QStringLiteral("1"), QStringLiteral("é"), 2, QStringLiteral("1é"),
                            QStringLiteral("é1")},
                    PadCase{"CombiningTextCountsTwo", QStringLiteral("e\u0301"), QStringLiteral("0"), 3,
                            QStringLiteral("e\u03010"), QStringLiteral("0e\u0301")},
                    PadCase{"CombiningPadIsOneCharacter", QStringLiteral("7"), QStringLiteral("\u0301x"), 2,
                            QStringLiteral("7\u0301"), QStringLiteral("\u03017")}),
    CaseName<PadCase>);

// ---- CapitaliseFirst --------------------------------------------------

struct CapitaliseCase
{
    const char* name;
    QString s;
    // True lower-cases everything after the first character; false leaves that part untouched.
    bool lowerRest;
    QString result;
};

class GlobalsCapitaliseFirst : public testing::TestWithParam<CapitaliseCase>
{
};

TEST_P(GlobalsCapitaliseFirst, UpperCasesFirstCharacter)
{
    const CapitaliseCase& c = GetParam();
    EXPECT_EQ(Globals::CapitaliseFirst(c.s, c.lowerRest), c.result);
}

// Only the first character is raised, even when it has no case: "123ABC" becomes "123abc", with no
// search for the first letter. "ß" grows to "SS", so the result can be longer than the input, and
// its second "S" stays upper case because only the source's remaining characters are lowered. The
// Deseret row needs the first character taken as a whole surrogate pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalsCapitaliseFirst,
    testing::Values(
        CapitaliseCase{"LowerRest", QStringLiteral("hELLO wORLD"), true, QStringLiteral("Hello world")},
        CapitaliseCase{"KeepRest", QStringLiteral("hELLO wORLD"), false, QStringLiteral("HELLO wORLD")},
        CapitaliseCase{"DigitFirst", QStringLiteral("123ABC"), true, QStringLiteral("123abc")},
        CapitaliseCase{"Empty", QString(), true, QString()},
        CapitaliseCase{"OneCharacter", QStringLiteral("a"), true, QStringLiteral("A")},
        CapitaliseCase{"OneCharacterKeepRest", QStringLiteral("a"), false, QStringLiteral("A")},
        CapitaliseCase{"AccentFirst", QStringLiteral("éCOLE"), true, QStringLiteral("École")},
        CapitaliseCase{"CombiningAfterFirst", QStringLiteral("e\u0301COLE"), true,
                       QStringLiteral("E\u0301cole")},
        CapitaliseCase{"Cyrillic", QStringLiteral("пРИВЕТ"), true, QStringLiteral("Привет")},
        // Lower-casing is per character, without the final-sigma context.
        CapitaliseCase{"GreekSigmaLowersWithoutContext", QStringLiteral("ΟΔΟΣ"), true,
                       QStringLiteral("Οδοσ")},
        CapitaliseCase{"EmojiFirst", QStringLiteral("😀ABC"), true, QStringLiteral("😀abc")},
        CapitaliseCase{"DeseretFirst", QStringLiteral("𐐨𐐀"), true, QStringLiteral("𐐀𐐨")},
        CapitaliseCase{"SharpSUpperCasesToDoubleS", QStringLiteral("ßen"), true, QStringLiteral("SSen")}),
    CaseName<CapitaliseCase>);

} // namespace
