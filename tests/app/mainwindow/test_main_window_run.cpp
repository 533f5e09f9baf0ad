// SPDX-License-Identifier: GPL-3.0-or-later
// The renaming run, the stop, the undo, the reset and the fail log driven
// through the real main window: real files in a temporary folder, a rule typed
// into the rule controls, the message boxes answered as the user would.
#include "app/MainWindowHarness.h"
#include "app/ModalAnswerers.h"
#include "app/ModalSteps.h"
#include "app/PointerShape.h"
#include "app/ScreenReader.h"

#include "common/EnvironmentGuard.h"
#include "common/FakeDesktop.h"
#include "common/QStringPrinter.h"
#include "common/RunDoubles.h"
#include "items/SavedItemList.h"
#include "support/SupPrefs.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tests compare these texts with whole messages, so the shared opening of kRunErrors and
// kRunOffer can't make one pass for the other. kLogHeader is the exception: it is matched only as
// the start of a log's text, and whatever follows its closing space is left unchecked.
const QString kDuplicates = u"The rename column has duplicate entries, this must be corrected."_s;
const QString kRunErrors = u"There were errors during the renaming."_s;
const QString kRunOffer = u"There were errors during the renaming. Do you want to view the fail log?"_s;
const QString kUndoOffer = u"There were errors during the undoing. Do you want to view the error log?"_s;
const QString kLogHeader = u"Tessivar Rename renaming fail log "_s;

// Fixture for the tests here. The listed files live in m_dir, while TMPDIR points at m_tmp, where
// LogFiles() looks for the fail logs. Keeping the two apart lets Disk() be compared with an exact
// map of files whether or not a run left a log. A test lists files, sets a rule, optionally plants
// a step with AfterFirstRow(), and then calls a window command that returns only when its work is
// over.
class RunWindowTest : public MainWindowTest
{
protected:
    // TMPDIR is redirected during construction, before SetUp() runs. The initialiser reads
    // m_tmp.path(), so m_tmp must stay declared ahead of m_tmpdir: members are initialised in the
    // order of their declaration, whatever the order written here.
    RunWindowTest()
        : m_tmpdir("TMPDIR", QFile::encodeName(m_tmp.path()))
    {
    }

    void SetUp() override
    {
        // The folders are checked here because a fatal assertion returns from its function, which
        // a constructor does not allow.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_tmp.isValid());
        // Logging goes on before the base set-up, so a test starts from a known preference
        // whatever value an earlier one in the same process stored.
        SetLogging(true);
        MainWindowTest::SetUp();
    }

    void TearDown() override
    {
        // The step usually captures locals of the test body by reference, and those are gone by
        // now. Emptying it first means that a queued call delivered during the base tear-down
        // finds nothing to run.
        m_hook = {};
        MainWindowTest::TearDown();
    }

    // The window is given the same fake desktop that the tests read, so a request to open a log
    // appears in m_desktop.Calls().
    AppServices Services() override { return {.desktop = m_desktop}; }

    static void SetLogging(bool on) { SupPrefs::PutPref(u"Logging"_s, on ? u"True"_s : u"False"_s); }

    // Runs step once the run hands the event loop its first turn, that is
    // after its first row. A step that the run never gets to is dropped with
    // the test.
    void AfterFirstRow(std::function<void()> step)
    {
        // Call this directly before the command under test. The call is queued on this thread, so
        // the first turn of the event loop delivers it, and any event handling between here and
        // the run would fire the step too early. Only one step is held at a time: a second call
        // before delivery replaces the first.
        m_hook = std::move(step);
        QMetaObject::invokeMethod(
            &m_hookContext,
            [this] {
                // The step is moved out before it is called, so it runs once even if it makes the
                // event loop turn again, and the local copy keeps it alive while it runs. A queued
                // call that finds m_hook empty does nothing.
                if (const std::function<void()> hook = std::exchange(m_hook, {}))
                    hook();
            },
            Qt::QueuedConnection);
    }

    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }

    // A file holding its own name, listed as the user lists it.
    void AddFile(const QString& name)
    {
        // The content equals the first name, so after a renaming the content still tells which
        // file it was: x_a holding "a" is the old a. A fatal assertion in this helper ends only
        // the helper, not the test that called it.
        ASSERT_TRUE(WriteFile(Path(name), name.toUtf8()));
        const int before = Window().Items().Count();
        Window().AddItem(Path(name));
        ASSERT_EQ(Window().Items().Count(), before + 1) << name.toStdString();
    }

    // What the folder holds: name -> content.
    QMap<QString, QString> Disk() const { return FolderMap(m_dir.path()); }

    // Builds the map to compare with Disk() from a flat list of name, content, name, content. For
    // example, {"x_a", "a"} gives the entry x_a -> "file:a", with the prefix that marks a plain
    // file's content. A name left without a content at the end is ignored.
    static QMap<QString, QString> Files(const QStringList& namesAndContents)
    {
        QMap<QString, QString> files;
        for (qsizetype i = 0; i + 1 < namesAndContents.size(); i += 2)
            files.insert(namesAndContents[i], u"file:"_s + namesAndContents[i + 1]);
        return files;
    }

    // The user switches the Add rule on and types a prefix.
    void TypePrefix(const QString& prefix)
    {
        Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(1);
        // A click toggles the box, so this helper works once per test: a second call would switch
        // the rule off again.
        Get<QCheckBox>(u"cbAddPrefix"_s)->click();
        auto* field = Get<QLineEdit>(u"edAddPrefix"_s);
        field->clear();
        QTest::keyClicks(field, prefix);
    }

    QStringList LogFiles() const { return FailLogFiles(m_tmp.path()); }

    // Each undo pair, new path then old path, as one text.
    QStringList UndoPairs()
    {
        const QStringList lines = RecordText(Window().RunStatus().undo).split(u'\n');
        QStringList pairs;
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            pairs.append(lines[i] + u" <- "_s + lines[i + 1]);
        return pairs;
    }

    // Holds after a stopped run as well as a finished or refused one: the stop flag must be down
    // again, not only the running flag.
    void ExpectIdle()
    {
        EXPECT_FALSE(Window().RunStatus().underWay);
        EXPECT_FALSE(Window().RunStatus().aborted);
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_tmp;
    FakeDesktop m_desktop;

private:
    EnvironmentGuard m_tmpdir;
    // Receiver of the queued call. Qt drops events still posted to an object when that object is
    // destroyed, so a step that was never delivered cannot reach a fixture that no longer exists.
    QObject m_hookContext;
    std::function<void()> m_hook;
};

// --- Rename all, rename selected, undo ---------------------------------------

TEST_F(RunWindowTest, RenameAllRenamesOnDiskAndTheRowsFollow)
{
    AddFile(u"a.txt"_s);
    AddFile(u"b.txt"_s);
    TypePrefix(u"new_"_s);
    ASSERT_EQ(Renames(), (QStringList{u"new_a.txt"_s, u"new_b.txt"_s}));

    bool sawRunning = false;
    Qt::ScrollBarPolicy duringRun = Qt::ScrollBarAsNeeded;
    // Both values are taken in the middle of the run, since after DoItems() returns the window is
    // idle again and the scroll bar has its old policy back.
    AfterFirstRow([&] {
        sawRunning = Window().RunStatus().Working();
        duringRun = List()->horizontalScrollBarPolicy();
    });
    // An answerer without buttons expects no message box; the check on its empty message list at
    // the end proves that none came up.
    ModalAnswerer none;
    Window().DoItems(false);

    EXPECT_EQ(Disk(), Files({u"new_a.txt"_s, u"a.txt"_s, u"new_b.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(OriginalNames(), (QStringList{u"new_a.txt"_s, u"new_b.txt"_s}));
    // The preview must settle on the new names. If the rule were applied again to the renamed
    // rows, the first would read new_new_a.txt and the same command could rename the files a
    // second time.
    EXPECT_EQ(Renames(), OriginalNames());
    EXPECT_EQ(UndoPairs(), (QStringList{Path(u"new_a.txt"_s) + u" <- "_s + Path(u"a.txt"_s),
                                        Path(u"new_b.txt"_s) + u" <- "_s + Path(u"b.txt"_s)}));
    EXPECT_TRUE(sawRunning);
    EXPECT_EQ(duringRun, Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(List()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(none.Messages().isEmpty());
    ExpectIdle();
}

// The list hears of the rows that the run and the undo rename: of those
// renamed so far whenever the run hands the event loop a turn, and of every
// one by the end.
TEST_F(RunWindowTest, TheListIsToldOfEveryRenamedRow)
{
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
        AddFile(name);
    TypePrefix(u"x_"_s);
    QSignalSpy changed(&Window().Items(), &QAbstractItemModel::dataChanged);
    const auto told = [&](int row) {
        // A signal counts for a row when its range, first index to last index, covers both that
        // row and the original name column. The model is therefore free to report rows one by one
        // or in blocks: one signal for rows 0 to 2 satisfies all three.
        return std::any_of(changed.cbegin(), changed.cend(), [row](const QList<QVariant>& signal) {
            const QModelIndex top = signal[0].value<QModelIndex>();
            const QModelIndex bottom = signal[1].value<QModelIndex>();
            return top.row() <= row && row <= bottom.row() && top.column() <= ItemListModel::OriginalName
                   && ItemListModel::OriginalName <= bottom.column();
        });
    };

    // Starts false, so the check also fails if the step never ran. Row 0 must be reported by the
    // first turn, not only in a signal for the whole list at the end.
    bool firstToldAtItsTurn = false;
    AfterFirstRow([&] { firstToldAtItsTurn = told(0); });
    ModalAnswerer none;
    Window().DoItems(false);
    ASSERT_EQ(OriginalNames(), (QStringList{u"x_a"_s, u"x_b"_s, u"x_c"_s}));
    EXPECT_TRUE(firstToldAtItsTurn);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(told(row)) << row;

    // The run's signals are forgotten here, otherwise they would satisfy the checks on the undo as
    // well.
    changed.clear();
    Window().UndoItems();
    ASSERT_EQ(OriginalNames(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(told(row)) << row;
    EXPECT_TRUE(none.Messages().isEmpty());
}

TEST_F(RunWindowTest, RenamedRowTakesTheIconOfItsNewType)
{
    AddFile(u"a.txt"_s);
    Get<QCheckBox>(u"cbExt"_s)->click();
    Set(u"pmExt"_s, 1); // Change
    QTest::keyClicks(Get<QLineEdit>(u"edExt"_s), u"png"_s);
    ASSERT_EQ(Renames(), QStringList{u"a.png"_s});
    // The icon the list gives a file of the new type.
    AddFile(u"other.png"_s);
    const int textIcon = Window().Items().Row(0).icon;
    const int pngIcon = Window().Items().Row(1).icon;
    // If both types had the same icon, the last check would pass even when the row kept its old
    // one.
    ASSERT_NE(pngIcon, textIcon);

    ModalAnswerer none;
    Window().DoItems(false);

    ASSERT_EQ(OriginalNames(), (QStringList{u"a.png"_s, u"other.png"_s}));
    EXPECT_EQ(Window().Items().Row(0).icon, pngIcon);
}

TEST_F(RunWindowTest, UndoGivesTheOldNamesBack)
{
    AddFile(u"a.txt"_s);
    AddFile(u"b.txt"_s);
    TypePrefix(u"new_"_s);
    ModalAnswerer none;
    Window().DoItems(false);
    ASSERT_EQ(OriginalNames(), (QStringList{u"new_a.txt"_s, u"new_b.txt"_s}));

    Window().UndoItems();

    EXPECT_EQ(Disk(), Files({u"a.txt"_s, u"a.txt"_s, u"b.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(OriginalNames(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    // The preview stays, so the same renaming can run again.
    EXPECT_EQ(Renames(), (QStringList{u"new_a.txt"_s, u"new_b.txt"_s}));
    EXPECT_TRUE(Window().RunStatus().undo.empty());
    EXPECT_FALSE(Window().RunStatus().underWay);
    EXPECT_TRUE(none.Messages().isEmpty());

    // Nothing is left to undo.
    Window().UndoItems();
    EXPECT_EQ(Disk(), Files({u"a.txt"_s, u"a.txt"_s, u"b.txt"_s, u"b.txt"_s}));
}

// A keyboard user starts the run and the undo from the toolbar. The focus
// leaves the button once, for the item list, before the commands go grey, and
// the end of each is told to the screen reader through the count line.
TEST_F(RunWindowTest, TheRunAndTheUndoMoveTheFocusOnceAndTellTheirEnd)
{
    AddFile(u"a.txt"_s);
    AddFile(u"b.txt"_s);
    TypePrefix(u"new_"_s);
    Window().ToolbarStatus();
    Window().activateWindow();
    // Focus reaches a widget only in the active window, and the window system may activate it with
    // a delay, so the test waits before it relies on any focus event.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window().isActiveWindow(); }));
    ModalAnswerer none;
    ScreenReader reader;
    // Collects the names of the objects other than the item list that received the focus since the
    // last Clear(). An empty result means that the focus did not pass through another control on
    // its way to the list.
    const auto focusedOutsideTheList = [&] {
        QStringList others;
        for (const ScreenReader::Heard& heard : reader.Events()) {
            if (heard.type == QAccessible::Focus && heard.object != nullptr && heard.object != List())
                others.append(heard.object->objectName());
        }
        return others;
    };
    // Looks at the last event only: the count line must be the final thing the screen reader
    // hears, so an announcement after it fails the check just as a missing one does.
    const auto countToldAfterTheRun = [&] {
        const std::vector<ScreenReader::Heard>& heard = reader.Events();
        return !heard.empty() && heard.back().type == QAccessible::NameChanged
               && heard.back().object == Get<QLabel>(u"stCount"_s)
               && heard.back().name == u"2 items in list"_s;
    };

    auto* rename = Get<QToolButton>(u"btnRename"_s);
    rename->setFocus(Qt::TabFocusReason);
    // The events are cleared after the button takes the focus; otherwise that focus event would be
    // counted as one outside the list.
    reader.Clear();
    // The run is started by the first entry of the button's menu, while the undo below is started
    // by pressing Space on its button.
    Get<QAction>(u"btnRename"_s)->menu()->actions().constFirst()->trigger();
    ASSERT_EQ(OriginalNames(), (QStringList{u"new_a.txt"_s, u"new_b.txt"_s}));
    EXPECT_EQ(focusedOutsideTheList(), QStringList());
    EXPECT_EQ(QApplication::focusWidget(), List());
    EXPECT_TRUE(countToldAfterTheRun());

    auto* undo = Get<QToolButton>(u"btnUndo"_s);
    undo->setFocus(Qt::TabFocusReason);
    reader.Clear();
    QTest::keyClick(undo, Qt::Key_Space);
    ASSERT_EQ(OriginalNames(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(focusedOutsideTheList(), QStringList());
    EXPECT_EQ(QApplication::focusWidget(), List());
    EXPECT_TRUE(countToldAfterTheRun());
    EXPECT_TRUE(none.Messages().isEmpty());
}

// A run refused for duplicate names, and an undo with nothing to undo, never
// took the commands: no end of theirs is told to the screen reader.
TEST_F(RunWindowTest, ARefusedRunAndAnEmptyUndoTellNoEnd)
{
    AddFile(u"a"_s);
    AddFile(u"b"_s);
    // The new names are put into the rows directly, so the clash needs no rule. The one OK answer
    // is for the refusal; the undo that follows has an empty record and must show no box.
    Window().Items().SetRenames({u"same"_s, u"same"_s});
    ScreenReader reader;
    ModalAnswerer answers({u"btnOk"_s});

    Window().DoItems(false);
    Window().UndoItems();

    EXPECT_EQ(answers.Messages(), QStringList{kDuplicates});
    const auto* count = Get<QLabel>(u"stCount"_s);
    EXPECT_TRUE(std::none_of(reader.Events().cbegin(), reader.Events().cend(), [count](const auto& heard) {
        return heard.type == QAccessible::NameChanged && heard.object == count;
    }));
}

struct FolderOrder
{
    const char* name;
    bool folderFirst;
};

// GoogleTest finds this overload by the argument's type and prints the case name in a failure.
// Without it the parameter would appear as raw bytes.
void PrintTo(const FolderOrder& c, std::ostream* os)
{
    *os << c.name;
}

class FolderAndItsFile : public RunWindowTest, public ::testing::WithParamInterface<FolderOrder>
{
protected:
    // The list is kept for this test alone.
    void TearDown() override
    {
        // The saved list and its preference outlive the window, so both are cleared here to keep
        // them from the tests that follow.
        QFile::remove(SavedItemList::FileName());
        SupPrefs::PutPref(u"Save"_s, QString());
        RunWindowTest::TearDown();
    }
};

// A folder and a file inside it, listed together and given a prefix: both
// are renamed, the rows show where the items are, and the list saved at the
// quit brings both back at the next start.
TEST_P(FolderAndItsFile, AreRenamedAndListedWhereTheyAre)
{
    ASSERT_TRUE(QDir().mkdir(Path(u"D"_s)));
    ASSERT_TRUE(WriteFile(Path(u"D/b.txt"_s), "b"));
    // The two orders strain different things. With the folder first, its renaming changes the path
    // of a file whose row is still waiting; with the file first, the row already renamed has to
    // follow when its folder gets a new name.
    const QStringList items = GetParam().folderFirst ? QStringList{Path(u"D"_s), Path(u"D/b.txt"_s)}
                                                     : QStringList{Path(u"D/b.txt"_s), Path(u"D"_s)};
    for (const QString& item : items)
        Window().AddItem(item);
    ASSERT_EQ(Window().Items().Count(), 2);
    TypePrefix(u"n_"_s);

    ModalAnswerer none;
    Window().DoItems(false);

    EXPECT_TRUE(none.Messages().isEmpty());
    EXPECT_EQ(ReadText(Path(u"n_D/n_b.txt"_s)), u"b"_s);
    QStringList paths;
    for (int r = 0; r < Window().Items().Count(); ++r)
        paths.append(Window().Items().PathOf(r));
    const QStringList renamed = GetParam().folderFirst ? QStringList{Path(u"n_D"_s), Path(u"n_D/n_b.txt"_s)}
                                                       : QStringList{Path(u"n_D/n_b.txt"_s), Path(u"n_D"_s)};
    EXPECT_EQ(paths, renamed);
    const int fileRow = GetParam().folderFirst ? 1 : 0;
    EXPECT_EQ(Window().Items().index(fileRow, ItemListModel::Folder).data().toString(), Path(u"n_D"_s));

    // The list is saved with the Save preference on and then loaded into a second window, which
    // stands for the next start. It must come back with the new paths in the same order.
    SupPrefs::PutPref(u"Save"_s, u"True"_s);
    Window().SaveList();
    MainWindow next{Services()};
    next.LoadList(-1);
    QStringList loaded;
    for (int r = 0; r < next.Items().Count(); ++r)
        loaded.append(next.Items().PathOf(r));
    EXPECT_EQ(loaded, renamed);
}

INSTANTIATE_TEST_SUITE_P(Orders, FolderAndItsFile,
                         ::testing::Values(FolderOrder{"FolderFirst", true}, FolderOrder{"FileFirst", false}),
                         [](const ::testing::TestParamInfo<FolderOrder>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST_F(RunWindowTest, RenameSelectedRenamesTheSelectedRowsOnly)
{
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
        AddFile(name);
    TypePrefix(u"x_"_s);
    // The chosen rows have an unchosen one between them, so a run that took the whole span from
    // first to last would also rename b and fail.
    Select({0, 2});

    ModalAnswerer none;
    Window().DoItems(true);

    EXPECT_EQ(Disk(), Files({u"x_a"_s, u"a"_s, u"b"_s, u"b"_s, u"x_c"_s, u"c"_s, u"d"_s, u"d"_s}));
    EXPECT_EQ(OriginalNames(), (QStringList{u"x_a"_s, u"b"_s, u"x_c"_s, u"d"_s}));
    EXPECT_EQ(UndoPairs().size(), 2);
    ExpectIdle();
}

TEST_F(RunWindowTest, DuplicateNamesRefuseTheRunWithAMessage)
{
    AddFile(u"1a"_s);
    AddFile(u"2a"_s);
    AddFile(u"b"_s);
    Get<QCheckBox>(u"cbRemoveFirst"_s)->click();
    // Taking one character from the front turns 1a and 2a both into "a", and b into an empty name.
    // The first two clash, so the whole run must be refused before any file is touched.
    QTest::keyClicks(Get<QLineEdit>(u"edRemoveFirst"_s), u"1"_s);
    ASSERT_EQ(Renames(), (QStringList{u"a"_s, u"a"_s, u""_s}));
    // A record from an earlier run is planted so the test can see that a refused run leaves it
    // alone: the user can still undo the previous renaming.
    RunStateOf(Window()).undo = RecordOf({u"/earlier/new"_s, u"/earlier/old"_s});
    const auto before = Disk();

    ModalAnswerer answers({u"btnOk"_s});
    Window().DoItems(false);

    EXPECT_EQ(answers.Messages(), QStringList{kDuplicates});
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(OriginalNames(), (QStringList{u"1a"_s, u"2a"_s, u"b"_s}));
    EXPECT_EQ(RecordText(Window().RunStatus().undo), u"/earlier/new\n/earlier/old"_s);
    EXPECT_TRUE(LogFiles().isEmpty());
    ExpectIdle();
}

TEST_F(RunWindowTest, DuplicateOfAnUnselectedRowRefusesRenameSelected)
{
    AddFile(u"1a"_s);
    AddFile(u"2a"_s);
    Get<QCheckBox>(u"cbRemoveFirst"_s)->click();
    QTest::keyClicks(Get<QLineEdit>(u"edRemoveFirst"_s), u"1"_s);
    // Only 1a is selected, and its new name "a" is free on disk. The clash is with the preview of
    // the unselected 2a, which also reads "a", so the check covers the whole column and not just
    // the rows about to be renamed.
    Select({0});
    const auto before = Disk();

    ModalAnswerer answers({u"btnOk"_s});
    Window().DoItems(true);

    EXPECT_EQ(answers.Messages(), QStringList{kDuplicates});
    EXPECT_EQ(Disk(), before);
}

// --- Commands that find nothing to do ------------------------------------------

TEST_F(RunWindowTest, CommandsDoNothingOnAnEmptyListOrDuringARun)
{
    ModalAnswerer none;
    Window().DoItems(false);
    Window().DoItems(true);
    Window().ResetItems();
    ExpectIdle();
    EXPECT_TRUE(LogFiles().isEmpty());

    AddFile(u"a"_s);
    TypePrefix(u"x_"_s);
    // The record is one that could really be played back, since the file a exists and the name old
    // is free. An undo that ignored the running flag would therefore show up as a changed folder.
    RunStateOf(Window()).undo = RecordOf({Path(u"a"_s), Path(u"old"_s)});
    // The flag is set by hand to imitate a run in progress. Both commands must then return without
    // renaming, without a message and without touching the record or leaving a log.
    RunStateOf(Window()).underWay = true;
    Window().DoItems(false);
    Window().UndoItems();
    EXPECT_EQ(Disk(), Files({u"a"_s, u"a"_s}));
    EXPECT_EQ(RecordText(Window().RunStatus().undo), Path(u"a"_s) + u'\n' + Path(u"old"_s));
    EXPECT_TRUE(LogFiles().isEmpty());
    EXPECT_TRUE(none.Messages().isEmpty());
}

// --- Stop ----------------------------------------------------------------------

TEST_F(RunWindowTest, StopAfterTheFirstRowLeavesTheOthersUntouched)
{
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
        AddFile(name);
    TypePrefix(u"x_"_s);

    // The step runs after a has been renamed. The stop takes effect before the next row, so a
    // keeps its new name and its undo pair while b and c are left as they were.
    AfterFirstRow([&] { Window().AbortRenaming(); });
    ModalAnswerer none;
    Window().DoItems(false);

    EXPECT_EQ(Disk(), Files({u"x_a"_s, u"a"_s, u"b"_s, u"b"_s, u"c"_s, u"c"_s}));
    EXPECT_EQ(OriginalNames(), (QStringList{u"x_a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(UndoPairs(), QStringList{Path(u"x_a"_s) + u" <- "_s + Path(u"a"_s)});
    EXPECT_EQ(List()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(none.Messages().isEmpty());
    ExpectIdle();
}

TEST_F(RunWindowTest, StopDuringAnUndoKeepsTheRestToUndo)
{
    for (const QString& name : {u"a"_s, u"b"_s})
        AddFile(name);
    TypePrefix(u"x_"_s);
    ModalAnswerer none;
    Window().DoItems(false);
    ASSERT_EQ(UndoPairs().size(), 2);

    // The undo hands the event loop a turn after every step, and gives the
    // last renamed item its name back first.
    AfterFirstRow([&] { Window().AbortRenaming(); });
    // The undo works from the end of the record: b gets its name back, then the stop is seen. The
    // pair of a stays in the record, which is what lets the second undo finish the work.
    Window().UndoItems();

    EXPECT_EQ(Disk(), Files({u"x_a"_s, u"a"_s, u"b"_s, u"b"_s}));
    EXPECT_EQ(OriginalNames(), (QStringList{u"x_a"_s, u"b"_s}));
    EXPECT_EQ(UndoPairs(), QStringList{Path(u"x_a"_s) + u" <- "_s + Path(u"a"_s)});
    EXPECT_FALSE(Window().RunStatus().underWay);
    EXPECT_TRUE(none.Messages().isEmpty());

    // Undo goes on where it stopped.
    Window().UndoItems();
    EXPECT_EQ(Disk(), Files({u"a"_s, u"a"_s, u"b"_s, u"b"_s}));
    EXPECT_EQ(OriginalNames(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_TRUE(Window().RunStatus().undo.empty());
}

// --- Failures and the fail log -----------------------------------------------

struct FailureCase
{
    const char* name;
    bool logging;
    QStringList buttons;
    QString message;
    bool viewed;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunFailure : public RunWindowTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(RunFailure, IsReportedAtTheEnd)
{
    const FailureCase& c = GetParam();
    // The preference changes after the set-up and before the run, so the run has to follow its
    // present value.
    SetLogging(c.logging);
    AddFile(u"a"_s);
    AddFile(u"b"_s);
    // Not listed, but holding the name that a's row asks for.
    ASSERT_TRUE(WriteFile(Path(u"x_a"_s), "taken"));
    TypePrefix(u"x_"_s);

    ModalAnswerer answers(c.buttons);
    // The failure of a does not end the run. Its target x_a is taken, so a keeps its name and the
    // foreign file its content, and the run goes on to rename b to x_b.
    Window().DoItems(false);

    EXPECT_EQ(answers.Messages(), QStringList{c.message});
    EXPECT_EQ(Disk(), Files({u"a"_s, u"a"_s, u"x_a"_s, u"taken"_s, u"x_b"_s, u"b"_s}));
    EXPECT_EQ(OriginalNames(), (QStringList{u"a"_s, u"x_b"_s}));
    ExpectIdle();
    EXPECT_EQ(Window().Logging(), c.logging);

    const QStringList logs = LogFiles();
    // Without logging there must be no log file and no call to the desktop, and the checks on the
    // log's text below do not apply.
    if (!c.logging) {
        EXPECT_TRUE(logs.isEmpty());
        EXPECT_TRUE(m_desktop.Calls().empty());
        return;
    }
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(Window().LogFile(), logs.first());
    const QString text = ReadText(logs.first());
    EXPECT_TRUE(text.startsWith(kLogHeader)) << text.toStdString();
    // The log ends with the path of the item that failed, under its old name and between blank
    // lines. The successful b does not follow it.
    EXPECT_TRUE(text.endsWith(u"\n\n"_s + Path(u"a"_s) + u"\n\n"_s)) << text.toStdString();
    if (c.viewed)
        EXPECT_EQ(m_desktop.Calls(), std::vector<std::string>{OpenUrlCall(logs.first())});
    else
        EXPECT_TRUE(m_desktop.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunFailure,
    ::testing::Values(FailureCase{"LoggingYesViewsTheLog", true, {u"btnYes"_s}, kRunOffer, true},
                      FailureCase{"LoggingNoLeavesTheLog", true, {u"btnNo"_s}, kRunOffer, false},
                      FailureCase{"NoLoggingShowsTheErrorSheet", false, {u"btnOk"_s}, kRunErrors, false}),
    [](const ::testing::TestParamInfo<FailureCase>& testCase) { return std::string(testCase.param.name); });

struct LoggingCase
{
    const char* name;
    const char* preference;
    bool logging;
};

void PrintTo(const LoggingCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoggingPreference : public RunWindowTest, public ::testing::WithParamInterface<LoggingCase>
{
};

// The preference Logging keeps a fail log only when it reads True, letter
// case ignored: the failure then comes with the offer of the log, else as an
// error message.
TEST_P(LoggingPreference, DecidesBetweenOfferAndErrorMessage)
{
    const LoggingCase& c = GetParam();
    SupPrefs::PutPref(u"Logging"_s, QString::fromUtf8(c.preference));
    AddFile(u"a"_s);
    ASSERT_TRUE(WriteFile(Path(u"x_a"_s), "taken"));
    TypePrefix(u"x_"_s);

    // The button has to match the box that the preference leads to: the offer of the log is
    // answered with No, the plain error message with OK.
    ModalAnswerer answers({c.logging ? u"btnNo"_s : u"btnOk"_s});
    Window().DoItems(false);

    EXPECT_EQ(answers.Messages(), QStringList{c.logging ? kRunOffer : kRunErrors});
    EXPECT_EQ(Window().Logging(), c.logging);
    EXPECT_EQ(LogFiles().size(), c.logging ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoggingPreference,
    ::testing::Values(LoggingCase{"True", "True", true}, LoggingCase{"Upper", "TRUE", true},
                      LoggingCase{"Lower", "true", true}, LoggingCase{"False", "False", false},
                      LoggingCase{"Empty", "", false}, LoggingCase{"One", "1", false}),
    [](const ::testing::TestParamInfo<LoggingCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(RunWindowTest, ALogThatNoApplicationOpensIsTold)
{
    SetLogging(true);
    AddFile(u"a"_s);
    ASSERT_TRUE(WriteFile(Path(u"x_a"_s), "taken"));
    TypePrefix(u"x_"_s);
    // The desktop reports that no application can open the log. Saying Yes to the offer then leads
    // to a second message, answered with OK, and no request to open the file is made.
    m_desktop.SetHasApplicationResult(false);

    ModalAnswerer answers({u"btnYes"_s, u"btnOk"_s});
    Window().DoItems(false);

    EXPECT_EQ(answers.Messages(), (QStringList{kRunOffer, u"Unable to open the fail log."_s}));
    EXPECT_TRUE(m_desktop.Calls().empty());
    ExpectIdle();
}

TEST_F(RunWindowTest, TheRunAndTheUndoShowTheBusyPointerAndAQuestionTheOrdinaryOne)
{
    AddFile(u"a"_s);
    AddFile(u"b"_s);
    ASSERT_TRUE(WriteFile(Path(u"x_a"_s), "taken"));
    TypePrefix(u"x_"_s);
    // Noted while the run handles its pending events, and as its question is up.
    QList<Qt::CursorShape> during;
    // A timer of zero length fires when the run first handles events, so the pointer is noted
    // while the work goes on. The list must hold exactly one entry afterwards; an empty one would
    // mean that the run never gave the event loop a turn.
    QTimer::singleShot(0, [&] { during.append(PointerShape()); });
    // Starts as the busy shape, so the check for the ordinary arrow fails if no question ever came
    // up. The taken name x_a is what makes the run end with one.
    Qt::CursorShape atQuestion = Qt::BusyCursor;
    EachModalWindow answer([&](QDialog* dialog) {
        atQuestion = PointerShape();
        Click(dialog, "btnNo");
    });

    Window().DoItems(false);
    EXPECT_EQ(during, QList<Qt::CursorShape>{Qt::BusyCursor});
    EXPECT_EQ(atQuestion, Qt::ArrowCursor);
    // A null override cursor shows that every shape set during the run was also removed, including
    // around the question.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer comes back";

    during.clear();
    QTimer::singleShot(0, [&] { during.append(PointerShape()); });
    Window().UndoItems();
    EXPECT_EQ(during, QList<Qt::CursorShape>{Qt::BusyCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RunWindowTest, UndoFailureOffersTheLog)
{
    AddFile(u"a"_s);
    AddFile(u"b"_s);
    TypePrefix(u"x_"_s);
    ModalAnswerer answers({u"btnYes"_s});
    Window().DoItems(false);
    // a's old name is taken again before the undo.
    ASSERT_TRUE(WriteFile(Path(u"a"_s), "new a"));

    // The undo goes backwards: b is restored first, then a fails because its old name is occupied.
    // The file stays as x_a with its own content, the newcomer is not overwritten, and the row
    // keeps showing x_a.
    Window().UndoItems();

    EXPECT_EQ(answers.Messages(), QStringList{kUndoOffer});
    EXPECT_EQ(Disk(), Files({u"a"_s, u"new a"_s, u"x_a"_s, u"a"_s, u"b"_s, u"b"_s}));
    EXPECT_EQ(OriginalNames(), (QStringList{u"x_a"_s, u"b"_s}));
    // The run's log named no failure and is gone.
    EXPECT_EQ(LogFiles(), QStringList{Window().LogFile()});
    // The undo's log names the item by the path it has now, x_a, whereas the log of a failed run
    // names it by its old path.
    EXPECT_TRUE(ReadText(Window().LogFile()).endsWith(u"\n\n"_s + Path(u"x_a"_s) + u"\n\n"_s));
    EXPECT_EQ(m_desktop.Calls(), std::vector<std::string>{OpenUrlCall(Window().LogFile())});
    EXPECT_FALSE(Window().RunStatus().underWay);
}

// A run that logs no failure leaves no log behind.
TEST_F(RunWindowTest, RunWithoutFailuresLeavesNoLog)
{
    AddFile(u"a"_s);
    TypePrefix(u"x_"_s);
    // The preference is on here, yet Logging() is still false: it tells whether a log is in use,
    // and that takes a failure.
    EXPECT_FALSE(Window().Logging());
    EXPECT_TRUE(Window().LogFile().isEmpty());

    ModalAnswerer none;
    Window().DoItems(false);

    EXPECT_TRUE(none.Messages().isEmpty());
    EXPECT_FALSE(Window().Logging());
    EXPECT_TRUE(LogFiles().isEmpty());
    EXPECT_TRUE(Window().LogFile().isEmpty());
    Window().LogView();
    EXPECT_TRUE(m_desktop.Calls().empty());
}

TEST_F(RunWindowTest, LogViewWithoutALogDoesNothing)
{
    Window().LogView();
    EXPECT_TRUE(m_desktop.Calls().empty());
}

// The closing step deletes every log the runs kept, not only the last.
TEST_F(RunWindowTest, ClosingStepDeletesEveryLog)
{
    AddFile(u"a"_s);
    AddFile(u"b"_s);
    ASSERT_TRUE(WriteFile(Path(u"x_a"_s), "taken"));
    TypePrefix(u"x_"_s);
    // One answer is for the failed run and one for the failed undo. In the run a cannot become
    // x_a; in the undo x_b cannot become b again. Each failure keeps a log of its own.
    ModalAnswerer answers({u"btnNo"_s, u"btnNo"_s});
    Window().DoItems(false);
    const QString first = Window().LogFile();
    // b's old name is taken again: the undo fails too.
    ASSERT_TRUE(WriteFile(Path(u"b"_s), "new b"));
    Window().UndoItems();
    const QString second = Window().LogFile();
    ASSERT_EQ(answers.Messages(), (QStringList{kRunOffer, kUndoOffer}));
    // The two logs need different names, and LogFile() gives only the latest. Deleting that one
    // alone would leave the first behind, which the final check would find.
    ASSERT_NE(first, second);
    ASSERT_EQ(LogFiles().size(), 2);

    Window().DeleteLogFile();

    EXPECT_TRUE(LogFiles().isEmpty());
}

TEST_F(RunWindowTest, RunWithLoggingOffKeepsTheLastLog)
{
    AddFile(u"a"_s);
    AddFile(u"b"_s);
    ASSERT_TRUE(WriteFile(Path(u"x_a"_s), "taken"));
    TypePrefix(u"x_"_s);
    ModalAnswerer answer({u"btnNo"_s});
    Window().DoItems(false);
    const QString logged = Window().LogFile();
    ASSERT_FALSE(logged.isEmpty());

    // Logging is switched off between a failed run and an undo that succeeds. The undo must
    // neither delete the earlier log nor forget its name, so that log can still be viewed and is
    // still known when the logs are deleted.
    SetLogging(false);
    Window().UndoItems();

    EXPECT_FALSE(Window().Logging());
    EXPECT_EQ(Window().LogFile(), logged);
    EXPECT_EQ(LogFiles(), QStringList{logged});
}

// The window's own log methods act only while the log is in use.
TEST_F(RunWindowTest, LogMethodsFollowTheLoggingState)
{
    // No run has failed yet, so no log is in use and the three calls leave no file behind.
    Window().LogOpen();
    Window().Log(u"/ignored"_s);
    Window().LogClose();
    EXPECT_TRUE(LogFiles().isEmpty());

    AddFile(u"a"_s);
    ASSERT_TRUE(WriteFile(Path(u"x_a"_s), "taken"));
    TypePrefix(u"x_"_s);
    ModalAnswerer answer({u"btnNo"_s});
    Window().DoItems(false);
    ASSERT_TRUE(Window().Logging());

    // The failed run has put the log in use, so the same three calls now write a second file
    // beside the run's own. LogFile() then names the new one, whose text ends with the entry
    // between blank lines.
    Window().LogOpen();
    Window().Log(u"/one/item"_s);
    Window().LogClose();
    const QStringList logs = LogFiles();
    ASSERT_EQ(logs.size(), 2);
    EXPECT_TRUE(ReadText(Window().LogFile()).endsWith(u"\n\n/one/item\n\n"_s));
}

// --- Reset ---------------------------------------------------------------------

TEST_F(RunWindowTest, ResetThrowsThePreviewAwayForEveryRow)
{
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
        AddFile(name);
    // One row is selected on purpose: the reset has to clear the preview of all three rows and not
    // only of the selected one.
    Select({1});
    TypePrefix(u"x_"_s);
    ASSERT_EQ(Renames(), (QStringList{u"x_a"_s, u"x_b"_s, u"x_c"_s}));
    const auto before = Disk();

    Window().ResetItems();

    EXPECT_EQ(Renames(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(OriginalNames(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(Disk(), before);
    ExpectIdle();
}

// --- What the user does while the run handles events -----------------------------

// folder is the folder of the listed items.
using Disturb = std::function<void(MainWindow& window, const QString& folder)>;

// Something that happens between the first row and the rest of a run, with the state expected once
// the run is over. The same test body serves every case, so a new disturbance needs only a new
// entry in the table below.
struct Disturbance
{
    const char* name;
    Disturb during;
    QStringList disk;     // name, content, name, content ... at the end
    QStringList original; // the rows' "Original name" cells at the end
};

void PrintTo(const Disturbance& d, std::ostream* os)
{
    *os << d.name;
}

class RunDisturbed : public RunWindowTest, public ::testing::WithParamInterface<Disturbance>
{
};

void ClickHeading(MainWindow& window, const QString&)
{
    QHeaderView* header = window.Control<QTableView>(u"Listbox1")->horizontalHeader();
    // The middle of the first column's heading, in the coordinates of the header's viewport, which
    // is the widget that receives the mouse. sectionViewportPosition() allows for horizontal
    // scrolling. The click must not sort the rows during a run: they are expected to stay in the
    // order c, b, a.
    const QPoint centre(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// The rows are listed c, b, a; the run renames them with the prefix "x_".
TEST_P(RunDisturbed, EndsCleanlyWithEveryItemWhole)
{
    const Disturbance& d = GetParam();
    // Listing the names backwards makes any sorting during the run visible, and it means that c is
    // already x_c when the disturbance happens while b and a are still waiting.
    for (const QString& name : {u"c"_s, u"b"_s, u"a"_s})
        AddFile(name);
    TypePrefix(u"x_"_s);

    AfterFirstRow([&] { d.during(Window(), m_dir.path()); });
    ModalAnswerer none;
    Window().DoItems(false);

    EXPECT_EQ(Disk(), Files(d.disk));
    EXPECT_EQ(OriginalNames(), d.original);
    // The end of the run shows the count of the rows as they are now.
    const qsizetype count = d.original.size();
    // The wording is singular for exactly one row, and zero takes the plural: after
    // EveryRowRemoved the line reads "0 items in list".
    EXPECT_EQ(Get<QLabel>(u"stCount"_s)->text(),
              QString::number(count) + (count == 1 ? u" item in list"_s : u" items in list"_s));
    EXPECT_TRUE(none.Messages().isEmpty());
    ExpectIdle();
    EXPECT_EQ(List()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Every pair of the record is a real rename that the undo can play back.
    for (const QString& pair : UndoPairs()) {
        // A pair whose two paths were equal would record a renaming that never happened, for
        // instance for the item deleted on disk during the run.
        const QStringList paths = pair.split(u" <- "_s);
        EXPECT_NE(paths[0], paths[1]) << pair.toStdString();
    }
}

// In each case c is renamed before the disturbance. Removing all rows leaves b and a untouched on
// disk. Removing row 1, which is b, must not make the run skip a, which moves up into its place.
// When b vanishes from the disk, its row keeps the old name, a is still renamed and no message
// appears. A second run or an undo started in the middle is ignored, so all three files end
// renamed once.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunDisturbed,
    ::testing::Values(Disturbance{"ClickOnAHeading",
                                  ClickHeading,
                                  {u"x_a"_s, u"a"_s, u"x_b"_s, u"b"_s, u"x_c"_s, u"c"_s},
                                  {u"x_c"_s, u"x_b"_s, u"x_a"_s}},
                      Disturbance{"EveryRowRemoved",
                                  [](MainWindow& w, const QString&) { w.Items().Clear(); },
                                  {u"a"_s, u"a"_s, u"b"_s, u"b"_s, u"x_c"_s, u"c"_s},
                                  {}},
                      Disturbance{"NextRowRemoved",
                                  [](MainWindow& w, const QString&) { w.Items().RemoveRowsAt({1}); },
                                  {u"x_a"_s, u"a"_s, u"b"_s, u"b"_s, u"x_c"_s, u"c"_s},
                                  {u"x_c"_s, u"x_a"_s}},
                      Disturbance{"NextItemDeletedOnDisk",
                                  [](MainWindow&, const QString& folder) { QFile::remove(folder + u"/b"_s); },
                                  {u"x_a"_s, u"a"_s, u"x_c"_s, u"c"_s},
                                  {u"x_c"_s, u"b"_s, u"x_a"_s}},
                      Disturbance{"AnotherRunStarted",
                                  [](MainWindow& w, const QString&) { w.DoItems(false); },
                                  {u"x_a"_s, u"a"_s, u"x_b"_s, u"b"_s, u"x_c"_s, u"c"_s},
                                  {u"x_c"_s, u"x_b"_s, u"x_a"_s}},
                      Disturbance{"UndoStarted",
                                  [](MainWindow& w, const QString&) { w.UndoItems(); },
                                  {u"x_a"_s, u"a"_s, u"x_b"_s, u"b"_s, u"x_c"_s, u"c"_s},
                                  {u"x_c"_s, u"x_b"_s, u"x_a"_s}},
                      Disturbance{"StopThenAnotherRun",
                                  [](MainWindow& w, const QString&) {
                                      // The stop only asks the run to end; it is still under way
                                      // until control returns to it from this step. The new run
                                      // and the undo called here are therefore refused, and the
                                      // outcome is that of a plain stop: c renamed, b and a as
                                      // they were.
                                      w.AbortRenaming();
                                      w.DoItems(false);
                                      w.UndoItems();
                                  },
                                  {u"a"_s, u"a"_s, u"b"_s, u"b"_s, u"x_c"_s, u"c"_s},
                                  {u"x_c"_s, u"b"_s, u"a"_s}}),
    [](const ::testing::TestParamInfo<Disturbance>& testCase) { return std::string(testCase.param.name); });

} // namespace
