// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RenameEngine.h"

#include "RulesFakes.h"
#include "common/CaseName.h"
#include "rules/CaseChoice.h"
#include "support/PathBytes.h"
#include "support/StringHelpers.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Rules = std::function<void(RenameOptions&)>;

// Runs the rename rules over lists of names and compares the new names with known results. Small
// builder functions fill in the options, tables of cases feed them to one engine with a fake clock
// and fake items, and later tests compare random rule sets with a plain second computation of the
// same rules. Rows go through three stages in a fixed order: List lines, the chain of text steps,
// then numbering. The last tests hand the engine long lists whose rows accept writes from several
// threads, and check both the names and what happens when a write throws.
const QString Folder = QStringLiteral("/home/ann/Pictures");

// Puts the names in one folder, in the order given. The numbers in selected are row indexes from
// 0, so {1} marks the second name; an empty list selects nothing.
std::vector<RenameRow> Rows(const QStringList& names, const QList<int>& selected = {})
{
    std::vector<RenameRow> rows;
    for (qsizetype i = 0; i < names.size(); ++i)
        rows.push_back(RenameRow{names[i], Folder, selected.contains(int(i))});
    return rows;
}

// Lets a test state only names and rules. Names starts from default options, has the rules change
// them, and gives back the names alone; a test that also needs the cut pad text calls Run.
class EngineTest : public testing::Test
{
protected:
    RenameResult Run(const std::vector<RenameRow>& rows, const RenameOptions& options) const
    {
        return m_engine.Compute(rows, options);
    }

    // The options are made afresh in each call, so nothing set by one call reaches the next one.
    QStringList Names(const QStringList& names, const Rules& rules, const QList<int>& selected = {}) const
    {
        RenameOptions options;
        rules(options);
        return Run(Rows(names, selected), options).names;
    }

    FakeClock m_clock{{QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9))}};
    FakeItemLookup m_items;
    // Stands after the clock and the items because members are constructed in the order they are
    // declared, and the engine is constructed from both.
    RenameEngine m_engine{m_clock, m_items};
};

// One name through the rule chain.
struct StepCase
{
    const char* name;
    QString input;
    Rules rules;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
// Without it, a type it can't print is shown as raw bytes, which says nothing about a case that
// holds a std::function.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one EngineTest already derives from.
class ChainStepTest : public EngineTest, public testing::WithParamInterface<StepCase>
{
};

TEST_P(ChainStepTest, GivesTheExpectedName)
{
    // The name is a list of one row, so a case that switches numbering on would see a count of one
    // row.
    const StepCase& c = GetParam();
    EXPECT_EQ(Names({c.input}, c.rules), QStringList{c.expected});
}

const QString Abc = QStringLiteral("abcdef.txt");

// The count is passed as text because the option is a text field, which lets cases try an empty,
// negative or unreadable one. The lambda keeps only the pointer, so the argument must outlive it,
// as a string literal does; the same holds for the builders below that take const char*.
Rules RemoveFirst(const char* n)
{
    return [n](RenameOptions& o) {
        o.cbRemoveFirst = true;
        o.edRemoveFirst = QString::fromUtf8(n);
    };
}

Rules RemoveLast(const char* n)
{
    return [n](RenameOptions& o) {
        o.cbRemoveLast = true;
        o.edRemoveLast = QString::fromUtf8(n);
    };
}

// Both ends count characters from 1 and belong to the range: 2 to 4 takes "bcd" out of
// "abcdef.txt" and leaves "aef.txt".
Rules RemoveRange(const char* from, const char* to)
{
    return [from, to](RenameOptions& o) {
        o.cbRemoveFrom = true;
        o.edRemoveFrom = QString::fromUtf8(from);
        o.edRemoveTo = QString::fromUtf8(to);
    };
}

// Sets up the removal of the first match only; later matches stay, so removing "a" from "a-a-a"
// gives "-a-a".
Rules RemoveText(const char* text, bool caseSensitive)
{
    return [text, caseSensitive](RenameOptions& o) {
        o.cbRemoveText = true;
        o.edRemoveText = QString::fromUtf8(text);
        o.cbRemoveCaseSen = caseSensitive;
    };
}

// The text goes in front of the character at the position, counted from 1: "-" at 3 turns
// "abcdef.txt" into "ab-cdef.txt".
Rules Insert1(const char* text, const char* position)
{
    return [text, position](RenameOptions& o) {
        o.cbAddInsert1 = true;
        o.edAddInsert1 = QString::fromUtf8(text);
        o.edAddInsertPos1 = QString::fromUtf8(position);
    };
}

// Fills the same options from a and then from b. The order counts only where both set the same
// field, b winning; it does not decide which rule runs first on a name, since the engine has its
// own order of steps.
Rules Both(Rules a, Rules b)
{
    return [a, b](RenameOptions& o) {
        a(o);
        b(o);
    };
}

Rules Prefix(const char* text)
{
    return [text](RenameOptions& o) {
        o.cbAddPrefix = true;
        o.edAddPrefix = QString::fromUtf8(text);
    };
}

Rules Suffix(const char* text)
{
    return [text](RenameOptions& o) {
        o.cbAddSuffix = true;
        o.edAddSuffix = QString::fromUtf8(text);
    };
}

// Sets the first replace pair, which the engine applies after the second one. Both texts must be
// non-empty for the step to do anything.
Rules Replace1(const char* find, const char* with, bool caseSensitive = false)
{
    return [find, with, caseSensitive](RenameOptions& o) {
        o.cbReplace1 = true;
        o.edReplace1 = QString::fromUtf8(find);
        o.edReplaceWith1 = QString::fromUtf8(with);
        o.cbReplaceCaseSen1 = caseSensitive;
    };
}

// Sets the second replace pair, which works on the name before the first pair does.
Rules Replace2(const char* find, const char* with, bool caseSensitive = false)
{
    return [find, with, caseSensitive](RenameOptions& o) {
        o.cbReplace2 = true;
        o.edReplace2 = QString::fromUtf8(find);
        o.edReplaceWith2 = QString::fromUtf8(with);
        o.cbReplaceCaseSen2 = caseSensitive;
    };
}

// Defaults count 1, 2, 3 without padding. A padSide of 1 puts the pad after the number, 2 puts it
// in front, and 0 adds none. The suffix follows the padded number, so Number("2", "1", "1", 2,
// "0", " - ") turns the first of ten rows named "x" into "x01 - ".
Rules Number(const char* position, const char* start = "1", const char* increment = "1", int padSide = 0,
             const char* pad = "", const char* suffix = "")
{
    return [=](RenameOptions& o) {
        o.cbNumPos = true;
        o.edNumPos = QString::fromUtf8(position);
        o.edNumStart = QString::fromUtf8(start);
        o.edNumInc = QString::fromUtf8(increment);
        o.pmNumPad = padSide;
        o.edNumPad = QString::fromUtf8(pad);
        o.edNumSuffix = QString::fromUtf8(suffix);
    };
}

// The name has ten characters, so 10 and 12 both leave nothing. Zero, a negative count, an empty
// field and "abc" remove nothing, while "3abc" is read as 3. When both ends are cut, the first two
// go before the last four: "cdef.txt" becomes "cdef".
INSTANTIATE_TEST_SUITE_P(
    RemoveFirst, ChainStepTest,
    testing::Values(
        StepCase{"Two", Abc, RemoveFirst("2"), QStringLiteral("cdef.txt")},
        StepCase{"Eight", Abc, RemoveFirst("8"), QStringLiteral("xt")},
        StepCase{"WholeLength", Abc, RemoveFirst("10"), QString()},
        StepCase{"BeyondLength", Abc, RemoveFirst("12"), QString()},
        StepCase{"Zero", Abc, RemoveFirst("0"), Abc}, StepCase{"Negative", Abc, RemoveFirst("-3"), Abc},
        StepCase{"Empty", Abc, RemoveFirst(""), Abc}, StepCase{"NotANumber", Abc, RemoveFirst("abc"), Abc},
        StepCase{"LeadingNumber", Abc, RemoveFirst("3abc"), QStringLiteral("def.txt")},
        StepCase{"SwitchedOff", Abc, [](RenameOptions& o) { o.edRemoveFirst = QStringLiteral("2"); }, Abc},
        StepCase{"ThenLast", Abc, Both(RemoveFirst("2"), RemoveLast("4")), QStringLiteral("cdef")}),
    CaseName<StepCase>);

// Counts from the end, extension and dot included: four characters of "abcdef.txt" are ".txt". A
// count beyond the length empties the name instead of being refused.
INSTANTIATE_TEST_SUITE_P(RemoveLast, ChainStepTest,
                         testing::Values(StepCase{"Four", Abc, RemoveLast("4"), QStringLiteral("abcdef")},
                                         StepCase{"WholeLength", Abc, RemoveLast("10"), QString()},
                                         StepCase{"BeyondLength", Abc, RemoveLast("11"), QString()},
                                         StepCase{"Zero", Abc, RemoveLast("0"), Abc}),
                         CaseName<StepCase>);

// A range is refused as a whole, never trimmed, when it runs backwards, starts at 0 or ends past
// the last character. Two more ranges change nothing: one that starts on the last character, so 10
// to 10 keeps the final "t", and one that would leave no name, such as 1 to 10 here.
INSTANTIATE_TEST_SUITE_P(
    RemoveRange, ChainStepTest,
    testing::Values(StepCase{"TwoToFour", Abc, RemoveRange("2", "4"), QStringLiteral("aef.txt")},
                    StepCase{"NineToTen", Abc, RemoveRange("9", "10"), QStringLiteral("abcdef.t")},
                    StepCase{"OneCharacter", Abc, RemoveRange("3", "3"), QStringLiteral("abdef.txt")},
                    StepCase{"StartsOnLastCharacter", Abc, RemoveRange("10", "10"), Abc},
                    StepCase{"WholeNameIsKept", Abc, RemoveRange("1", "10"), Abc},
                    StepCase{"WholeShortNameIsKept", QStringLiteral("ab"), RemoveRange("1", "2"),
                             QStringLiteral("ab")},
                    StepCase{"FromAfterTo", Abc, RemoveRange("4", "2"), Abc},
                    StepCase{"FromZero", Abc, RemoveRange("0", "3"), Abc},
                    StepCase{"ToBeyondLength", Abc, RemoveRange("3", "11"), Abc},
                    StepCase{"EmptyFields", Abc, RemoveRange("", ""), Abc}),
    CaseName<StepCase>);

// Ignoring case, the first match in "Photo photo.jpg" is the capitalised word; with case it is the
// second word. That is why the two cases keep different halves. The accented case shows that
// ignoring case reaches beyond ASCII.
INSTANTIATE_TEST_SUITE_P(RemoveText, ChainStepTest,
                         testing::Values(StepCase{"IgnoringCase", QStringLiteral("Photo photo.jpg"),
                                                  RemoveText("photo", false), QStringLiteral(" photo.jpg")},
                                         StepCase{"CaseSensitive", QStringLiteral("Photo photo.jpg"),
                                                  RemoveText("photo", true), QStringLiteral("Photo .jpg")},
                                         StepCase{"InTheMiddle", QStringLiteral("abcXYdef"),
                                                  RemoveText("XY", false), QStringLiteral("abcdef")},
                                         StepCase{"OnlyTheFirst", QStringLiteral("a-a-a"),
                                                  RemoveText("a", false), QStringLiteral("-a-a")},
                                         StepCase{"NotFound", Abc, RemoveText("xyz", false), Abc},
                                         StepCase{"LongerThanName", QStringLiteral("ab"),
                                                  RemoveText("abc", false), QStringLiteral("ab")},
                                         StepCase{"EmptyText", Abc, RemoveText("", false), Abc},
                                         StepCase{"AccentedIgnoringCase", QStringLiteral("ÉTÉ été.txt"),
                                                  RemoveText("été", false), QStringLiteral(" été.txt")}),
                         CaseName<StepCase>);

// An insert position must name a character that exists: 10 puts the dash before the last "t", and
// 11, just past the end, is refused. A suffix goes after the whole name, extension included.
// Blanks are text like any other, but an empty text adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Add, ChainStepTest,
    testing::Values(StepCase{"Prefix", Abc, Prefix("new_"), QStringLiteral("new_abcdef.txt")},
                    StepCase{"PrefixOfBlanks", Abc, Prefix("  "), QStringLiteral("  abcdef.txt")},
                    StepCase{"EmptyPrefix", Abc, Prefix(""), Abc},
                    StepCase{"SuffixAfterExtension", Abc, Suffix("_old"), QStringLiteral("abcdef.txt_old")},
                    StepCase{"InsertAtOne", Abc, Insert1("-", "1"), QStringLiteral("-abcdef.txt")},
                    StepCase{"InsertAtThree", Abc, Insert1("-", "3"), QStringLiteral("ab-cdef.txt")},
                    StepCase{"InsertAtLast", Abc, Insert1("-", "10"), QStringLiteral("abcdef.tx-t")},
                    StepCase{"InsertAfterEndRefused", Abc, Insert1("-", "11"), Abc},
                    StepCase{"InsertAtZero", Abc, Insert1("-", "0"), Abc},
                    StepCase{"InsertEmptyText", Abc, Insert1("", "3"), Abc},
                    StepCase{"InsertOfBlank", Abc, Insert1(" ", "2"), QStringLiteral("a bcdef.txt")},
                    StepCase{"SecondInsertCountsInFirstResult", Abc,
                             Both(Insert1("XX", "1"),
                                  [](RenameOptions& o) {
                                      // The position counts in the name as the first insert left
                                      // it: "XXabcdef.txt" takes the dash at 3, giving
                                      // "XX-abcdef.txt".
                                      o.cbAddInsert2 = true;
                                      o.edAddInsert2 = QStringLiteral("-");
                                      o.edAddInsertPos2 = QStringLiteral("3");
                                  }),
                             QStringLiteral("XX-abcdef.txt")}),
    CaseName<StepCase>);

// The second pair runs first: "ab" becomes "ac" by b to c, then "bc" by a to b. In the other order
// it would be "bb" and then "cc". An empty replacement does not delete; the step is skipped.
// Inserted text is replaced too, so "ab" grows to "aab" and ends as "xxb".
INSTANTIATE_TEST_SUITE_P(
    Replace, ChainStepTest,
    testing::Values(StepCase{"EveryOccurrenceIgnoringCase", QStringLiteral("a.b.a"), Replace1("A", "x"),
                             QStringLiteral("x.b.x")},
                    StepCase{"CaseSensitive", QStringLiteral("a.b.a"), Replace1("A", "x", true),
                             QStringLiteral("a.b.a")},
                    StepCase{"EmptyReplacementChangesNothing", QStringLiteral("a.b.a"), Replace1("a", ""),
                             QStringLiteral("a.b.a")},
                    StepCase{"EmptyFindChangesNothing", QStringLiteral("a.b.a"), Replace1("", "x"),
                             QStringLiteral("a.b.a")},
                    StepCase{"SecondRunsFirst", QStringLiteral("ab"),
                             Both(Replace1("a", "b"), Replace2("b", "c")), QStringLiteral("bc")},
                    StepCase{"SecondCaseSensitive", QStringLiteral("File.TXT"), Replace2("txt", "doc", true),
                             QStringLiteral("File.TXT")},
                    StepCase{"AfterInsert", QStringLiteral("ab"), Both(Insert1("a", "2"), Replace1("a", "x")),
                             QStringLiteral("xxb")}),
    CaseName<StepCase>);

// Once a Remove rule has emptied the name, the later steps see the empty name.
INSTANTIATE_TEST_SUITE_P(
    EmptiedName, ChainStepTest,
    testing::Values(
        StepCase{"PrefixAlone", Abc, Both(RemoveFirst("12"), Prefix("p")), QStringLiteral("p")},
        StepCase{"SuffixAlone", Abc, Both(RemoveLast("10"), Suffix("s")), QStringLiteral("s")},
        StepCase{"InsertLeavesEmpty", Abc, Both(RemoveFirst("10"), Insert1("-", "1")), QString()},
        StepCase{"RangeLeavesEmpty", Abc, Both(RemoveFirst("10"), RemoveRange("1", "1")), QString()},
        StepCase{"ReplaceLeavesEmpty", Abc, Both(RemoveFirst("10"), Replace1("a", "b")), QString()}),
    CaseName<StepCase>);

// Positions and lengths count characters, whatever their size in UTF-16.
INSTANTIATE_TEST_SUITE_P(
    Characters, ChainStepTest,
    testing::Values(
        StepCase{"RemoveFirstEmoji", QStringLiteral("🎉party.txt"), RemoveFirst("1"),
                 QStringLiteral("party.txt")},
        StepCase{"RemoveLastEmoji", QStringLiteral("abc🎉"), RemoveLast("1"), QStringLiteral("abc")},
        StepCase{"RemoveLastAccented", QStringLiteral("café.txt"), RemoveLast("4"), QStringLiteral("café")},
        StepCase{"RemoveRangeEmoji", QStringLiteral("a🎉b.txt"), RemoveRange("2", "2"),
                 QStringLiteral("ab.txt")},
        StepCase{"RemoveRangeCyrillic", QStringLiteral("Привет.txt"), RemoveRange("2", "5"),
                 QStringLiteral("Пт.txt")},
        StepCase{"RangeOnLastOfEmojis", QStringLiteral("🎉🎉🎉"), RemoveRange("3", "3"), QStringLiteral("🎉🎉🎉")},
        StepCase{"InsertAfterEmoji", QStringLiteral("🎉x.txt"), Insert1("-", "2"), QStringLiteral("🎉-x.txt")},
        StepCase{"InsertAtLastCyrillic", QStringLiteral("Привет"), Insert1("-", "6"),
                 QStringLiteral("Приве-т")},
        StepCase{"InsertAfterCyrillicEndRefused", QStringLiteral("Привет"), Insert1("-", "7"),
                 QStringLiteral("Привет")},
        StepCase{"RemoveTextAfterEmoji", QStringLiteral("🎉ab🎉ab"), RemoveText("ab", true),
                 QStringLiteral("🎉🎉ab")}),
    CaseName<StepCase>);

// The Name/Extension steps.
Rules FileName(int mode, int letterCase, const char* text = "")
{
    // The letter case applies to the kept name in mode NoChange and to the given text in the other
    // modes, so a prefix "trip " in upper case leaves the name after it as it was.
    return [=](RenameOptions& o) {
        o.cbFileName = true;
        o.pmFileName = mode;
        o.pmFileNameCase = letterCase;
        o.edFileName = QString::fromUtf8(text);
    };
}

Rules Extension(int mode, int letterCase, const char* text = "")
{
    // Works as FileName does, on the part after the last dot. When the text to write is empty the
    // step leaves the name alone, so this rule cannot strip an extension.
    return [=](RenameOptions& o) {
        o.cbExt = true;
        o.pmExt = mode;
        o.pmExtCase = letterCase;
        o.edExt = QString::fromUtf8(text);
    };
}

// The values are the indexes the engine reads from pmFileName and pmExt, so their order must stay;
// a new entry in front would shift every case that uses them.
enum { NoChange, Change, PrefixMode, SuffixMode };
// These are the numbers of the letter-case choice, in the order ApplyCaseChoice takes them, 0 for
// no change up to 4 for all words. The order must stay.
enum { SameCase, Lower, Upper, CapitaliseFirst, CapitaliseAll };

// Mixed case before the dot and upper case after it make it visible in a result which of the two
// parts a step has touched.
const QString Photo = QStringLiteral("My Photo.JPG");
const QString Readme = QStringLiteral("README");

// The extension starts at the last dot, so "archive.tar.gz" in upper case keeps only "gz". A
// leading dot starts no extension, and a name ending in a dot has an empty one whose dot is kept:
// "notes." changed to "x" gives "x.". An empty new name still leaves ".JPG". The step is off while
// List or Build is on, and it runs before the Remove steps: the prefix "ab" is what RemoveFirst
// then takes away.
INSTANTIATE_TEST_SUITE_P(
    FileName, ChainStepTest,
    testing::Values(
        StepCase{"NoChangeLower", Photo, FileName(NoChange, Lower), QStringLiteral("my photo.JPG")},
        StepCase{"NoChangeUpper", Photo, FileName(NoChange, Upper), QStringLiteral("MY PHOTO.JPG")},
        StepCase{"NoChangeCapitaliseFirst", Photo, FileName(NoChange, CapitaliseFirst),
                 QStringLiteral("My photo.JPG")},
        StepCase{"NoChangeCapitaliseFirstLowersTheRest", QStringLiteral("hELLO wORLD.txt"),
                 FileName(NoChange, CapitaliseFirst), QStringLiteral("Hello world.txt")},
        StepCase{"NoChangeSameCase", Photo, FileName(NoChange, SameCase), Photo},
        StepCase{"ChangeUpper", Photo, FileName(Change, Upper, "holiday"), QStringLiteral("HOLIDAY.JPG")},
        StepCase{"ChangeLowerLeavesExtension", Photo, FileName(Change, Lower, "NEW"),
                 QStringLiteral("new.JPG")},
        StepCase{"Prefix", Photo, FileName(PrefixMode, SameCase, "Trip "),
                 QStringLiteral("Trip My Photo.JPG")},
        StepCase{"PrefixUpperKeepsTheName", Photo, FileName(PrefixMode, Upper, "trip "),
                 QStringLiteral("TRIP My Photo.JPG")},
        StepCase{"Suffix", Photo, FileName(SuffixMode, SameCase, " (copy)"),
                 QStringLiteral("My Photo (copy).JPG")},
        StepCase{"ChangeWithoutExtension", Readme, FileName(Change, SameCase, "notes"),
                 QStringLiteral("notes")},
        StepCase{"ChangeToEmptyKeepsDotAndExtension", Photo, FileName(Change, SameCase),
                 QStringLiteral(".JPG")},
        StepCase{"ChangeToEmptyWithoutExtension", Readme, FileName(Change, SameCase), QString()},
        StepCase{"EmptyPrefix", Photo, FileName(PrefixMode, SameCase), Photo},
        StepCase{"EmptySuffix", Photo, FileName(SuffixMode, SameCase), Photo},
        StepCase{"SeveralDots", QStringLiteral("archive.tar.gz"), FileName(NoChange, Upper),
                 QStringLiteral("ARCHIVE.TAR.gz")},
        StepCase{"LeadingDotIsNoExtension", QStringLiteral(".profile"), FileName(NoChange, SameCase),
                 QStringLiteral(".profile")},
        StepCase{"LeadingDotUpper", QStringLiteral(".profile"), FileName(NoChange, Upper),
                 QStringLiteral(".PROFILE")},
        StepCase{"EndingInDotKeepsTheDot", QStringLiteral("notes."), FileName(NoChange, SameCase),
                 QStringLiteral("notes.")},
        StepCase{"EndingInDotUpper", QStringLiteral("notes."), FileName(NoChange, Upper),
                 QStringLiteral("NOTES.")},
        StepCase{"EndingInDotChange", QStringLiteral("notes."), FileName(Change, SameCase, "x"),
                 QStringLiteral("x.")},
        StepCase{"EndingInDotSuffix", QStringLiteral("notes."), FileName(SuffixMode, SameCase, "-1"),
                 QStringLiteral("notes-1.")},
        StepCase{"UnknownModeActsAsNoChange", Photo, FileName(7, Upper, "x"), QStringLiteral("MY PHOTO.JPG")},
        StepCase{"UnknownCaseActsAsSameCase", Photo, FileName(NoChange, 9), Photo},
        StepCase{"OffWhileListIsOn", Photo,
                 Both(FileName(NoChange, Upper), [](RenameOptions& o) { o.cbList = true; }), Photo},
        StepCase{"OffWhileBuildIsOn", Photo,
                 Both(FileName(NoChange, Upper), [](RenameOptions& o) { o.cbBuild = true; }), Photo},
        StepCase{"ThenExtension", Photo,
                 Both(FileName(Change, SameCase, "holiday"), Extension(Change, SameCase, "png")),
                 QStringLiteral("holiday.png")},
        StepCase{"BeforeRemoveFirst", Photo, Both(FileName(PrefixMode, SameCase, "ab"), RemoveFirst("2")),
                 Photo}),
    CaseName<StepCase>);

// A dot is added only where the name has no extension dot: "README" becomes "README.x", while
// "notes." becomes "notes.txt" with its one dot. Prefix and suffix join the old extension
// directly, giving "oldJPG" or "JPG_bak". With nothing to write the name stays as it is, which
// covers the empty text, "README" in mode NoChange and the bare dot of "notes.".
INSTANTIATE_TEST_SUITE_P(
    Extension, ChainStepTest,
    testing::Values(
        StepCase{"NoChangeLower", Photo, Extension(NoChange, Lower), QStringLiteral("My Photo.jpg")},
        StepCase{"NoChangeSameCase", Photo, Extension(NoChange, SameCase), Photo},
        StepCase{"Change", Photo, Extension(Change, SameCase, "png"), QStringLiteral("My Photo.png")},
        StepCase{"ChangeUpper", Photo, Extension(Change, Upper, "png"), QStringLiteral("My Photo.PNG")},
        StepCase{"PrefixWithoutSeparator", Photo, Extension(PrefixMode, SameCase, "old"),
                 QStringLiteral("My Photo.oldJPG")},
        StepCase{"SuffixWithoutSeparator", Photo, Extension(SuffixMode, SameCase, "_bak"),
                 QStringLiteral("My Photo.JPG_bak")},
        StepCase{"ChangeWithoutExtension", Readme, Extension(Change, SameCase, "txt"),
                 QStringLiteral("README.txt")},
        StepCase{"PrefixWithoutExtension", Readme, Extension(PrefixMode, SameCase, "x"),
                 QStringLiteral("README.x")},
        StepCase{"SuffixWithoutExtension", Readme, Extension(SuffixMode, SameCase, "x"),
                 QStringLiteral("README.x")},
        StepCase{"NoChangeWithoutExtension", Readme, Extension(NoChange, Upper), Readme},
        StepCase{"EmptyTextNeverRemoves", Photo, Extension(Change, SameCase), Photo},
        StepCase{"SeveralDots", QStringLiteral("archive.tar.gz"), Extension(Change, SameCase, "zip"),
                 QStringLiteral("archive.tar.zip")},
        StepCase{"LeadingDotGetsOne", QStringLiteral(".profile"), Extension(Change, SameCase, "txt"),
                 QStringLiteral(".profile.txt")},
        StepCase{"EndingInDotChange", QStringLiteral("notes."), Extension(Change, SameCase, "txt"),
                 QStringLiteral("notes.txt")},
        StepCase{"EndingInDotNoChange", QStringLiteral("notes."), Extension(NoChange, Upper),
                 QStringLiteral("notes.")},
        StepCase{"OffWhileListIsOn", Photo,
                 Both(Extension(NoChange, Lower), [](RenameOptions& o) { o.cbList = true; }), Photo}),
    CaseName<StepCase>);

// A word starts after blanks, "_", "-", a dot or an emoji, but not after an apostrophe, a digit, a
// combining mark or an odd byte: "2nd" keeps its small "n". Changing case may change the length,
// as "straße" to "STRASSE" does. In the byte strings C is spelled \x43 and c \x63 where they
// follow \xe9, since a hex escape takes in all the hex digits after it and the plain letter would
// join the number.
INSTANTIATE_TEST_SUITE_P(
    LetterCase, ChainStepTest,
    testing::Values(StepCase{"AllWordsAfterSeparators", QStringLiteral("my_photo-final (2).jpg"),
                             FileName(NoChange, CapitaliseAll), QStringLiteral("My_Photo-Final (2).jpg")},
                    StepCase{"AllWordsLowersTheRest", QStringLiteral("hELLO wORLD.txt"),
                             FileName(NoChange, CapitaliseAll), QStringLiteral("Hello World.txt")},
                    StepCase{"AllWordsKeepsApostrophe", QStringLiteral("don't stop.txt"),
                             FileName(NoChange, CapitaliseAll), QStringLiteral("Don't Stop.txt")},
                    StepCase{"AllWordsAfterDigits", QStringLiteral("2nd place.txt"),
                             FileName(NoChange, CapitaliseAll), QStringLiteral("2nd Place.txt")},
                    StepCase{"AllWordsAccented", QStringLiteral("éCOLE été.txt"),
                             FileName(NoChange, CapitaliseAll), QStringLiteral("École Été.txt")},
                    StepCase{"AllWordsCombiningMark", QStringLiteral("e\u0301te\u0301 soleil.txt"),
                             FileName(NoChange, CapitaliseAll), QStringLiteral("E\u0301te\u0301 Soleil.txt")},
                    StepCase{"AllWordsCyrillic", QStringLiteral("добрый ДЕНЬ.txt"),
                             FileName(NoChange, CapitaliseAll), QStringLiteral("Добрый День.txt")},
                    StepCase{"AllWordsAfterEmoji", QStringLiteral("🎉party time.txt"),
                             FileName(NoChange, CapitaliseAll), QStringLiteral("🎉Party Time.txt")},
                    StepCase{"AllWordsOfExtension", QStringLiteral("a.tar gz"),
                             Extension(NoChange, CapitaliseAll), QStringLiteral("a.Tar Gz")},
                    StepCase{"UpperSharpS", QStringLiteral("straße.txt"), FileName(NoChange, Upper),
                             QStringLiteral("STRASSE.txt")},
                    StepCase{"LowerAccented", QStringLiteral("ÉCOLE.TXT"), FileName(NoChange, Lower),
                             QStringLiteral("école.TXT")},
                    StepCase{"LowerCyrillic", QStringLiteral("ДЕНЬ.txt"), FileName(NoChange, Lower),
                             QStringLiteral("день.txt")},
                    StepCase{"UpperPlain", QStringLiteral("abc-XYZ_09.txt"), FileName(NoChange, Upper),
                             QStringLiteral("ABC-XYZ_09.txt")},
                    StepCase{"CapitaliseFirstEmpty", QStringLiteral("a.txt"),
                             FileName(Change, CapitaliseFirst), QStringLiteral(".txt")},
                    // Names from a legacy encoding keep their odd bytes; such
                    // a byte stands inside a word.
                    StepCase{"LowerKeepsOddBytes", PathBytes::Decode("Caf\xe9 Menu.TXT"),
                             FileName(NoChange, Lower), PathBytes::Decode("caf\xe9 menu.TXT")},
                    StepCase{"UpperKeepsOddBytes", PathBytes::Decode("\xe9t\xe9 caf\xe9.txt"),
                             FileName(NoChange, Upper), PathBytes::Decode("\xe9T\xe9 CAF\xe9.txt")},
                    StepCase{"CapitaliseFirstKeepsOddBytes", PathBytes::Decode("CAF\xe9 MENU.txt"),
                             FileName(NoChange, CapitaliseFirst), PathBytes::Decode("Caf\xe9 menu.txt")},
                    StepCase{"AllWordsKeepOddBytes", PathBytes::Decode("\xe9\x43OLE caf\xe9s.txt"),
                             FileName(NoChange, CapitaliseAll),
                             PathBytes::Decode("\xe9\x63ole Caf\xe9s.txt")},
                    StepCase{"ExtensionKeepsOddBytes", PathBytes::Decode("Menu.T\xe9XT"),
                             Extension(NoChange, Lower), PathBytes::Decode("Menu.t\xe9xt")},
                    StepCase{"ExtensionAllWordsKeepsOddBytes", PathBytes::Decode("Menu.t\xe9xt"),
                             Extension(NoChange, CapitaliseAll), PathBytes::Decode("Menu.T\xe9xt")}),
    CaseName<StepCase>);

// Whole computations.

TEST_F(EngineTest, EmptyListGivesNothingAndCutsNothing)
{
    // The pad has two characters and the position is valid, so with even one row the pad would be
    // cut. An empty list must end the computation before that, or the window's field would change
    // with nothing to number.
    RenameOptions options;
    options.cbNumPos = true;
    options.edNumPos = QStringLiteral("1");
    options.edNumPad = QStringLiteral("00");
    const RenameResult result = Run({}, options);
    EXPECT_TRUE(result.names.isEmpty());
    EXPECT_FALSE(result.cutPad.has_value());
}

TEST_F(EngineTest, AllRulesOffGivesTheOriginalNames)
{
    // The empty name is in the list on purpose of the comparison: it too must come back as a row,
    // so that names and rows keep the same count.
    const QStringList names = {Abc, QStringLiteral(".profile"), QStringLiteral("🎉"), QString()};
    EXPECT_EQ(Names(names, [](RenameOptions&) {}), names);
}

TEST_F(EngineTest, TwoComputationsGiveTheSameNames)
{
    // The same engine runs twice. Were the counter kept between computations, the second run would
    // begin at 3 instead of 1.
    const std::vector<RenameRow> rows = Rows({Abc, Photo});
    RenameOptions options;
    Prefix("new_")(options);
    Number("1")(options);
    const QStringList first = Run(rows, options).names;
    EXPECT_EQ(Run(rows, options).names, first);
    EXPECT_EQ(first, (QStringList{QStringLiteral("1new_abcdef.txt"), QStringLiteral("2new_My Photo.JPG")}));
}

TEST_F(EngineTest, OnlySelectedRowsGetTheRules)
{
    // Only row 1 is selected. The second check passes the same selection without the option and
    // expects the prefix on all three rows.
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(Names(names, Both(Prefix("x"), [](RenameOptions& o) { o.cbOnlySelected = true; }), {1}),
              (QStringList{QStringLiteral("a"), QStringLiteral("xb"), QStringLiteral("c")}));
    // The selection counts only while the box is checked.
    EXPECT_EQ(Names(names, Prefix("x"), {1}),
              (QStringList{QStringLiteral("xa"), QStringLiteral("xb"), QStringLiteral("xc")}));
}

TEST_F(EngineTest, OnlySelectedWithoutSelectionChangesNothing)
{
    // With the option on and no row selected, no row is meant, not the whole list. Both the chain
    // and the numbering must follow this, so one rule of each is switched on.
    const QStringList names = {QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    EXPECT_EQ(Names(names,
                    [](RenameOptions& o) {
                        Prefix("x")(o);
                        o.cbOnlySelected = true;
                        o.cbNumPos = true;
                        o.edNumPos = QStringLiteral("1");
                    }),
              names);
}

// The List pass.
struct ListCase
{
    // In the cases, mode 0 takes the line as the whole name, 1 as the part before the row's own
    // extension, and 2 as the extension. Originals and lines may differ in number.
    const char* name;
    QStringList originals;
    QStringList lines;
    int mode;
    QStringList expected;
};

class ListPassTest : public EngineTest, public testing::WithParamInterface<ListCase>
{
};

TEST_P(ListPassTest, WritesLineIToRowI)
{
    // Only the List options are set, so the expected names show this pass without the later steps.
    const ListCase& c = GetParam();
    EXPECT_EQ(Names(c.originals,
                    [&c](RenameOptions& o) {
                        o.cbList = true;
                        o.pmList = c.mode;
                        o.listLines = c.lines;
                    }),
              c.expected);
}

// In mode 1 a row without an extension gets the bare line, which holds for ".profile" too. In mode
// 2 only the part after the last dot changes, and "README" gains a dot. A mode outside the three
// acts as 0. Rows past the last line keep their names, lines past the last row are ignored, and an
// empty line in mode 0 gives an empty name, unlike a missing one.
INSTANTIATE_TEST_SUITE_P(
    Modes, ListPassTest,
    testing::Values(ListCase{"ReplaceAll",
                             {QStringLiteral("IMG_0001.JPG"), Readme},
                             {QStringLiteral("Beach 01.jpg"), QStringLiteral("x")},
                             0,
                             {QStringLiteral("Beach 01.jpg"), QStringLiteral("x")}},
                    ListCase{
                        "ReplaceAllEmptyLine", {QStringLiteral("IMG_0001.JPG")}, {QString()}, 0, {QString()}},
                    ListCase{"ReplaceFileName",
                             {QStringLiteral("IMG_0001.JPG"), Readme},
                             {QStringLiteral("Beach"), QStringLiteral("Beach")},
                             1,
                             {QStringLiteral("Beach.JPG"), QStringLiteral("Beach")}},
                    ListCase{"ReplaceFileNameLeadingDot",
                             {QStringLiteral(".profile")},
                             {QStringLiteral("x")},
                             1,
                             {QStringLiteral("x")}},
                    ListCase{"ReplaceExtension",
                             {QStringLiteral("photo.jpeg"), Readme},
                             {QStringLiteral("jpg"), QStringLiteral("jpg")},
                             2,
                             {QStringLiteral("photo.jpg"), QStringLiteral("README.jpg")}},
                    ListCase{"ReplaceExtensionSeveralDots",
                             {QStringLiteral("a.tar.gz")},
                             {QStringLiteral("zip")},
                             2,
                             {QStringLiteral("a.tar.zip")}},
                    ListCase{"UnknownModeReplacesAll",
                             {QStringLiteral("photo.jpeg")},
                             {QStringLiteral("new")},
                             5,
                             {QStringLiteral("new")}},
                    ListCase{"FewerLinesThanRows",
                             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                             {QStringLiteral("x")},
                             0,
                             {QStringLiteral("x"), QStringLiteral("b"), QStringLiteral("c")}},
                    ListCase{"MoreLinesThanRows",
                             {QStringLiteral("a")},
                             {QStringLiteral("x"), QStringLiteral("y")},
                             0,
                             {QStringLiteral("x")}},
                    ListCase{"EmptyTable",
                             {QStringLiteral("a"), QStringLiteral("b")},
                             {},
                             0,
                             {QStringLiteral("a"), QStringLiteral("b")}}),
    [](const testing::TestParamInfo<ListCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(EngineTest, ListDoesNothingWhileBuildIsOn)
{
    // Switching Build on is enough to turn the List pass off. No template is set here, so the
    // original name must come out, not the line "x".
    EXPECT_EQ(Names({Abc},
                    [](RenameOptions& o) {
                        o.cbList = true;
                        o.listLines = {QStringLiteral("x")};
                        o.cbBuild = true;
                    }),
              QStringList{Abc});
}

TEST_F(EngineTest, ListedNamesAndTheRowsPastTheLinesGetTheOtherRules)
{
    // The first row takes "x.txt" from its line, then the prefix and the number: "1p_x.txt". The
    // second has no line but still goes through the chain and gets number 2, built on its original
    // name.
    EXPECT_EQ(Names({QStringLiteral("a.txt"), QStringLiteral("b.txt")},
                    [](RenameOptions& o) {
                        o.cbList = true;
                        o.listLines = {QStringLiteral("x.txt")};
                        Prefix("p_")(o);
                        Number("1")(o);
                    }),
              (QStringList{QStringLiteral("1p_x.txt"), QStringLiteral("2p_b.txt")}));
}

TEST_F(EngineTest, ListWithOnlySelectedKeepsLinesByRow)
{
    // A line belongs to the row with the same index. Rows 1 and 3 get L1 and L3; if lines were
    // handed out to selected rows in turn, they would get L0 and L1.
    const QStringList originals = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                   QStringLiteral("d")};
    EXPECT_EQ(
        Names(originals,
              [](RenameOptions& o) {
                  o.cbList = true;
                  o.cbOnlySelected = true;
                  o.listLines = {QStringLiteral("L0"), QStringLiteral("L1"), QStringLiteral("L2"),
                                 QStringLiteral("L3")};
              },
              {1, 3}),
        (QStringList{QStringLiteral("a"), QStringLiteral("L1"), QStringLiteral("c"), QStringLiteral("L3")}));
}

// The Number pass.
struct NumberCase
{
    // The case's name becomes the test's name through the lambda given to each suite below, so it
    // must be unique within its suite and made of letters and digits.
    const char* name;
    QStringList originals;
    Rules rules;
    QStringList expected;
};

class NumberPassTest : public EngineTest, public testing::WithParamInterface<NumberCase>
{
};

TEST_P(NumberPassTest, NumbersTheCountedRows)
{
    // No selection is passed, so these cases count all rows; numbering of selected rows has its
    // own tests further down.
    const NumberCase& c = GetParam();
    EXPECT_EQ(Names(c.originals, c.rules), c.expected);
}

// Equal names leave the number as the only difference between the rows of a result.
QStringList Repeated(const QString& name, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(name);
    return names;
}

// Builds what rows named "x" become when the number goes in at position 1, so a case can list the
// numbers alone.
QStringList Numbered(const QStringList& numbers)
{
    QStringList names;
    for (const QString& number : numbers)
        names.append(number + QStringLiteral("x"));
    return names;
}

// Writes the numbers with leading zeros up to the width: Sequence(1, 10, 2) gives "01" to "10".
// The width is given by the caller, so a case states the width it expects instead of repeating the
// engine's formula.
QStringList Sequence(int first, int count, int width)
{
    QStringList numbers;
    for (int i = 0; i < count; ++i)
        numbers.append(QStringLiteral("%1").arg(first + i, width, 10, QChar(u'0')));
    return numbers;
}

// Six and ten characters: position 7 lies just after the first name and inside the second, and
// position 9 is out of reach for the first only.
const QStringList Short = {QStringLiteral("ab.txt"), QStringLiteral("abcdef.txt")};

// A number may stand right after the last character, so the highest position is the length plus
// one: 7 for "ab.txt". A row too short for the position keeps its name but uses up its number,
// which is why position 9 gives the second row a 2. Numbers go in after the replace steps: "a1"
// becomes "a9" and then "1a9", the new 1 staying untouched.
INSTANTIATE_TEST_SUITE_P(
    Positions, NumberPassTest,
    testing::Values(
        NumberCase{"AtOne",
                   Short,
                   Number("1", "1", "1", 0, "", "-"),
                   {QStringLiteral("1-ab.txt"), QStringLiteral("2-abcdef.txt")}},
        NumberCase{"AtThree",
                   Short,
                   Number("3", "1", "1", 0, "", "-"),
                   {QStringLiteral("ab1-.txt"), QStringLiteral("ab2-cdef.txt")}},
        NumberCase{"AfterLastCharacter",
                   Short,
                   Number("7", "1", "1", 0, "", "-"),
                   {QStringLiteral("ab.txt1-"), QStringLiteral("abcdef2-.txt")}},
        NumberCase{"TooShortRowStillCounts",
                   Short,
                   Number("9", "1", "1", 0, "", "-"),
                   {QStringLiteral("ab.txt"), QStringLiteral("abcdef.t2-xt")}},
        NumberCase{"EmptyPosition", Short, Number(""), Short},
        NumberCase{"ZeroPosition", Short, Number("0"), Short},
        NumberCase{"PositionNotANumber", Short, Number("abc"), Short},
        NumberCase{"SwitchedOff", Short, [](RenameOptions& o) { o.edNumPos = QStringLiteral("1"); }, Short},
        NumberCase{"AfterEmoji", {QStringLiteral("🎉.txt")}, Number("2"), {QStringLiteral("🎉1.txt")}},
        NumberCase{"AfterTwoEmojis", {QStringLiteral("🎉🎉")}, Number("3"), {QStringLiteral("🎉🎉1")}},
        NumberCase{"BeyondTwoEmojis", {QStringLiteral("🎉🎉")}, Number("4"), {QStringLiteral("🎉🎉")}},
        NumberCase{"InCyrillic", {QStringLiteral("Привет")}, Number("4", "7"), {QStringLiteral("При7вет")}},
        NumberCase{"NotTouchedByReplace",
                   {QStringLiteral("a1")},
                   Both(Number("1", "1"), Replace1("1", "9")),
                   {QStringLiteral("1a9")}}),
    [](const testing::TestParamInfo<NumberCase>& testCase) { return std::string(testCase.param.name); });

// An increment of zero or less, or an empty one, counts by 1, but an empty start is 0. A start
// beyond 32 bits is held at 2147483647, while the counter itself is wider and goes on to
// 2147483648. For the negative start the padded width comes from -5 + 3 = -2, two characters with
// the sign, so "-5" is already full.
INSTANTIATE_TEST_SUITE_P(
    Counting, NumberPassTest,
    testing::Values(
        NumberCase{"EmptyIncrementCountsByOne", Repeated(QStringLiteral("x"), 3), Number("1", "1", ""),
                   Numbered({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})},
        NumberCase{"ZeroIncrementCountsByOne", Repeated(QStringLiteral("x"), 3), Number("1", "1", "0"),
                   Numbered({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})},
        NumberCase{"NegativeIncrementCountsByOne", Repeated(QStringLiteral("x"), 3), Number("1", "1", "-3"),
                   Numbered({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})},
        NumberCase{"EmptyStartIsZero", Repeated(QStringLiteral("x"), 2), Number("1", ""),
                   Numbered({QStringLiteral("0"), QStringLiteral("1")})},
        NumberCase{"StepOfFive", Repeated(QStringLiteral("x"), 3), Number("1", "10", "5"),
                   Numbered({QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20")})},
        NumberCase{"NegativeStart", Repeated(QStringLiteral("x"), 3), Number("1", "-5", "1", 2, "0"),
                   Numbered({QStringLiteral("-5"), QStringLiteral("-4"), QStringLiteral("-3")})},
        NumberCase{"BeyondThirtyTwoBits", Repeated(QStringLiteral("x"), 3),
                   Number("1", "2147483647", "2147483647"),
                   Numbered({QStringLiteral("2147483647"), QStringLiteral("4294967294"),
                             QStringLiteral("6442450941")})},
        NumberCase{"StartHeldAtTheLimit", Repeated(QStringLiteral("x"), 2), Number("1", "99999999999"),
                   Numbered({QStringLiteral("2147483647"), QStringLiteral("2147483648")})}),
    [](const testing::TestParamInfo<NumberCase>& testCase) { return std::string(testCase.param.name); });

// The width is that of start plus rows times increment, one step past the last number. Nine rows
// from 1 give 10 and so two digits, though no number reaches 10; 99 rows give 100 and so three.
// With the pad after the number, 7 becomes "70", which looks like another number but is what side
// 1 does. A side above 2 acts as 2, and an emoji counts as one pad character.
INSTANTIATE_TEST_SUITE_P(
    Padding, NumberPassTest,
    testing::Values(
        NumberCase{"RightNineRows", Repeated(QStringLiteral("x"), 9), Number("1", "1", "1", 2, "0"),
                   Numbered(Sequence(1, 9, 2))},
        NumberCase{"RightTenRows", Repeated(QStringLiteral("x"), 10), Number("1", "1", "1", 2, "0"),
                   Numbered(Sequence(1, 10, 2))},
        NumberCase{"RightNinetyNineRows", Repeated(QStringLiteral("x"), 99), Number("1", "1", "1", 2, "0"),
                   Numbered(Sequence(1, 99, 3))},
        NumberCase{"LeftPutsPadAfterNumber", Repeated(QStringLiteral("x"), 9), Number("1", "7", "1", 1, "0"),
                   Numbered({QStringLiteral("70"), QStringLiteral("80"), QStringLiteral("90"),
                             QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                             QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15")})},
        NumberCase{
            "NoneDoesNotPad", Repeated(QStringLiteral("x"), 10), Number("1", "1", "1", 0, "0"),
            Numbered({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                      QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                      QStringLiteral("9"), QStringLiteral("10")})},
        NumberCase{
            "EmptyPadAddsNothing", Repeated(QStringLiteral("x"), 10), Number("1", "1", "1", 2, ""),
            Numbered({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                      QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                      QStringLiteral("9"), QStringLiteral("10")})},
        NumberCase{"UnknownSideAboveRightIsRight", Repeated(QStringLiteral("x"), 10),
                   Number("1", "1", "1", 5, "0"), Numbered(Sequence(1, 10, 2))},
        NumberCase{
            "EmojiPad", Repeated(QStringLiteral("x"), 10), Number("1", "9", "1", 2, "🎉"),
            Numbered({QStringLiteral("🎉9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                      QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"),
                      QStringLiteral("17"), QStringLiteral("18")})},
        NumberCase{"SuffixAfterPadding",
                   Repeated(QStringLiteral("x"), 10),
                   Number("2", "1", "1", 2, "0", " - "),
                   {QStringLiteral("x01 - "), QStringLiteral("x02 - "), QStringLiteral("x03 - "),
                    QStringLiteral("x04 - "), QStringLiteral("x05 - "), QStringLiteral("x06 - "),
                    QStringLiteral("x07 - "), QStringLiteral("x08 - "), QStringLiteral("x09 - "),
                    QStringLiteral("x10 - ")}}),
    [](const testing::TestParamInfo<NumberCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(EngineTest, OnlySelectedRowsUseUpNumbersAndWidthCountsAllRows)
{
    // All ten rows enter the width, 1 + 10 = 11, so the three selected ones get "01", "02" and
    // "03". Counting only those three would give 1 + 3 = 4 and no zero.
    const QStringList names = Repeated(QStringLiteral("x"), 10);
    EXPECT_EQ(
        Names(names, Both(Number("1", "1", "1", 2, "0"), [](RenameOptions& o) { o.cbOnlySelected = true; }),
              {1, 4, 9}),
        (QStringList{QStringLiteral("x"), QStringLiteral("01x"), QStringLiteral("x"), QStringLiteral("x"),
                     QStringLiteral("02x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"),
                     QStringLiteral("x"), QStringLiteral("03x")}));
}

TEST_F(EngineTest, TooShortSelectedRowUsesUpItsNumber)
{
    // The name "a" allows positions up to 2, so position 4 is out of reach and the row keeps its
    // name. It still takes number 1, and the next selected row gets 2.
    EXPECT_EQ(Names({QStringLiteral("abcd"), QStringLiteral("a"), QStringLiteral("abcd")},
                    Both(Number("4"), [](RenameOptions& o) { o.cbOnlySelected = true; }), {1, 2}),
              (QStringList{QStringLiteral("abcd"), QStringLiteral("a"), QStringLiteral("abc2d")}));
}

// A pad text of several characters is cut to its first one.
class PadCutTest : public EngineTest
{
protected:
    // The pad is set after Number has run, because Number writes that field too and would
    // overwrite it.
    RenameOptions Options(const QString& pad) const
    {
        RenameOptions options;
        Number("1", "1", "1", 2, "")(options);
        options.edNumPad = pad;
        return options;
    }

    // Twelve rows starting at 1 give the width of 13, two digits, so a single pad character shows
    // on the numbers below 10. The selection matters only to the test that switches cbOnlySelected
    // on.
    const std::vector<RenameRow> m_rows = Rows(Repeated(QStringLiteral("x"), 12), {0, 5, 11});
};

TEST_F(PadCutTest, NamesAreThoseOfOneComputationWithTheCutPad)
{
    // The pad "0#" is cut to "0" before it is used, so the names already carry "01" to "12" in
    // this computation, and the result reports the text the field should now hold.
    const RenameResult cut = Run(m_rows, Options(QStringLiteral("0#")));
    ASSERT_TRUE(cut.cutPad.has_value());
    EXPECT_EQ(*cut.cutPad, QStringLiteral("0"));
    EXPECT_EQ(cut.names, Numbered(Sequence(1, 12, 2)));

    // The window shows the cut text; the computation its change starts
    // gives the same names and cuts nothing more.
    const RenameResult nested = Run(m_rows, Options(*cut.cutPad));
    EXPECT_EQ(nested.names, cut.names);
    EXPECT_FALSE(nested.cutPad.has_value());
}

TEST_F(PadCutTest, EveryCountedRowCarriesExactlyOneNumber)
{
    // The width is counted over all twelve rows, so each of the three selected numbers gets one
    // "a". Running again with the cut pad must start from the original names: a number put on top
    // of the first result would show as a second one.
    RenameOptions options = Options(QStringLiteral("ab"));
    options.cbOnlySelected = true;
    const RenameResult cut = Run(m_rows, options);
    EXPECT_EQ(cut.cutPad, std::optional<QString>(QStringLiteral("a")));
    QStringList expected = Repeated(QStringLiteral("x"), 12);
    expected[0] = QStringLiteral("a1x");
    expected[5] = QStringLiteral("a2x");
    expected[11] = QStringLiteral("a3x");
    EXPECT_EQ(cut.names, expected);
    options.edNumPad = *cut.cutPad;
    EXPECT_EQ(Run(m_rows, options).names, expected);
}

TEST_F(PadCutTest, CutKeepsAWholeCharacter)
{
    // The cut counts characters, not UTF-16 units. One emoji is two units but a single character,
    // so it is left alone, and of two emojis the first stays whole. A pad that needs no cut must
    // report none.
    EXPECT_EQ(Run(m_rows, Options(QStringLiteral("🎉🎈"))).cutPad, std::optional<QString>(QStringLiteral("🎉")));
    EXPECT_FALSE(Run(m_rows, Options(QStringLiteral("🎉"))).cutPad.has_value());
    EXPECT_FALSE(Run(m_rows, Options(QStringLiteral("0"))).cutPad.has_value());
    EXPECT_FALSE(Run(m_rows, Options(QString())).cutPad.has_value());
}

TEST_F(PadCutTest, CutHappensOnlyPastThePositionTest)
{
    // A position of 0, an empty position field and a switched-off rule all leave the pad field as
    // the user typed it, since no numbering takes place.
    RenameOptions options = Options(QStringLiteral("00"));
    options.edNumPos = QStringLiteral("0");
    EXPECT_FALSE(Run(m_rows, options).cutPad.has_value());
    options.edNumPos.clear();
    EXPECT_FALSE(Run(m_rows, options).cutPad.has_value());
    options.edNumPos = QStringLiteral("1");
    options.cbNumPos = false;
    EXPECT_FALSE(Run(m_rows, options).cutPad.has_value());
    // Past the position test the field is cut even when no row is counted
    // or long enough.
    options.cbNumPos = true;
    // Position 50 is far beyond the one-character name and the row isn't selected, so no number is
    // written, yet the cut is still reported. The cut depends on the options and on there being a
    // row, not on a number being placed.
    options.edNumPos = QStringLiteral("50");
    options.cbOnlySelected = true;
    EXPECT_TRUE(Run(Rows({QStringLiteral("x")}), options).cutPad.has_value());
}

// ---- The computation against a plain reading of the rules ----------------

// The rules as they read, one text operation after the other on whole
// QStrings, with the helpers the rules name. Build is left out: its own
// randomized test compares it with the token-by-token search.
class ReferenceComputation
{
public:
    // Keeps a reference to the options, not a copy, so they must live until Compute has returned.
    explicit ReferenceComputation(const RenameOptions& o)
        : m_o(o)
    {
    }

    // Works in three passes over whole strings: List lines, then the chain for the rows the rules
    // reach, then the numbers. It is kept plain so that it can be read against the rules; any
    // change to a rule in the engine has to be made here as well.
    RenameResult Compute(const std::vector<RenameRow>& rows) const
    {
        RenameResult result;
        const qsizetype n = qsizetype(rows.size());
        if (n == 0)
            return result;
        // Remembers which rows took a name from a line, so that the chain starts from the line for
        // them and from the original name for the others.
        std::vector<bool> listed(size_t(n), false);
        QStringList names;
        for (const RenameRow& row : rows)
            names.append(row.originalName);
        // List gives way to Build, and an empty table changes nothing. The loop ends at the
        // shorter of the rows and the lines.
        if (m_o.cbList && !m_o.cbBuild && !m_o.listLines.isEmpty()) {
            for (qsizetype i = 0; i < n && i < m_o.listLines.size(); ++i) {
                // Skipping a row skips its line as well, which keeps line i with row i.
                if (m_o.cbOnlySelected && !rows[size_t(i)].selected)
                    continue;
                names[i] = Listed(m_o.listLines[i], rows[size_t(i)].originalName);
                listed[size_t(i)] = true;
            }
        }
        for (qsizetype i = 0; i < n; ++i) {
            QString w = listed[size_t(i)] ? names[i] : rows[size_t(i)].originalName;
            // A row the rules don't reach keeps its name but stays in the list, so indexes still
            // match in the number pass.
            if (!m_o.cbOnlySelected || rows[size_t(i)].selected)
                w = Chain(w);
            names[i] = w;
        }
        // Comes last, over finished names, so that no text step can alter a number or count it as
        // part of a position.
        Number(names, rows, result);
        result.names = names;
        return result;
    }

private:
    // An index outside the list means its first entry, below zero as well as above: with four
    // modes, both 7 and -1 become 0.
    static int Known(int index, int count) { return index >= 0 && index < count ? index : 0; }

    // Takes the extension or the base from the original name, as no chain step has run yet. In
    // mode 1 a row with an empty extension gets the line alone, without a dot; in mode 2
    // "a.tar.gz" with "zip" gives "a.tar.zip".
    QString Listed(const QString& line, const QString& original) const
    {
        switch (Known(m_o.pmList, 3)) {
        case 1: {
            const QString ext = SupMisc::GetFileExt(original);
            return ext.isEmpty() ? line : line + u'.' + ext;
        }
        case 2: return SupMisc::ChangeFileExt(SupMisc::GetFileName(original), line);
        default: return line;
        }
    }

    // QString's case of every character on its own, a half of no pair left
    // as it is.
    static QString EachCharacter(const QString& s, QString (QString::*cased)() const&)
    {
        // Collects into a new string instead of changing s in place, because a character may grow:
        // "ß" in upper case becomes "SS", which would move the offsets still to be read.
        QString result;
        for (qsizetype i = 0; i < s.size(); ++i) {
            // The bound is tested before the next unit is read, so a high half at the very end is
            // taken as standing alone.
            const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
            const QString character = s.mid(i, pair ? 2 : 1);
            result += character[0].isSurrogate() && !pair ? character : (character.*cased)();
            // Steps over the low half of a pair, which the character just handled already
            // included.
            i += pair ? 1 : 0;
        }
        return result;
    }

    // Choices 1 and 2 are worked out here character by character. Choice 4 calls ApplyCaseChoice
    // itself, so for that choice the random comparison covers where the case is applied, and the
    // LetterCase table covers what it gives.
    static QString Cased(const QString& s, int choice)
    {
        switch (Known(choice, 5)) {
        case 1: return EachCharacter(s, &QString::toLower);
        case 2: return EachCharacter(s, &QString::toUpper);
        case 3: return Globals::CapitaliseFirst(s, true);
        case 4: return ApplyCaseChoice(s, 4);
        default: return s;
        }
    }

    // Gives the number in a text field, so that the comparisons below work on signed values and
    // can meet zero or a negative count.
    static qint32 Value(const QString& field) { return SupMisc::NumberFieldValue(field); }

    // Each step works on what the one before it left in w, so their order is part of the rules:
    // name, extension, the four removals, prefix, suffix, the two inserts, then the second replace
    // before the first. Moving a step changes results, since positions and matches are found in
    // the current name.
    QString Chain(QString w) const
    {
        const RenameOptions& o = m_o;
        // Only the name and extension steps depend on this. The removals, additions and replaces
        // below also run on names that came from a List line.
        const bool nameRulesOn = !o.cbList && !o.cbBuild;
        if (o.cbFileName && nameRulesOn) {
            const int mode = Known(o.pmFileName, 4);
            const QString part = SupMisc::RemoveFileExt(w);
            const QString ext = SupMisc::GetFileExt(w);
            // A name that ends in "." keeps its dot.
            const bool dotted = part.size() != w.size();
            // Mode 0 puts the present name through the letter case; the other modes put the typed
            // text through it and leave the present name as it is.
            const QString base = Cased(mode == 0 ? part : o.edFileName, o.pmFileNameCase);
            // Puts the dot back even before an empty extension: "notes." has the part "notes" and
            // nothing after the dot, and changing it to "x" gives "x.". A name without an
            // extension dot gets none.
            auto withExt = [&](const QString& t) { return dotted ? t + u'.' + ext : t; };
            // A prefix can go before the whole of w, since the extension is untouched at the end.
            // Suffix and change must go in before the dot, so they rebuild the name: "My Photo"
            // plus " (copy)" plus ".JPG".
            w = mode == 2 ? base + w : mode == 3 ? withExt(part + base) : withExt(base);
        }
        if (o.cbExt && nameRulesOn) {
            const int mode = Known(o.pmExt, 4);
            // Splits the name again, because the step above may have changed it; a typed name such
            // as "a.b" can even bring a new extension.
            const QString part = SupMisc::RemoveFileExt(w);
            const QString ext = SupMisc::GetFileExt(w);
            // Only the typed text is cased in the prefix, suffix and change modes. The old
            // extension is joined below as it stands.
            const QString x = Cased(mode == 0 ? ext : o.edExt, o.pmExtCase);
            // Nothing to write means no change, so an extension is never removed and "README" gets
            // no stray dot. Otherwise the dot is written anew: for "My Photo.JPG" a prefix "old"
            // gives "My Photo" + "." + "old" + "JPG".
            if (!x.isEmpty())
                w = part + u'.' + (mode == 2 ? x + ext : mode == 3 ? ext + x : x);
        }
        if (o.cbRemoveFirst) {
            // Zero and negative counts fall through both branches and change nothing. A count
            // above the length clears the name; one equal to it takes the second branch, where the
            // rest starts just past the end and is empty.
            const qint32 count = Value(o.edRemoveFirst);
            if (count > Text::Length(w))
                w.clear();
            else if (count > 0)
                w = Text::Mid(w, count + 1);
        }
        if (o.cbRemoveLast) {
            // The length is taken anew, after RemoveFirst: with counts 2 and 4, "abcdef.txt" has
            // only eight characters left here, and the first four of them stay.
            const qint32 count = Value(o.edRemoveLast);
            const int length = Text::Length(w);
            if (count > length)
                w.clear();
            else if (count > 0)
                w = Text::Left(w, length - count);
        }
        if (o.cbRemoveFrom) {
            const qint32 from = Value(o.edRemoveFrom);
            const qint32 to = Value(o.edRemoveTo);
            const int length = Text::Length(w);
            // The start must lie before the last character, while the end may be on it. So 9 to 10
            // is taken from a name of ten characters, but 10 to 10 is not, and no range fits an
            // empty name.
            if (from <= to && from > 0 && to > 0 && from < length && to <= length) {
                const QString joined = Text::Left(w, from - 1) + Text::Mid(w, to + 1);
                // A range over the whole name, such as 1 to 2 in "ab", would leave nothing; the
                // name is kept instead. The two steps above have no such guard and may empty it.
                if (!joined.isEmpty())
                    w = joined;
            }
        }
        if (o.cbRemoveText && !o.edRemoveText.isEmpty()) {
            // Positions count from 1, so a result above 0 means a match. The search starts at the
            // first character and is made once, which leaves later matches in place.
            const int p = Text::IndexOf(w, o.edRemoveText, 1,
                                        o.cbRemoveCaseSen ? Qt::CaseSensitive : Qt::CaseInsensitive);
            if (p > 0)
                w = Text::Left(w, p - 1) + Text::Mid(w, p + Text::Length(o.edRemoveText));
        }
        if (o.cbAddPrefix && !o.edAddPrefix.isEmpty())
            w = o.edAddPrefix + w;
        if (o.cbAddSuffix && !o.edAddSuffix.isEmpty())
            w = w + o.edAddSuffix;
        // Holds w by reference, so the second call counts its position in what the first one made.
        // The position must be that of an existing character, so nothing can be inserted at the
        // very end or into an empty name.
        auto insert = [&w](const QString& text, qint32 position) {
            if (!text.isEmpty() && position > 0 && position <= Text::Length(w))
                w = Text::Left(w, position - 1) + text + Text::Mid(w, position);
        };
        if (o.cbAddInsert1)
            insert(o.edAddInsert1, Value(o.edAddInsertPos1));
        if (o.cbAddInsert2)
            insert(o.edAddInsert2, Value(o.edAddInsertPos2));
        // Both texts must be non-empty: an empty replacement skips the step instead of deleting
        // matches. This pair comes first, so what it writes can still be matched by the pair
        // below.
        if (o.cbReplace2 && !o.edReplace2.isEmpty() && !o.edReplaceWith2.isEmpty())
            w = Globals::ReplaceWith(w, o.edReplace2, o.edReplaceWith2, o.cbReplaceCaseSen2);
        if (o.cbReplace1 && !o.edReplace1.isEmpty() && !o.edReplaceWith1.isEmpty())
            w = Globals::ReplaceWith(w, o.edReplace1, o.edReplaceWith1, o.cbReplaceCaseSen1);
        return w;
    }

    // Changes the names in place and puts the cut pad into the result. The early returns leave
    // both untouched, so no cut is reported when the rule is off, or its position is empty or not
    // above zero.
    void Number(QStringList& names, const std::vector<RenameRow>& rows, RenameResult& result) const
    {
        const RenameOptions& o = m_o;
        if (!o.cbNumPos || o.edNumPos.isEmpty())
            return;
        const qint32 position = Value(o.edNumPos);
        // Start and increment are widened to 64 bits before any sum. Starting at 2147483647 with
        // the same increment, the second number is 4294967294, which 32 bits with a sign cannot
        // hold.
        const qint64 start = Value(o.edNumStart);
        qint64 increment = Value(o.edNumInc);
        // Keeps the counter rising, so no two counted rows share a number.
        if (increment <= 0)
            increment = 1;
        if (position <= 0)
            return;
        QString pad = o.edNumPad;
        // Cuts to one whole character and reports it here, before any row is looked at. The report
        // therefore doesn't depend on a row being selected or long enough.
        if (Text::Length(pad) > 1) {
            pad = Text::Left(pad, 1);
            result.cutPad = pad;
        }
        // Uses all rows, selected or not, and one step more than the last number needs: nine rows
        // from 1 by 1 give 10, so width 2. A minus sign counts as a character of the width.
        const qint32 width = qint32(QString::number(start + qint64(rows.size()) * increment).size());
        qint64 counter = start;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (o.cbOnlySelected && !rows[size_t(i)].selected)
                continue;
            const QString name = names[i];
            // One past the last character is allowed, unlike for the inserts: "ab.txt" takes a
            // number at 7, and an empty name takes one at 1.
            if (position <= Text::Length(name) + 1) {
                QString number = QString::number(counter);
                // PadLeft adds the pad behind the number and PadRight in front of it, so 7 with
                // pad "0" and width 2 gives "70" or "07". Any side above 1 acts as 2; zero and
                // below add nothing.
                if (o.pmNumPad == 1)
                    number = Globals::PadLeft(number, pad, width);
                else if (o.pmNumPad > 1)
                    number = Globals::PadRight(number, pad, width);
                // Added after the padding, so its length takes nothing from the width.
                number += o.edNumSuffix;
                // The number goes in front of the character now at the position: at 3,
                // "abcdef.txt" splits into "ab" and "cdef.txt".
                names[i] = Text::Left(name, position - 1) + number + Text::Mid(name, position);
            }
            // Stands outside the length test, so a counted row that is too short uses up its
            // number; rows passed over by the selection test above don't get this far.
            counter += increment;
        }
    }

    const RenameOptions& m_o;
};

// Random names and rule sets from pieces that take every road through the
// steps: ASCII, other scripts, letters that change length in case, pairs
// and their lone halves, dots, blanks, and fields that read oddly.
class RandomRules
{
public:
    // Up to nine pieces in a row. The high and low halves are separate pieces, so they may stand
    // alone or meet by chance and form a real emoji, and repeated dots give names with several,
    // leading or trailing ones.
    QString Name()
    {
        static const QStringList pieces = {
            QStringLiteral("a"),   QStringLiteral("B"),     QStringLiteral("img"), QStringLiteral("é"),
            QStringLiteral("É"),   QStringLiteral("Отчёт"), QStringLiteral("д"),   QStringLiteral("İ"),
            QStringLiteral("ß"),   QStringLiteral("Σ"),     QStringLiteral("ǅ"),   QStringLiteral("🎉"),
            QStringLiteral("😀"),   QStringLiteral("."),     QStringLiteral("."),   QStringLiteral(" "),
            QStringLiteral("_"),   QStringLiteral("-"),     QStringLiteral("7"),   QStringLiteral("tar.gz"),
            QStringLiteral("JPG"), QString(QChar(0xD83D)),  QString(QChar(0xDE00))};
        return Mixed(pieces, 9);
    }

    // Up to three short pieces, the empty one listed twice, so empty fields, which switch several
    // steps off, come up often. The letters also occur in the names, so searches can find
    // something.
    QString Text()
    {
        static const QStringList pieces = {QString(),
                                           QString(),
                                           QStringLiteral(" "),
                                           QStringLiteral("a"),
                                           QStringLiteral("A"),
                                           QStringLiteral("."),
                                           QStringLiteral("é"),
                                           QStringLiteral("É"),
                                           QStringLiteral("🎉"),
                                           QStringLiteral("_"),
                                           QStringLiteral("ab"),
                                           QStringLiteral("Σ"),
                                           QStringLiteral("ß"),
                                           QString(QChar(0xDE00))};
        return Mixed(pieces, 3);
    }

    // Mixes fields that count as nothing, positions that fit most short names and some beyond
    // them, and "3abc", which is read by its leading digits.
    QString Count()
    {
        static const QStringList counts = {
            QString(),           QStringLiteral("0"),  QStringLiteral("-1"),   QStringLiteral("1"),
            QStringLiteral("2"), QStringLiteral("3"),  QStringLiteral("4"),    QStringLiteral("6"),
            QStringLiteral("9"), QStringLiteral("15"), QStringLiteral("3abc"), QStringLiteral("abc")};
        return counts[m_random.bounded(qsizetype(counts.size()))];
    }

    bool Coin() { return m_random.bounded(2) == 1; }
    // Gives 0 up to and including count, and in about one draw of ten one less. Choice(4) thus
    // ranges from -1 to 4, going past the known modes 0 to 3 on both sides.
    int Choice(int count) { return int(m_random.bounded(count + 1)) - (m_random.bounded(10) == 0 ? 1 : 0); }

    // Build stays at its default, since the plain computation doesn't do it. All fields draw from
    // one generator, so adding or moving a line changes every rule set that follows for the same
    // seed.
    RenameOptions Options()
    {
        RenameOptions o;
        o.cbFileName = Coin();
        o.pmFileName = Choice(4);
        o.pmFileNameCase = Choice(5);
        o.edFileName = Text();
        o.cbExt = Coin();
        o.pmExt = Choice(4);
        o.pmExtCase = Choice(5);
        o.edExt = Text();
        o.cbRemoveFirst = Coin();
        o.edRemoveFirst = Count();
        o.cbRemoveLast = Coin();
        o.edRemoveLast = Count();
        o.cbRemoveFrom = Coin();
        o.edRemoveFrom = Count();
        o.edRemoveTo = Count();
        o.cbRemoveText = Coin();
        o.edRemoveText = Text();
        o.cbRemoveCaseSen = Coin();
        o.cbAddPrefix = Coin();
        o.edAddPrefix = Text();
        o.cbAddSuffix = Coin();
        o.edAddSuffix = Text();
        o.cbAddInsert1 = Coin();
        o.edAddInsert1 = Text();
        o.edAddInsertPos1 = Count();
        o.cbAddInsert2 = Coin();
        o.edAddInsert2 = Text();
        o.edAddInsertPos2 = Count();
        o.cbReplace1 = Coin();
        o.edReplace1 = Text();
        o.edReplaceWith1 = Text();
        o.cbReplaceCaseSen1 = Coin();
        o.cbReplace2 = Coin();
        o.edReplace2 = Text();
        o.edReplaceWith2 = Text();
        o.cbReplaceCaseSen2 = Coin();
        o.cbNumPos = Coin();
        o.edNumPos = Count();
        o.edNumStart = Count();
        o.edNumInc = Count();
        o.pmNumPad = Choice(3);
        o.edNumPad = Text();
        o.edNumSuffix = Text();
        // On in one round of four only, because the name and extension steps do nothing while List
        // is on and would seldom be reached otherwise.
        o.cbList = m_random.bounded(4) == 0;
        o.pmList = Choice(3);
        // Gives zero to five lines. With up to thirteen rows in a list, lines may run out early,
        // exceed the rows or be missing altogether.
        for (int i = int(m_random.bounded(6)); i > 0; --i)
            o.listLines.append(Name());
        o.cbOnlySelected = m_random.bounded(4) == 0;
        return o;
    }

private:
    // The count runs from 0 to most, so the empty text is among the results whatever the pieces
    // are.
    QString Mixed(const QStringList& pieces, int most)
    {
        QString s;
        for (int i = int(m_random.bounded(most + 1)); i > 0; --i)
            s += pieces[m_random.bounded(qsizetype(pieces.size()))];
        return s;
    }

    // The fixed seed makes each run draw the same names and rules, so the round number in a
    // failure message leads back to the same input.
    QRandomGenerator m_random{20250305};
};

TEST_F(EngineTest, RandomRuleSetsGiveWhatTheRulesSay)
{
    RandomRules random;
    for (int round = 0; round < 20000; ++round) {
        std::vector<RenameRow> rows;
        // Choice(12) gives -1 to 12, so a list has 0 to 13 rows. The empty list is tried too, and
        // lists of nine and more reach the wider padding.
        for (int i = int(1 + random.Choice(12)); i > 0; --i)
            rows.push_back(RenameRow{random.Name(), Folder, random.Coin()});
        const RenameOptions options = random.Options();
        // The options are a local of the round and outlive the temporary that refers to them.
        const RenameResult expected = ReferenceComputation(options).Compute(rows);
        const RenameResult got = Run(rows, options);
        ASSERT_EQ(got.names, expected.names) << "round " << round;
        // The names alone would not show a cut reported by one side only, for example when no row
        // was long enough for its number.
        ASSERT_EQ(got.cutPad, expected.cutPad) << "round " << round;
    }
}

// Rows that may be written side by side, as the item list's are.
class SideBySideRows final : public IRenameRows
{
public:
    // Keeps a reference to the rows, which must outlive this object. The names get their full size
    // here, so a later write assigns to an existing element; growing the vector while several
    // threads write would move elements under them.
    explicit SideBySideRows(const std::vector<RenameRow>& rows)
        : m_rows(rows)
        , m_names(rows.size())
    {
    }

    qsizetype Count() const override { return qsizetype(m_rows.size()); }
    RowCells Cells(qsizetype row) const override
    {
        return {m_rows[size_t(row)].originalName, m_rows[size_t(row)].folder};
    }
    bool Selected(qsizetype row) const override { return m_rows[size_t(row)].selected; }
    // The name comes as a view, so its text is copied here and no longer depends on the buffer
    // behind the view.
    void SetRename(qsizetype row, QStringView name) override { m_names[size_t(row)] = name.toString(); }
    // Takes a whole QString, so the assignment shares its data instead of copying the characters.
    void ShareRename(qsizetype row, const QString& name) override { m_names[size_t(row)] = name; }
    // Allows the engine to write different rows from several threads at once. That holds here
    // because each row has its own QString element and the rows themselves are only read.
    bool WritesFromThreads() const override { return true; }

    // To be called after the computation has returned, since it reads all elements without any
    // lock.
    QStringList Names() const { return QStringList(m_names.begin(), m_names.end()); }

private:
    const std::vector<RenameRow>& m_rows;
    std::vector<QString> m_names;
};

// A long list is computed in parts side by side: every row gets the name one
// sweep over the list gives it, the numbers going on from part to part over
// the counted rows and the List lines reaching rows of every part.
TEST_F(EngineTest, LongListsComputedInPartsGiveTheNamesOfOneSweep)
{
    RandomRules random;
    for (int round = 0; round < 12; ++round) {
        RenameOptions options = random.Options();
        // Every other round is sure to have numbering, at position 2: one-character names take the
        // number at their end, while empty names are too short yet use one up. Rounds 0, 4 and 8
        // count selected rows only, so the number a later part starts with depends on the
        // selections in the parts before it.
        if (round % 2 == 0) {
            options.cbNumPos = true;
            options.edNumPos = QStringLiteral("2");
            options.cbOnlySelected = round % 4 == 0;
        }
        // Rounds 1, 4, 7 and 10 use 25000 lines for 30000 rows, so the lines end inside the list
        // and the last 5000 rows keep their original names as the start of the chain.
        if (round % 3 == 1) {
            options.cbList = true;
            options.listLines.clear();
            for (int i = 0; i < 25000; ++i)
                options.listLines.append(QStringLiteral("line %1").arg(i));
        }
        std::vector<RenameRow> rows;
        for (int i = 0; i < 30000; ++i)
            rows.push_back(RenameRow{random.Name(), Folder, random.Coin()});

        // Both computations use the same engine, rows and options; they differ only in the kind of
        // rows written to. This overload takes a plain vector, the one below an IRenameRows.
        const RenameResult expected = Run(rows, options);
        SideBySideRows parted(rows);
        // This form writes the names into the rows and returns only the cut pad.
        const std::optional<QString> cutPad = m_engine.Compute(parted, options);
        ASSERT_EQ(parted.Names(), expected.names) << "round " << round;
        ASSERT_EQ(cutPad, expected.cutPad) << "round " << round;
    }
}

// Rows written side by side whose cell of one row cannot be written: the
// write throws, as a failed allocation would.
class FailingRows final : public IRenameRows
{
public:
    // The failing row is an index from 0. As in the class above, the rows are held by reference
    // and the names sized at once, so writes to different rows don't touch each other.
    FailingRows(const std::vector<RenameRow>& rows, qsizetype failing)
        : m_rows(rows)
        , m_failing(failing)
        , m_names(rows.size())
    {
    }

    qsizetype Count() const override { return qsizetype(m_rows.size()); }
    RowCells Cells(qsizetype row) const override
    {
        return {m_rows[size_t(row)].originalName, m_rows[size_t(row)].folder};
    }
    bool Selected(qsizetype row) const override { return m_rows[size_t(row)].selected; }
    void SetRename(qsizetype row, QStringView name) override { Put(row, name.toString()); }
    void ShareRename(qsizetype row, const QString& name) override { Put(row, name); }
    bool WritesFromThreads() const override { return true; }

    // A row index is never negative, so -1 matches none and all later writes go through. Called
    // between computations, when no thread is reading the value.
    void Mend() { m_failing = -1; }
    QStringList Names() const { return QStringList(m_names.begin(), m_names.end()); }

private:
    // Both ways of writing a name end here, so the chosen row fails whichever the engine uses. The
    // message carries the row's number, by which the test knows the exception as its own.
    void Put(qsizetype row, const QString& name)
    {
        if (row == m_failing)
            throw std::runtime_error("row " + std::to_string(row));
        m_names[size_t(row)] = name;
    }

    const std::vector<RenameRow>& m_rows;
    qsizetype m_failing;
    std::vector<QString> m_names;
};

struct FailingRowCase
{
    const char* name;
    // Must lie within the 30000 rows the test makes; a row outside them would never be written and
    // nothing would throw.
    qsizetype row; // of 30000
};

// Gives GoogleTest the case's name to print in place of the bytes of the struct.
void PrintTo(const FailingRowCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailingRowTest : public EngineTest, public testing::WithParamInterface<FailingRowCase>
{
};

// A row that fails in any part of a long list, the calling thread's or one
// computed beside it, fails the computation where it was asked for, and the
// program goes on: the next computation gives every row its name.
TEST_P(FailingRowTest, FailsTheComputationAndTheNextOneGoesOn)
{
    std::vector<RenameRow> rows;
    for (int i = 0; i < 30000; ++i)
        rows.push_back(RenameRow{QStringLiteral("photo %1.jpg").arg(i), Folder, false});
    RenameOptions options;
    // With the prefix, each new name differs from its original, so a row left without its write
    // can't pass for a finished one in the last comparison.
    options.cbAddPrefix = true;
    options.edAddPrefix = QStringLiteral("new ");
    FailingRows failing(rows, GetParam().row);

    // An exception that leaves a thread's own function ends the program, so one thrown beside the
    // calling thread has to be carried over to it. It must arrive here with its type and message
    // intact, which the explicit catch can check.
    try {
        m_engine.Compute(failing, options);
        // Reached only if the computation returned normally, meaning the exception was lost on the
        // way.
        ADD_FAILURE() << "the computation went through";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "row " + std::to_string(GetParam().row));
    }

    // The same engine and the same rows object are used again. Names left from the failed run are
    // overwritten, and the comparison with a computation over the plain vector shows that no row
    // was skipped.
    failing.Mend();
    m_engine.Compute(failing, options);
    EXPECT_EQ(failing.Names(), Run(rows, options).names);
}

// The first and last rows are the ends of the list and 15000 its middle, so the failure comes up
// in different parts of a list that is computed side by side.
INSTANTIATE_TEST_SUITE_P(Cases, FailingRowTest,
                         testing::Values(FailingRowCase{"FirstRow", 0}, FailingRowCase{"MiddleRow", 15000},
                                         FailingRowCase{"LastRow", 29999}),
                         CaseName<FailingRowCase>);

} // namespace
