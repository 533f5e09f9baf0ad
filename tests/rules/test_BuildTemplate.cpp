// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RenameEngine.h"

#include "RulesFakes.h"
#include "common/CaseName.h"
#include "common/DefaultLocaleGuard.h"
#include "support/SupDate.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <memory>
#include <ostream>
#include <span>
#include <stdexcept>
#include <vector>

namespace {

// Drives the Build step of a rename engine: a template text with tokens in angle brackets becomes
// the new name of each row. A test puts facts about items into a fake lookup, gives a fake clock
// its readings, sets the options and compares the names from Compute with the expected ones. The
// fixture owns the fakes and the engine that reads them, so items added during a test count for
// the next computation. Read and lookup counters check the cost, failing lookups check recovery,
// and a slow token by token search serves as the model for templates made at random.
const QString Folder = QStringLiteral("/home/ann/Pictures");
// Wednesday, 5 March 2025.
const QDateTime Wednesday5th(QDate(2025, 3, 5), QTime(14, 7, 9));
// The three dates share no day, month, year or time of day, so a token that took its text from the
// wrong one gives a different name.
const QDateTime Created(QDate(2023, 11, 2), QTime(8, 30, 15));
const QDateTime Modified(QDate(2024, 6, 21), QTime(17, 45, 3));

// A date or time text as the tokens put it into a name: "/" can stand in no
// name and becomes "-".
QString InName(QString text)
{
    // The text is taken by value because replace changes it in place. All slashes go, so "3/5/25"
    // becomes "3-5-25".
    return text.replace(u'/', u'-');
}

// Items are registered under this joined path, and the engine must arrive at the same text from a
// row's folder and name. One extra or missing slash would make the item count as missing.
QString PathOf(const QString& name)
{
    return Folder + u'/' + name;
}

// GoogleTest makes a new fixture for each test and each parameter, so the items and the counters
// of clock reads and lookups start afresh and exact counts can be expected.
class BuildTest : public testing::Test
{
protected:
    BuildTest()
    {
        // The names cover the awkward cases: two dots, no dot, only a leading dot, and blanks or a
        // tab in places where trimming would change the path. "gone.txt" is left out on purpose,
        // as tests use it for a missing item.
        for (const char* name : {"report.final.pdf", "README", ".profile", " ", "\t", "  ", " a ", "b "})
            AddItem(QString::fromUtf8(name));
    }

    // The facts repeat the path the item is found under, as for an item that is no link. An
    // invalid date for created stands for an item without a birth time. Adding a name again
    // replaces its facts.
    void AddItem(const QString& name, const QDateTime& created = Created)
    {
        m_items.Add(PathOf(name), ItemFacts{PathOf(name), created, Modified});
    }

    // Puts one row per name into Folder, in the given order, and returns the computed names in
    // that order. The rows are not selected, so a test that limits the rules to selected rows has
    // to build its own.
    QStringList Build(const QString& pattern, const QStringList& names,
                      const std::function<void(RenameOptions&)>& more = {})
    {
        RenameOptions options;
        options.cbBuild = true;
        options.edBuild = pattern;
        // Runs after the defaults above are set, so a test can also undo them, for example switch
        // cbBuild off again.
        if (more)
            more(options);
        std::vector<RenameRow> rows;
        for (const QString& name : names)
            rows.push_back(RenameRow{name, Folder, false});
        return m_engine.Compute(rows, options).names;
    }

    QString BuildOne(const QString& pattern, const QString& name = QStringLiteral("report.final.pdf"))
    {
        // value(0) gives a null string for an empty list instead of reading out of range.
        return Build(pattern, {name}).value(0);
    }

    // A single reading is repeated without end, so each clock token sees the same moment however
    // often the clock was read before.
    FakeClock m_clock{{Wednesday5th}};
    FakeItemLookup m_items;
    // Stays below the two fakes, since members are constructed in the order of declaration and the
    // engine is given both. The items are added after that, in the constructor's body, so the
    // engine has to look at m_items itself at the time of each computation.
    RenameEngine m_engine{m_clock, m_items};
};

// One template applied to one item. The name becomes part of the test's name, so it must be unique
// within its group and hold nothing but letters, digits and underscores.
struct TokenCase
{
    const char* name;
    QString pattern;
    QString item;
    QString expected;
};

// Serves the three groups Clock, File and Template below, which differ in their cases and run the
// same test body.
class TokenValueTest : public BuildTest, public testing::WithParamInterface<TokenCase>
{
};

TEST_P(TokenValueTest, FillsTheToken)
{
    EXPECT_EQ(BuildOne(GetParam().pattern, GetParam().item), GetParam().expected);
}

// Has two dots to show where the extension starts: the split is at the last one, into
// "report.final" and "pdf".
const QString Report = QStringLiteral("report.final.pdf");

// Day and month names and numbers are written out, while whole dates and times come from SupDate,
// whose texts follow the default locale. Those expected texts are worked out when the cases are
// registered, before a test runs, so the same locale must be in force later when the engine builds
// the name.
INSTANTIATE_TEST_SUITE_P(
    Clock, TokenValueTest,
    testing::Values(
        TokenCase{"DayNumber", QStringLiteral("<DAY NUMBER>"), Report, QStringLiteral("5")},
        TokenCase{"DayNumberPadded", QStringLiteral("<DAY NUMBER ZERO PADDED>"), Report,
                  QStringLiteral("05")},
        TokenCase{"DayNameShort", QStringLiteral("<DAY NAME - SHORT>"), Report, QStringLiteral("Wed")},
        TokenCase{"DayNameLong", QStringLiteral("<DAY NAME - LONG>"), Report, QStringLiteral("Wednesday")},
        TokenCase{"MonthNumber", QStringLiteral("<MONTH NUMBER>"), Report, QStringLiteral("3")},
        TokenCase{"MonthNumberPadded", QStringLiteral("<MONTH NUMBER ZERO PADDED>"), Report,
                  QStringLiteral("03")},
        TokenCase{"MonthNameShort", QStringLiteral("<MONTH NAME - SHORT>"), Report, QStringLiteral("Mar")},
        TokenCase{"MonthNameLong", QStringLiteral("<MONTH NAME - LONG>"), Report, QStringLiteral("March")},
        TokenCase{"YearShort", QStringLiteral("<YEAR - SHORT>"), Report, QStringLiteral("25")},
        TokenCase{"YearLong", QStringLiteral("<YEAR - LONG>"), Report, QStringLiteral("2025")},
        TokenCase{"DateLong", QStringLiteral("<DATE - LONG FORMAT>"), Report,
                  InName(SupDate::LongDate(Wednesday5th))},
        TokenCase{"DateShort", QStringLiteral("<DATE - SHORT FORMAT>"), Report,
                  InName(SupDate::ShortDate(Wednesday5th))},
        TokenCase{"TimeLong", QStringLiteral("<TIME - LONG FORMAT>"), Report,
                  InName(SupDate::LongTime(Wednesday5th))},
        TokenCase{"TimeShort", QStringLiteral("<TIME - SHORT FORMAT>"), Report,
                  InName(SupDate::ShortTime(Wednesday5th))}),
    [](const testing::TestParamInfo<TokenCase>& testCase) { return std::string(testCase.param.name); });

// These values come from the facts of the item. Without a dot, or with only a leading one, the
// whole name is the name part and the extension is empty. A missing item does not stop the step:
// its file tokens become empty while clock tokens are still filled, so "gone.txt" gives "[|5|]".
INSTANTIATE_TEST_SUITE_P(
    File, TokenValueTest,
    testing::Values(
        TokenCase{"FolderName", QStringLiteral("<FOLDER NAME>"), Report, QStringLiteral("Pictures")},
        // Blanks are part of a name on disk, never trimmed off a path.
        TokenCase{"FolderNameOfABlank", QStringLiteral("<FOLDER NAME>"), QStringLiteral(" "),
                  QStringLiteral("Pictures")},
        TokenCase{"FolderNameOfATab", QStringLiteral("<FOLDER NAME>"), QStringLiteral("\t"),
                  QStringLiteral("Pictures")},
        TokenCase{"FolderNameOfTwoBlanks", QStringLiteral("<FOLDER NAME>"), QStringLiteral("  "),
                  QStringLiteral("Pictures")},
        TokenCase{"FolderNameOfBlanksAround", QStringLiteral("[<FOLDER NAME>]"), QStringLiteral(" a "),
                  QStringLiteral("[Pictures]")},
        TokenCase{"NameOfTwoBlanks", QStringLiteral("[<FILENAME AND EXTENSION>]"), QStringLiteral("  "),
                  QStringLiteral("[  ]")},
        TokenCase{"NameWithATrailingBlank", QStringLiteral("[<FILENAME ONLY>]"), QStringLiteral("b "),
                  QStringLiteral("[b ]")},
        TokenCase{"NameAndExtension", QStringLiteral("<FILENAME AND EXTENSION>"), Report, Report},
        TokenCase{"NameOnly", QStringLiteral("<FILENAME ONLY>"), Report, QStringLiteral("report.final")},
        TokenCase{"ExtensionOnly", QStringLiteral("<EXTENSION ONLY>"), Report, QStringLiteral("pdf")},
        TokenCase{"NameOnlyWithoutExtension", QStringLiteral("<FILENAME ONLY>"), QStringLiteral("README"),
                  QStringLiteral("README")},
        TokenCase{"ExtensionOnlyWithoutExtension", QStringLiteral("<EXTENSION ONLY>"),
                  QStringLiteral("README"), QString()},
        TokenCase{"NameOnlyLeadingDot", QStringLiteral("<FILENAME ONLY>"), QStringLiteral(".profile"),
                  QStringLiteral(".profile")},
        TokenCase{"ExtensionOnlyLeadingDot", QStringLiteral("<EXTENSION ONLY>"), QStringLiteral(".profile"),
                  QString()},
        TokenCase{"CreatedDateShort", QStringLiteral("<FILE CREATED DATE - SHORT>"), Report,
                  InName(SupDate::ShortDate(Created))},
        TokenCase{"CreatedDateLong", QStringLiteral("<FILE CREATED DATE - LONG>"), Report,
                  InName(SupDate::LongDate(Created))},
        TokenCase{"CreatedTimeShort", QStringLiteral("<FILE CREATED TIME - SHORT>"), Report,
                  InName(SupDate::ShortTime(Created))},
        TokenCase{"CreatedTimeLong", QStringLiteral("<FILE CREATED TIME - LONG>"), Report,
                  InName(SupDate::LongTime(Created))},
        TokenCase{"ModifiedDateShort", QStringLiteral("<FILE MODIFIED DATE - SHORT>"), Report,
                  InName(SupDate::ShortDate(Modified))},
        TokenCase{"ModifiedDateLong", QStringLiteral("<FILE MODIFIED DATE - LONG>"), Report,
                  InName(SupDate::LongDate(Modified))},
        TokenCase{"ModifiedTimeShort", QStringLiteral("<FILE MODIFIED TIME - SHORT>"), Report,
                  InName(SupDate::ShortTime(Modified))},
        TokenCase{"ModifiedTimeLong", QStringLiteral("<FILE MODIFIED TIME - LONG>"), Report,
                  InName(SupDate::LongTime(Modified))},
        TokenCase{"MissingItem",
                  QStringLiteral("[<FILENAME ONLY>|<DAY NUMBER>|<FILE MODIFIED DATE - SHORT>]"),
                  QStringLiteral("gone.txt"), QStringLiteral("[|5|]")}),
    [](const testing::TestParamInfo<TokenCase>& testCase) { return std::string(testCase.param.name); });

// Matching ignores case and fills the first occurrence of a token, so "<YEAR - LONG>-<year -
// long>" keeps its second half. Text that matches no entry stays as typed, brackets included:
// "<<DAY NUMBER>>" gives "<5>". The tokens may stand in another order than the entries, and each
// value appears where its token stood.
INSTANTIATE_TEST_SUITE_P(
    Template, TokenValueTest,
    testing::Values(
        TokenCase{"LowerCaseToken", QStringLiteral("<year - long>"), Report, QStringLiteral("2025")},
        TokenCase{"MixedCaseToken", QStringLiteral("<Folder Name>"), Report, QStringLiteral("Pictures")},
        TokenCase{"OnlyFirstOccurrence", QStringLiteral("<YEAR - LONG>-<year - long>"), Report,
                  QStringLiteral("2025-<year - long>")},
        TokenCase{"Unclosed", QStringLiteral("<FOLDER NAME"), Report, QStringLiteral("<FOLDER NAME")},
        TokenCase{"NoSuchEntry", QStringLiteral("<ANYTHING> <DAY NUMBER>"), Report,
                  QStringLiteral("<ANYTHING> 5")},
        TokenCase{"InsideStrayBrackets", QStringLiteral("<<DAY NUMBER>>"), Report, QStringLiteral("<5>")},
        TokenCase{"LineBreakKept", QStringLiteral("<DAY NUMBER>\n<MONTH NUMBER>"), Report,
                  QStringLiteral("5\n3")},
        TokenCase{"BlanksKept", QStringLiteral("   "), Report, QStringLiteral("   ")},
        TokenCase{"NoTokens", QStringLiteral("holiday"), Report, QStringLiteral("holiday")},
        TokenCase{"SeveralTokens",
                  QStringLiteral("<YEAR - LONG>-<MONTH NUMBER ZERO PADDED> <FILENAME ONLY>.<EXTENSION ONLY>"),
                  Report, QStringLiteral("2025-03 report.final.pdf")},
        TokenCase{"TokensInReverseOrder", QStringLiteral("<EXTENSION ONLY> <DAY NUMBER> <FOLDER NAME>"),
                  Report, QStringLiteral("pdf 5 Pictures")},
        TokenCase{"EmojiAroundTokens", QStringLiteral("🎉<DAY NUMBER>🎈<MONTH NUMBER>"), Report,
                  QStringLiteral("🎉5🎈3")},
        // Letters match under the one case folding of the program, where the
        // long s is an s.
        TokenCase{"FoldedLetter", QStringLiteral("<EXTEN\u017FION ONLY>"), Report, QStringLiteral("pdf")}),
    [](const testing::TestParamInfo<TokenCase>& testCase) { return std::string(testCase.param.name); });

// The short date of many locales is "3/5/25"; a name holds "3-5-25".
TEST_F(BuildTest, DateAndTimeTextsHoldNoSlashInAnyLocale)
{
    // The order must match that of the expected texts in the loop, which are joined the same way.
    // Each token appears once, as a second occurrence would not be filled.
    const QStringList tokens = {
        QStringLiteral("<DATE - LONG FORMAT>"),         QStringLiteral("<DATE - SHORT FORMAT>"),
        QStringLiteral("<TIME - LONG FORMAT>"),         QStringLiteral("<TIME - SHORT FORMAT>"),
        QStringLiteral("<FILE CREATED DATE - SHORT>"),  QStringLiteral("<FILE CREATED DATE - LONG>"),
        QStringLiteral("<FILE CREATED TIME - SHORT>"),  QStringLiteral("<FILE CREATED TIME - LONG>"),
        QStringLiteral("<FILE MODIFIED DATE - SHORT>"), QStringLiteral("<FILE MODIFIED DATE - LONG>"),
        QStringLiteral("<FILE MODIFIED TIME - SHORT>"), QStringLiteral("<FILE MODIFIED TIME - LONG>")};
    const QString pattern = tokens.join(u'|');
    int withSlash = 0;
    // Three wildcards match all locales Qt knows, so patterns with unusual separators, digits and
    // scripts are covered as well.
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        // Has to come before the texts are made, so that the expected texts and those of the
        // engine are both written in this round's locale.
        const DefaultLocaleGuard guard(locale);
        const QStringList texts = {SupDate::LongDate(Wednesday5th), SupDate::ShortDate(Wednesday5th),
                                   SupDate::LongTime(Wednesday5th), SupDate::ShortTime(Wednesday5th),
                                   SupDate::ShortDate(Created),     SupDate::LongDate(Created),
                                   SupDate::ShortTime(Created),     SupDate::LongTime(Created),
                                   SupDate::ShortDate(Modified),    SupDate::LongDate(Modified),
                                   SupDate::ShortTime(Modified),    SupDate::LongTime(Modified)};
        QString expected = texts.join(u'|');
        // Counted before the slashes are replaced, because afterwards there are none left to find.
        withSlash += expected.contains(u'/') ? 1 : 0;
        expected.replace(u'/', u'-');
        // Stops at the first locale that differs and names it, instead of repeating a failure for
        // hundreds of others.
        ASSERT_EQ(BuildOne(pattern), expected) << locale.name().toStdString();
    }
    // Proves that the loop had something to replace. If no locale wrote a slash, the comparisons
    // above would pass without testing the replacement.
    EXPECT_GT(withSlash, 0);

    const DefaultLocaleGuard guard(QLocale(QLocale::English, QLocale::UnitedStates));
    // Written out as literals, so this check does not lean on SupDate and InName, which produce
    // the expected texts above.
    EXPECT_EQ(BuildOne(QStringLiteral("<DATE - SHORT FORMAT> <FILE MODIFIED DATE - SHORT>")),
              QStringLiteral("3-5-25 6-21-24"));
    const RenameRow row{Report, Folder, false};
    // The replacement of slashes must also hold when one value is spliced in directly. Index 5 is
    // the short date, and positions 2 up to but not including 5 cover "<X>" in "a<X>".
    EXPECT_EQ(m_engine.ReplaceStrWithBuildStr(QStringLiteral("a<X>"), row, 5, 2, 5),
              QStringLiteral("a3-5-25"));
}

TEST_F(BuildTest, TokensAreFoundAsTextIndexOfFindsThem)
{
    const QString pattern = QStringLiteral("<EXTEN\u017FION ONLY>");
    // Positions count from 1, so a match at the very start gives 1. SearchedOneByOne relies on
    // this search, and its results can stand for the engine's only if both treat the long s as an
    // s.
    EXPECT_EQ(Text::IndexOf(pattern, QStringLiteral("<EXTENSION ONLY>"), 1, Qt::CaseInsensitive), 1);
}

// Three separate reasons leave the name as it was: an empty template, cbBuild off, and cbList on
// even though cbBuild is on and a template is given.
TEST_F(BuildTest, StepIsOffWithoutTemplateOrSwitchOrWhileListIsOn)
{
    EXPECT_EQ(BuildOne(QString()), Report);
    EXPECT_EQ(Build(QStringLiteral("<DAY NUMBER>"), {Report}, [](RenameOptions& o) { o.cbBuild = false; }),
              QStringList{Report});
    EXPECT_EQ(Build(QStringLiteral("<DAY NUMBER>"), {Report}, [](RenameOptions& o) { o.cbList = true; }),
              QStringList{Report});
}

TEST_F(BuildTest, ClockTokensFollowTheDate)
{
    // Again the 5th, but a Sunday in January. Names of days and months that hung on the day number
    // or on the fixture's date would come out wrong here.
    FakeClock january({QDateTime(QDate(2025, 1, 5), QTime(9, 0))});
    const RenameEngine engine(january, m_items);
    RenameOptions options;
    options.cbBuild = true;
    options.edBuild = QStringLiteral("<DAY NAME - LONG> <MONTH NUMBER ZERO PADDED> <MONTH NAME - SHORT>");
    const std::vector<RenameRow> rows = {RenameRow{Report, Folder, false}};
    EXPECT_EQ(engine.Compute(rows, options).names, QStringList{QStringLiteral("Sunday 01 Jan")});

    // A Wednesday that is not the 5th.
    FakeClock other({QDateTime(QDate(2024, 1, 31), QTime(9, 0))});
    options.edBuild = QStringLiteral("<DAY NAME - LONG> <DAY NAME - SHORT> <DAY NUMBER> <YEAR - SHORT>");
    EXPECT_EQ(RenameEngine(other, m_items).Compute(rows, options).names,
              QStringList{QStringLiteral("Wednesday Wed 31 24")});
}

TEST_F(BuildTest, EveryTokenReadsTheClockAgain)
{
    // The two readings are one second apart, on either side of midnight.
    FakeClock midnight(
        {QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59)), QDateTime(QDate(2025, 3, 6), QTime(0, 0, 0))});
    const RenameEngine engine(midnight, m_items);
    RenameOptions options;
    options.cbBuild = true;
    options.edBuild = QStringLiteral("<DAY NUMBER> <DAY NAME - LONG>");
    const std::vector<RenameRow> rows = {RenameRow{Report, Folder, false}};
    // The day number takes the first reading, Wednesday the 5th, and the day name takes the
    // second, Thursday the 6th. One reading shared by the whole template would give "5 Wednesday".
    EXPECT_EQ(engine.Compute(rows, options).names, QStringList{QStringLiteral("5 Thursday")});
}

TEST_F(BuildTest, ClockIsReadOncePerClockTokenAndItemsOncePerFileToken)
{
    const QStringList names = {Report, QStringLiteral("README"), QStringLiteral("gone.txt")};
    const QString pattern = QStringLiteral(
        "<DAY NUMBER> <FILENAME ONLY> <TIME - LONG FORMAT> <FILE MODIFIED DATE - SHORT>");
    Build(pattern, names);
    // Three rows with two clock tokens each make 6 reads. The two file tokens make 6 lookups in
    // the same way, and the missing item is looked up for each of its tokens too.
    EXPECT_EQ(m_clock.Reads(), 6);
    EXPECT_EQ(m_items.Finds(), 6);
    // The same with text in angle brackets that is no token.
    Build(pattern + QStringLiteral(" <ANYTHING>"), names);
    // The counters run on from the first call, so 12 means that this call cost 6 again and
    // "<ANYTHING>" added nothing.
    EXPECT_EQ(m_clock.Reads(), 12);
    EXPECT_EQ(m_items.Finds(), 12);
}

// Over a list longer than the stretch of rows looked up ahead at a time,
// with the rules reaching only the selected rows.
TEST_F(BuildTest, EachFileTokenOfEachRowTheRulesReachLooksItsItemUpOnce)
{
    std::vector<RenameRow> rows;
    // Even rows hold an existing item and odd rows a missing one, and every third row is selected.
    // The two patterns overlap, so selected rows of both kinds occur.
    for (int i = 0; i < 10000; ++i)
        rows.push_back(RenameRow{i % 2 == 0 ? Report : QStringLiteral("gone.txt"), Folder, i % 3 == 0});
    RenameOptions options;
    options.cbBuild = true;
    options.cbOnlySelected = true;
    options.edBuild = QStringLiteral("<EXTENSION ONLY><DAY NUMBER><FILE MODIFIED DATE - SHORT>");
    const QStringList names = m_engine.Compute(rows, options).names;
    // Of the indexes 0 to 9999, 3334 are divisible by 3. Each of these rows has two file tokens
    // and one clock token, and the other rows must cost neither lookups nor clock reads.
    EXPECT_EQ(m_items.Finds(), 2 * 3334);
    EXPECT_EQ(m_clock.Reads(), 3334);
    const QString built = QStringLiteral("pdf5") + InName(SupDate::ShortDate(Modified));
    // Row 0 is selected and exists, row 1 is not selected and keeps its name, and row 3 is
    // selected but missing, which leaves just the day number. Rows 9996 and 9999 repeat the two
    // selected kinds near the end of the list, where a slip between stretches of rows would show.
    EXPECT_EQ(names.value(0), built);
    EXPECT_EQ(names.value(1), QStringLiteral("gone.txt"));
    EXPECT_EQ(names.value(3), QStringLiteral("5"));
    EXPECT_EQ(names.value(9996), built);
    EXPECT_EQ(names.value(9999), QStringLiteral("5"));
}

// Row lookups that answer as the items they are given, but whose batches
// from number `failing` on fail when they are finished, as lookups on other
// threads that threw.
class FailingBatches final : public IItemLookup
{
public:
    // Batches are numbered from 1, and 0 means that none fails. The items are held by reference
    // and must outlive this object.
    FailingBatches(const IItemLookup& items, int failing)
        : m_items(items)
        , m_failing(failing)
    {
    }

    std::optional<ItemFacts> Find(const QString& path) const override { return m_items.Find(path); }

    std::unique_ptr<IRowItems> ForRows() const override
    {
        // Each call hands out a new object whose count of batches starts at zero. It copies the
        // failing number as it is now, so a later Mend does not reach objects already handed out.
        return std::make_unique<Rows>(m_items.ForRows(), m_failing);
    }

    // Affects the row lookups made from now on.
    void Mend() { m_failing = 0; }

private:
    // Passes all work on to the wrapped row lookups and adds nothing but the failure at the end of
    // a batch.
    class Rows final : public IRowItems
    {
    public:
        Rows(std::unique_ptr<IRowItems> items, int failing)
            : m_items(std::move(items))
            , m_failing(failing)
        {
        }

        std::optional<ItemFacts> Find(const QString& folder, const QString& name) override
        {
            return m_items->Find(folder, name);
        }
        void StartEach(std::span<ItemQuery> queries) override { m_items->StartEach(queries); }
        void FinishEach() override
        {
            // The real batch is finished first, so the wrapped lookups are not left halfway when
            // the exception leaves.
            m_items->FinishEach();
            // The count goes up before it is compared: with 3, the first two batches pass and the
            // third throws, as would any after it. The second condition is needed because a count
            // is always at least 0, so the value 0 would otherwise fail every batch.
            if (++m_finished >= m_failing && m_failing > 0)
                throw std::runtime_error("lookups");
        }

    private:
        std::unique_ptr<IRowItems> m_items;
        int m_failing;
        int m_finished = 0;
    };

    const IItemLookup& m_items;
    int m_failing;
};

// The batch is the number from which lookups fail, counted from 1.
struct FailingBatchCase
{
    const char* name;
    int batch;
};

// GoogleTest finds this through the namespace of the type. Without it, failure messages would show
// the raw bytes of the struct.
void PrintTo(const FailingBatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailingBatchTest : public BuildTest, public testing::WithParamInterface<FailingBatchCase>
{
};

// The lookups made ahead fail the computation where it was asked for, also
// while the lookups of the next rows are under way, and the program goes
// on: the next computation fills every row in.
TEST_P(FailingBatchTest, FailsTheComputationAndTheNextOneGoesOn)
{
    // The list has to be long enough to be looked up in several batches. If it fitted into two,
    // the case that fails from batch 3 on would never throw.
    std::vector<RenameRow> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back(RenameRow{Report, Folder, false});
    RenameOptions options;
    options.cbBuild = true;
    options.edBuild = QStringLiteral("<FILENAME ONLY> <DAY NUMBER>");
    // Declared before the engine that is given it, so it is destroyed after the engine.
    FailingBatches lookups(m_items, GetParam().batch);
    const RenameEngine engine(m_clock, lookups);

    EXPECT_THROW(engine.Compute(rows, options), std::runtime_error);

    lookups.Mend();
    // Uses the same engine as the failed call, so anything that call left behind would show. It
    // also passes only if the engine asks for new row lookups, since the earlier ones still carry
    // their failing number.
    const QStringList names = engine.Compute(rows, options).names;
    // Compares all 10000 names, so a row left empty or filled from the wrong place is noticed
    // wherever it stands.
    EXPECT_EQ(names, QStringList(10000, QStringLiteral("report.final 5")));
}

// Batch 1 fails before any batch has succeeded, batch 3 after two have gone through.
INSTANTIATE_TEST_SUITE_P(Cases, FailingBatchTest,
                         testing::Values(FailingBatchCase{"FirstBatch", 1},
                                         FailingBatchCase{"LaterBatch", 3}),
                         CaseName<FailingBatchCase>);

TEST_F(BuildTest, DatesFromTheDiskShowInLocalTime)
{
    // Half an hour before midnight in UTC, so in zones well ahead of it the date changes along
    // with the time: at two hours ahead it is 01:30 on 22 June.
    const QDateTime utc(QDate(2024, 6, 21), QTime(23, 30, 0), Qt::UTC);
    m_items.Add(PathOf(QStringLiteral("utc.txt")), ItemFacts{PathOf(QStringLiteral("utc.txt")), utc, utc});
    EXPECT_EQ(BuildOne(QStringLiteral("<FILE MODIFIED DATE - LONG> <FILE CREATED TIME - LONG>"),
                       QStringLiteral("utc.txt")),
              InName(SupDate::LongDate(utc.toLocalTime())) + u' '
                  + InName(SupDate::LongTime(utc.toLocalTime())));
}

TEST_F(BuildTest, ItemWithoutBirthTimeGivesEmptyCreationTexts)
{
    // An invalid date is not the same as a missing item: the creation tokens become empty, but the
    // modified date of the same item is still filled in.
    AddItem(QStringLiteral("young.txt"), QDateTime());
    EXPECT_EQ(
        BuildOne(QStringLiteral(
                     "[<FILE CREATED DATE - SHORT>|<FILE CREATED TIME - LONG>|<FILE MODIFIED DATE - SHORT>]"),
                 QStringLiteral("young.txt")),
        QStringLiteral("[||") + InName(SupDate::ShortDate(Modified)) + u']');
}

TEST_F(BuildTest, ItemDirectlyUnderRootHasNoFolderName)
{
    m_items.Add(QStringLiteral("/top.txt"), ItemFacts{QStringLiteral("/top.txt"), Created, Modified});
    RenameOptions options;
    options.cbBuild = true;
    options.edBuild = QStringLiteral("[<FOLDER NAME>]<FILENAME AND EXTENSION>");
    // For an item under the root the row's folder is empty, not "/". Joined with a slash and the
    // name it gives "/top.txt", the path the item is held under.
    const std::vector<RenameRow> rows = {RenameRow{QStringLiteral("top.txt"), QString(), false}};
    EXPECT_EQ(m_engine.Compute(rows, options).names, QStringList{QStringLiteral("[]top.txt")});
}

TEST_F(BuildTest, LinkedItemGivesTheValuesOfWhatItLeadsTo)
{
    const QDateTime targetModified(QDate(2020, 2, 2), QTime(2, 2, 2));
    // Held under the link's path, while the facts carry the path of the target. Folder, name and
    // extension must come from the facts: "Archive", "original.tar" and "gz".
    m_items.Add(PathOf(QStringLiteral("link")),
                ItemFacts{QStringLiteral("/data/Archive/original.tar.gz"), QDateTime(), targetModified});
    // The slash typed into the template stays in the result, unlike slashes within date and time
    // texts.
    EXPECT_EQ(BuildOne(QStringLiteral(
                           "<FOLDER NAME>/<FILENAME ONLY>.<EXTENSION ONLY> <FILE MODIFIED DATE - SHORT>"),
                       QStringLiteral("link")),
              QStringLiteral("Archive/original.tar.gz ") + InName(SupDate::ShortDate(targetModified)));
}

TEST_F(BuildTest, ValuesAreSearchedByTheLaterTokensOnly)
{
    // A folder whose name is a later entry's token: the token is filled.
    m_items.Add(QStringLiteral("/srv/<YEAR - LONG>/a.txt"),
                ItemFacts{QStringLiteral("/srv/<YEAR - LONG>/a.txt"), Created, Modified});
    RenameOptions options;
    options.cbBuild = true;
    options.edBuild = QStringLiteral("<FOLDER NAME> <FILENAME AND EXTENSION>");
    std::vector<RenameRow> rows = {
        RenameRow{QStringLiteral("a.txt"), QStringLiteral("/srv/<YEAR - LONG>"), false}};
    // The folder name is filled in first and turns the template into "<YEAR - LONG> <FILENAME AND
    // EXTENSION>". The year comes later in the entries, so its search finds the token that the
    // value brought in.
    EXPECT_EQ(m_engine.Compute(rows, options).names, QStringList{QStringLiteral("2025 a.txt")});

    // A name holding an earlier entry's token: that one is searched no more.
    AddItem(QStringLiteral("<FOLDER NAME>.txt"));
    EXPECT_EQ(BuildOne(QStringLiteral("<FILENAME AND EXTENSION>"), QStringLiteral("<FOLDER NAME>.txt")),
              QStringLiteral("<FOLDER NAME>.txt"));
}

TEST_F(BuildTest, ValueCanCompleteATokenOfTheTemplate)
{
    m_items.Add(QStringLiteral("/srv/Y/a.txt"), ItemFacts{QStringLiteral("/srv/Y/a.txt"), Created, Modified});
    RenameOptions options;
    options.cbBuild = true;
    // The folder "Y" between the leading "<" and "EAR - LONG>" forms "<YEAR - LONG>", which a
    // later entry then fills. Finding the tokens once in the original template would miss it.
    options.edBuild = QStringLiteral("<<FOLDER NAME>EAR - LONG>");
    const std::vector<RenameRow> rows = {RenameRow{QStringLiteral("a.txt"), QStringLiteral("/srv/Y"), false}};
    EXPECT_EQ(m_engine.Compute(rows, options).names, QStringList{QStringLiteral("2025")});
}

TEST_F(BuildTest, RowsOfOneTemplateDifferByTheirItems)
{
    // The missing item contributes an empty name, so its row becomes "_2025" and does not take
    // over the value of the row before it.
    EXPECT_EQ(
        Build(QStringLiteral("<FILENAME ONLY>_<YEAR - LONG>"),
              {Report, QStringLiteral("README"), QStringLiteral("gone.txt"), QStringLiteral(".profile")}),
        (QStringList{QStringLiteral("report.final_2025"), QStringLiteral("README_2025"),
                     QStringLiteral("_2025"), QStringLiteral(".profile_2025")}));
}

TEST_F(BuildTest, LaterStepsWorkOnTheBuiltName)
{
    // The template has no file token, so both rows build the same name and only the numbering
    // tells them apart.
    const QStringList names = Build(QStringLiteral("Photo.JPG"), {Report, QStringLiteral("README")},
                                    [](RenameOptions& o) {
                                        o.cbFileName = true;
                                        o.pmFileNameCase = 2;
                                        o.cbAddPrefix = true;
                                        o.edAddPrefix = QStringLiteral("x_");
                                        o.cbNumPos = true;
                                        // Position 3 counts in the name that already has its
                                        // prefix: the number goes in after "x_", giving
                                        // "x_1Photo.JPG", and the next row gets 2.
                                        o.edNumPos = QStringLiteral("3");
                                        o.edNumStart = QStringLiteral("1");
                                    });
    EXPECT_EQ(names, (QStringList{QStringLiteral("x_1Photo.JPG"), QStringLiteral("x_2Photo.JPG")}));
}

TEST_F(BuildTest, TokensComeFromTheGivenEntries)
{
    EXPECT_EQ(RenameOptions().buildEntries, BuildEntries());
    // The index of an entry chooses its value, whatever the entry's text.
    EXPECT_EQ(Build(QStringLiteral("<YEAR - LONG> <PLACE>"), {Report},
                    [](RenameOptions& o) { o.buildEntries = {QStringLiteral("Place")}; }),
              QStringList{QStringLiteral("<YEAR - LONG> Pictures")});
    // Without entries there is nothing to search for, so the template itself becomes the name.
    EXPECT_EQ(
        Build(QStringLiteral("<DAY NUMBER>"), {Report}, [](RenameOptions& o) { o.buildEntries.clear(); }),
        QStringList{QStringLiteral("<DAY NUMBER>")});
}

// The Build step as the rule reads: each entry in picker order, its token
// searched over the text as the values before have changed it.
QString SearchedOneByOne(const RenameEngine& engine, const RenameRow& row, QString t)
{
    const QStringList entries = BuildEntries();
    for (int j = 0; j < entries.size(); ++j) {
        const QString token = u'<' + entries[j].toUpper() + u'>';
        // Searches the current text rather than the original template, so tokens brought in or
        // completed by earlier values are found. Each entry is searched once, which leaves a
        // second occurrence alone.
        const int p = Text::IndexOf(t, token, 1, Qt::CaseInsensitive);
        if (p > 0)
            t = engine.ReplaceStrWithBuildStr(t, row, j, p, p + Text::Length(token));
    }
    return t;
}

TEST_F(BuildTest, ManyTemplatesComeOutAsTheTokenByTokenSearch)
{
    // Whole tokens in several spellings are mixed with fragments that can join up. For example
    // "<", "<FOLDER NAME>" and "EAR - LONG>" in a row, used on the folder "/srv/Y", make a year
    // token.
    const QStringList pieces = {QStringLiteral("<FOLDER NAME>"),
                                QStringLiteral("<filename and extension>"),
                                QStringLiteral("<Filename Only>"),
                                QStringLiteral("<EXTENSION ONLY>"),
                                QStringLiteral("<DAY NUMBER>"),
                                QStringLiteral("<YEAR - LONG>"),
                                QStringLiteral("<year - short>"),
                                QStringLiteral("<FILE MODIFIED DATE - SHORT>"),
                                QStringLiteral("<"),
                                QStringLiteral(">"),
                                QStringLiteral("<ANY>"),
                                QStringLiteral("EAR - LONG>"),
                                QStringLiteral(" "),
                                QStringLiteral("x"),
                                QStringLiteral("🎉"),
                                QStringLiteral("\n")};
    // Items whose names and folders hold tokens, parts of tokens and brackets.
    const QStringList names = {Report, QStringLiteral("<YEAR - LONG>.txt"), QStringLiteral("<DAY NUMBER"),
                               QStringLiteral("a>b"), QStringLiteral("gone.txt")};
    const QStringList folders = {Folder, QStringLiteral("/srv/<"), QStringLiteral("/srv/Y"),
                                 QStringLiteral("/srv/<FILENAME ONLY>")};
    std::vector<RenameRow> rows;
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            // "gone.txt" gets a row in each folder but no item, so missing items are part of every
            // round. Four folders with five names make 20 rows.
            if (name != QStringLiteral("gone.txt")) {
                const QString path = folder + u'/' + name;
                m_items.Add(path, ItemFacts{path, Created, Modified});
            }
            rows.push_back(RenameRow{name, folder, false});
        }
    }
    // A fixed seed gives the same 300 templates in each run, so a failure can be repeated. The
    // arithmetic is unsigned, where overflow wraps around by definition.
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    RenameOptions options;
    options.cbBuild = true;
    for (int round = 0; round < 300; ++round) {
        QString pattern;
        // Between 1 and 8 pieces, so the template is never empty and the step does not switch
        // itself off.
        const unsigned length = 1 + next() % 8;
        for (unsigned i = 0; i < length; ++i)
            pattern += pieces[qsizetype(next() % unsigned(pieces.size()))];
        options.edBuild = pattern;
        const QStringList built = m_engine.Compute(rows, options).names;
        for (size_t r = 0; r < rows.size(); ++r) {
            // Stops at the first difference and prints the template and the row's path, which are
            // enough to rebuild the case.
            ASSERT_EQ(built[qsizetype(r)], SearchedOneByOne(m_engine, rows[r], pattern))
                << pattern.toStdString() << " on " << rows[r].folder.toStdString() << "/"
                << rows[r].originalName.toStdString();
        }
    }
}

TEST_F(BuildTest, ReplaceStrWithBuildStrSplicesOneValue)
{
    const RenameRow row{Report, Folder, false};
    // Positions count from 1 and the end is not included: 3 to 6 covers "<X>". What stands there
    // does not matter, as the index alone chooses the value, here the full name.
    EXPECT_EQ(m_engine.ReplaceStrWithBuildStr(QStringLiteral("ab<X>cd"), row, 1, 3, 6),
              QStringLiteral("abreport.final.pdfcd"));
    // An index that belongs to no value, too high here and negative below, cuts the range out and
    // puts nothing in its place.
    EXPECT_EQ(m_engine.ReplaceStrWithBuildStr(QStringLiteral("ab<X>cd"), row, 26, 3, 6),
              QStringLiteral("abcd"));
    EXPECT_EQ(m_engine.ReplaceStrWithBuildStr(QStringLiteral("ab<X>cd"), row, -1, 3, 6),
              QStringLiteral("abcd"));
    // The emoji before the token counts as one position, so the token starts at 2. Counted in
    // QString units it would start at 3, and the splice would cut the emoji in half.
    EXPECT_EQ(m_engine.ReplaceStrWithBuildStr(QStringLiteral("🎉<X>🎈"), row, 17, 2, 5),
              QStringLiteral("🎉2025🎈"));
    // Equal start and end make an empty range, so the value is inserted and nothing is removed.
    EXPECT_EQ(m_engine.ReplaceStrWithBuildStr(QStringLiteral("ab"), row, 8, 1, 1), QStringLiteral("5ab"));
}

} // namespace
