// SPDX-License-Identifier: GPL-3.0-or-later
// The item list of the main window at work on real files: adding rows one by
// one and through the Add panel, the duplicate rule, removing rows, the count
// line, opening and copying the selected items, and the list's own events
// (drops from a file manager, a click on a heading, the contextual menu).
#include "app/MainWindowHarness.h"
#include "app/ModalAnswerers.h"
#include "app/PointerShape.h"

#include "app/addpanel/AddPanel.h"
#include "app/mainwindow/ListLinesModel.h"
#include "app/widgets/ListboxView.h"
#include "common/CaseName.h"
#include "common/DefaultLocaleGuard.h"
#include "common/FakeDesktop.h"
#include "common/QStringPrinter.h"
#include "common/RawTree.h"
#include "items/ModelRunRows.h"
#include "support/Folders.h"
#include "support/PathBytes.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The Add panel as a test answers it: each showing takes the next answer
// (none: the user cancelled) and writes down where it was opened.
class ScriptedPanel final : public IAddPanel
{
public:
    // Copying is deleted, so the window has to work with this very object. A copy would use up its
    // own answers and note its showings where the test never looks.
    ScriptedPanel() = default;
    ScriptedPanel(const ScriptedPanel&) = delete;
    ScriptedPanel& operator=(const ScriptedPanel&) = delete;

    // Notes the showing before it takes an answer, so a cancelled panel is recorded too. takeFirst
    // uses the answer up: with two answers queued, the third showing returns the empty list that
    // stands for a cancel.
    QStringList Choose(QWidget* parent, const QString& startFolder) override
    {
        parents.append(parent);
        startFolders.append(startFolder);
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }

    // One inner list per showing, with the paths chosen in it. {{a, b}} is one showing that picks
    // two items, {{a}, {b}} two showings that pick one each.
    QList<QStringList> answers;
    // Runs in step with parents: entry i of both belongs to showing i, counted from 0 over the
    // life of the fixture.
    QStringList startFolders;
    QList<QWidget*> parents;
};

// Sets the window's working flag for one scope, as a run does.
class WorkingScope
{
public:
    // Keeps a reference to the window's own state, so the flag changes where the window reads it.
    // The window has to outlive the scope.
    explicit WorkingScope(MainWindow& window)
        : m_state(RunStateOf(window))
    {
        m_state.underWay = true;
    }
    // Clears the flag rather than restoring what it was before, so scopes must not be nested: the
    // end of an inner one would end the run for the outer one as well.
    ~WorkingScope() { m_state.underWay = false; }
    WorkingScope(const WorkingScope&) = delete;
    WorkingScope& operator=(const WorkingScope&) = delete;

private:
    RunState& m_state;
};

// Gives each test a window over a fresh temporary folder, with the desktop and the Add panel
// replaced by objects the test can script and question. Tests make real files through File and
// MakeFolder, act on the window, then compare the model, the count label and the recorded calls.
class ItemListTest : public MainWindowTest
{
protected:
    // The base is set up first, since it is the base that provides the window. A failed assertion
    // here keeps the test body from running, so no test writes to a folder that could not be made.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    // Names members of this class, so it can be called only once the fixture is fully constructed.
    // A call from a base constructor would not reach this override.
    AppServices Services() override { return {.desktop = m_desktop, .addPanel = m_panel}; }

    // Joins the names without looking at the disk, so it serves equally for items that are missing
    // on purpose.
    QString Path(const QString& relative) const { return m_dir.filePath(relative); }
    QString Folder() const { return m_dir.path(); }

    // Makes the parent folders first, because opening a file does not create them. A file that is
    // already there is cut to the new length. The QFile closes as the function returns, so the
    // bytes are on disk when the caller passes the path on; 0 bytes gives an empty file.
    QString File(const QString& relative, int bytes = 0)
    {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(Path(relative)).path()));
        QFile file(Path(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(QByteArray(bytes, 'x'));
        return file.fileName();
    }

    QString MakeFolder(const QString& relative)
    {
        // mkpath also succeeds when the folder is already there, so the same name may be asked for
        // twice in one test.
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(relative));
        return Path(relative);
    }

    // Many tests write a marker such as "untouched" or "stale" into this label first. Whether the
    // marker survives tells if the code under test rewrote the count, which comparing numbers
    // alone could not show when the number stays the same.
    QLabel* Count() { return Get<QLabel>(u"stCount"_s); }
    ItemListModel& Model() { return Window().Items(); }

    // Adds files of these names, in this order, each through AddItem.
    void AddFiles(const QStringList& names)
    {
        // File takes names with folders in them, so "other/a.TXT" makes the folder "other" on the
        // way. The row order is the order of the names as long as AddItem refuses none of them.
        for (const QString& name : names)
            Window().AddItem(File(name));
    }

    // Removes the folder with what is in it when the fixture goes, so nothing passes from one test
    // to the next.
    QTemporaryDir m_dir;
    FakeDesktop m_desktop;
    ScriptedPanel m_panel;
};

// --- AddItem ------------------------------------------------------------------

TEST_F(ItemListTest, AddedFileGetsTheFactoryCellsTagPictureAndCount)
{
    // 1536 bytes are 1.5 times 1024, which the Size cell has to show as "1.5 KB".
    const QString path = File(u"Report 2021.txt"_s, 1536);
    Window().AddItem(path);

    // Stops the test when the row is missing, because Row(0) below needs one.
    ASSERT_EQ(Model().Count(), 1);
    const ItemRow& row = Model().Row(0);
    EXPECT_EQ(row.originalName, u"Report 2021.txt"_s);
    EXPECT_EQ(row.rename, row.originalName);
    EXPECT_EQ(Model().index(0, ItemListModel::Size).data().toString(), u"1.5 KB"_s);
    // The time of the file is that of the test run, so only the separator between its two parts
    // can be compared.
    EXPECT_TRUE(Model().index(0, ItemListModel::Modified).data().toString().contains(u" @ "_s));
    EXPECT_EQ(row.folder, Folder());
    EXPECT_EQ(Model().PathOf(0), path);

    EXPECT_EQ(Model().index(0, ItemListModel::OriginalName).data(Qt::ToolTipRole).toString(), Folder());
    for (const int column : {ItemListModel::Size, ItemListModel::Modified})
        EXPECT_EQ(Model().index(0, column).data(Qt::TextAlignmentRole).toInt(),
                  int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(
        Model().index(0, ItemListModel::OriginalName).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(Count()->text(), u"1 item in list"_s);
}

TEST_F(ItemListTest, FolderAndEmptyFileHaveNoSize)
{
    Window().AddItem(MakeFolder(u"Photos"_s));
    // File without a length leaves 0 bytes. The cell has to stay blank for it just as for the
    // folder, and not read as a size of zero.
    Window().AddItem(File(u"empty.txt"_s));
    ASSERT_EQ(OriginalNames(), QStringList({u"Photos"_s, u"empty.txt"_s}));
    EXPECT_EQ(Model().index(0, ItemListModel::Size).data().toString(), QString());
    EXPECT_EQ(Model().index(1, ItemListModel::Size).data().toString(), QString());
    EXPECT_EQ(Count()->text(), u"2 items in list"_s);
}

TEST_F(ItemListTest, SymbolicLinkIsListedAsTheLinkItself)
{
    // The link leads to a folder with a name of its own. Code that followed the link would list
    // "target", and PathOf would give the folder's path instead of the link's.
    const QString target = MakeFolder(u"target"_s);
    ASSERT_TRUE(QFile::link(target, Path(u"link"_s)));
    Window().AddItem(Path(u"link"_s));
    ASSERT_EQ(OriginalNames(), QStringList({u"link"_s}));
    EXPECT_EQ(Model().PathOf(0), Path(u"link"_s));
}

TEST_F(ItemListTest, NothingIsAddedForAPathThatNamesNothing)
{
    // The marker survives only if the refused paths never reach the code that writes the count.
    // The second call passes a null string, which has to be refused like the missing file.
    Count()->setText(u"untouched"_s);
    Window().AddItem(Path(u"missing.txt"_s));
    Window().AddItem(QString());
    EXPECT_EQ(Model().Count(), 0);
    EXPECT_EQ(Count()->text(), u"untouched"_s);
}

TEST_F(ItemListTest, NothingIsAddedWhileARunIsUnderWay)
{
    const QString path = File(u"a.txt"_s);
    Count()->setText(u"untouched"_s);
    {
        // The inner block ends the run before the second attempt. That the same path is then
        // accepted shows that the flag alone refused it, and that the refused attempt did not
        // leave the path behind as already listed.
        const WorkingScope working(Window());
        Window().AddItem(path);
    }
    EXPECT_EQ(Model().Count(), 0);
    EXPECT_EQ(Count()->text(), u"untouched"_s);
    Window().AddItem(path);
    EXPECT_EQ(Model().Count(), 1);
}

// The second item is refused when a row already holds it, letter case ignored
// and one trailing "/" of a folder's path dropped. Both items exist on disk
// (the test folder tells case apart), so only the rule can refuse.
struct DuplicateCase
{
    const char* name;
    const char* first;  // made and added first
    const char* second; // made (when missing) and added next
    // Decides both checks of the test: true expects one row and an untouched count, false expects
    // two rows and a new count.
    bool refused;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const DuplicateCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuplicateRule : public ItemListTest, public ::testing::WithParamInterface<DuplicateCase>
{
protected:
    // A name ending with "/" is a folder given with its trailing "/"; one
    // after "dir:" is a folder given without.
    QString Make(const QString& relative)
    {
        // The marker is four characters long, so "dir:Photos" makes and returns the folder
        // "Photos", with no slash at its end.
        if (relative.startsWith(u"dir:"))
            return MakeFolder(relative.mid(4));
        // The slash is cut off to make the folder and put back on the result, because the path
        // with its trailing slash is exactly what the window has to be given.
        if (relative.endsWith(u'/'))
            return MakeFolder(relative.chopped(1)) + u'/';
        // A name already made by the first half of a case comes back as it is; another is created
        // now. So "a.txt" given twice stands for one file, while "a.txt" and "b.txt" stand for
        // two.
        return QFileInfo::exists(Path(relative)) ? Path(relative) : File(relative);
    }
};

// The marker goes in after the first item is added, or that item's own refresh would overwrite it.
// The second item is made on disk before it is added, so a refusal cannot come from a missing
// file.
TEST_P(DuplicateRule, RefusesWhatARowHoldsAndLeavesTheCountAlone)
{
    const DuplicateCase& c = GetParam();
    Window().AddItem(Make(QString::fromUtf8(c.first)));
    ASSERT_EQ(Model().Count(), 1);
    const QString second = Make(QString::fromUtf8(c.second));
    Count()->setText(u"untouched"_s);

    Window().AddItem(second);

    EXPECT_EQ(Model().Count(), c.refused ? 1 : 2);
    EXPECT_EQ(Count()->text(), c.refused ? u"untouched"_s : u"2 items in list"_s);
}

// Three cases expect a refusal: the same file again, and a folder given once with and once without
// its trailing slash. Names that differ in letter case are expected to give two rows, as are a
// name that merely begins with the other and an equal name in a subfolder.
INSTANTIATE_TEST_SUITE_P(
    ItemList, DuplicateRule,
    ::testing::Values(DuplicateCase{"SameFile", "a.txt", "a.txt", true},
                      // Names in other letter case are other items here.
                      DuplicateCase{"FileInOtherCase", "Report.txt", "rEPORT.TXT", false},
                      DuplicateCase{"FolderThenWithTrailingSlash", "dir:Photos", "Photos/", true},
                      DuplicateCase{"FolderWithTrailingSlashThenWithout", "Photos/", "dir:Photos", true},
                      DuplicateCase{"FolderInOtherCase", "dir:Photos", "PHOTOS/", false},
                      DuplicateCase{"FileThenFolderOfItsNameInOtherCase", "a", "dir:A", false},
                      DuplicateCase{"OtherFile", "a.txt", "b.txt", false},
                      DuplicateCase{"NameWithinAnotherName", "a.txt", "a.txt.bak", false},
                      DuplicateCase{"SameNameInASubfolder", "a.txt", "sub/a.txt", false}),
    CaseName<DuplicateCase>);

// Two paths of one entry on disk give one row: through a linked folder. A
// second name of the file (a hard link) is an entry of its own, and a link
// to a listed item is an item of its own.
TEST_F(ItemListTest, AnItemIsListedOnceWhateverPathNamesIt)
{
    // Sets up four paths for three entries: the file, the same file through the linked folder, a
    // hard link and a symbolic link to it. Comparing file identity instead of paths would wrongly
    // merge "hard" with "a.txt".
    const QString file = File(u"real/a.txt"_s);
    ASSERT_TRUE(QFile::link(Path(u"real"_s), Path(u"linked"_s)));
    ASSERT_TRUE(QFile::link(file, Path(u"link-to-a"_s)));
    // The system call takes the names as file system bytes. The encoded arrays are temporaries
    // that live until the end of the full expression, long enough for the pointers to stay valid
    // during the call.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(Path(u"hard"_s)).constData()), 0);

    Window().AddItem(file);
    Window().AddItem(Path(u"linked/a.txt"_s));
    Window().AddItem(Path(u"hard"_s));
    Window().AddItem(Path(u"link-to-a"_s));
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s, u"hard"_s, u"link-to-a"_s}));
}

// --- The count line -----------------------------------------------------------

struct CountCase
{
    const char* name;
    int rows;
    const char* text;
};

void PrintTo(const CountCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds on the plain window fixture, since the rows go straight into the model and need no files
// on disk.
class CountLine : public MainWindowTest, public ::testing::WithParamInterface<CountCase>
{
};

// The same text in every locale: a German one would group with ".".
TEST_P(CountLine, ReadsTheNumberOfRowsWithCommasBetweenThousands)
{
    const CountCase& c = GetParam();
    // AddItem would refuse these rows, as nothing exists under their paths. Each name is the row's
    // own number, so no two rows collide, and AppendRows has to report all of them as taken.
    std::vector<ItemRow> rows;
    for (int i = 0; i < c.rows; ++i) {
        const QString name = QString::number(i);
        rows.push_back({.originalName = name, .rename = name, .folder = u"/tmp/items"_s});
    }
    ASSERT_EQ(Window().Items().AppendRows(std::move(rows)), c.rows);
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        // Lives for one turn of the loop. The count is rewritten under each locale in turn,
        // because the text is formed when UpdateCount runs and not when the label is read.
        const DefaultLocaleGuard guard(locale);
        Window().UpdateCount();
        EXPECT_EQ(Get<QLabel>(u"stCount"_s)->text(), QString::fromUtf8(c.text))
            << locale.name().toStdString();
    }
}

// The cases sit on the edges of the wording and the grouping: 0 takes the plural, 1 the singular,
// 999 has no comma and 1000 is the first number with one.
INSTANTIATE_TEST_SUITE_P(ItemList, CountLine,
                         ::testing::Values(CountCase{"Empty", 0, "0 items in list"},
                                           CountCase{"One", 1, "1 item in list"},
                                           CountCase{"Two", 2, "2 items in list"},
                                           CountCase{"JustBelowAThousand", 999, "999 items in list"},
                                           CountCase{"AThousand", 1000, "1,000 items in list"},
                                           CountCase{"Thousands", 12345, "12,345 items in list"}),
                         CaseName<CountCase>);

// --- RemoveItems --------------------------------------------------------------

struct RemoveCase
{
    const char* name;
    // Row numbers as they stand before anything is removed. Since the files are named "0" to "4"
    // after their rows, the names in left read as the numbers of the surviving rows.
    QList<int> selected;
    QStringList left;
};

void PrintTo(const RemoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class RemoveItems : public ItemListTest, public ::testing::WithParamInterface<RemoveCase>
{
};

// A list that has rows gets its count refreshed even when none is selected: that case goes from
// "stale" to "5 items in list". The expected text is built with a plural for every number but 1,
// so removing all rows reads "0 items in list".
TEST_P(RemoveItems, TakesOutTheSelectedRowsAndRefreshesTheCount)
{
    const RemoveCase& c = GetParam();
    AddFiles({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    Select(c.selected);
    Count()->setText(u"stale"_s);

    Window().RemoveItems();

    EXPECT_EQ(OriginalNames(), c.left);
    EXPECT_EQ(
        Count()->text(),
        QStringLiteral("%1 item%2 in list").arg(c.left.size()).arg(c.left.size() == 1 ? u""_s : u"s"_s));
    // Removing takes rows out of the list and leaves the disk alone, so all five files must still
    // be there.
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(QFileInfo::exists(Path(QString::number(r)))) << "row " << r;
}

// Gaps in the selection matter because removing a row shifts those after it. With {0, 2, 4},
// taking out row 0 first moves the other two to 1 and 3; going on with the old numbers would
// remove the wrong rows.
INSTANTIATE_TEST_SUITE_P(
    ItemList, RemoveItems,
    ::testing::Values(RemoveCase{"NotNextToEachOther", {0, 2, 4}, {u"1"_s, u"3"_s}},
                      RemoveCase{"ARunInTheMiddle", {1, 2, 3}, {u"0"_s, u"4"_s}},
                      RemoveCase{"TheFirstRow", {0}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
                      RemoveCase{"NoneSelectedRemovesNothing", {}, {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
                      RemoveCase{"AllSelected", {0, 1, 2, 3, 4}, {}},
                      RemoveCase{"AllButOne", {0, 1, 3, 4}, {u"2"_s}}),
    CaseName<RemoveCase>);

// Differs from removing with nothing selected in a filled list, which does refresh the count: here
// the label is not written at all.
TEST_F(ItemListTest, RemoveOnAnEmptyListDoesNothingAtAll)
{
    Count()->setText(u"untouched"_s);
    Window().RemoveItems();
    EXPECT_EQ(Count()->text(), u"untouched"_s);
}

TEST_F(ItemListTest, RemoveAfterASortTakesTheRowsTheUserSelected)
{
    AddFiles({u"c"_s, u"a"_s, u"d"_s, u"b"_s});
    // The sort moves c and d from rows 0 and 2 to rows 2 and 3, and the selection has to go with
    // them. Had the old numbers been kept, a and c would be removed and b and d would remain.
    Select({0, 2}); // c and d
    Window().Listbox1_SortColumn(0);
    ASSERT_EQ(OriginalNames(), QStringList({u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    Window().RemoveItems();
    EXPECT_EQ(OriginalNames(), QStringList({u"a"_s, u"b"_s}));
}

// --- AddItems and the Add panel's start folder --------------------------------

TEST_F(ItemListTest, TheItemsChosenInTheAddPanelJoinUnderTheBusyPointer)
{
    m_panel.answers = {{File(u"a.txt"_s), File(u"b.txt"_s)}};
    // Has to exist before the items are added, to see the pointer at each addition. Two files give
    // two entries, both the busy shape, so the pointer changes before the first row comes in and
    // stays so through the last.
    const PointerWhileAdding pointer(Model());
    Window().AddItems();
    EXPECT_EQ(pointer.Shapes(), QList<Qt::CursorShape>(2, Qt::BusyCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer comes back";
}

TEST_F(ItemListTest, AddPanelOpensInDocumentsFirstAndCancelChangesNothing)
{
    // Empty until the panel has been shown for the first time; that showing opens in Documents.
    EXPECT_EQ(Window().InitialPickFolder(), QString());
    Count()->setText(u"untouched"_s);

    Window().AddItems();

    // Each showing is looked up by its place. The first must exist, hence the assertion; value()
    // gives a default instead of reading past the end when a showing did not happen.
    ASSERT_EQ(m_panel.startFolders, QStringList({Folders::Documents()}));
    EXPECT_EQ(m_panel.parents.value(0), &Window());
    EXPECT_EQ(Model().Count(), 0);
    EXPECT_EQ(Count()->text(), u"untouched"_s);
    // Even a cancelled showing leaves Documents behind as the start folder, so the next one opens
    // there again.
    EXPECT_EQ(Window().InitialPickFolder(), Folders::Documents());

    Window().AddItems();
    EXPECT_EQ(m_panel.startFolders.value(1), Folders::Documents());
}

TEST_F(ItemListTest, ChosenItemsAreAddedInPanelOrderAndTheStartFolderFollowsTheLast)
{
    const QString b = File(u"b.txt"_s);
    const QString photos = MakeFolder(u"Photos"_s);
    const QString deep = File(u"sub/deep/a.txt"_s);
    // One showing with three items, in an order that is not alphabetical, so any sorting on the
    // way would show. The last one lies deepest, and its folder "sub/deep" has to become the next
    // start folder.
    m_panel.answers = {{b, photos, deep}};

    Window().AddItems();

    EXPECT_EQ(OriginalNames(), QStringList({u"b.txt"_s, u"Photos"_s, u"a.txt"_s}));
    EXPECT_EQ(Model().Row(1).rename, u"Photos"_s);
    EXPECT_EQ(Window().InitialPickFolder(), Path(u"sub/deep"_s));
    EXPECT_EQ(Count()->text(), u"3 items in list"_s);
    EXPECT_FALSE(List()->selectionModel()->hasSelection());

    // Whether this reads as one empty answer or as no answers at all, Choose returns an empty
    // list: the second showing is a cancel that merely records where it opened.
    m_panel.answers = {{}};
    Window().AddItems();
    EXPECT_EQ(m_panel.startFolders.value(1), Path(u"sub/deep"_s));
}

TEST_F(ItemListTest, StartFolderFollowsAChosenItemThatWasAlreadyListed)
{
    const QString listed = File(u"old/listed.txt"_s);
    const QString fresh = File(u"new/fresh.txt"_s);
    Window().AddItem(listed);
    // The listed item is chosen last but refused as a duplicate, so the last row is fresh.txt. The
    // start folder has to be "old" all the same: it follows the choice and not the row that was
    // added.
    m_panel.answers = {{fresh, listed}};

    Window().AddItems();

    EXPECT_EQ(OriginalNames(), QStringList({u"listed.txt"_s, u"fresh.txt"_s}));
    EXPECT_EQ(Window().InitialPickFolder(), Path(u"old"_s));
}

TEST_F(ItemListTest, StartFolderOfAnItemRightUnderTheRootIsTheRoot)
{
    // Cutting "/tmp" at its last slash leaves an empty string, which is also what
    // InitialPickFolder gives before the first showing. The root therefore has to come out as "/"
    // itself.
    m_panel.answers = {{u"/tmp"_s}};
    Window().AddItems();
    ASSERT_EQ(OriginalNames(), QStringList({u"tmp"_s}));
    EXPECT_EQ(Window().InitialPickFolder(), u"/"_s);
    Window().AddItems();
    EXPECT_EQ(m_panel.startFolders.value(1), u"/"_s);
}

TEST_F(ItemListTest, StartFolderOfABlankNamedItemIsItsOwnFolder)
{
    // Names of blanks are names: the item's folder is ws/sub, not ws.
    const QString blank = File(u"ws/sub/ "_s);
    // The whole name is one tab, as that of the file before is one space. Trimming either path
    // would leave a trailing slash and make the folder look like the item, which moves the start
    // folder one level up.
    const QString tab = File(u"ws/sub/tabs/\t"_s);
    m_panel.answers = {{blank}, {tab}};
    Window().AddItems();
    EXPECT_EQ(Window().InitialPickFolder(), Path(u"ws/sub"_s));
    Window().AddItems();
    EXPECT_EQ(Window().InitialPickFolder(), Path(u"ws/sub/tabs"_s));
    ASSERT_EQ(Model().Count(), 2);
    EXPECT_EQ(Model().PathOf(0), blank);
    EXPECT_EQ(Model().PathOf(1), tab);
}

// --- OpenItems ----------------------------------------------------------------

TEST_F(ItemListTest, LaunchOpensTheSelectedItemsInListOrderAndSkipsMissingOnes)
{
    // A space and a "#" have to be encoded in a URL; a bare "#" would begin a fragment and cut the
    // path short. The rows are 0 "a b.txt", 1 "gone.txt", 2 "c#1.txt", 3 "unselected.txt", 4
    // "Photos" and 5 "dangling".
    AddFiles({u"a b.txt"_s, u"gone.txt"_s, u"c#1.txt"_s, u"unselected.txt"_s});
    Window().AddItem(MakeFolder(u"Photos"_s));
    // The target never exists. An ordinary existence check follows the link and reports it
    // missing, so both adding and opening have to look at the link itself.
    ASSERT_TRUE(QFile::link(Path(u"nowhere"_s), Path(u"dangling"_s)));
    Window().AddItem(Path(u"dangling"_s));
    // Removed after it was listed, since AddItem takes no path that names nothing.
    ASSERT_TRUE(QFile::remove(Path(u"gone.txt"_s)));
    // Selected out of order on purpose. The calls must still come for rows 0, 2, 4 and 5 in that
    // order, with row 1 passed over because its file is gone.
    Select({5, 2, 1, 0, 4});

    Window().OpenItems();

    auto url = [&](const QString& name) { return OpenUrlCall(Path(name)); };
    // The dangling link exists as itself and is handed over like the others.
    EXPECT_EQ(m_desktop.Calls(), (std::vector<std::string>{url(u"a b.txt"_s), url(u"c#1.txt"_s),
                                                           url(u"Photos"_s), url(u"dangling"_s)}));
}

TEST_F(ItemListTest, LaunchOpensALegacyNamedItemByItsOwnBytes)
{
    // Worked out in bytes, because 0xE9 followed by a space is not valid UTF-8 and an ordinary
    // conversion to QString would lose it. PathBytes::Decode gives the window a string from which
    // the same bytes can be had again.
    const QByteArray base = QFile::encodeName(Folder()) + '/';
    ASSERT_TRUE(RawTree::MakeFile(base + "caf\xe9 #1"));
    Window().AddItem(PathBytes::Decode(base + "caf\xe9 #1"));
    Select({0});
    Window().OpenItems();
    // The byte 0xE9 has to appear as %E9, not as the two bytes of an encoded "é"; the space
    // becomes %20 and the "#" %23. The folder part is compared as it stands, so the temporary path
    // must need no encoding itself.
    EXPECT_EQ(m_desktop.Calls(),
              (std::vector<std::string>{"OpenUrl file://" + base.toStdString() + "caf%E9%20%231"}));
}

TEST_F(ItemListTest, LaunchWithNothingSelectedOpensNothing)
{
    AddFiles({u"a.txt"_s});
    Window().OpenItems();
    EXPECT_TRUE(m_desktop.Calls().empty());
}

struct LaunchFailure
{
    const char* name;
    bool application; // the desktop has an application for the items
    bool opened;      // the desktop takes the item
    // One selected row that fails gives a message; the case with two selected rows expects none.
    QList<int> rows;
    QStringList messages;
};

void PrintTo(const LaunchFailure& c, std::ostream* out)
{
    *out << c.name;
}

class LaunchFailureTest : public ItemListTest, public ::testing::WithParamInterface<LaunchFailure>
{
};

// The file names play no part in the outcome: the fake desktop answers as it was told to, whatever
// the item.
TEST_P(LaunchFailureTest, IsToldAsTheRevealTellsIt)
{
    const LaunchFailure& c = GetParam();
    AddFiles({u"a.unknown"_s, u"b.unknown"_s});
    Select(c.rows);
    m_desktop.SetHasApplicationResult(c.application);
    m_desktop.SetOpenUrlResult(c.opened);
    // Holds one press of the OK button per expected message, so a case without messages provides
    // no answer. It has to be in place before OpenItems, which shows the message while it runs.
    ModalAnswerer answers(QStringList(c.messages.size(), u"btnOk"_s));

    Window().OpenItems();

    EXPECT_EQ(answers.Messages(), c.messages);
    // Without an application the item is not handed to the desktop at all.
    EXPECT_EQ(m_desktop.Calls().size(), c.application ? size_t(c.rows.size()) : 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Desktop, LaunchFailureTest, ::testing::Values(
    LaunchFailure{"NoApplicationForOneRow", false, true, {0}, {u"Unable to open the item."_s}},
    LaunchFailure{"NotTakenForOneRow", true, false, {1}, {u"Unable to open the item."_s}},
    LaunchFailure{"NoApplicationForTwoRowsIsSilent", false, true, {0, 1}, {}},
    LaunchFailure{"OpenedSaysNothing", true, true, {0}, {}}
), CaseName<LaunchFailure>);
// clang-format on

// --- CopyToClip ---------------------------------------------------------------

struct Flags
{
    // In the order of CopyToClip's arguments, which the test passes on one by one.
    bool folder, name, extension;
};

constexpr Flags kComplete{true, true, true};
constexpr Flags kFilename{false, true, false};
constexpr Flags kExtension{false, false, true};
constexpr Flags kFilenameExt{false, true, true};
constexpr Flags kFolder{true, false, false};

struct CopyCase
{
    const char* name;
    // Split at the bar, so neither part may contain one. An empty folder part, as in "|x.txt",
    // stands for an item right under the root.
    QStringList rows; // "folder|name"
    QList<int> selected;
    Flags flags;
    QString text;
};

void PrintTo(const CopyCase& c, std::ostream* out)
{
    *out << c.name;
}

class CopyToClip : public MainWindowTest, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(CopyToClip, JoinsTheAskedPartsOfTheSelectedRowsInListOrder)
{
    const CopyCase& c = GetParam();
    // Rows go into the model directly, so the paths need not exist and the expected texts do not
    // depend on a temporary folder.
    for (const QString& row : c.rows) {
        const QStringList parts = row.split(u'|');
        ASSERT_TRUE(
            Window().Items().AppendRow({.originalName = parts[1], .rename = parts[1], .folder = parts[0]}));
    }
    auto* list = Get<QTableView>(u"Listbox1"_s);
    // Each call adds its row to the selection instead of replacing it, so the order of the calls
    // is the order in which a user would have picked the rows.
    for (const int row : c.selected)
        list->selectionModel()->select(Window().Items().index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The clipboard is shared by the whole application. Filling it first rules out text from an
    // earlier test, and lets the case without a selection show that nothing was written.
    QGuiApplication::clipboard()->setText(u"before"_s);

    Window().CopyToClip(c.flags.folder, c.flags.name, c.flags.extension);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
}

const QString kDocs = u"/home/ann/Docs"_s;
// Built from the constant above, so the two have to stay in this order: objects at namespace scope
// in one file are initialized from top to bottom.
const QString kReport = kDocs + u"|report.final.txt"_s;

// The cases without an extension fit one rule: a line break goes in before a row once there is
// text already. Rows a.txt, b, c.doc give "txt", then "txt\n", then "txt\n\ndoc"; with b first,
// nothing stands before it and the result is "txt\ndoc". The dot belongs to name and extension
// together, so the extension alone comes without it.
INSTANTIATE_TEST_SUITE_P(
    ItemList, CopyToClip,
    ::testing::Values(
        CopyCase{"CompletePath", {kReport}, {0}, kComplete, u"/home/ann/Docs/report.final.txt"_s},
        CopyCase{"FilenameOnly", {kReport}, {0}, kFilename, u"report.final"_s},
        CopyCase{"ExtensionOnly", {kReport}, {0}, kExtension, u"txt"_s},
        CopyCase{"FilenameAndExtension", {kReport}, {0}, kFilenameExt, u"report.final.txt"_s},
        CopyCase{"FolderOnly", {kReport}, {0}, kFolder, u"/home/ann/Docs"_s},
        CopyCase{"TwoRowsTwoLines",
                 {kReport, kDocs + u"|b.doc"_s},
                 {0, 1},
                 kComplete,
                 u"/home/ann/Docs/report.final.txt\n/home/ann/Docs/b.doc"_s},
        CopyCase{"ExtensionsWithAnEmptyLine",
                 {u"/x|a.txt"_s, u"/x|b"_s, u"/x|c.doc"_s},
                 {0, 1, 2},
                 kExtension,
                 u"txt\n\ndoc"_s},
        CopyCase{"ExtensionsFirstRowWithout",
                 {u"/x|b"_s, u"/x|a.txt"_s, u"/x|c.doc"_s},
                 {0, 1, 2},
                 kExtension,
                 u"txt\ndoc"_s},
        CopyCase{"ExtensionsLastRowWithout", {u"/x|a.txt"_s, u"/x|b"_s}, {0, 1}, kExtension, u"txt\n"_s},
        CopyCase{"NameWithoutExtensionGetsNoDot", {u"/x|README"_s}, {0}, kFilenameExt, u"README"_s},
        CopyCase{"CompletePathWithoutExtension", {u"/x|README"_s}, {0}, kComplete, u"/x/README"_s},
        CopyCase{"FolderRowIsItsRebuiltPath", {u"/home/ann|Photos"_s}, {0}, kComplete, u"/home/ann/Photos"_s},
        CopyCase{"LastDotOnlyForName", {u"/x|archive.tar.gz"_s}, {0}, kFilename, u"archive.tar"_s},
        CopyCase{"LastDotOnlyForExtension", {u"/x|archive.tar.gz"_s}, {0}, kExtension, u"gz"_s},
        CopyCase{"DotFileHasNoExtension", {u"/x|.profile"_s}, {0}, kFilenameExt, u".profile"_s},
        CopyCase{
            "ListOrderNotSelectionOrder", {u"/x|a"_s, u"/x|b"_s, u"/x|c"_s}, {2, 0}, kFilename, u"a\nc"_s},
        CopyCase{"UnselectedRowsLeftOut", {u"/x|a"_s, u"/x|b"_s, u"/x|c"_s}, {1}, kFilename, u"b"_s},
        CopyCase{"ItemUnderTheRootCompletePath", {u"|x.txt"_s}, {0}, kComplete, u"/x.txt"_s},
        CopyCase{"ItemUnderTheRootFolderIsTheRoot", {u"|x.txt"_s}, {0}, kFolder, u"/"_s},
        CopyCase{"NoRowSelectedLeavesTheClipboard", {kReport}, {}, kComplete, u"before"_s}),
    CaseName<CopyCase>);

// --- Drops from a file manager ------------------------------------------------

class Drops : public ItemListTest
{
protected:
    // Drags data over the list and drops it; whether the list took the drop.
    bool Drop(const QList<QUrl>& urls, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
    {
        // Plays a drag by hand: enter, move, then drop, sent to the viewport, which is where an
        // item view receives them. sendEvent returns after the event is handled, so the data and
        // the events can live on the stack.
        QMimeData data;
        data.setUrls(urls);
        QWidget* target = List()->viewport();
        const QPointF at(20, 20);
        QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // Noted before the early return, so a test can still ask about a refused enter.
        m_enterAccepted = enter.isAccepted();
        m_enterAction = enter.dropAction();
        // A target that refuses the enter gets no drop, so the sequence ends here. m_dropAction
        // then keeps its earlier value.
        if (!m_enterAccepted)
            return false;
        QDragMoveEvent move(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // Read after the event was handled: it is the action the list settled on, which the source
        // of a drag acts upon.
        m_dropAction = drop.dropAction();
        return drop.isAccepted();
    }

    // Encodes what a URL cannot hold as it is, such as the space in "a file.txt".
    static QUrl Url(const QString& path) { return QUrl::fromLocalFile(path); }

    bool m_enterAccepted = false;
    Qt::DropAction m_enterAction = Qt::IgnoreAction;
    Qt::DropAction m_dropAction = Qt::IgnoreAction;
};

TEST_F(Drops, ManyItemsJoinUnderTheBusyPointer)
{
    QList<QUrl> urls;
    for (int i = 0; i < 50; ++i)
        urls.append(Url(File(QStringLiteral("f%1.txt").arg(i))));
    // Fifty rows have to give fifty busy shapes, so the pointer may not flicker back between two
    // items; afterwards no override may be left on the application's stack.
    const PointerWhileAdding pointer(Window().Items());
    ASSERT_TRUE(Drop(urls));
    EXPECT_EQ(pointer.Shapes(), QList<Qt::CursorShape>(50, Qt::BusyCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer comes back";
}

TEST_F(Drops, TwoFilesAndAFolderBecomeThreeRowsInDragOrderTakenAsACopy)
{
    const QString b = File(u"b.txt"_s);
    const QString folder = MakeFolder(u"Photos"_s);
    const QString a = File(u"a file.txt"_s);

    // The drag offers both a copy and a move, and the list has to settle on the copy at the enter
    // and again at the drop. With a move, the source would be entitled to delete its files, which
    // is why they are looked for at the end.
    ASSERT_TRUE(Drop({Url(b), Url(folder), Url(a)}));

    EXPECT_EQ(m_enterAction, Qt::CopyAction);
    EXPECT_EQ(m_dropAction, Qt::CopyAction);
    EXPECT_EQ(OriginalNames(), QStringList({u"b.txt"_s, u"Photos"_s, u"a file.txt"_s}));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Model().Row(r).rename, Model().Row(r).originalName);
    EXPECT_EQ(Count()->text(), u"3 items in list"_s);
    EXPECT_TRUE(QFileInfo::exists(b) && QFileInfo::exists(folder) && QFileInfo::exists(a));
}

// A file manager sends each path's bytes percent-encoded; a name that is not
// valid UTF-8 is listed as itself, never as its twin spelled with U+FFFD.
TEST_F(Drops, NamesThatAreNotUtf8AreListedExactly)
{
    const QByteArray base = QFile::encodeName(Folder()) + '/';
    // The third item lies in the folder that is the second, so the folder has to be made first.
    // Its name mixes a valid two-byte "é" with the stray byte 0xFF, so a name may be neither taken
    // as wholly valid nor given up as a whole.
    const QList<QByteArray> items{base + "caf\xe9", base + "d\xe9j\xe0",
                                  base + "d\xe9j\xe0/\xc3\xa9\xff.pdf"};
    ASSERT_TRUE(RawTree::MakeFile(items[0], "item"));
    ASSERT_TRUE(RawTree::MakeFolder(items[1]));
    ASSERT_TRUE(RawTree::MakeFile(items[2], "inner"));
    // These three bytes are U+FFFD in UTF-8, which a lossy decoding puts in place of the stray
    // 0xE9. With this twin on disk such a decoding would find a file and list the wrong one,
    // instead of failing visibly.
    ASSERT_TRUE(RawTree::MakeFile(base + "caf\xef\xbf\xbd", "twin"));
    QList<QUrl> urls;
    // The slashes are kept out of the encoding so that they still separate folders. The URL is
    // built from encoded bytes because a QString could not carry the names faithfully.
    for (const QByteArray& item : items)
        urls.append(QUrl::fromEncoded("file://" + item.toPercentEncoding("/")));

    ASSERT_TRUE(Drop(urls));

    ASSERT_EQ(Model().Count(), 3);
    // Goes back to bytes for the comparison, as two names that look alike on screen may still
    // differ there.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(PathBytes::Encode(Model().PathOf(r)), items[r]) << r;
}

// AddItem alone leaves the label untouched for a duplicate; a drop writes the count once more
// whatever became of its items.
TEST_F(Drops, AFileAlreadyListedAddsNoRowButTheCountIsRefreshed)
{
    const QString a = File(u"a.txt"_s);
    Window().AddItem(a);
    Count()->setText(u"stale"_s);
    ASSERT_TRUE(Drop({Url(a)}));
    EXPECT_EQ(Model().Count(), 1);
    EXPECT_EQ(Count()->text(), u"1 item in list"_s);
}

TEST_F(Drops, ADropDuringARunAddsNothingButRefreshes)
{
    const QString a = File(u"a.txt"_s);
    Count()->setText(u"stale"_s);
    {
        const WorkingScope working(Window());
        // The list still takes the drop during a run, so the result is true. The refusal comes
        // item by item, and the refresh that follows turns "stale" into "0 items in list".
        ASSERT_TRUE(Drop({Url(a)}));
    }
    EXPECT_EQ(Model().Count(), 0);
    EXPECT_EQ(Count()->text(), u"0 items in list"_s);
}

TEST_F(Drops, OnlyFilesOfThisMachineAreTaken)
{
    const QString a = File(u"a.txt"_s);
    // The file exists here under the very path of the URL, so a check for existence would let it
    // in. The host name is the one thing that marks it as belonging to another machine.
    QUrl remote = Url(File(u"remote.txt"_s));
    remote.setHost(u"elsewhere"_s);
    ASSERT_TRUE(Drop({QUrl(u"https://example.org/a.txt"_s), remote, Url(a)}));
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s}));
}

TEST_F(Drops, NoFileAtAllIsNoDrop)
{
    // With no local file in the data the refusal comes at the enter already, before anything could
    // be dropped. One local file among others is enough for acceptance, as the test before shows.
    EXPECT_FALSE(Drop({QUrl(u"https://example.org/a.txt"_s)}));
    EXPECT_FALSE(m_enterAccepted);
    EXPECT_EQ(Model().Count(), 0);
}

TEST_F(Drops, ADragThatOffersOnlyAMoveIsRefused)
{
    const QString a = File(u"a.txt"_s);
    // The list takes items as a copy, so a drag that allows no copy has nothing to offer it, even
    // with a valid local file.
    EXPECT_FALSE(Drop({Url(a)}, Qt::MoveAction));
    EXPECT_EQ(Model().Count(), 0);
    EXPECT_TRUE(QFileInfo::exists(a));
}

// --- Sorting on a click on a heading ------------------------------------------

class Sorting : public ItemListTest
{
protected:
    void ClickHeading(int section)
    {
        QHeaderView* header = List()->horizontalHeader();
        // Aims at the middle of the heading, since a press near its edge would begin to resize the
        // column. The position is relative to the viewport and so takes scrolling into account.
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
};

// A.txt and a.TXT lie in two folders: in one they would be one item.
TEST_F(Sorting, AnyHeadingSortsByOriginalNameIgnoringCase)
{
    // A.txt is added before a.TXT, and the two are equal when case is ignored, so their order
    // shows whether the sort is stable. Turning the sorted list upside down would give b.txt,
    // a.TXT, A.txt; the second click has to keep A.txt ahead.
    AddFiles({u"b.txt"_s, u"A.txt"_s, u"other/a.TXT"_s});
    ClickHeading(ItemListModel::Size);
    EXPECT_EQ(OriginalNames(), QStringList({u"A.txt"_s, u"a.TXT"_s, u"b.txt"_s}));
    // The same heading again turns the order round; names equal but for
    // case keep their order.
    ClickHeading(ItemListModel::Size);
    EXPECT_EQ(OriginalNames(), QStringList({u"b.txt"_s, u"A.txt"_s, u"a.TXT"_s}));
    // A different heading starts again in ascending order, though the rows are still compared by
    // original name.
    ClickHeading(ItemListModel::Folder);
    EXPECT_EQ(OriginalNames(), QStringList({u"A.txt"_s, u"a.TXT"_s, u"b.txt"_s}));
}

TEST_F(Sorting, RowsKeepTheirCellsAndSelectionThroughASort)
{
    Window().AddItem(File(u"b.txt"_s, 2048));
    Window().AddItem(File(u"a.txt"_s, 1536));
    // Row 0 is b.txt with its 2048 bytes. The sort takes it to row 1, and both its size and its
    // selection have to arrive there with it.
    Select({0});
    ClickHeading(ItemListModel::OriginalName);
    ASSERT_EQ(OriginalNames(), QStringList({u"a.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(Model().index(0, ItemListModel::Size).data().toString(), u"1.5 KB"_s);
    EXPECT_EQ(Model().index(1, ItemListModel::Size).data().toString(), u"2 KB"_s);
    EXPECT_TRUE(List()->selectionModel()->isRowSelected(1));
    EXPECT_FALSE(List()->selectionModel()->isRowSelected(0));
}

TEST_F(Sorting, NoSortWhileARunIsUnderWay)
{
    AddFiles({u"b.txt"_s, u"a.txt"_s});
    {
        const WorkingScope working(Window());
        ClickHeading(ItemListModel::OriginalName);
        EXPECT_EQ(OriginalNames(), QStringList({u"b.txt"_s, u"a.txt"_s}));
    }
    // With Qt's own sorting switched on, the view would sort on a click by itself and pass by the
    // check for a run.
    EXPECT_FALSE(List()->isSortingEnabled());
    // The click during the run must not count as a first one: otherwise this click would be the
    // second on the same heading and leave b.txt on top.
    ClickHeading(ItemListModel::OriginalName);
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s, u"b.txt"_s}));
}

TEST_F(Sorting, NewRowsAreNotSortedIn)
{
    AddFiles({u"b.txt"_s, u"a.txt"_s});
    ClickHeading(ItemListModel::OriginalName);
    // "0.txt" would come first in the sorted order, but has to stay at the end, where it was
    // added.
    AddFiles({u"0.txt"_s});
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s, u"b.txt"_s, u"0.txt"_s}));
}

// --- Reordering by dragging rows within the list -------------------------------

// Watches a list for the drag object that starting a drag makes. It is only
// a QObject while it is being made, so it is looked at afterwards.
class DragWatch : public QObject
{
public:
    // Has to be installed before the drag begins. It watches the list and not its viewport,
    // because the view is the parent of the drag object and the parent is told of a new child.
    explicit DragWatch(QWidget* list) { list->installEventFilter(this); }

    bool Started() const { return Drag() != nullptr; }

    // The drag the list made, while it lives.
    QDrag* Drag() const
    {
        // Children deleted since then leave a null pointer, which the cast passes over just like
        // children of another type.
        for (const QPointer<QObject>& child : m_children) {
            if (auto* drag = qobject_cast<QDrag*>(child.data()))
                return drag;
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            m_children.append(static_cast<QChildEvent*>(event)->child());
        // Passes the event on unhandled, so watching changes nothing in how the list behaves.
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QObject>> m_children;
};

class Reordering : public ItemListTest
{
protected:
    // Presses on a selected row and moves the mouse well down with the
    // button held, as a drag begins.
    bool DragFrom(int row)
    {
        QWidget* viewport = List()->viewport();
        const QPoint from = List()->visualRect(Model().index(row, 0)).center();
        // In place before the press, so that no child made during the gesture is missed.
        DragWatch watch(List());
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // The press alone starts nothing. The first move is a slight one, the second lies 40
        // pixels below the press, beyond the distance at which Qt by default takes a movement for
        // a drag.
        for (const int dy : {2, 40}) {
            QMouseEvent move(QEvent::MouseMove, from + QPoint(0, dy),
                             viewport->mapToGlobal(from + QPoint(0, dy)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        // Asked before the release, as the drag object may be gone by the end of the gesture. The
        // release then lets the next call begin with no button held.
        const bool started = watch.Started();
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 40));
        return started;
    }
};

TEST_F(Reordering, SelectedRowsCanBeDraggedWithinTheListButNotDuringARun)
{
    AddFiles({u"a"_s, u"b"_s, u"c"_s});
    EXPECT_EQ(List()->dragDropMode(), QAbstractItemView::InternalMove);
    Select({1});
    EXPECT_TRUE(DragFrom(1));
    // Selects the row afresh, so that the second attempt begins like the first and the running
    // flag is the one difference between them.
    Select({1});
    const WorkingScope working(Window());
    EXPECT_FALSE(DragFrom(1));
}

// Both lists through the drag their view makes: the view offers what its
// model hands out for the selected rows with the actions the model supports,
// and drops it back as a move.
struct ListDragCase
{
    const char* name;
    const char* list;
    QList<int> dragged;
    // The row before which the dragged ones land, in the numbering from before the drop. With five
    // rows, 5 is the place after the last.
    int target;
    QStringList order;
};

class ListDrag : public MainWindowTest, public ::testing::WithParamInterface<ListDragCase>
{
protected:
    QStringList Texts(bool lines) { return lines ? ListLinesOf(Window()).Replacements() : OriginalNames(); }
};

TEST_P(ListDrag, MovesTheDraggedRowsToTheDropPlace)
{
    const ListDragCase& c = GetParam();
    // Compares the characters; comparing the two pointers would not tell whether the texts are
    // equal.
    const bool lines = QLatin1StringView(c.list) == QLatin1StringView("lbList");
    const QStringList names{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    if (lines) {
        // Items for the lines, renamed by them.
        AddRows({u"1.txt"_s, u"2.txt"_s, u"3.txt"_s, u"4.txt"_s, u"5.txt"_s});
        Set(u"cbList"_s, true);
        Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(4);
        ListLinesOf(Window()).AppendLines(names);
        ListLinesOf(Window()).Renumber();
    } else {
        AddRows(names);
    }
    // Lets pending events run before visualRect is asked where a row lies; the press below is
    // aimed at that place.
    QCoreApplication::processEvents();
    auto* view = Get<ListboxView>(QString::fromLatin1(c.list));
    QAbstractItemModel* model = view->model();
    view->clearSelection();
    for (const int row : c.dragged)
        view->selectionModel()->select(model->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // Pressed on a dragged row, the mouse moved well down with the button held.
    QWidget* viewport = view->viewport();
    const QPoint from = view->visualRect(model->index(c.dragged.first(), 0)).center();
    DragWatch watch(view);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (const int dy : {2, 40}) {
        QMouseEvent move(QEvent::MouseMove, from + QPoint(0, dy), viewport->mapToGlobal(from + QPoint(0, dy)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    // Fetched while the button is still down, since the mime data belongs to the drag and is used
    // until the drop is done.
    QDrag* drag = watch.Drag();
    ASSERT_NE(drag, nullptr);
    const QMimeData* data = drag->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), model->mimeTypes());
    EXPECT_TRUE(drag->supportedActions() & Qt::MoveAction);
    EXPECT_EQ(drag->defaultAction(), Qt::MoveAction);
    EXPECT_TRUE(model->supportedDropActions() & Qt::MoveAction);

    // The drop as the view takes it: a move of its own data.
    EXPECT_TRUE(model->canDropMimeData(data, Qt::MoveAction, c.target, 0, {}));
    EXPECT_TRUE(model->dropMimeData(data, Qt::MoveAction, c.target, 0, {}));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 40));
    EXPECT_EQ(Texts(lines), c.order);
    if (lines) {
        // Each line keeps its number, and the preview gives the items their
        // lines in the new order at once.
        for (int r = 0; r < names.size(); ++r)
            EXPECT_EQ(ListLinesOf(Window()).LineNumber(r), QString::number(names.indexOf(c.order[r]) + 1));
        EXPECT_EQ(Renames(), c.order);
    }
}

// "LinesAroundTheDropPlace" drags a, d and e to row 2, which is c. Of the others, b lies before
// that place and c after it, so the result is b, then a, d, e, then c.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListDrag,
    ::testing::Values(
        ListDragCase{"ItemRowDown", "Listbox1", {1}, 4, {u"a"_s, u"c"_s, u"d"_s, u"b"_s, u"e"_s}},
        ListDragCase{
            "ItemRowsApartToTheTop", "Listbox1", {2, 4}, 0, {u"c"_s, u"e"_s, u"a"_s, u"b"_s, u"d"_s}},
        ListDragCase{"LineDown", "lbList", {1}, 4, {u"a"_s, u"c"_s, u"d"_s, u"b"_s, u"e"_s}},
        ListDragCase{"LineToTheEnd", "lbList", {0}, 5, {u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"a"_s}},
        ListDragCase{"LinesApartToTheTop", "lbList", {2, 4}, 0, {u"c"_s, u"e"_s, u"a"_s, u"b"_s, u"d"_s}},
        ListDragCase{
            "LinesAroundTheDropPlace", "lbList", {0, 3, 4}, 2, {u"b"_s, u"a"_s, u"d"_s, u"e"_s, u"c"_s}}),
    CaseName<ListDragCase>);

struct MoveCase
{
    const char* name;
    QList<int> selected;
    // Counted in the list as it is before the move, so 6 means behind the last of the six rows.
    int target;
    QStringList order;
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReorderDrop : public ItemListTest, public ::testing::WithParamInterface<MoveCase>
{
};

// Rows a to f; the selected rows land together before the target row and
// keep their order among themselves, as does every other row.
TEST_P(ReorderDrop, MovesTheSelectedRowsBeforeTheTarget)
{
    const MoveCase& c = GetParam();
    AddFiles({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s});
    Select(c.selected);
    List()->MoveSelectedRows(c.target);
    EXPECT_EQ(OriginalNames(), c.order);
    // The moved rows stay selected, and the duplicate index follows them.
    QStringList selected;
    for (const int row : SelectedRowNumbers(List()->selectionModel(), Model()))
        selected.append(Model().Row(row).originalName);
    QStringList expected;
    // Rows and letters run in step before the move, so row 2 stands for "c".
    for (const int row : c.selected)
        expected.append(QString(QChar(u'a' + row)));
    // Puts the expected names in the order of the new rows, to match a selection that is read off
    // by row number.
    std::sort(expected.begin(), expected.end(),
              [&](const QString& x, const QString& y) { return c.order.indexOf(x) < c.order.indexOf(y); });
    EXPECT_EQ(selected, expected);
    // A lookup by path has to find an item after the rows have changed places, so moving must keep
    // the index in step with the rows.
    EXPECT_TRUE(Model().ContainsPath(Path(u"a"_s)));
}

// The target may itself be selected. {1, 2, 3} dropped at 2 has a before it and e, f behind, so
// the list stays as it was. {0, 2, 3} at 3 leaves b in front, followed by a, c, d.
INSTANTIATE_TEST_SUITE_P(
    ItemList, ReorderDrop,
    ::testing::Values(
        MoveCase{"OneRowDown", {1}, 4, {u"a"_s, u"c"_s, u"d"_s, u"b"_s, u"e"_s, u"f"_s}},
        MoveCase{"OneRowUp", {4}, 1, {u"a"_s, u"e"_s, u"b"_s, u"c"_s, u"d"_s, u"f"_s}},
        MoveCase{"ToTheEnd", {0}, 6, {u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"a"_s}},
        MoveCase{"ToTheTop", {5}, 0, {u"f"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}},
        MoveCase{"ScatteredRowsGather", {0, 2, 5}, 4, {u"b"_s, u"d"_s, u"a"_s, u"c"_s, u"f"_s, u"e"_s}},
        MoveCase{"ARunDown", {0, 1}, 4, {u"c"_s, u"d"_s, u"a"_s, u"b"_s, u"e"_s, u"f"_s}},
        MoveCase{"ARunCutByTheTarget", {1, 2, 3}, 2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}},
        MoveCase{
            "ARunAroundTheTargetWithOthers", {0, 2, 3}, 3, {u"b"_s, u"a"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}},
        MoveCase{"OntoItself", {2}, 2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}},
        MoveCase{"NothingSelected", {}, 0, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}}),
    CaseName<MoveCase>);

// --- The selection ------------------------------------------------------------

// A new selection shows in the "Rename" column only at the next recompute,
// also while the rules apply to the selected rows alone.
TEST_F(ItemListTest, ASelectionChangeRecomputesNoPreview)
{
    AddFiles({u"a"_s, u"b"_s});
    Set(u"cbOnlySelected"_s, true);
    // The row is selected before the prefix is set, because setting the options is what recomputes
    // the names. Only "a" is selected then, which gives "xa" and "b".
    Select({0});
    Set(u"cbAddPrefix"_s, true);
    Set(u"edAddPrefix"_s, u"x"_s);
    ASSERT_EQ(Renames(), QStringList({u"xa"_s, u"b"_s}));
    // A recompute at this point would turn the names into "a" and "xb". They have to stay as they
    // were until something else asks for a new preview.
    Select({1});
    EXPECT_EQ(Renames(), QStringList({u"xa"_s, u"b"_s}));
}

// --- Icons --------------------------------------------------------------------

// Without a desktop that names an icon theme, file types still get their
// pictures from the freedesktop default theme.
TEST_F(ItemListTest, FileTypePicturesFallBackOnTheDefaultIconTheme)
{
    EXPECT_EQ(QIcon::fallbackThemeName(), u"Adwaita"_s);
}

// --- The contextual menu ------------------------------------------------------

TEST_F(ItemListTest, ContextClickPopsUpTheFileCommands)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s});
    QWidget* viewport = List()->viewport();
    const QPoint at = List()->visualRect(Model().index(1, 0)).center();
    // A plain left click selects the second row and must open no menu; the commands at the end of
    // the test work on this selection.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);

    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &click);

    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The very same object as the window's File menu, not a second menu with equal entries that
    // could drift apart from it.
    EXPECT_EQ(menu, Window().FileMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(texts, QStringList({u"&Quit"_s, u"Add file(s)/folder(s)"_s, u"Remove from list"_s, u"-"_s,
                                  u"Rename all"_s, u"Rename selected"_s, u"Stop"_s, u"Reset"_s, u"Undo"_s,
                                  u"-"_s, u"Launch"_s, u"Go to location in the file manager"_s, u"-"_s,
                                  u"Copy to clipboard"_s, u"-"_s, u"Load options"_s, u"Save options as..."_s,
                                  u"Clear all options"_s}));
    // findChild searches the whole tree below the menu, so the submenu and its actions are found
    // by object name wherever they sit.
    auto* copy = menu->findChild<QMenu*>(u"FileCopy"_s);
    ASSERT_NE(copy, nullptr);
    QStringList copies;
    for (const QAction* action : copy->actions())
        copies.append(action->objectName());
    EXPECT_EQ(copies, QStringList({u"CopyComplete"_s, u"CopyFilename"_s, u"CopyExt"_s, u"CopyFilenameExt"_s,
                                   u"CopyFolder"_s}));

    // Closed first so that no popup stays open behind the commands. The menu is still used
    // afterwards, so closing must not delete it.
    menu->close();
    // A choice in the menu runs its command on the selected row.
    menu->findChild<QAction*>(u"CopyFilenameExt"_s)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"b.txt"_s);
    // Removes the row the click had selected, b.txt, which shows that copying before it left the
    // selection alone.
    menu->findChild<QAction*>(u"FileRemove"_s)->trigger();
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s}));
}

} // namespace
