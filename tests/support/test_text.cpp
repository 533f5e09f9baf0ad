// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Text.h"

#include "common/CaseName.h"
#include "common/QStringPrinter.h"
#include "support/LoneUnit.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// ---- Length -----------------------------------------------------------

struct LengthCase
{
    const char* name;
    QString text;
    // The count is in code points, not UTF-16 units: "a😀b😀" is 4 here, while QString::size() gives
    // 6, as each emoji takes two units.
    int length;
};

class TextLength : public testing::TestWithParam<LengthCase>
{
};

// A surrogate that has no partner counts as one. 0xDE00 before 0xD83D is the wrong order for a
// pair, so that text has length 2, while the same two units the other way round are one emoji.
TEST_P(TextLength, CountsCodePoints)
{
    EXPECT_EQ(Text::Length(GetParam().text), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLength,
    testing::Values(LengthCase{"Empty", QString(), 0}, LengthCase{"Ascii", QStringLiteral("abc.txt"), 7},
                    LengthCase{"PrecomposedAccent", QStringLiteral("é"), 1},
                    LengthCase{"CombiningSequenceIsTwo", QStringLiteral("e\u0301"), 2},
                    LengthCase{"Cyrillic", QStringLiteral("Привет"), 6},
                    LengthCase{"EmojiIsOne", QStringLiteral("😀"), 1},
                    LengthCase{"EmojiAmongLetters", QStringLiteral("a😀b😀"), 4},
                    LengthCase{"LoneSurrogateIsOne", Lone(0xD800) + QStringLiteral("a"), 2},
                    LengthCase{"LowBeforeHighIsTwo", Lone(0xDE00) + Lone(0xD83D), 2}),
    CaseName<LengthCase>);

// ---- Left and Mid -----------------------------------------------------

struct CutCase
{
    const char* name;
    QString text;
    int start; // 1-based; 0 stands for Left
    // Counted in code points. With Mid, -1 takes all that is left; with Left, a negative count
    // takes nothing.
    int count;
    // QString's comparison treats a null and an empty string as equal, so the QString() rows don't
    // tell which of the two comes back.
    QString result;
};

class TextCut : public testing::TestWithParam<CutCase>
{
};

// One body serves both functions, and the two instantiations below keep their rows apart. A cut
// must not split a surrogate pair, but a combining mark is a character of its own and may be cut
// from its base letter.
TEST_P(TextCut, CutsWholeCharacters)
{
    const CutCase& c = GetParam();
    // As 0 picks Left, no row can pass a start of 0 to Mid; the row with start -3 stands in for
    // the starts below one.
    const QString got = c.start == 0 ? Text::Left(c.text, c.count) : Text::Mid(c.text, c.start, c.count);
    EXPECT_EQ(got, c.result);
}

// In EmojiKeptWhole a count of 2 on "a😀b" gives three UTF-16 units: one for the letter and two for
// the pair. A cut by units would end between the halves.
INSTANTIATE_TEST_SUITE_P(
    Left, TextCut,
    testing::Values(CutCase{"Ascii", QStringLiteral("abcdef"), 0, 3, QStringLiteral("abc")},
                    CutCase{"EmojiKeptWhole", QStringLiteral("a😀b"), 0, 2, QStringLiteral("a😀")},
                    CutCase{"EmojiFirst", QStringLiteral("😀😁"), 0, 1, QStringLiteral("😀")},
                    CutCase{"CombiningMarkIsOwnCharacter", QStringLiteral("e\u0301x"), 0, 1,
                            QStringLiteral("e")},
                    CutCase{"Cyrillic", QStringLiteral("Привет"), 0, 3, QStringLiteral("При")},
                    CutCase{"MoreThanLength", QStringLiteral("a😀"), 0, 9, QStringLiteral("a😀")},
                    CutCase{"Zero", QStringLiteral("abc"), 0, 0, QString()},
                    CutCase{"Negative", QStringLiteral("abc"), 0, -2, QString()}),
    CaseName<CutCase>);

// AcrossEmoji starts at the second character, UTF-16 offset 1, and takes three characters, which
// are five units: 2 + 1 + 2. In StartBelowOneIsOne the start of -3 is moved up to 1 and the count
// stays whole, so 2 characters come back; positions before the text use up none of the count.
INSTANTIATE_TEST_SUITE_P(
    Mid, TextCut,
    testing::Values(CutCase{"Ascii", QStringLiteral("abcdef"), 2, 3, QStringLiteral("bcd")},
                    CutCase{"AcrossEmoji", QStringLiteral("a😀b😀c"), 2, 3, QStringLiteral("😀b😀")},
                    CutCase{"AfterEmoji", QStringLiteral("😀😀xy"), 3, 1, QStringLiteral("x")},
                    CutCase{"ToTheEnd", QStringLiteral("a😀bc"), 2, -1, QStringLiteral("😀bc")},
                    CutCase{"CombiningMarkAlone", QStringLiteral("e\u0301x"), 2, 1, QStringLiteral("\u0301")},
                    CutCase{"Cyrillic", QStringLiteral("Привет"), 4, 3, QStringLiteral("вет")},
                    CutCase{"StartBelowOneIsOne", QStringLiteral("abc"), -3, 2, QStringLiteral("ab")},
                    CutCase{"StartPastEnd", QStringLiteral("abc"), 4, 2, QString()},
                    CutCase{"CountZero", QStringLiteral("abc"), 2, 0, QString()},
                    CutCase{"CountPastEnd", QStringLiteral("ab😀"), 2, 10, QStringLiteral("b😀")}),
    CaseName<CutCase>);

// ---- IndexOf ----------------------------------------------------------

struct IndexCase
{
    const char* name;
    QString text;
    // An empty string is reported as not found, unlike QString::indexOf, which finds one at the
    // start of the search.
    QString find;
    // A 1-based character position where the search begins. Values below one act as 1, and one
    // past the end finds nothing.
    int from;
    Qt::CaseSensitivity cs;
    // 1-based and counted from the start of the text, not from where the search began: "c" in
    // "abcabc" searched from 4 is at 6. 0 means not found.
    int position;
};

class TextIndexOf : public testing::TestWithParam<IndexCase>
{
};

TEST_P(TextIndexOf, GivesCharacterPosition)
{
    const IndexCase& c = GetParam();
    EXPECT_EQ(Text::IndexOf(c.text, c.find, c.from, c.cs), c.position);
}

constexpr Qt::CaseSensitivity Exact = Qt::CaseSensitive;
constexpr Qt::CaseSensitivity AnyCase = Qt::CaseInsensitive;

// In AfterEmojiCountsOne the x stands at UTF-16 offset 4, yet its position is 3, as each pair
// before it counts once. Case folding is one character to one: "ß" finds "ẞ" but not "SS". In
// LoneHighSurrogateInsidePair the units of "a" and 0xD83D do occur at the start of the text, but
// the match would end inside the emoji, so it doesn't count.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextIndexOf,
    testing::Values(
        IndexCase{"Ascii", QStringLiteral("abcabc"), QStringLiteral("c"), 1, Exact, 3},
        IndexCase{"FromSkipsEarlier", QStringLiteral("abcabc"), QStringLiteral("c"), 4, Exact, 6},
        IndexCase{"FromBelowOne", QStringLiteral("abc"), QStringLiteral("a"), 0, Exact, 1},
        IndexCase{"FromPastEnd", QStringLiteral("abc"), QStringLiteral("a"), 9, Exact, 0},
        IndexCase{"EmptyFindNeverFound", QStringLiteral("abc"), QString(), 1, Exact, 0},
        IndexCase{"NotFound", QStringLiteral("abc"), QStringLiteral("d"), 1, Exact, 0},
        IndexCase{"AfterEmojiCountsOne", QStringLiteral("😀😀x"), QStringLiteral("x"), 1, Exact, 3},
        IndexCase{"EmojiItself", QStringLiteral("a😀b😀"), QStringLiteral("😀"), 3, Exact, 4},
        IndexCase{"CaseDiffersExact", QStringLiteral("ABC"), QStringLiteral("b"), 1, Exact, 0},
        IndexCase{"CaseDiffersAnyCase", QStringLiteral("ABC"), QStringLiteral("b"), 1, AnyCase, 2},
        IndexCase{"CyrillicAnyCase", QStringLiteral("xПриветx"), QStringLiteral("ПРИВЕТ"), 1, AnyCase, 2},
        IndexCase{"SharpSAnyCase", QStringLiteral("STRAẞE"), QStringLiteral("ß"), 1, AnyCase, 5},
        IndexCase{"FinalSigmaAnyCase", QStringLiteral("ΟΔΟΣ"), QStringLiteral("ς"), 1, AnyCase, 4},
        IndexCase{"NoFullFolding", QStringLiteral("STRASSE"), QStringLiteral("ß"), 1, AnyCase, 0},
        IndexCase{"DeseretAnyCase", QStringLiteral("a😀𐐀"), QStringLiteral("𐐨"), 1, AnyCase, 3},
        IndexCase{"CombiningNotNormalised", QStringLiteral("cafe\u0301"), QStringLiteral("é"), 1, AnyCase, 0},
        IndexCase{"LoneLowSurrogateInsidePair", QStringLiteral("a😀b"), Lone(0xDE00), 1, Exact, 0},
        IndexCase{"LoneHighSurrogateInsidePair", QStringLiteral("a😀b"), QStringLiteral("a") + Lone(0xD83D), 1,
                  Exact, 0},
        IndexCase{"LoneSurrogateFoundAlone", QStringLiteral("a") + Lone(0xD83D) + QStringLiteral("b😀"),
                  Lone(0xD83D), 1, Exact, 2}),
    CaseName<IndexCase>);

// ---- Find -------------------------------------------------------------

TEST(TextFind, GivesUtf16OffsetsOnCharacterBoundaries)
{
    // Unlike IndexOf, offsets here are 0-based UTF-16 units, and -1 means not found. The units of
    // "a😀b😀" are a at 0, the pair at 1 and 2, b at 3 and the second pair at 4 and 5.
    EXPECT_EQ(Text::Find(u"a😀b😀", u"😀", 0), 1);
    // Offset 2 is the low half of the first emoji. A search may start inside a pair; it goes on to
    // the next whole match at 4.
    EXPECT_EQ(Text::Find(u"a😀b😀", u"😀", 2), 4);
    // An empty needle is never found here either, so a caller that steps from match to match can't
    // be handed a match of no length.
    EXPECT_EQ(Text::Find(u"a😀b", u"", 0), -1);
    EXPECT_EQ(Text::Find(u"a😀b", u"c", 0), -1);
    // The low half of a pair matches only where it stands alone.
    const QString text = QStringLiteral("😀") + Lone(0xDE00);
    // The units are 0xD83D, 0xDE00, 0xDE00. The one at offset 1 completes the pair before it, so
    // the match is the one at 2.
    EXPECT_EQ(Text::Find(text, Lone(0xDE00), 0), 2);
}

// A needle of a single UTF-16 unit must keep the same rules for the start as longer ones: below
// zero means the beginning, and at or past the end means not found.
TEST(TextFind, OneUnitIsFoundFromAnyStart)
{
    EXPECT_EQ(Text::Find(u"a_b_", u"_", 0), 1);
    EXPECT_EQ(Text::Find(u"a_b_", u"_", 2), 3);
    // A negative start searches from 0, so the first underscore at 1 is found.
    EXPECT_EQ(Text::Find(u"a_b_", u"_", -5), 1);
    // A start equal to the size, 4, is allowed and finds nothing, just as 99 does.
    EXPECT_EQ(Text::Find(u"a_b_", u"_", 4), -1);
    EXPECT_EQ(Text::Find(u"a_b_", u"_", 99), -1);
    EXPECT_EQ(Text::Find(u"", u"_", 0), -1);
}

// ---- Offset -----------------------------------------------------------

struct OffsetCase
{
    const char* name;
    QString text;
    // How many characters to step over from the start of the text, so 0 is the place before the
    // first one.
    qsizetype index;
    // The same place in UTF-16 units, fit for indexing the QString itself.
    qsizetype offset;
};

class TextOffset : public testing::TestWithParam<OffsetCase>
{
};

TEST_P(TextOffset, CountsCharactersInUtf16Units)
{
    EXPECT_EQ(Text::Offset(GetParam().text, GetParam().index), GetParam().offset);
}

// In AfterPair two characters are stepped over, one unit for the letter and two for the pair,
// which gives 3. An index outside the text is held to its ends: 9 gives the size, 4, and -1 gives
// 0. A half without its partner is one character of one unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextOffset,
    testing::Values(OffsetCase{"Start", QStringLiteral("a😀b"), 0, 0},
                    OffsetCase{"BeforePair", QStringLiteral("a😀b"), 1, 1},
                    OffsetCase{"AfterPair", QStringLiteral("a😀b"), 2, 3},
                    OffsetCase{"End", QStringLiteral("a😀b"), 3, 4},
                    OffsetCase{"PastTheEndIsTheEnd", QStringLiteral("a😀b"), 9, 4},
                    OffsetCase{"NegativeIsTheStart", QStringLiteral("ab"), -1, 0},
                    OffsetCase{"LoneHighHalfIsOneCharacter", Lone(0xD83D) + QStringLiteral("ab"), 1, 1},
                    OffsetCase{"LoneLowHalfIsOneCharacter", Lone(0xDE00) + QStringLiteral("ab"), 1, 1},
                    OffsetCase{"Empty", QString(), 2, 0}),
    CaseName<OffsetCase>);

// ---- SameText and FoldKey ---------------------------------------------

struct SameCase
{
    const char* name;
    QString a;
    QString b;
    // Stands for both answers: what SameText returns, and whether the two fold keys are equal.
    bool same;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const SameCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextSameText : public testing::TestWithParam<SameCase>
{
};

// SameText and FoldKey have to describe one and the same equality: a container hashed by the key
// would otherwise lose entries that SameText calls equal, or merge ones that it tells apart.
TEST_P(TextSameText, AgreesWithFoldKey)
{
    const SameCase& c = GetParam();
    EXPECT_EQ(Text::SameText(c.a, c.b), c.same);
    // Asked the other way round too, as the answer must not depend on which text comes first.
    EXPECT_EQ(Text::SameText(c.b, c.a), c.same);
    // The keys are shown as UTF-8, which has no form for a lone surrogate, so in those cases the
    // printed keys may look alike although they differ.
    EXPECT_EQ(Text::FoldKey(c.a) == Text::FoldKey(c.b), c.same)
        << "keys " << Text::FoldKey(c.a).toUtf8().toStdString() << " and "
        << Text::FoldKey(c.b).toUtf8().toStdString();
}

// The rows pin simple case folding, where one character becomes one character: "ß" equals "ẞ" but
// not "SS", and the ligature "ﬀ" isn't "ff". The rules don't follow a locale, so the dotted and
// dotless i of Turkish both stay apart from the plain one. Nothing is normalised either: "é" as
// one code point differs from "e" with a combining accent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSameText,
    testing::Values(
        SameCase{"BothEmpty", QString(), QString(), true},
        SameCase{"AsciiCase", QStringLiteral("Read Me.TXT"), QStringLiteral("read me.txt"), true},
        SameCase{"LengthDiffers", QStringLiteral("abc"), QStringLiteral("abcd"), false},
        SameCase{"SharpSAndCapitalSharpS", QStringLiteral("ß"), QStringLiteral("ẞ"), true},
        SameCase{"SharpSIsNotDoubleS", QStringLiteral("ß"), QStringLiteral("SS"), false},
        SameCase{"StrasseWords", QStringLiteral("straße"), QStringLiteral("STRAẞE"), true},
        SameCase{"StrasseSpelledOut", QStringLiteral("straße"), QStringLiteral("STRASSE"), false},
        SameCase{"CapitalAndSmallSigma", QStringLiteral("Σ"), QStringLiteral("σ"), true},
        SameCase{"SmallAndFinalSigma", QStringLiteral("σ"), QStringLiteral("ς"), true},
        SameCase{"CapitalAndFinalSigma", QStringLiteral("ΟΔΟΣ"), QStringLiteral("οδος"), true},
        SameCase{"GreekTonos", QStringLiteral("ΌΣΟΣ"), QStringLiteral("όσος"), true},
        SameCase{"GreekTonosMatters", QStringLiteral("ΟΣΟΣ"), QStringLiteral("όσος"), false},
        SameCase{"DottedCapitalIAndI", QStringLiteral("İ"), QStringLiteral("i"), false},
        SameCase{"DottedCapitalIAndIWithDot", QStringLiteral("İ"), QStringLiteral("i\u0307"), false},
        SameCase{"DotlessIAndI", QStringLiteral("ı"), QStringLiteral("I"), false},
        SameCase{"PlainIPair", QStringLiteral("I"), QStringLiteral("i"), true},
        SameCase{"Cyrillic", QStringLiteral("Привет"), QStringLiteral("пРИВЕТ"), true},
        SameCase{"CyrillicYo", QStringLiteral("Ёж"), QStringLiteral("ёЖ"), true},
        SameCase{"CyrillicYoIsNotYe", QStringLiteral("ёж"), QStringLiteral("еж"), false},
        SameCase{"TitlecaseDigraph", QStringLiteral("ǅ"), QStringLiteral("ǆ"), true},
        SameCase{"KelvinSign", QStringLiteral("\u212A"), QStringLiteral("k"), true},
        SameCase{"MicroSign", QStringLiteral("µ"), QStringLiteral("μ"), true},
        SameCase{"LongS", QStringLiteral("ſ"), QStringLiteral("s"), true},
        SameCase{"LigatureNotExpanded", QStringLiteral("ﬀ"), QStringLiteral("ff"), false},
        SameCase{"SameEmoji", QStringLiteral("😀"), QStringLiteral("😀"), true},
        SameCase{"OtherEmoji", QStringLiteral("😀"), QStringLiteral("😁"), false},
        SameCase{"EmojiBesideLetters", QStringLiteral("😀note"), QStringLiteral("😀NOTE"), true},
        SameCase{"DeseretPair", QStringLiteral("𐐀"), QStringLiteral("𐐨"), true},
        SameCase{"AccentCase", QStringLiteral("É"), QStringLiteral("é"), true},
        SameCase{"CombiningCase", QStringLiteral("E\u0301"), QStringLiteral("e\u0301"), true},
        SameCase{"NoNormalisation", QStringLiteral("é"), QStringLiteral("e\u0301"), false},
        SameCase{"Mixed", QStringLiteral("Straße Ёж Σ 😀 𐐀.TXT"), QStringLiteral("STRAẞE ёЖ ς 😀 𐐨.txt"), true},
        SameCase{"LoneSurrogateItself", Lone(0xD800), Lone(0xD800), true},
        SameCase{"LoneSurrogateIsNotReplacement", Lone(0xD800), QStringLiteral("\uFFFD"), false},
        SameCase{"LoneSurrogatesDiffer", Lone(0xD800), Lone(0xD801), false},
        // Names from a legacy encoding, their odd bytes after a letter that
        // folds: each byte is itself, never a stand-in shared with others.
        SameCase{"OddBytesDiffer", PathBytes::Decode("Caf\xe9.txt"), PathBytes::Decode("CAF\xe8.TXT"), false},
        SameCase{"OddBytesAlike", PathBytes::Decode("Caf\xe9.txt"), PathBytes::Decode("CAF\xe9.TXT"), true},
        SameCase{"OddByteIsNotReplacement", PathBytes::Decode("Caf\xe9"), QStringLiteral("caf\uFFFD"),
                 false}),
    CaseName<SameCase>);

// The code points that the checks over all of Unicode try. Case belongs to
// few of them, and those are all tried: every letter with a case, every code
// point with a case partner or a folding, and the halves of no pair (which
// stand for odd bytes); with them Latin-1, where QString's casing takes a
// path of its own, and the ends of the planes. The others, more than a
// million that casing leaves as they are, are tried at a stride, which meets
// the blocks at ever other offsets: the whole range took a minute under the
// sanitizers.
const std::vector<char32_t>& CodePointsToTry()
{
    // Built on the first call and kept until the program ends, so the tests that walk the list
    // share one copy and the reference returned stays valid.
    static const std::vector<char32_t> codes = [] {
        // 97 is odd and so shares no factor with a block size that is a power of two. In blocks of
        // 256 the first multiple falls at offset 0, then at 35 (291 - 256), and so on; a stride of
        // 64 would meet the same four offsets in each block.
        constexpr char32_t kStride = 97;
        std::vector<char32_t> tried;
        for (char32_t code = 0; code <= QChar::LastValidCodePoint; ++code) {
            // The category catches letters that have a case but no partner to map to, which the
            // mapping check below would miss.
            const QChar::Category category = QChar::category(code);
            const bool cased = category == QChar::Letter_Uppercase || category == QChar::Letter_Lowercase
                               || category == QChar::Letter_Titlecase;
            // Catches what is no letter by category but still has a case partner, such as the
            // Roman numeral U+2160, a number that lowers to U+2170.
            const bool mapped = QChar::toLower(code) != code || QChar::toUpper(code) != code
                                || QChar::toTitleCase(code) != code || QChar::toCaseFolded(code) != code;
            // Latin-1, then the first and last code point of each plane, such as 0x10000 and
            // 0x1FFFF.
            const bool edge = code <= 0xFF || (code & 0xFFFF) == 0 || (code & 0xFFFF) == 0xFFFF;
            // One test joined by "or", so a code point that meets several conditions is still
            // added once, and the list is in ascending order.
            if (cased || mapped || edge || QChar::isSurrogate(code) || code % kStride == 0)
                tried.push_back(code);
        }
        return tried;
    }();
    return codes;
}

// Every code point with a case, alone and beside its simple upper- and
// lower-case partner: the equality and the hash key agree, the key is
// stable, and folding keeps a character's UTF-16 length (searches rely on
// that).
TEST(TextFoldKey, AgreesWithSameTextForEveryCodePointWithACase)
{
    int failures = 0;
    for (const char32_t code : CodePointsToTry()) {
        // Stops after ten failing code points, as a broken folding table could otherwise report
        // thousands.
        if (failures >= 10)
            break;
        // A surrogate code point stands for a lone UTF-16 unit.
        const QString text = QChar::isSurrogate(code) ? Lone(char16_t(code)) : QString::fromUcs4(&code, 1);
        const QString key = Text::FoldKey(text);
        // Three rules at once: the key has as many UTF-16 units as the text, the text equals its
        // own key, and folding the key again changes nothing.
        bool ok = key.size() == text.size() && Text::SameText(text, key) && Text::FoldKey(key) == key;
        for (const char32_t partner :
             {QChar::toUpper(code), QChar::toLower(code), QChar::toTitleCase(code)}) {
            // A surrogate has no case, so its three partners are itself, and the checks above have
            // covered it already.
            if (QChar::isSurrogate(partner))
                continue;
            const QString other = QString::fromUcs4(&partner, 1);
            // Asks that both answers agree, not that they are true. The upper case of "ı" is "I",
            // and those two count as different; that passes as long as the keys differ as well.
            ok = ok && Text::SameText(text, other) == (key == Text::FoldKey(other));
        }
        if (!ok) {
            ++failures;
            // Doesn't end the test, so several bad code points show in one run. The cast makes the
            // stream print a number; C++20 has no output of char32_t to a narrow stream.
            ADD_FAILURE() << "code point U+" << std::hex << unsigned(code);
        }
    }
}

// ---- Case -------------------------------------------------------------

struct CasedCase
{
    const char* name;
    QString text;
    // May be longer than the text: "İ" becomes "i" followed by U+0307.
    QString lower;
    // May be longer too, as "ß" becomes "SS". Casing maps in full here, unlike the folding behind
    // SameText.
    QString upper;
};

void PrintTo(const CasedCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextCase : public testing::TestWithParam<CasedCase>
{
};

TEST_P(TextCase, ChangesLettersAndKeepsHalvesOfNoPair)
{
    const CasedCase& c = GetParam();
    EXPECT_EQ(Text::ToLower(c.text), c.lower);
    EXPECT_EQ(Text::ToUpper(c.text), c.upper);
}

// A half of no pair must come through unchanged and in its place even when the text around it
// grows. In SpelledOutBesideAHalf the half is at index 1, but in the upper-case result it is at
// index 2, after "SS". The byte rows check the same for names decoded from bytes that aren't
// UTF-8: \xe9 stays as it is and isn't raised as a Latin-1 "é" would be.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextCase,
    testing::Values(
        CasedCase{"Empty", QString(), QString(), QString()},
        CasedCase{"Valid", QStringLiteral("Straße İ ǅ 😀 𐐀.Txt"), QStringLiteral("straße i\u0307 ǆ 😀 𐐨.txt"),
                  QStringLiteral("STRASSE İ Ǆ 😀 𐐀.TXT")},
        CasedCase{"OddByteAfterAChange", PathBytes::Decode("Caf\xe9 Menu.TXT"),
                  PathBytes::Decode("caf\xe9 menu.txt"), PathBytes::Decode("CAF\xe9 MENU.TXT")},
        CasedCase{"OddBytesFirstAndLast", PathBytes::Decode("\xe9T\xe9"), PathBytes::Decode("\xe9t\xe9"),
                  PathBytes::Decode("\xe9T\xe9")},
        CasedCase{"SeveralOddBytesInARow", PathBytes::Decode("A\xff\xfe\x80x"),
                  PathBytes::Decode("a\xff\xfe\x80x"), PathBytes::Decode("A\xff\xfe\x80X")},
        CasedCase{"HighHalfAtTheEnd", QStringLiteral("Ab") + Lone(0xD83D),
                  QStringLiteral("ab") + Lone(0xD83D), QStringLiteral("AB") + Lone(0xD83D)},
        CasedCase{"LowBeforeHigh", QStringLiteral("X") + Lone(0xDE00) + Lone(0xD83D) + QStringLiteral("y"),
                  QStringLiteral("x") + Lone(0xDE00) + Lone(0xD83D) + QStringLiteral("y"),
                  QStringLiteral("X") + Lone(0xDE00) + Lone(0xD83D) + QStringLiteral("Y")},
        CasedCase{"SpelledOutBesideAHalf", QStringLiteral("ß") + Lone(0xDCE9) + QStringLiteral("İ"),
                  QStringLiteral("ß") + Lone(0xDCE9) + QStringLiteral("i\u0307"),
                  QStringLiteral("SS") + Lone(0xDCE9) + QStringLiteral("İ")}),
    CaseName<CasedCase>);

// On texts without halves of no pair, casing is QString's, every code point
// with a case.
TEST(TextCase, ValidTextsAsQStringCasesThem)
{
    for (const char32_t code : CodePointsToTry()) {
        // A half on its own doesn't make a valid text, and TextCase's rows set out what becomes of
        // those.
        if (QChar::isSurrogate(code))
            continue;
        // The added letters give both directions work to do: lowering must change the B and
        // raising the a, even where the code point itself has no case.
        const QString s = QString::fromUcs4(&code, 1) + QStringLiteral("aB");
        // ASSERT ends the test at the first difference, so a general fault gives one message and
        // not one for each code point.
        ASSERT_EQ(Text::ToLower(s), s.toLower()) << "U+" << std::hex << unsigned(code);
        ASSERT_EQ(Text::ToUpper(s), s.toUpper()) << "U+" << std::hex << unsigned(code);
        ASSERT_EQ(Text::CaseFolded(s), s.toCaseFolded()) << "U+" << std::hex << unsigned(code);
    }
}

// ---- Lines ------------------------------------------------------------

struct LinesCase
{
    const char* name;
    QString text;
    // One more entry than there are line ends, so an empty text gives a single empty line and a
    // line end at the very end gives an empty last one.
    QStringList lines;
};

void PrintTo(const LinesCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextLines : public testing::TestWithParam<LinesCase>
{
};

TEST_P(TextLines, CutAtEveryLineEnd)
{
    EXPECT_EQ(Text::Lines(GetParam().text), GetParam().lines);
}

// "\r\n" is taken as one line end wherever it occurs. In OnlyLineEnds "\n\r\n\r" is read as \n,
// \r\n and \r, three ends and so four empty lines. "\n\r" is two ends, as the order is wrong for a
// pair. The Unicode separators, U+0085 and the form feed don't cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLines,
    testing::Values(
        LinesCase{"Empty", QString(), {QString()}}, LinesCase{"OneLine", QStringLiteral("solo"), {u"solo"_s}},
        LinesCase{"Lf", QStringLiteral("a\nb"), {u"a"_s, u"b"_s}},
        LinesCase{"CrLf", QStringLiteral("a\r\nb"), {u"a"_s, u"b"_s}},
        LinesCase{"Cr", QStringLiteral("a\rb"), {u"a"_s, u"b"_s}},
        LinesCase{"CrBeforeCrLf", QStringLiteral("a\r\r\nb"), {u"a"_s, QString(), u"b"_s}},
        LinesCase{"LfBeforeCr", QStringLiteral("a\n\rb"), {u"a"_s, QString(), u"b"_s}},
        LinesCase{"EndsWithALineEnd", QStringLiteral("a\r\n"), {u"a"_s, QString()}},
        LinesCase{"OnlyLineEnds", QStringLiteral("\n\r\n\r"), {QString(), QString(), QString(), QString()}},
        LinesCase{"OtherBreaksStay",
                  QStringLiteral("a\u2028b\u2029c\u0085d\fe"),
                  {QStringLiteral("a\u2028b\u2029c\u0085d\fe")}},
        LinesCase{"OddBytes",
                  PathBytes::Decode("a.txt\nb.txt\ncaf\xe9.txt"),
                  {u"a.txt"_s, u"b.txt"_s, PathBytes::Decode("caf\xe9.txt")}},
        LinesCase{"HalfOfNoPairBeforeALineEnd",
                  QStringLiteral("x") + Lone(0xD83D) + QStringLiteral("\r\ny"),
                  {QStringLiteral("x") + Lone(0xD83D), u"y"_s}}),
    CaseName<LinesCase>);

// On valid texts the lines are those the program cut at the regular
// expression before.
TEST(TextLines, ValidTextsAsTheRegularExpressionCutsThem)
{
    // The order of the alternatives matters: with "\r" before "\r\n" each CRLF would be cut twice
    // and leave an empty line between.
    const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    // "\r" and "\n" are also separate pieces, so that chance neighbours form a CRLF or runs such
    // as "\r\r\n". None of the pieces holds half a pair, which keeps the texts valid.
    const QStringList pieces = {u"a"_s, u"\r"_s, u"\n"_s, u"\r\n"_s, u"é"_s, u"😀"_s, u" "_s};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(5);
    for (int round = 0; round < 5000; ++round) {
        QString text;
        // From 0 to 9 pieces; the empty text is among them.
        const int length = int(random.bounded(10));
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(qsizetype(pieces.size()))];
        ASSERT_EQ(Text::Lines(text), text.split(lineEnd)) << text.toStdString();
    }
}

} // namespace
