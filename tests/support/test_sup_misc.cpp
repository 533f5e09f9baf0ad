// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupMisc.h"

#include "common/CaseName.h"
#include "common/DefaultLocaleGuard.h"
#include "common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// One text in, one text out.
struct TextCase
{
    // The test bodies do not read this label. googletest takes only ASCII letters, digits and
    // underscores in a parameter's test name, and wants it unique within one instantiation, so
    // keep new labels in that form.
    const char* name;
    // The cases fill the struct by position. This field and the next have the same type, so
    // swapping them still compiles and turns the expectation around.
    QString in;
    // Qt compares a null and an empty QString as equal, so QString() here means "no text" and does
    // not tell the two apart. The round trip tests below expect the folder cell in this field, not
    // the final result.
    QString out;
};

// ---- GetFileName ------------------------------------------------------

class SupMiscGetFileName : public testing::TestWithParam<TextCase>
{
};

// Takes folder paths as well as file paths: a folder path ending in a slash has to give the
// folder's own name, not an empty one.
TEST_P(SupMiscGetFileName, GivesLastComponent)
{
    EXPECT_EQ(SupMisc::GetFileName(GetParam().in), GetParam().out);
}

// The results fit two steps: drop at most one slash from the end, then take what follows the last
// slash left. "/Disk/Work/" becomes "/Disk/Work" and gives "Work"; "/Disk/Work//" becomes
// "/Disk/Work/", with nothing after its last slash, and gives an empty name. Text without a slash
// is its own name, and blanks are part of the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupMiscGetFileName,
    testing::Values(TextCase{"FilePath", QStringLiteral("/Disk/Work/note.txt"), QStringLiteral("note.txt")},
                    TextCase{"FolderPath", QStringLiteral("/Disk/Work/"), QStringLiteral("Work")},
                    TextCase{"TopLevelFolder", QStringLiteral("/Disk/"), QStringLiteral("Disk")},
                    TextCase{"TopLevelFile", QStringLiteral("/note.txt"), QStringLiteral("note.txt")},
                    TextCase{"BareName", QStringLiteral("note.txt"), QStringLiteral("note.txt")},
                    TextCase{"Root", QStringLiteral("/"), QString()}, TextCase{"Empty", QString(), QString()},
                    TextCase{"OnlyOneTrailingSlashDropped", QStringLiteral("/Disk/Work//"), QString()},
                    TextCase{"BlanksKept", QStringLiteral("/Disk/ note "), QStringLiteral(" note ")},
                    TextCase{"Unicode", QStringLiteral("/Диск/Ёж 😀.txt"), QStringLiteral("Ёж 😀.txt")}),
    CaseName<TextCase>);

// Shares the fixture with the test above, so the instantiation runs both over the same cases. A
// case added there has to hold for GetFileName and FileNameView alike.
TEST_P(SupMiscGetFileName, ViewGivesTheSameComponent)
{
    // The view becomes a QString of its own within this expression, while the parameter it was
    // made from is still alive.
    EXPECT_EQ(SupMisc::FileNameView(GetParam().in).toString(), GetParam().out);
}

// ---- GetFileExt and RemoveFileExt -------------------------------------

struct SplitCase
{
    // Shared by both tests of this fixture as the case's label; neither of them compares it.
    const char* name;
    QString fileName;
    // Held without its dot. It is empty both for a name without a separating dot ("abc") and for
    // one that ends in it ("a."), so only the base tells these two apart.
    QString ext;
    // Held without the separating dot: "a." has the base "a", while "abc" and ".profile" are their
    // own base.
    QString base;
};

// Both tests on this fixture use one table, which ties the two text functions and the index from
// ExtensionDot to the same split.
class SupMiscSplitName : public testing::TestWithParam<SplitCase>
{
};

// Checks the two halves separately. They are not simply rejoined with a dot, because "abc" and
// "a." would then look the same.
TEST_P(SupMiscSplitName, ExtensionAndNamePart)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(SupMisc::GetFileExt(c.fileName), c.ext);
    EXPECT_EQ(SupMisc::RemoveFileExt(c.fileName), c.base);
}

// The last dot splits the name, unless it is the first character: ".profile" has no extension. In
// "..x" the last dot stands at index 1, so the base is "." and the extension "x"; ".." splits
// there too and leaves an empty extension. Blanks around the parts are kept, and so are characters
// made of two UTF-16 units or of a letter and a combining mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupMiscSplitName,
    testing::Values(
        SplitCase{"InnerDots", QStringLiteral("a.b.c"), QStringLiteral("c"), QStringLiteral("a.b")},
        SplitCase{"TrailingDot", QStringLiteral("a."), QString(), QStringLiteral("a")},
        SplitCase{"NoDot", QStringLiteral("abc"), QString(), QStringLiteral("abc")},
        SplitCase{"LeadingDotOnly", QStringLiteral(".profile"), QString(), QStringLiteral(".profile")},
        SplitCase{"TwoLeadingDots", QStringLiteral("..x"), QStringLiteral("x"), QStringLiteral(".")},
        SplitCase{"DotDot", QStringLiteral(".."), QString(), QStringLiteral(".")},
        SplitCase{"Empty", QString(), QString(), QString()},
        SplitCase{"NotTrimmed", QStringLiteral(" a .b "), QStringLiteral("b "), QStringLiteral(" a ")},
        SplitCase{"Accented", QStringLiteral("résumé.pdf"), QStringLiteral("pdf"), QStringLiteral("résumé")},
        SplitCase{"Cyrillic", QStringLiteral("Отчёт.ТХТ"), QStringLiteral("ТХТ"), QStringLiteral("Отчёт")},
        SplitCase{"EmojiName", QStringLiteral("😀.😀.txt"), QStringLiteral("txt"), QStringLiteral("😀.😀")},
        SplitCase{"EmojiExtension", QStringLiteral("a.😀"), QStringLiteral("😀"), QStringLiteral("a")},
        SplitCase{"CombiningSequence", QStringLiteral("cafe\u0301.txt"), QStringLiteral("txt"),
                  QStringLiteral("cafe\u0301")}),
    CaseName<SplitCase>);

// Guards against the index and the two text functions drifting apart: cutting the name by hand at
// the returned index has to give the same halves.
TEST_P(SupMiscSplitName, ExtensionDotSplitsWhereTheyDo)
{
    const SplitCase& c = GetParam();
    // The index is counted from 0 in UTF-16 units, as left() and mid() count. In "😀.😀.txt" each
    // emoji takes two units, so the dot that splits is at 5, not at 3.
    const qsizetype dot = SupMisc::ExtensionDot(c.fileName);
    // A negative index means that there is no extension to split off. It would be wrong for "a.",
    // whose base "a" differs from the whole name, so the check below would fail there.
    if (dot < 0) {
        EXPECT_EQ(c.base, c.fileName);
        EXPECT_TRUE(c.ext.isEmpty());
    } else {
        // For "a.b.c" the index is 3: left(3) is "a.b" and mid(4) is "c".
        EXPECT_EQ(c.fileName.left(dot), c.base);
        // Skips the dot itself. For "a." this asks for the text from index 2, which is the end of
        // the string, and mid() gives an empty string there.
        EXPECT_EQ(c.fileName.mid(dot + 1), c.ext);
    }
}

// ---- ChangeFileExt ----------------------------------------------------

struct ChangeCase
{
    const char* name;
    // May have blanks around it. Unlike RemoveFileExt, which keeps them, ChangeFileExt is expected
    // to trim the name before it looks for the dot.
    QString fileName;
    // The new extension without a dot. It is put in exactly as passed, with its own blanks.
    QString ext;
    QString result;
};

class SupMiscChangeFileExt : public testing::TestWithParam<ChangeCase>
{
};

// Covers both ways a name can get its extension: the old one is replaced where there is one, and
// otherwise a dot and the new one are added at the end.
TEST_P(SupMiscChangeFileExt, ReplacesOrAddsExtension)
{
    const ChangeCase& c = GetParam();
    EXPECT_EQ(SupMisc::ChangeFileExt(c.fileName, c.ext), c.result);
}

// " a.b " is trimmed to "a.b", cut to "a" and given ".x". A name that is empty after trimming
// stays empty instead of becoming ".x". An empty extension still leaves its dot, so "a.b" gives
// "a.", and ".profile" counts as having no extension and grows to ".profile.x".
INSTANTIATE_TEST_SUITE_P(
    Cases, SupMiscChangeFileExt,
    testing::Values(
        ChangeCase{"InnerDots", QStringLiteral("a.b.c"), QStringLiteral("x"), QStringLiteral("a.b.x")},
        ChangeCase{"NoDot", QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("abc.x")},
        ChangeCase{"TrailingDot", QStringLiteral("a."), QStringLiteral("x"), QStringLiteral("a.x")},
        ChangeCase{"LeadingDotOnly", QStringLiteral(".profile"), QStringLiteral("x"),
                   QStringLiteral(".profile.x")},
        ChangeCase{"Trimmed", QStringLiteral(" a.b "), QStringLiteral("x"), QStringLiteral("a.x")},
        ChangeCase{"TrimmedTabsAndLineBreaks", QStringLiteral("\t a.b\n"), QStringLiteral("x"),
                   QStringLiteral("a.x")},
        ChangeCase{"Blanks", QStringLiteral("   "), QStringLiteral("x"), QString()},
        ChangeCase{"Empty", QString(), QStringLiteral("x"), QString()},
        ChangeCase{"EmptyExtension", QStringLiteral("a.b"), QString(), QStringLiteral("a.")},
        ChangeCase{"ExtensionAsPassed", QStringLiteral("a.b"), QStringLiteral(" J P G "),
                   QStringLiteral("a. J P G ")},
        ChangeCase{"Unicode", QStringLiteral("Ёж😀.jpeg"), QStringLiteral("jpg"), QStringLiteral("Ёж😀.jpg")}),
    CaseName<ChangeCase>);

// ---- GetFolderName ----------------------------------------------------

struct FolderCase
{
    const char* name;
    QString path;
    // Expected when the second argument is true. An item directly under the root gives an empty
    // text here, since its folder is nothing but the slash that is taken off.
    QString stripped;
    // Expected when the second argument is false, with the slash at the end left on.
    QString kept;
};

class SupMiscGetFolderName : public testing::TestWithParam<FolderCase>
{
};

// Asks for both forms of the same path, so that the flag can change only the closing slash and not
// which folder is found.
TEST_P(SupMiscGetFolderName, WithAndWithoutTrailingSlash)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(SupMisc::GetFolderName(c.path, true), c.stripped);
    EXPECT_EQ(SupMisc::GetFolderName(c.path, false), c.kept);
}

// A slash at the end is set aside first, so "/Disk/Work/Sub/" is treated as the item "Sub" and
// gives "/Disk/Work/". "/" has nothing left after that step, and both forms are empty. Text
// without a slash comes back whole in both forms, so a caller can't take the result for a folder
// without knowing that the path had a slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupMiscGetFolderName,
    testing::Values(FolderCase{"FilePath", QStringLiteral("/Disk/Work/note.txt"),
                               QStringLiteral("/Disk/Work"), QStringLiteral("/Disk/Work/")},
                    FolderCase{"FolderPath", QStringLiteral("/Disk/Work/Sub/"), QStringLiteral("/Disk/Work"),
                               QStringLiteral("/Disk/Work/")},
                    FolderCase{"TopLevelFile", QStringLiteral("/note.txt"), QString(), QStringLiteral("/")},
                    FolderCase{"TopLevelFolder", QStringLiteral("/Disk/"), QString(), QStringLiteral("/")},
                    FolderCase{"Root", QStringLiteral("/"), QString(), QString()},
                    FolderCase{"BareName", QStringLiteral("note.txt"), QStringLiteral("note.txt"),
                               QStringLiteral("note.txt")},
                    // Blanks belong to the names they stand in: nothing is trimmed.
                    FolderCase{"BlanksAroundPathKept", QStringLiteral("  /Disk/Work/note.txt \t"),
                               QStringLiteral("  /Disk/Work"), QStringLiteral("  /Disk/Work/")},
                    FolderCase{"NameOfOneBlank", QStringLiteral("/ws/sub/ "), QStringLiteral("/ws/sub"),
                               QStringLiteral("/ws/sub/")},
                    FolderCase{"NameOfATab", QStringLiteral("/ws/sub/\t"), QStringLiteral("/ws/sub"),
                               QStringLiteral("/ws/sub/")},
                    FolderCase{"FolderNamedTwoBlanks", QStringLiteral("/ws/sub/  /"),
                               QStringLiteral("/ws/sub"), QStringLiteral("/ws/sub/")},
                    FolderCase{"BlanksInsideKept", QStringLiteral("/Disk/My Work /note.txt"),
                               QStringLiteral("/Disk/My Work "), QStringLiteral("/Disk/My Work /")},
                    FolderCase{"Empty", QString(), QString(), QString()},
                    FolderCase{"OnlyBlanksIsABareName", QStringLiteral("   "), QStringLiteral("   "),
                               QStringLiteral("   ")},
                    FolderCase{"Unicode", QStringLiteral("/Диск/😀/Ёж.txt"), QStringLiteral("/Диск/😀"),
                               QStringLiteral("/Диск/😀/")}),
    CaseName<FolderCase>);

// ---- HoldingFolder ----------------------------------------------------

class SupMiscHoldingFolder : public testing::TestWithParam<TextCase>
{
};

// Differs from GetFolderName with stripping at the root: "/note.txt" gives "/" here, where the
// stripped folder name is empty.
TEST_P(SupMiscHoldingFolder, IsTheParentsPath)
{
    EXPECT_EQ(SupMisc::HoldingFolder(GetParam().in), GetParam().out);
}

// "/Disk/Work/" names the folder "Work", so its parent is "/Disk". A name made of one blank is
// still a name, and "/ws/sub/ " lies in "/ws/sub".
INSTANTIATE_TEST_SUITE_P(
    Cases, SupMiscHoldingFolder,
    testing::Values(TextCase{"Nested", QStringLiteral("/Disk/Work/note.txt"), QStringLiteral("/Disk/Work")},
                    TextCase{"FolderPath", QStringLiteral("/Disk/Work/"), QStringLiteral("/Disk")},
                    TextCase{"UnderTheRoot", QStringLiteral("/note.txt"), QStringLiteral("/")},
                    TextCase{"NameOfABlank", QStringLiteral("/ws/sub/ "), QStringLiteral("/ws/sub")}),
    CaseName<TextCase>);

// ---- MakeFullFolderAndName --------------------------------------------

struct JoinCase
{
    const char* name;
    // May end in a slash or not, and may be empty, which stands for the root.
    QString folder;
    QString fileName;
    QString path;
};

class SupMiscMakeFullFolderAndName : public testing::TestWithParam<JoinCase>
{
};

// The folder may come in either form that GetFolderName gives for a path with a slash, and the
// joined path must not depend on which one it was.
TEST_P(SupMiscMakeFullFolderAndName, JoinsWithOneSlash)
{
    const JoinCase& c = GetParam();
    EXPECT_EQ(SupMisc::MakeFullFolderAndName(c.folder, c.fileName), c.path);
}

// A slash is added only where the folder doesn't end in one: "/Disk/Work" and "/Disk/Work/" give
// the same path, an empty folder gives "/note.txt", and "/" does not give "//note.txt". Blanks
// next to the slash stay, since they belong to the names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupMiscMakeFullFolderAndName,
    testing::Values(
        JoinCase{"FolderCell", QStringLiteral("/Disk/Work"), QStringLiteral("note.txt"),
                 QStringLiteral("/Disk/Work/note.txt")},
        JoinCase{"FolderPath", QStringLiteral("/Disk/Work/"), QStringLiteral("note.txt"),
                 QStringLiteral("/Disk/Work/note.txt")},
        JoinCase{"EmptyFolderIsRoot", QString(), QStringLiteral("note.txt"), QStringLiteral("/note.txt")},
        JoinCase{"Root", QStringLiteral("/"), QStringLiteral("note.txt"), QStringLiteral("/note.txt")},
        JoinCase{"NothingTrimmed", QStringLiteral("/Disk/Work "), QStringLiteral(" note"),
                 QStringLiteral("/Disk/Work / note")}),
    CaseName<JoinCase>);

// A row keeps the folder cell and the name; the item's path comes back whole.
class SupMiscPathRoundTrip : public testing::TestWithParam<TextCase>
{
};

// Ties three functions together: GetFolderName and GetFileName take the path apart, and
// MakeFullFolderAndName has to undo that exactly. A change to the blanks or slashes of one of them
// has to fit the others.
TEST_P(SupMiscPathRoundTrip, FolderCellAndNameRebuildPath)
{
    const QString& path = GetParam().in;
    // The stripped form is used, so an item under the root has an empty cell. The path comes back
    // only because the join reads an empty folder as the root.
    const QString folderCell = SupMisc::GetFolderName(path, true);
    EXPECT_EQ(folderCell, GetParam().out);
    // Holds for paths with a slash before the name and none at the end. "/Disk/" would come back
    // as "/Disk", and the bare name "note.txt" as "note.txt/note.txt", so such texts don't belong
    // in this table.
    EXPECT_EQ(SupMisc::MakeFullFolderAndName(folderCell, SupMisc::GetFileName(path)), path);
}

// The blank names are the delicate ones. "/ /b " splits into the cell "/ " and the name "b ";
// trimming either part would rebuild the path of a different item.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupMiscPathRoundTrip,
    testing::Values(TextCase{"Nested", QStringLiteral("/Disk/Work/note.txt"), QStringLiteral("/Disk/Work")},
                    TextCase{"TopOfRoot", QStringLiteral("/note.txt"), QString()},
                    TextCase{"TopLevelFolderItem", QStringLiteral("/Disk"), QString()},
                    TextCase{"Unicode", QStringLiteral("/Диск/😀 é/Ёж.txt"), QStringLiteral("/Диск/😀 é")},
                    TextCase{"NameOfBlanks", QStringLiteral("/ws/sub/  "), QStringLiteral("/ws/sub")},
                    TextCase{"NameOfATab", QStringLiteral("/ws/sub/\t"), QStringLiteral("/ws/sub")},
                    TextCase{"BlanksAroundName", QStringLiteral("/ws/sub/ a "), QStringLiteral("/ws/sub")},
                    TextCase{"BlankFolderUnderTheRoot", QStringLiteral("/ /b "), QStringLiteral("/ ")}),
    CaseName<TextCase>);

// ---- LastPos ----------------------------------------------------------

struct LastPosCase
{
    const char* name;
    QString s;
    // Only the first character of this text is searched for, and an empty text finds nothing. That
    // character may take two UTF-16 units.
    QString c;
    // Two cases search "aXbx" for "X", one with each value, and both expect 4: case is ignored
    // either way.
    bool upperBoth;
    // Counted from 1 in whole code points, with 0 for "not found". It is therefore not an index
    // for QString functions, which count from 0 in UTF-16 units.
    qint32 position;
};

class SupMiscLastPos : public testing::TestWithParam<LastPosCase>
{
};

// Passes the flag through from the case, so one table covers both of its values.
TEST_P(SupMiscLastPos, FindsLastCharacterRegardlessOfCase)
{
    const LastPosCase& c = GetParam();
    EXPECT_EQ(SupMisc::LastPos(c.s, c.c, c.upperBoth), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupMiscLastPos,
    testing::Values(
        LastPosCase{"LastDot", QStringLiteral("a.b.c"), QStringLiteral("."), false, 4},
        LastPosCase{"NoDot", QStringLiteral("abc"), QStringLiteral("."), false, 0},
        LastPosCase{"EmptyText", QString(), QStringLiteral("."), false, 0},
        LastPosCase{"EmptyCharacter", QStringLiteral("a.b"), QString(), false, 0},
        LastPosCase{"CaseIgnored", QStringLiteral("aXbx"), QStringLiteral("X"), false, 4},
        LastPosCase{"CaseIgnoredUpperBoth", QStringLiteral("aXbx"), QStringLiteral("X"), true, 4},
        LastPosCase{"OnlyFirstCharacterCounts", QStringLiteral("a.b"), QStringLiteral(".;"), false, 2},
        LastPosCase{"AfterEmojiCountsOne", QStringLiteral("a😀.b😀"), QStringLiteral("."), false, 3},
        LastPosCase{"EmojiItself", QStringLiteral("😀x😀"), QStringLiteral("😀"), false, 3},
        LastPosCase{"EmojiFirstCharacterOfSeveral", QStringLiteral("😀x😀y"), QStringLiteral("😀y"), false, 3},
        LastPosCase{"Cyrillic", QStringLiteral("ЁжЁЖ"), QStringLiteral("ж"), false, 4},
        LastPosCase{"FinalSigma", QStringLiteral("ΣΑς"), QStringLiteral("σ"), false, 3},
        LastPosCase{"CombiningSequence", QStringLiteral("e\u0301.x"), QStringLiteral("."), false, 3},
        LastPosCase{"CombiningMarkItself", QStringLiteral("e\u0301x"), QStringLiteral("\u0301"), false, 2},
        LastPosCase{"LoneHalfNeverMatchesPair", QStringLiteral("a😀"), QString(QChar(0xD83D)), false, 0},
        LastPosCase{"LoneHalfIsNotReplacementCharacter", QStringLiteral("a\uFFFD"), QString(QChar(0xD83D)),
                    false, 0}),
    CaseName<LastPosCase>);

// ---- ToKB -------------------------------------------------------------

struct SizeCase
{
    const char* name;
    // Signed, and negative values are expected to keep their sign in the text.
    qint64 bytes;
    // When true, up to two decimals are shown, without zeros at the end; when false, the value is
    // rounded to a whole number.
    bool decimals;
    bool withUnit;
    QString text;
};

class SupMiscToKB : public testing::TestWithParam<SizeCase>
{
};

// The same texts whatever the user's locale: a German locale would group with
// "." and write "," before the decimals.
TEST_P(SupMiscToKB, FormatsKilobytesInEveryLocale)
{
    const SizeCase& c = GetParam();
    // English is a control whose separators match the expected texts. German swaps them, and Qt's
    // C locale leaves out the group separators by default, so the commas can't come from the
    // default locale there.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        // The guard needs a name: an unnamed temporary would be destroyed at the end of its own
        // statement, before ToKB is called. Declared inside the loop, it is gone before the next
        // turn makes its own.
        const DefaultLocaleGuard guard(locale);
        // The same check runs once for each locale, so the message has to say which one failed.
        EXPECT_EQ(SupMisc::ToKB(c.bytes, c.decimals, c.withUnit), c.text)
            << "locale " << locale.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SupMiscToKB,
    testing::Values(SizeCase{"OneAndAHalf", 1536, true, true, QStringLiteral("1.5 KB")},
                    SizeCase{"WholeHasNoPoint", 2048, true, true, QStringLiteral("2 KB")},
                    SizeCase{"NoZeroBeforePoint", 500, true, true, QStringLiteral(".49 KB")},
                    SizeCase{"TwoDecimals", 1000000, true, true, QStringLiteral("976.56 KB")},
                    SizeCase{"ThousandsGrouped", 1048576, true, true, QStringLiteral("1,024 KB")},
                    SizeCase{"NoDecimalsRounds", 1600, false, true, QStringLiteral("2 KB")},
                    SizeCase{"WithoutUnit", 1536, true, false, QStringLiteral("1.5")}),
    CaseName<SizeCase>);

// Six bytes are about 0.0059 KB and round to .01, while five are about 0.0049 and round to
// nothing, which has to show as "0" and not as a bare point. 512 bytes are exactly half and round
// up to 1. The largest value is just under 2^53 KB and rounds up to it; scaling the bytes by 100
// in a qint64 before dividing would overflow there.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SupMiscToKB,
    testing::Values(SizeCase{"MillionsGrouped", 1073741824, true, true, QStringLiteral("1,048,576 KB")},
                    SizeCase{"BillionsGrouped", Q_INT64_C(1099511627776), true, true,
                             QStringLiteral("1,073,741,824 KB")},
                    SizeCase{"MillionsWithDecimals", Q_INT64_C(1073741824) + 512, true, true,
                             QStringLiteral("1,048,576.5 KB")},
                    SizeCase{"MillionsNoDecimals", Q_INT64_C(1073741824) + 600, false, true,
                             QStringLiteral("1,048,577 KB")},
                    SizeCase{"LeadingZeroDecimalKept", 1034, true, true, QStringLiteral("1.01 KB")},
                    SizeCase{"RoundsToWhole", 1029, true, true, QStringLiteral("1 KB")},
                    SizeCase{"SmallestWithADigit", 6, true, true, QStringLiteral(".01 KB")},
                    SizeCase{"FiveBytesShowZero", 5, true, true, QStringLiteral("0 KB")},
                    SizeCase{"OneByteShowsZero", 1, true, true, QStringLiteral("0 KB")},
                    SizeCase{"ZeroBytes", 0, true, true, QStringLiteral("0 KB")},
                    SizeCase{"BelowHalfNoDecimals", 511, false, true, QStringLiteral("0 KB")},
                    SizeCase{"HalfRoundsUpNoDecimals", 512, false, true, QStringLiteral("1 KB")},
                    SizeCase{"ZeroWithoutUnit", 3, true, false, QStringLiteral("0")},
                    SizeCase{"NoDecimalsNoUnit", 1048576, false, false, QStringLiteral("1,024")},
                    SizeCase{"NegativeKeepsSign", -1536, true, true, QStringLiteral("-1.5 KB")},
                    SizeCase{"NegativeNoDecimals", -1048576, false, false, QStringLiteral("-1,024")},
                    SizeCase{"Largest", std::numeric_limits<qint64>::max(), true, true,
                             QStringLiteral("9,007,199,254,740,992 KB")}),
    CaseName<SizeCase>);

// ---- Grouped ----------------------------------------------------------

struct GroupCase
{
    const char* name;
    qint64 n;
    QString text;
};

class SupMiscGrouped : public testing::TestWithParam<GroupCase>
{
};

// Uses French in place of English: it groups with a kind of space, so together with German and C
// none of the locales tried would put in the commas by default.
TEST_P(SupMiscGrouped, PutsCommasBetweenThousandsInEveryLocale)
{
    const GroupCase& c = GetParam();
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::French, QLocale::France), QLocale::c()}) {
        // Lives to the end of this turn, so it covers the call below and ends before the next
        // locale is set.
        const DefaultLocaleGuard guard(locale);
        EXPECT_EQ(SupMisc::Grouped(c.n), c.text) << "locale " << locale.name().toStdString();
    }
}

// The cases sit where the number of groups changes: 999 has no comma and 1000 the first one.
// 100000 fills both its groups and must not start with a comma. The largest qint64 has 19 digits,
// so its first group is a single digit.
INSTANTIATE_TEST_SUITE_P(Boundaries, SupMiscGrouped,
                         testing::Values(GroupCase{"Zero", 0, QStringLiteral("0")},
                                         GroupCase{"ThreeDigits", 999, QStringLiteral("999")},
                                         GroupCase{"Thousand", 1000, QStringLiteral("1,000")},
                                         GroupCase{"FiveDigits", 12345, QStringLiteral("12,345")},
                                         GroupCase{"SixDigits", 100000, QStringLiteral("100,000")},
                                         GroupCase{"Million", 1000000, QStringLiteral("1,000,000")},
                                         GroupCase{"Largest", std::numeric_limits<qint64>::max(),
                                                   QStringLiteral("9,223,372,036,854,775,807")}),
                         CaseName<GroupCase>);

// ---- NumberFieldValue -------------------------------------------------

struct NumberCase
{
    const char* name;
    // Free text as a user might type it, so it may be empty or hold no number.
    QString text;
    // 0 stands both for a number that is zero and for text with no number at its start; a caller
    // can't tell them apart from the result.
    qint32 value;
};

class SupMiscNumberFieldValue : public testing::TestWithParam<NumberCase>
{
};

// There is no error result to check: text that can't be read gives 0, and numbers out of range
// give the nearest limit.
TEST_P(SupMiscNumberFieldValue, ReadsLeadingNumber)
{
    EXPECT_EQ(SupMisc::NumberFieldValue(GetParam().text), GetParam().value);
}

// The two limits serve both as values that are read exactly and as the results for numbers beyond
// them.
constexpr qint32 Largest = std::numeric_limits<qint32>::max();
constexpr qint32 Smallest = std::numeric_limits<qint32>::min();

// Reading skips blanks, takes at most one sign, then ASCII digits up to the first other character.
// "-2.5" stops at the point and gives -2, "1e5" gives 1 and "0x10" gives 0. No digit right after
// the sign gives 0, as in "- 5" or "+-5". Some numbers don't fit 64 bits either, so clamping a
// qint64 afterwards is not enough. The smallest value is one further from zero than the largest,
// so it can't be read as a positive qint32 and then negated.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupMiscNumberFieldValue,
    testing::Values(NumberCase{"Empty", QString(), 0}, NumberCase{"Letters", QStringLiteral("abc"), 0},
                    NumberCase{"DigitsThenLetters", QStringLiteral("3abc"), 3},
                    NumberCase{"Plain", QStringLiteral("42"), 42},
                    NumberCase{"LeadingZeros", QStringLiteral("007"), 7},
                    NumberCase{"PlusSign", QStringLiteral("+7"), 7},
                    NumberCase{"MinusSign", QStringLiteral("-7"), -7},
                    NumberCase{"LeadingBlank", QStringLiteral(" 12"), 12},
                    NumberCase{"LeadingTabAndBlanks", QStringLiteral("\t  12"), 12},
                    NumberCase{"BlanksBeforeSign", QStringLiteral("  -3"), -3},
                    NumberCase{"OnlyBlanks", QStringLiteral("   "), 0},
                    NumberCase{"BlankAfterSign", QStringLiteral("- 5"), 0},
                    NumberCase{"TwoSigns", QStringLiteral("+-5"), 0},
                    NumberCase{"FractionTruncated", QStringLiteral("2.5"), 2},
                    NumberCase{"FractionTruncatedTowardZero", QStringLiteral("-2.5"), -2},
                    NumberCase{"LargeFraction", QStringLiteral("2.99"), 2},
                    NumberCase{"NegativeBelowOne", QStringLiteral("-0.9"), 0},
                    NumberCase{"PointFirst", QStringLiteral(".5"), 0},
                    NumberCase{"MinusPointFirst", QStringLiteral("-.5"), 0},
                    NumberCase{"ExponentNotRead", QStringLiteral("1e5"), 1},
                    NumberCase{"HexNotRead", QStringLiteral("0x10"), 0},
                    NumberCase{"SecondNumberIgnored", QStringLiteral("12 34"), 12},
                    NumberCase{"Largest", QStringLiteral("2147483647"), Largest},
                    NumberCase{"JustAboveLargest", QStringLiteral("2147483648"), Largest},
                    NumberCase{"FarAboveLargest", QStringLiteral("99999999999999999999999"), Largest},
                    NumberCase{"FarAboveLargestWithFraction", QStringLiteral("99999999999.5"), Largest},
                    NumberCase{"Smallest", QStringLiteral("-2147483648"), Smallest},
                    NumberCase{"JustBelowSmallest", QStringLiteral("-2147483649"), Smallest},
                    NumberCase{"FarBelowSmallest", QStringLiteral("-99999999999999999999999"), Smallest},
                    NumberCase{"ArabicIndicDigitsNotRead", QStringLiteral("١٢"), 0},
                    NumberCase{"FullwidthDigitsNotRead", QStringLiteral("１２"), 0}),
    CaseName<NumberCase>);

} // namespace
