// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/DiskItemLookup.h"

#include "RulesFakes.h"
#include "common/CaseName.h"
#include "rules/RenameEngine.h"
#include "support/SupMisc.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The disk lookup asked only by path: what every row lookup must answer.
class PathOnlyLookup final : public IItemLookup
{
public:
    std::optional<ItemFacts> Find(const QString& path) const override { return m_disk.Find(path); }

private:
    DiskItemLookup m_disk;
};

struct Row
{
    QString folder;
    QString name;
};

// A tree of real items: a folder with more items than a row lookup reads
// before it opens the folder, links of every kind, a linked folder, and
// folders that cannot be opened.
class RowItemsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QDir dir(m_dir.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("Many")));
        ASSERT_TRUE(dir.mkpath(QStringLiteral("Few/Sub")));
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(Write(In(QStringLiteral("Many"), QStringLiteral("photo %1.jpg").arg(i))));
        ASSERT_TRUE(Write(In(QStringLiteral("Few"), QStringLiteral("Отчёт 🎉.txt"))));
        ASSERT_TRUE(Write(m_dir.filePath(QStringLiteral("plain file"))));
        ASSERT_TRUE(QFile::link(In(QStringLiteral("Many"), QStringLiteral("photo 3.jpg")),
                                In(QStringLiteral("Few"), QStringLiteral("absolute link"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("../Many/photo 4.jpg"),
                                In(QStringLiteral("Few"), QStringLiteral("relative link"))));
        ASSERT_TRUE(
            QFile::link(QStringLiteral("nowhere"), In(QStringLiteral("Few"), QStringLiteral("dangling"))));
        ASSERT_TRUE(
            QFile::link(QStringLiteral("Sub"), In(QStringLiteral("Few"), QStringLiteral("folder link"))));
        ASSERT_TRUE(
            QFile::link(m_dir.filePath(QStringLiteral("Many")), m_dir.filePath(QStringLiteral("Linked"))));
    }

    static bool Write(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }

    QString In(const QString& folder, const QString& name) const
    {
        return m_dir.filePath(folder) + u'/' + name;
    }

    QString Folder(const QString& folder) const { return m_dir.filePath(folder); }

    // Every row answered as the lookup by the joined path answers it.
    void ExpectAnswersOfThePaths(const std::vector<Row>& rows) const
    {
        const DiskItemLookup disk;
        const std::unique_ptr<IRowItems> items = disk.ForRows();
        for (const Row& row : rows) {
            const QString path = SupMisc::MakeFullFolderAndName(row.folder, row.name);
            const std::optional<ItemFacts> expected = disk.Find(path);
            const std::optional<ItemFacts> got = items->Find(row.folder, row.name);
            ASSERT_EQ(got.has_value(), expected.has_value()) << path.toStdString();
            if (!expected)
                continue;
            EXPECT_EQ(got->path, expected->path) << path.toStdString();
            EXPECT_EQ(got->modified, expected->modified) << path.toStdString();
            EXPECT_EQ(got->created, expected->created) << path.toStdString();
        }
    }

    // Rows of every kind, from folders that change often and seldom: the
    // open folder, a linked folder, links, odd names, missing items and
    // folders that cannot be opened.
    std::vector<Row> Assorted(int count) const
    {
        const QStringList few = {QStringLiteral("Отчёт 🎉.txt"),
                                 QStringLiteral("absolute link"),
                                 QStringLiteral("relative link"),
                                 QStringLiteral("dangling"),
                                 QStringLiteral("folder link"),
                                 QString(),
                                 QStringLiteral(".."),
                                 QStringLiteral("../Many/photo 5.jpg"),
                                 QStringLiteral("missing")};
        std::vector<Row> rows;
        for (int i = 0; int(rows.size()) < count; ++i) {
            switch ((i / 40) % 4) {
            case 0:
                rows.push_back(
                    Row{Folder(QStringLiteral("Many")), QStringLiteral("photo %1.jpg").arg(i % 31)});
                break;
            case 1:
                rows.push_back(
                    Row{Folder(QStringLiteral("Linked")) + u'/', QStringLiteral("photo %1.jpg").arg(i % 30)});
                break;
            case 2: rows.push_back(Row{Folder(QStringLiteral("Few")), few[i % few.size()]}); break;
            default:
                rows.push_back(Row{Folder(i % 2 == 0 ? QStringLiteral("gone") : QStringLiteral("plain file")),
                                   QStringLiteral("photo 1.jpg")});
                break;
            }
        }
        return rows;
    }

    // The names a Build template gives rows from the disk, which come out as
    // when every item is looked up by its path.
    static QStringList BuiltAsByPath(const std::vector<RenameRow>& rows, const QString& pattern,
                                     bool onlySelected = false)
    {
        RenameOptions options;
        options.cbBuild = true;
        options.cbOnlySelected = onlySelected;
        options.edBuild = pattern;
        const FakeClock clock({QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9))});
        const DiskItemLookup disk;
        const PathOnlyLookup byPath;
        const QStringList names = RenameEngine(clock, disk).Compute(rows, options).names;
        EXPECT_EQ(names, RenameEngine(clock, byPath).Compute(rows, options).names);
        return names;
    }

    QTemporaryDir m_dir;
};

// A batch long enough to be split over threads answers every query as the
// lookup by the joined path, apart from the path it may leave to be joined.
TEST_F(RowItemsTest, BatchesAnswerAsTheirPaths)
{
    const DiskItemLookup disk;
    const std::vector<Row> rows = Assorted(5000);
    std::vector<ItemQuery> queries;
    for (const Row& row : rows)
        queries.push_back(ItemQuery{&row.folder, &row.name});
    const std::unique_ptr<IRowItems> items = disk.ForRows();
    // Twice, the second batch handed to the threads the first one made.
    for (int round = 0; round < 2; ++round) {
        for (ItemQuery& query : queries)
            query.found.reset();
        items->StartEach(queries);
        items->FinishEach();
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString path = SupMisc::MakeFullFolderAndName(rows[i].folder, rows[i].name);
            const std::optional<ItemFacts> expected = disk.Find(path);
            const std::optional<ItemFacts>& got = queries[i].found;
            ASSERT_EQ(got.has_value(), expected.has_value()) << path.toStdString();
            if (!expected)
                continue;
            EXPECT_EQ(got->path.isNull() ? path : got->path, expected->path) << path.toStdString();
            EXPECT_EQ(got->modified, expected->modified) << path.toStdString();
            EXPECT_EQ(got->created, expected->created) << path.toStdString();
        }
    }
}

TEST_F(RowItemsTest, RowsOfOneFolderAnswerAsTheirPaths)
{
    std::vector<Row> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(Row{Folder(QStringLiteral("Many")), QStringLiteral("photo %1.jpg").arg(i)});
    // Items that are not there, in the open folder.
    rows.push_back(Row{Folder(QStringLiteral("Many")), QStringLiteral("photo 99.jpg")});
    rows.push_back(Row{Folder(QStringLiteral("Many")), QStringLiteral("PHOTO 1.JPG")});
    // The folder reached through a link, with a trailing "/".
    for (int i = 0; i < 12; ++i)
        rows.push_back(Row{Folder(QStringLiteral("Linked")) + u'/', QStringLiteral("photo %1.jpg").arg(i)});
    ExpectAnswersOfThePaths(rows);
}

TEST_F(RowItemsTest, LinksAndOddNamesAnswerAsTheirPaths)
{
    const QStringList names = {QStringLiteral("Отчёт 🎉.txt"),
                               QStringLiteral("absolute link"),
                               QStringLiteral("relative link"),
                               QStringLiteral("dangling"),
                               QStringLiteral("folder link"),
                               QStringLiteral("Sub"),
                               QString(),
                               QStringLiteral("."),
                               QStringLiteral(".."),
                               QStringLiteral("Sub/"),
                               QStringLiteral("../Many/photo 5.jpg"),
                               QStringLiteral("missing")};
    std::vector<Row> rows;
    // Enough rounds for the folder to be opened in the middle of them.
    for (int round = 0; round < 3; ++round) {
        for (const QString& name : names)
            rows.push_back(Row{Folder(QStringLiteral("Few")), name});
    }
    ExpectAnswersOfThePaths(rows);
}

TEST_F(RowItemsTest, FoldersThatCannotBeOpenedAnswerAsTheirPaths)
{
    std::vector<Row> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(Row{Folder(QStringLiteral("gone")), QStringLiteral("photo 1.jpg")});
    }
    for (int i = 0; i < 10; ++i) {
        // A file where the folder should be: the item under it is missing.
        rows.push_back(Row{m_dir.filePath(QStringLiteral("plain file")), QStringLiteral("x")});
    }
    // The folder text of an item right under "/" is empty. The temporary
    // folder's parent changes while other tests run beside this one; /proc
    // keeps its times.
    for (int i = 0; i < 10; ++i)
        rows.push_back(Row{QString(), QStringLiteral("proc")});
    ExpectAnswersOfThePaths(rows);
}

TEST_F(RowItemsTest, RowsFromChangingFoldersAnswerAsTheirPaths)
{
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) {
        const bool many = (i / 3) % 2 == 0 || i > 25;
        rows.push_back(many ? Row{Folder(QStringLiteral("Many")), QStringLiteral("photo %1.jpg").arg(i % 30)}
                            : Row{Folder(QStringLiteral("Few")), QStringLiteral("relative link")});
    }
    ExpectAnswersOfThePaths(rows);
}

// The folder stays open for the rows of one computation only, and every
// row's item is still looked up when its turn comes.
TEST_F(RowItemsTest, ItemsAreLookedUpAtTheirTurnAndFoldersAnew)
{
    const DiskItemLookup disk;
    const QString many = Folder(QStringLiteral("Many"));
    {
        const std::unique_ptr<IRowItems> items = disk.ForRows();
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(items->Find(many, QStringLiteral("photo %1.jpg").arg(i)).has_value());
        ASSERT_TRUE(QFile::remove(In(QStringLiteral("Many"), QStringLiteral("photo 25.jpg"))));
        ASSERT_TRUE(Write(In(QStringLiteral("Many"), QStringLiteral("new.jpg"))));
        EXPECT_FALSE(items->Find(many, QStringLiteral("photo 25.jpg")).has_value());
        EXPECT_TRUE(items->Find(many, QStringLiteral("new.jpg")).has_value());
    }
    // The next computation finds the folder where its path now leads.
    ASSERT_TRUE(QDir(m_dir.path()).rename(QStringLiteral("Many"), QStringLiteral("Moved")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Many")));
    const std::unique_ptr<IRowItems> items = disk.ForRows();
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(items->Find(many, QStringLiteral("photo %1.jpg").arg(i)).has_value()) << i;
}

// The preview over real items comes out as when every item is looked up by
// its path.
TEST_F(RowItemsTest, BuildStepGivesTheNamesOfThePathLookups)
{
    std::vector<RenameRow> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(
            RenameRow{QStringLiteral("photo %1.jpg").arg(i), Folder(QStringLiteral("Many")), false});
    for (const char* name : {"absolute link", "relative link", "dangling", "folder link", "missing"})
        rows.push_back(RenameRow{QString::fromUtf8(name), Folder(QStringLiteral("Few")), false});
    const QStringList names = BuiltAsByPath(
        rows, QStringLiteral("<FOLDER NAME>/<FILENAME ONLY>.<EXTENSION ONLY> <FILE MODIFIED TIME - LONG>"));
    EXPECT_EQ(names.value(0).section(u' ', 0, 1), QStringLiteral("Many/photo 0.jpg"));
    EXPECT_EQ(names.value(30).section(u' ', 0, 1), QStringLiteral("Many/photo 3.jpg"));
}

// The same over a list long enough for its items to be looked up ahead on
// several threads, the rules reaching only the selected rows.
TEST_F(RowItemsTest, BuildStepOverALongListGivesTheNamesOfThePathLookups)
{
    std::vector<RenameRow> rows;
    int i = 0;
    for (const Row& row : Assorted(6000))
        rows.push_back(RenameRow{row.name, row.folder, i++ % 7 != 3});
    const QStringList names = BuiltAsByPath(
        rows,
        QStringLiteral("<FOLDER NAME>/<FILENAME AND EXTENSION> <FILE CREATED DATE - LONG> <DAY NUMBER>"),
        true);
    EXPECT_EQ(names.value(1).section(u' ', 0, 0), QStringLiteral("Many/photo"));
    EXPECT_EQ(names.value(3), rows[3].originalName);
}

// ---- Birth times ------------------------------------------------------------

struct BirthCase
{
    const char* name;
    bool given;
    qint64 seconds;
    quint32 nanoseconds;
    QDateTime expected; // invalid: no creation date
};

class BirthTimes : public testing::TestWithParam<BirthCase>
{
};

TEST_P(BirthTimes, GiveTheCreationDateOrNone)
{
    const BirthCase& c = GetParam();
    const QDateTime created = BirthTime(c.given, c.seconds, c.nanoseconds);
    EXPECT_EQ(created.isValid(), c.expected.isValid());
    if (c.expected.isValid()) {
        EXPECT_EQ(created.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BirthTimes,
    testing::Values(
        BirthCase{"NotKept", false, 1700000000, 0, {}}, BirthCase{"Zero", true, 0, 0, {}},
        BirthCase{"ZeroNotKept", false, 0, 0, {}},
        BirthCase{"OneSecondAfterTheEpoch", true, 1, 0, QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC)},
        BirthCase{"FractionAfterTheEpoch", true, 0, 5000000, QDateTime::fromMSecsSinceEpoch(5, Qt::UTC)},
        BirthCase{"BeforeTheEpoch", true, -86400, 0, QDateTime::fromMSecsSinceEpoch(-86400000, Qt::UTC)},
        BirthCase{"Ordinary", true, 1797523556, 893940009,
                  QDateTime::fromMSecsSinceEpoch(1797523556893, Qt::UTC)}),
    CaseName<BirthCase>);

// Files of a system image often carry a zero birth time; where this system
// has one, the lookup gives it no creation date.
TEST(BirthTimesOnDisk, ZeroBirthTimeIsNoCreationDate)
{
    for (const char* path : {"/usr/bin/env", "/usr/bin/ls", "/bin/sh", "/etc/hostname", "/etc/passwd"}) {
        struct statx record = {};
        if (statx(AT_FDCWD, path, 0, STATX_BTIME, &record) != 0 || !(record.stx_mask & STATX_BTIME)
            || record.stx_btime.tv_sec != 0 || record.stx_btime.tv_nsec != 0)
            continue;
        const std::optional<ItemFacts> item = DiskItemLookup().Find(QString::fromUtf8(path));
        ASSERT_TRUE(item.has_value()) << path;
        EXPECT_FALSE(item->created.isValid()) << path;
        EXPECT_TRUE(item->modified.isValid()) << path;
        return;
    }
    GTEST_SKIP() << "no file with a zero birth time here";
}

// The lookup on a real disk.
class DiskLookupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Archive/Sub")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Links")));
        ASSERT_TRUE(Write(Target()));
    }

    static bool Write(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("content") == 7;
    }

    QString Target() const { return m_dir.filePath(QStringLiteral("Archive/original.tar.gz")); }
    QString InLinks(const QString& name) const { return m_dir.filePath(QStringLiteral("Links/") + name); }

    QTemporaryDir m_dir;
    DiskItemLookup m_lookup;
};

TEST_F(DiskLookupTest, FileGivesItsPathAndDates)
{
    const std::optional<ItemFacts> facts = m_lookup.Find(Target());
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->path, Target());
    const QFileInfo info(Target());
    EXPECT_EQ(facts->modified.toMSecsSinceEpoch(), info.lastModified().toMSecsSinceEpoch());
    EXPECT_EQ(facts->created.isValid(), info.birthTime().isValid());
    if (info.birthTime().isValid()) {
        EXPECT_EQ(facts->created.toMSecsSinceEpoch(), info.birthTime().toMSecsSinceEpoch());
    }
}

TEST_F(DiskLookupTest, FolderIsFoundToo)
{
    const std::optional<ItemFacts> facts = m_lookup.Find(m_dir.filePath(QStringLiteral("Archive/Sub")));
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->path, m_dir.filePath(QStringLiteral("Archive/Sub")));
}

TEST_F(DiskLookupTest, LinkLeadsToItsTarget)
{
    ASSERT_TRUE(QFile::link(Target(), InLinks(QStringLiteral("shortcut"))));
    ASSERT_TRUE(QFile::link(InLinks(QStringLiteral("shortcut")), InLinks(QStringLiteral("second"))));
    const QString canonical = QFileInfo(Target()).canonicalFilePath();
    for (const char* name : {"shortcut", "second"}) {
        const std::optional<ItemFacts> facts = m_lookup.Find(InLinks(QString::fromUtf8(name)));
        ASSERT_TRUE(facts.has_value()) << name;
        EXPECT_EQ(facts->path, canonical) << name;
        EXPECT_EQ(facts->modified.toMSecsSinceEpoch(),
                  QFileInfo(Target()).lastModified().toMSecsSinceEpoch());
    }
}

TEST_F(DiskLookupTest, DanglingLinkDeletedItemAndMissingFolderAreMissing)
{
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("nothing")), InLinks(QStringLiteral("dangling"))));
    EXPECT_FALSE(m_lookup.Find(InLinks(QStringLiteral("dangling"))).has_value());
    ASSERT_TRUE(QFile::remove(Target()));
    EXPECT_FALSE(m_lookup.Find(Target()).has_value());
    EXPECT_FALSE(m_lookup.Find(m_dir.filePath(QStringLiteral("no/such/item"))).has_value());
}

TEST_F(DiskLookupTest, TokensOfRealItems)
{
    ASSERT_TRUE(QFile::link(Target(), InLinks(QStringLiteral("shortcut"))));
    ASSERT_TRUE(Write(InLinks(QStringLiteral("doomed.txt"))));
    // The 5th of a month.
    FakeClock clock({QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9))});
    const RenameEngine engine(clock, m_lookup);
    RenameOptions options;
    options.cbBuild = true;
    options.edBuild = QStringLiteral("<FOLDER NAME>/<FILENAME ONLY>.<EXTENSION ONLY> <DAY NUMBER>");
    const QString links = m_dir.filePath(QStringLiteral("Links"));
    const std::vector<RenameRow> rows = {RenameRow{QStringLiteral("shortcut"), links, false},
                                         RenameRow{QStringLiteral("doomed.txt"), links, false}};
    EXPECT_EQ(engine.Compute(rows, options).names, (QStringList{QStringLiteral("Archive/original.tar.gz 5"),
                                                                QStringLiteral("Links/doomed.txt 5")}));
    ASSERT_TRUE(QFile::remove(InLinks(QStringLiteral("doomed.txt"))));
    EXPECT_EQ(engine.Compute(rows, options).names.value(1), QStringLiteral("/. 5"));
}

} // namespace
