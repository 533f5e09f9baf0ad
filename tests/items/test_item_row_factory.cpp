// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemIcons.h"
#include "items/ItemListModel.h"
#include "items/ItemRowFactory.h"
#include "support/PathBytes.h"
#include "support/SupDate.h"
#include "support/SupMisc.h"

#include "FakeIconProvider.h"
#include "common/CaseName.h"
#include "common/DeepTree.h"
#include "common/EnvironmentGuard.h"
#include "common/FreedNumber.h"
#include "common/RawTree.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// 2021-03-04 05:06:07 UTC and a day later, as set on the items.
constexpr qint64 FileTime = 1614834367;
// A day apart from FileTime, so a row that took its date from a link's target instead of the link
// would show the wrong day.
constexpr qint64 LinkTime = FileTime + 86400;

// Builds the expected text apart from ItemListModel. fromSecsSinceEpoch gives local time, so the
// result depends on the zone in force at the moment of the call, not on the one in which the file
// was written.
QString ModifiedText(qint64 seconds)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(seconds);
    return SupDate::LongDate(when) + QStringLiteral(" @ ") + SupDate::LongTime(when);
}

// Sets an item's modification time, of a link itself when it is one.
bool SetTime(const QString& path, qint64 seconds)
{
    // utimensat takes the access time first and the modification time second; both get the same
    // whole second, with no nanoseconds.
    const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// GoogleTest makes a new fixture object for each test, so each one starts with an empty temporary
// folder and a factory that has seen no path yet. QTemporaryDir removes the folder when the
// fixture is destroyed.
class ItemRowFactoryTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with a folder that
    // was not made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }

    // Creates the file but not its parent folders: a name such as "sub/b.txt" needs "sub" to exist
    // already. Failures are EXPECTs because the ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    QString WriteFile(const QString& name, qint64 bytes)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        file.close();
        // Must come after close(): data written later would move the modification time on to the
        // present.
        EXPECT_TRUE(SetTime(file.fileName(), FileTime));
        return file.fileName();
    }

    // Makes missing parents too, but only the last folder of the name gets FileTime. Creating
    // something inside the folder afterwards changes its time again, so tests that check the date
    // leave the folder empty.
    QString MakeFolder(const QString& name)
    {
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(name));
        EXPECT_TRUE(SetTime(Path(name), FileTime));
        return Path(name);
    }

    // The target is only stored as text and need not exist, which is how a dangling link is made.
    // SetTime does not follow links, so the target keeps its own time.
    QString MakeLink(const QString& name, const QString& target)
    {
        EXPECT_TRUE(QFile::link(target, Path(name)));
        EXPECT_TRUE(SetTime(Path(name), LinkTime));
        return Path(name);
    }

    QTemporaryDir m_dir;
    ItemRowFactory m_factory;
    // SizeText can be called on the class, but ModifiedText needs a model object, hence this one,
    // which is never given any rows.
    ItemListModel m_texts; // shows the rows' sizes and dates
};

struct SizeCase
{
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // characters GoogleTest accepts there: ASCII letters and digits, no blanks.
    std::string name;
    qint64 bytes;
    QString size;
};

// GoogleTest finds this by the argument's type and uses it in its messages; without it, a case
// would be printed as raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one ItemRowFactoryTest already has.
class FileSizeTest : public ItemRowFactoryTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(FileSizeTest, SizeCell)
{
    const SizeCase& c = GetParam();
    const std::optional<ItemRow> row = m_factory.Make(WriteFile(QStringLiteral("f.bin"), c.bytes));
    // Stops the test before the empty optional would be dereferenced in the next check.
    ASSERT_TRUE(row);
    EXPECT_EQ(ItemListModel::SizeText(*row), c.size);
}

// Sizes are counted in units of 1024 bytes: 1536 / 1024 gives "1.5 KB", and 1048576 / 1024 gives
// 1024, written with a comma. One byte is about 0.001 KB and shows as "0 KB", while an empty file
// shows no text. A null and an empty QString compare equal, so either would pass for that case.
INSTANTIATE_TEST_SUITE_P(Sizes, FileSizeTest,
                         ::testing::Values(SizeCase{"EmptyFileHasNone", 0, QString()},
                                           SizeCase{"OneByte", 1, QStringLiteral("0 KB")},
                                           SizeCase{"OneAndAHalfKilobytes", 1536, QStringLiteral("1.5 KB")},
                                           SizeCase{"OneKilobyte", 1024, QStringLiteral("1 KB")},
                                           SizeCase{"ThousandsGrouped", 1048576, QStringLiteral("1,024 KB")}),
                         [](const ::testing::TestParamInfo<SizeCase>& testCase) {
                             return testCase.param.name;
                         });

TEST_F(ItemRowFactoryTest, FileRowHasAllFiveCells)
{
    const QString path = WriteFile(QStringLiteral("Report 2021.txt"), 1536);
    const std::optional<ItemRow> row = m_factory.Make(path);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->originalName, QStringLiteral("Report 2021.txt"));
    // The new name starts out the same as the name on disk.
    EXPECT_EQ(row->rename, row->originalName);
    EXPECT_EQ(ItemListModel::SizeText(*row), QStringLiteral("1.5 KB"));
    EXPECT_EQ(m_texts.ModifiedText(*row), ModifiedText(FileTime));
    EXPECT_TRUE(m_texts.ModifiedText(*row).contains(QStringLiteral(" @ ")));
    EXPECT_EQ(row->folder, m_dir.path());
    // m_factory was made without an ItemIcons, so its rows carry -1, which is no icon index;
    // indexes start at 0.
    EXPECT_EQ(row->icon, -1);
}

// The date is the local one of the zone in force when the list is made:
// 05:06 UTC on 4 March is the evening of 3 March in Los Angeles.
TEST_F(ItemRowFactoryTest, ModifiedIsTheLocalDateAndTimeOfTheZoneInForce)
{
    // Written before the zone changes, which does no harm: the file stores an instant, and only
    // its display depends on the zone.
    const QString path = WriteFile(QStringLiteral("zone.txt"), 1);
    const QTimeZone zone("America/Los_Angeles");
    ASSERT_TRUE(zone.isValid());
    // The factory and the model below are made after this guard, so both begin their lives in the
    // new zone; the fixture's own were made before it. As later locals they are also destroyed
    // before the guard is.
    const EnvironmentGuard tz("TZ", "America/Los_Angeles");
    ItemRowFactory factory;
    const ItemListModel texts;
    const std::optional<ItemRow> row = factory.Make(path);
    ASSERT_TRUE(row);
    const QDateTime there = QDateTime::fromSecsSinceEpoch(FileTime, zone);
    // Makes sure that the case crosses midnight: 05:06:07 UTC less eight hours is 21:06:07 on the
    // day before, so a row showing the UTC date could not pass below.
    EXPECT_EQ(there.date(), QDate(2021, 3, 3));
    EXPECT_EQ(texts.ModifiedText(*row),
              SupDate::LongDate(there) + QStringLiteral(" @ ") + SupDate::LongTime(there));
    // ModifiedText names no zone, so this also shows that Qt's local time follows the changed TZ.
    EXPECT_EQ(texts.ModifiedText(*row), ModifiedText(FileTime));
}

TEST_F(ItemRowFactoryTest, FolderRowHasNoSizeWithOrWithoutTrailingSlash)
{
    const QString folder = MakeFolder(QStringLiteral("Photos"));
    const std::optional<ItemRow> plain = m_factory.Make(folder);
    // Cutting this path at its last "/" would leave an empty name and take the item itself for its
    // folder; the row must be the same as without the slash.
    const std::optional<ItemRow> slashed = m_factory.Make(folder + u'/');
    ASSERT_TRUE(plain);
    ASSERT_TRUE(slashed);
    for (const ItemRow* row : {&*plain, &*slashed}) {
        EXPECT_EQ(row->originalName, QStringLiteral("Photos"));
        EXPECT_EQ(ItemListModel::SizeText(*row), QString());
        EXPECT_EQ(row->folder, m_dir.path());
        EXPECT_EQ(m_texts.ModifiedText(*row), ModifiedText(FileTime));
    }
}

TEST_F(ItemRowFactoryTest, SymbolicLinkIsListedAsTheLinkItself)
{
    const QString target = WriteFile(QStringLiteral("big.dat"), 5000);
    const QString link = MakeLink(QStringLiteral("shortcut"), target);
    const std::optional<ItemRow> row = m_factory.Make(link);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->originalName, QStringLiteral("shortcut"));
    EXPECT_EQ(row->folder, m_dir.path());
    // The link's own length (its target's path) and date, not the target's.
    EXPECT_EQ(ItemListModel::SizeText(*row), SupMisc::ToKB(QFile::encodeName(target).size(), true, true));
    // Catches a look-up that follows the link: the target's 5000 bytes are about 4.9 KB.
    EXPECT_NE(ItemListModel::SizeText(*row), SupMisc::ToKB(5000, true, true));
    EXPECT_EQ(m_texts.ModifiedText(*row), ModifiedText(LinkTime));
}

TEST_F(ItemRowFactoryTest, LinkToAFolderAndADanglingLinkAreRows)
{
    const QString folder = MakeFolder(QStringLiteral("sub"));
    const std::optional<ItemRow> toFolder = m_factory.Make(MakeLink(QStringLiteral("to-sub"), folder));
    ASSERT_TRUE(toFolder);
    EXPECT_EQ(toFolder->originalName, QStringLiteral("to-sub"));
    // A folder shows no size, so any text here proves that the link was looked at and not the
    // folder behind it.
    EXPECT_FALSE(ItemListModel::SizeText(*toFolder).isEmpty());

    // Nothing exists at the target, so a look-up that followed the link would fail and give no
    // row.
    const std::optional<ItemRow> dangling = m_factory.Make(
        MakeLink(QStringLiteral("gone"), Path(QStringLiteral("nowhere"))));
    ASSERT_TRUE(dangling);
    EXPECT_EQ(dangling->originalName, QStringLiteral("gone"));
    EXPECT_EQ(m_texts.ModifiedText(*dangling), ModifiedText(LinkTime));
}

TEST_F(ItemRowFactoryTest, NothingForWhatDoesNotExistOrHasNoName)
{
    EXPECT_FALSE(m_factory.Make(Path(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(m_factory.Make(QString()));
    // The root exists, but no name is left once its slash is taken away.
    EXPECT_FALSE(m_factory.Make(QStringLiteral("/")));
    // A regular file standing where a folder is expected.
    const QString file = WriteFile(QStringLiteral("plain"), 3);
    // The system reports this differently from a missing file (a part of the path is not a
    // folder), and it must still end in no row.
    EXPECT_FALSE(m_factory.Make(file + QStringLiteral("/inside")));
}

// A path longer than the system takes in one call (a folder above it was
// renamed to a longer name) is looked up from its folder: the item is listed,
// once, and its folder too.
TEST_F(ItemRowFactoryTest, ItemDeeperThanOneCallReachesIsListed)
{
    const DeepTree tree(m_dir.path());
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.MakeFile("deep.txt", "12345"));
    const QString path = tree.Bottom() + QStringLiteral("/deep.txt");
    // Checks the premise: PATH_MAX counts the closing null byte, so a path with more bytes than
    // that cannot be passed to the system in one piece.
    ASSERT_GT(QFile::encodeName(path).size(), PATH_MAX);

    const std::optional<ItemRow> row = m_factory.Make(path);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->originalName, QStringLiteral("deep.txt"));
    EXPECT_EQ(row->folder, tree.Bottom());
    EXPECT_EQ(row->length, 5);
    EXPECT_TRUE(row->id);
    // The identity found from the path alone and the one in the row must agree, or the same item
    // would look like two.
    EXPECT_EQ(ItemIdOf(path), row->id);
    EXPECT_TRUE(ItemRowFactory::NamesAsWritten(path));

    ItemListModel model;
    EXPECT_TRUE(model.AppendRow(*row));
    // A second row made from the same path is refused, while the folder below is a different item
    // and is taken, which leaves two rows.
    EXPECT_FALSE(model.AppendRow(*m_factory.Make(path)));
    EXPECT_TRUE(model.AppendRow(*m_factory.Make(tree.Bottom())));
    EXPECT_EQ(model.Count(), 2);
}

// A row knows its item by its birth too, where the file system keeps one: a
// new file that another program makes on the number of a deleted one is
// another item, whether it is listed alone or in a batch.
TEST_F(ItemRowFactoryTest, NewFileOnAFreedNumberIsAnotherItem)
{
    const QString path = WriteFile(QStringLiteral("a.txt"), 3);
    const QString other = WriteFile(QStringLiteral("b.txt"), 3);
    const std::optional<ItemRow> alone = m_factory.Make(path);
    // The other file comes first, so the path of interest is looked up when the batch has already
    // dealt with its folder. Its row is batch[1].
    const std::vector<ItemRow> batch = m_factory.MakeRows({other, path});
    ASSERT_TRUE(alone && alone->id);
    ASSERT_EQ(batch.size(), 2U);
    struct statx st;
    ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st),
              0);
    // statx succeeds even when the file system has no birth time; only the returned mask tells
    // whether stx_btime was filled in.
    if (!(st.stx_mask & STATX_BTIME))
        GTEST_SKIP() << "the temporary folder's file system keeps no birth time";
    // The birth is kept as one count of nanoseconds since the epoch. Present-day seconds times
    // 1000000000 come to about 1.7e18, well within the 9.2e18 a qint64 holds.
    EXPECT_EQ(alone->id->born, qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec);
    EXPECT_EQ(batch[1].id, alone->id);
    QString why;
    if (!ReplaceOnFreedNumber(path, "new", &why))
        GTEST_SKIP() << "the file system gives no freed number again: " << why.toStdString();

    const std::optional<ItemRow> again = m_factory.Make(path);
    const std::vector<ItemRow> batchAgain = m_factory.MakeRows({other, path});

    ASSERT_TRUE(again && again->id);
    ASSERT_EQ(batchAgain.size(), 2U);
    // The inode number really is the same again, so the next check can only pass if SameNumber
    // looks at more than the inode.
    EXPECT_EQ(again->id->inode, alone->id->inode);
    EXPECT_FALSE(again->id->SameNumber(*alone->id));
    EXPECT_FALSE(batchAgain[1].id->SameNumber(*alone->id));
    EXPECT_TRUE(batchAgain[1].id->SameNumber(*again->id));
}

// The folder of "/proc" is the empty text and not "/", so that folder, a slash and name together
// make "/proc" and not "//proc".
TEST_F(ItemRowFactoryTest, ItemDirectlyUnderTheRootHasAnEmptyFolder)
{
    const std::optional<ItemRow> row = m_factory.Make(QStringLiteral("/proc"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->originalName, QStringLiteral("proc"));
    EXPECT_EQ(row->folder, QString());
    EXPECT_EQ(ItemListModel::SizeText(*row), QString());

    ItemListModel model;
    ASSERT_TRUE(model.AppendRow(*row));
    EXPECT_EQ(model.PathOf(0), QStringLiteral("/proc"));
    EXPECT_TRUE(model.ContainsPath(QStringLiteral("/proc/")));
}

TEST_F(ItemRowFactoryTest, RelativeAndUncleanPathsAreMadeAbsolute)
{
    WriteFile(QStringLiteral("a.txt"), 10);
    MakeFolder(QStringLiteral("sub"));
    // The current folder belongs to the whole process, so it has to be put back for the tests that
    // run later.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // Asked from Qt and not taken from m_dir, since the two texts can differ when the temporary
    // path leads through a symbolic link.
    const QString current = QDir::currentPath();
    const std::optional<ItemRow> relative = m_factory.Make(QStringLiteral("a.txt"));
    const std::optional<ItemRow> dotted = m_factory.Make(QStringLiteral("./sub/../a.txt"));
    // Put back before the rows are checked, so a failed check on them cannot leave the process in
    // a folder about to be deleted. The third path is absolute and no longer needs it.
    ASSERT_TRUE(QDir::setCurrent(saved));
    const std::optional<ItemRow> doubled = m_factory.Make(m_dir.path() + QStringLiteral("//sub/./../a.txt"));

    // Pointers keep the optionals from being copied into the list, so *row is the optional and
    // (*row)-> reaches the ItemRow.
    for (const auto& [row, folder] :
         {std::pair{&relative, current}, std::pair{&dotted, current}, std::pair{&doubled, m_dir.path()}}) {
        ASSERT_TRUE(*row);
        EXPECT_EQ((*row)->originalName, QStringLiteral("a.txt"));
        EXPECT_EQ((*row)->folder, folder);
    }
}

TEST_F(ItemRowFactoryTest, NamesStayAsTheyAreOnDisk)
{
    // "é" as e and a combining accent, an emoji and two blanks.
    const QString name = QStringLiteral("Cafe\u0301  \U0001F600.TXT");
    const std::optional<ItemRow> row = m_factory.Make(WriteFile(name, 1));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->originalName, name);
    // Decomposing changes nothing, which confirms that the name really was in decomposed form; had
    // it been composed, "é" would be one character and the first check would prove less.
    EXPECT_EQ(row->originalName.normalized(QString::NormalizationForm_D), name);
}

// Blanks are part of names on disk: the row's folder is the item's real
// parent, never what a trimmed path would make of it.
struct BlankNameCase
{
    std::string name;
    QString item;
};

void PrintTo(const BlankNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class BlankNameTest : public ItemRowFactoryTest, public ::testing::WithParamInterface<BlankNameCase>
{
};

TEST_P(BlankNameTest, RowNamesTheItemInItsOwnFolder)
{
    const BlankNameCase& c = GetParam();
    MakeFolder(QStringLiteral("ws/sub/folder"));
    // A file, and a folder given with its trailing "/".
    for (const QString& relative :
         {QStringLiteral("ws/sub/") + c.item, QStringLiteral("ws/sub/folder/") + c.item}) {
        const QString path = Path(relative);
        // Tells the two rounds apart by the path: the first makes a file in "sub", the second a
        // folder in "sub/folder".
        const bool folder = relative.contains(QStringLiteral("/folder/"));
        // The unnamed QFile creates the file by opening it and closes it again at the end of this
        // statement.
        ASSERT_TRUE(folder ? QDir().mkdir(path) : QFile(path).open(QIODevice::WriteOnly));
        const std::optional<ItemRow> row = m_factory.Make(folder ? path + u'/' : path);
        ASSERT_TRUE(row) << relative.toStdString();
        EXPECT_EQ(row->originalName, c.item);
        // Trimming would show here: "ws/sub/ " would become "ws/sub/", and the row would be for
        // "sub" in "ws" instead of the blank-named item in "sub".
        EXPECT_EQ(row->folder, QFileInfo(path).path());
        ItemListModel model;
        ASSERT_TRUE(model.AppendRow(*row));
        // Folder and name must join up to the exact path again; for the folder, without the slash
        // it was given with.
        EXPECT_EQ(model.PathOf(0), path);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, BlankNameTest,
                         ::testing::Values(BlankNameCase{"OneBlank", QStringLiteral(" ")},
                                           BlankNameCase{"ATab", QStringLiteral("\t")},
                                           BlankNameCase{"TwoBlanks", QStringLiteral("  ")},
                                           BlankNameCase{"BlanksAround", QStringLiteral(" a ")},
                                           BlankNameCase{"TrailingBlank", QStringLiteral("b ")},
                                           BlankNameCase{"LeadingBlanks", QStringLiteral("  c")}),
                         [](const ::testing::TestParamInfo<BlankNameCase>& testCase) {
                             return testCase.param.name;
                         });

TEST_F(ItemRowFactoryTest, RowsOfOneFolderShareTheFolderText)
{
    const std::optional<ItemRow> a = m_factory.Make(WriteFile(QStringLiteral("a"), 1));
    const std::optional<ItemRow> b = m_factory.Make(WriteFile(QStringLiteral("b"), 1));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->folder, b->folder);
    // Equal text is not enough: both rows must point to the same string data, so the factory has
    // to keep the folder's text from one Make to the next. A long list from one folder then holds
    // that text once.
    EXPECT_TRUE(a->folder.isSharedWith(b->folder));
}

TEST_F(ItemRowFactoryTest, FolderAlreadyListedIsRefusedWithATrailingSlash)
{
    ItemListModel model;
    const QString folder = MakeFolder(QStringLiteral("Docs"));
    ASSERT_TRUE(model.AppendRow(*m_factory.Make(folder)));
    EXPECT_TRUE(model.ContainsPath(folder + u'/'));
    EXPECT_FALSE(model.AppendRow(*m_factory.Make(folder + u'/')));
    EXPECT_EQ(model.Count(), 1);
}

TEST_F(ItemRowFactoryTest, RowsGetTheirTypesIcon)
{
    ItemListModel model;
    ItemIcons icons(model);
    FakeIconProvider provider;
    icons.SetProvider(&provider);
    ItemRowFactory factory(&icons);

    const std::optional<ItemRow> a = factory.Make(WriteFile(QStringLiteral("a.txt"), 1));
    // The ending differs from the first file's only in letter case and must lead to the same icon.
    const std::optional<ItemRow> b = factory.Make(WriteFile(QStringLiteral("b.TXT"), 1));
    const std::optional<ItemRow> folder = factory.Make(MakeFolder(QStringLiteral("d")));
    ASSERT_TRUE(a && b && folder);
    EXPECT_GE(a->icon, 0);
    EXPECT_EQ(a->icon, b->icon);
    EXPECT_GE(folder->icon, 0);
    EXPECT_NE(folder->icon, a->icon);
    // Three rows but two requests: one for the text files, whose second row reuses the icon, and
    // one for the folder.
    EXPECT_EQ(provider.asked.size(), 2);

    EXPECT_FALSE(factory.Make(Path(QStringLiteral("missing.txt"))));
    // A path that gives no row must not cost a request to the provider either.
    EXPECT_EQ(provider.asked.size(), 2);
}

// A batch reuses what paths of one folder share (the cleaned folder, the
// icon of a type): each row must still be the one its path alone gives,
// whatever came before it in the batch.
TEST_F(ItemRowFactoryTest, ABatchGivesEachPathTheRowItGivesAlone)
{
    // An icon depends on the types seen before, so the rows made one by one
    // see the same types in the same order, through icons of their own.
    ItemListModel model;
    ItemIcons icons(model);
    FakeIconProvider provider;
    icons.SetProvider(&provider);
    ItemListModel aloneModel;
    ItemIcons aloneIcons(aloneModel);
    FakeIconProvider aloneProvider;
    aloneIcons.SetProvider(&aloneProvider);
    // Kept as bytes because some names below hold 0xE9 or 0xE0 on their own, which is not valid
    // UTF-8.
    const QByteArray base = QFile::encodeName(m_dir.path()) + '/';
    WriteFile(QStringLiteral("a.txt"), 10);
    WriteFile(QStringLiteral("B.TXT"), 2000);
    WriteFile(QStringLiteral("photo.png"), 1);
    WriteFile(QStringLiteral("notes"), 1);
    // Has the same ending as a.txt but may be executed, so the batch is tested on files that share
    // an ending and differ in permissions.
    const QString tool = WriteFile(QStringLiteral("tool.txt"), 5);
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner));
    MakeFolder(QStringLiteral("sub/deeper"));
    WriteFile(QStringLiteral("sub/c.txt"), 3);
    MakeLink(QStringLiteral("to-sub"), Path(QStringLiteral("sub")));
    ASSERT_TRUE(RawTree::MakeFile(base + "caf\xe9.txt"));
    ASSERT_TRUE(RawTree::MakeFolder(base + "d\xe9j\xe0"));
    ASSERT_TRUE(RawTree::MakeFile(base + "d\xe9j\xe0/e.txt"));
    const QString odd = PathBytes::Decode(base + "caf\xe9.txt");
    const QString inOdd = PathBytes::Decode(base + "d\xe9j\xe0/e.txt");

    // The order matters, as each path follows one that could leave something wrong behind:
    // "sub/../a.txt" comes after items of "sub" yet belongs to the temporary folder. Repeats,
    // unclean paths and paths without a row, such as the empty one, are mixed in between.
    const QStringList paths = {
        odd,
        Path(QStringLiteral("a.txt")),
        Path(QStringLiteral("B.TXT")),
        Path(QStringLiteral("photo.png")),
        Path(QStringLiteral("notes")),
        Path(QStringLiteral("tool.txt")),
        Path(QStringLiteral("a.txt")),
        inOdd,
        Path(QStringLiteral("sub/c.txt")),
        Path(QStringLiteral("sub/../a.txt")),
        Path(QStringLiteral("sub/./c.txt")),
        Path(QStringLiteral("sub//c.txt")),
        Path(QStringLiteral("sub/deeper/../c.txt")),
        Path(QStringLiteral("to-sub/c.txt")),
        Path(QStringLiteral("sub/../a.txt")),
        Path(QStringLiteral("to-sub/../a.txt")),
        Path(QStringLiteral("sub/deeper")),
        Path(QStringLiteral("sub/deeper/")),
        Path(QStringLiteral("sub/deeper/..")),
        Path(QStringLiteral("sub/.")),
        Path(QStringLiteral("sub/missing.txt")),
        Path(QStringLiteral("a.txt/")),
        Path(QStringLiteral("to-sub")),
        QStringLiteral("/"),
        QStringLiteral("//proc"),
        QStringLiteral("/proc"),
        QString(),
        Path(QStringLiteral("sub/c.txt")),
    };
    const auto same = [](const ItemRow& a, const ItemRow& b) {
        return a.originalName == b.originalName && a.rename == b.rename && a.folder == b.folder
               && a.length == b.length && a.modified == b.modified && a.icon == b.icon && a.id == b.id;
    };
    ItemRowFactory batchFactory(&icons);
    const std::vector<ItemRow> batch = batchFactory.MakeRows(paths);
    // MakeRows leaves out paths that give no row, so positions in the batch and in the list drift
    // apart. This index moves on only when the path alone gives a row too.
    size_t next = 0;
    for (const QString& path : paths) {
        // A new factory for each path, so nothing about folders is carried over; only the icons
        // are shared among these rows.
        ItemRowFactory alone(&aloneIcons);
        const std::optional<ItemRow> row = alone.Make(path);
        if (!row)
            continue;
        ASSERT_LT(next, batch.size()) << path.toStdString();
        EXPECT_TRUE(same(batch[next], *row)) << path.toStdString();
        ++next;
    }
    // The batch must not hold rows beyond those matched in the loop.
    EXPECT_EQ(next, batch.size());
    // Compared with the known folder, as the loop alone would also pass if both ways gave the same
    // wrong one. Index 1 is a.txt, just after the name that is not UTF-8.
    EXPECT_EQ(batch[1].folder, m_dir.path());
    // Both providers must have been asked for the same things in the same order.
    EXPECT_EQ(provider.asked, aloneProvider.asked);

    // The temporary folder cannot take away names that are not UTF-8.
    ::unlink((base + "caf\xe9.txt").constData());
    ::unlink((base + "d\xe9j\xe0/e.txt").constData());
    ::rmdir((base + "d\xe9j\xe0").constData());
}

// A batch looks its items up from their folders, open while it lasts: none
// of them stays open after it, which would keep a volume from being
// unmounted.
TEST_F(ItemRowFactoryTest, ABatchLeavesNoFolderOpen)
{
    // Counts this process's descriptors. Reading the folder opens one itself, but does so in each
    // count, so the comparison still holds. QDir::System includes those that are neither files nor
    // folders, such as pipes and sockets.
    const auto openFiles = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    // Folders with several items in a row, the last one's items last.
    const QStringList paths = {
        WriteFile(QStringLiteral("a.txt"), 1),     WriteFile(QStringLiteral("e.txt"), 1),
        WriteFile(QStringLiteral("sub/b.txt"), 2), WriteFile(QStringLiteral("sub/f.txt"), 2),
        Path(QStringLiteral("gone/c.txt")),        Path(QStringLiteral("gone/g.txt")),
        WriteFile(QStringLiteral("d.txt"), 3),     WriteFile(QStringLiteral("h.txt"), 3)};
    const qsizetype before = openFiles();
    ItemRowFactory factory;
    // Eight paths less the two in "gone", which is never made.
    EXPECT_EQ(factory.MakeRows(paths).size(), 6u);
    EXPECT_EQ(openFiles(), before);
    ItemListModel model;
    // AppendRows is checked for open folders as well; with an empty model nothing is refused as a
    // duplicate, so it adds the same six.
    EXPECT_EQ(factory.AppendRows(paths, model), 6);
    EXPECT_EQ(model.Count(), 6);
    EXPECT_EQ(openFiles(), before);
}

// Make looks an item up at exactly the path given when that path is already
// absolute and clean; only then may a caller leave the look-up to it.
struct GivenCase
{
    std::string name;
    QString path;
    bool given;
};

void PrintTo(const GivenCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no temporary folder: the answer depends on the path's text, and the items named need not
// exist.
class TakenAsGivenTest : public ::testing::TestWithParam<GivenCase>
{
};

// Only whole parts count as dots: "/a/..b/c.../.d" is clean, "/a/../b" is not. The root is refused
// although it is absolute. In the last case QStringLiteral keeps the null character inside the
// text, where a system call would stop reading at "/a".
TEST_P(TakenAsGivenTest, OnlyAbsoluteCleanPaths)
{
    EXPECT_EQ(ItemRowFactory::TakenAsGiven(GetParam().path), GetParam().given);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, TakenAsGivenTest, ::testing::Values(
    GivenCase{"Plain", QStringLiteral("/home/ann/a.txt"), true},
    GivenCase{"UnderTheRoot", QStringLiteral("/a"), true},
    GivenCase{"DotsInsideNames", QStringLiteral("/a/..b/c.../.d"), true},
    GivenCase{"Blanks", QStringLiteral("/a /  / b"), true},
    GivenCase{"TheRoot", QStringLiteral("/"), false},
    GivenCase{"Empty", QString(), false},
    GivenCase{"Relative", QStringLiteral("a/b"), false},
    GivenCase{"TrailingSlash", QStringLiteral("/a/b/"), false},
    GivenCase{"DoubledSlash", QStringLiteral("/a//b"), false},
    GivenCase{"LeadingDoubledSlash", QStringLiteral("//a"), false},
    GivenCase{"DotPart", QStringLiteral("/a/./b"), false},
    GivenCase{"DotDotPart", QStringLiteral("/a/../b"), false},
    GivenCase{"EndsWithDot", QStringLiteral("/a/."), false},
    GivenCase{"EndsWithDotDot", QStringLiteral("/a/.."), false},
    GivenCase{"Nul", QStringLiteral("/a\0b"), false}
), CaseName<GivenCase>);
// clang-format on

} // namespace
