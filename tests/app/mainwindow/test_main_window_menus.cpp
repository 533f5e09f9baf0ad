// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus at work: the bar on the window, which items are
// enabled in each state of the list and of a run (set with the toolbar's, and
// again when a menu opens) and what their shortcuts then do, what each item
// does to real rows and files, the keyboard's way into the menus and the
// menus popped up on the list and the rule fields.
#include "app/mainwindow/CommandHarness.h"

#include "common/CaseName.h"
#include "items/ModelRunRows.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include <QSignalSpy>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// The items the enabling sets, and those it leaves enabled.
const QStringList kSet = {
    u"FileAdd"_s,           u"FileRemove"_s,
    u"FileRename"_s,        u"FileRenameselected"_s,
    u"FileStop"_s,          u"FileReset"_s,
    u"FileUndo"_s,          u"FileOpen"_s,
    u"FileGoTo"_s,          u"FileCopy"_s,
    u"CopyComplete"_s,      u"CopyFilename"_s,
    u"CopyExt"_s,           u"CopyFilenameExt"_s,
    u"CopyFolder"_s,        u"FileLoadoptions"_s,
    u"FileSaveoptionsas"_s, u"FileClearalloptions"_s,
    u"FileQuit"_s,          u"HelpPreferences"_s,
};
// No name here is also in kSet. These items must be enabled in every state, a run included, so
// Expect() asks the same of them whatever the parameter.
const QStringList kUntouched = {
    u"FileMenu"_s,  u"EditMenu"_s,  u"HelpMenu"_s,      u"EditUndo"_s, u"EditCut"_s,     u"EditCopy"_s,
    u"EditPaste"_s, u"EditClear"_s, u"EditSelectAll"_s, u"HelpHelp"_s, u"HelpWebsite"_s, u"HelpAbout"_s,
};
// The copy items go on and off as one group. They depend on there being rows, not on a selection,
// which is why they join kWithRows rather than kWithSelection.
const std::set<QString> kCopies = {u"FileCopy"_s, u"CopyComplete"_s,    u"CopyFilename"_s,
                                   u"CopyExt"_s,  u"CopyFilenameExt"_s, u"CopyFolder"_s};

// The first set is taken by value, so the insert changes a copy and the named constants passed in
// stay as they were. A name in both sets appears once in the result.
std::set<QString> Joined(std::set<QString> a, const std::set<QString>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// Enabled whenever no run is under way, even on an empty list. During a run these go off too: both
// running states in kStates expect FileStop and nothing else of kSet.
const std::set<QString> kAlways = {u"FileAdd"_s,           u"FileLoadoptions"_s,
                                   u"FileSaveoptionsas"_s, u"FileClearalloptions"_s,
                                   u"FileQuit"_s,          u"HelpPreferences"_s};
// The sets build on one another, and namespace-scope objects of one file are initialised from top
// to bottom, so kAlways and kCopies must stay above this line and kStates below all of them.
const std::set<QString> kWithRows = Joined(
    Joined(kAlways, {u"FileRename"_s, u"FileRenameselected"_s, u"FileReset"_s}), kCopies);
// Remove, Open and Go To are the only items that need a selected row as well as rows.
const std::set<QString> kWithSelection = Joined(kWithRows, {u"FileRemove"_s, u"FileOpen"_s, u"FileGoTo"_s});

// The items the enabling sets, enabled in each state.
const CommandState kStates[] = {
    {"EmptyList", 0, {}, false, false, kAlways},
    {"EmptyListWithUndo", 0, {}, false, true, Joined(kAlways, {u"FileUndo"_s})},
    {"RowsNoneSelected", 3, {}, false, false, kWithRows},
    {"FirstRowSelected", 3, {0}, false, false, kWithSelection},
    {"LastRowsSelectedWithUndo", 3, {1, 2}, false, true, Joined(kWithSelection, {u"FileUndo"_s})},
    {"RunningWithRowsAndSelection", 3, {0}, true, true, {u"FileStop"_s}},
    {"RunningOnEmptyList", 0, {}, true, false, {u"FileStop"_s}},
};

// Runs the same table of states through three ways of setting the items: the direct call, the
// opening File menu and the toolbar's enabling. A new state added to kStates is therefore checked
// on all three.
class MenuStates : public CommandWindowTest, public ::testing::WithParamInterface<CommandState>
{
public:
    void Expect()
    {
        const CommandState& state = GetParam();
        // Walking all of kSet rather than state.enabled checks both directions. With three rows
        // and no selection, FileRename is in the set and must be on, while FileRemove is not in it
        // and must be off.
        for (const QString& name : kSet)
            EXPECT_EQ(MenuItem(name)->isEnabled(), state.enabled.contains(name)) << name.toStdString();
        for (const QString& name : kUntouched)
            EXPECT_TRUE(MenuItem(name)->isEnabled()) << name.toStdString();
    }
};

TEST_P(MenuStates, EnableExactlyTheirItems)
{
    Arrange(GetParam());
    Window().HandleMenuStatus();
    Expect();
}

TEST_P(MenuStates, AreSetAsTheFileMenuOpens)
{
    // The opposite state first, so that only the opening can set them right.
    for (const QString& name : kSet)
        MenuItem(name)->setEnabled(!GetParam().enabled.contains(name));
    Arrange(GetParam());
    QMenu* file = Menus()->FindMenu(u"FileMenu"_s);
    // popup() returns at once, where exec() would wait for a choice, so the items can be checked
    // while the menu is still open.
    file->popup(Window().mapToGlobal(QPoint(10, 10)));
    Expect();
    // The bar is shared between windows, so a menu left open here would still be up for the next
    // test.
    file->hide();
}

TEST_P(MenuStates, AreSetWithTheToolbar)
{
    // The opposite state first, so that only the enabling can set them right.
    for (const QString& name : kSet)
        MenuItem(name)->setEnabled(!GetParam().enabled.contains(name));
    Arrange(GetParam());
    Window().ToolbarStatus();
    Expect();
}

INSTANTIATE_TEST_SUITE_P(MainWindow, MenuStates, ::testing::ValuesIn(kStates), CaseName<CommandState>);

using MenusTest = CommandWindowTest;

TEST_F(MenusTest, WindowShowsTheSharedBarAndKeepsTheContentInPlace)
{
    // A comparison of pointers: the window must use the shared bar itself and not a second one
    // with the same items.
    EXPECT_EQ(Window().menuBar(), MenuBar1::Shared());
    const QStringList titles = [this] {
        QStringList texts;
        for (const QAction* menu : Window().menuBar()->actions())
            texts.append(menu->text());
        return texts;
    }();
    // The ampersands make Alt+F and Alt+E open the first two menus. Help has none, so it is
    // reached with the arrow keys, as a shortcut test below does.
    EXPECT_EQ(titles, QStringList({u"&File"_s, u"&Edit"_s, u"Help"_s}));
    EXPECT_EQ(ContentRect(List()), QRect(20, 14, 532 + 500, 289));
}

TEST_F(MenusTest, EditCommandsStayEnabledDuringARun)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s});
    PrefixRule(u"new_"_s);
    std::set<QString> during;
    // A zero timer fires at the next turn of the event loop. The rename started by trigger() below
    // gives the loop such turns, so this code runs in the middle of the run and not before or
    // after it.
    QTimer::singleShot(0, [&] {
        Menus()->FindMenu(u"FileMenu"_s)->popup(Window().mapToGlobal(QPoint(10, 10)));
        // Only the names are gathered here, and the comparison waits until the run is over. If the
        // timer never fired during the run, the set would stay empty and the comparison would
        // fail.
        for (const QString& name : kSet + kUntouched) {
            if (MenuItem(name)->isEnabled())
                during.insert(name);
        }
        Menus()->FindMenu(u"FileMenu"_s)->hide();
    });
    MenuItem(u"FileRename"_s)->trigger();
    ASSERT_EQ(OnDisk(), QStringList({u"new_a.txt"_s, u"new_b.txt"_s}));
    // The whole set is compared, so an item of kSet other than FileStop that stayed enabled fails
    // the test just as a disabled Edit item does.
    std::set<QString> expected(kUntouched.begin(), kUntouched.end());
    expected.insert(u"FileStop"_s);
    EXPECT_EQ(during, expected);

    // The items were last seen in their running state, so they are set again before Undo is looked
    // at. The finished run has left an undo record, which is what enables it.
    Window().HandleMenuStatus();
    EXPECT_TRUE(MenuItem(u"FileUndo"_s)->isEnabled());
    MenuItem(u"FileUndo"_s)->trigger();
    EXPECT_EQ(OnDisk(), QStringList({u"a.txt"_s, u"b.txt"_s}));
    // The undo used up the record, so the next enabling must turn the item off again.
    Window().HandleMenuStatus();
    EXPECT_FALSE(MenuItem(u"FileUndo"_s)->isEnabled());
}

// --- Commands ------------------------------------------------------------------

class MenuCommands : public CommandWindowTest, public ::testing::WithParamInterface<CommandCase>
{
};

// Each case carries its own setup and check, both working on this fixture. The setup has to leave
// something for the command to act on, since the check looks for its effect.
TEST_P(MenuCommands, AChoiceMakesTheItemsOneCall)
{
    const CommandCase& c = GetParam();
    c.setUp(*this);
    QAction* item = MenuItem(c.key);
    ASSERT_NE(item, nullptr);
    item->trigger();
    c.check(*this);
}

TEST_P(MenuCommands, AChoiceInItsOpenMenuMakesTheCall)
{
    const CommandCase& c = GetParam();
    c.setUp(*this);
    QAction* item = MenuItem(c.key);
    // The menu is found through the item's parent, so the test needs no table of which menu holds
    // which item. A parent of another kind gives null and stops the test.
    auto* menu = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(menu, nullptr);
    menu->popup(Window().mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    // Making the item active lets Return choose it directly, without stepping down past the items
    // above it.
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    // A choice closes its menu. If the key had not reached the menu, it would still be open here.
    EXPECT_FALSE(menu->isVisible());
    c.check(*this);
}

TEST_P(MenuCommands, AChoiceWithNothingToDoChangesNothing)
{
    // An empty list, no undo record, no run and the dialogs cancelled: most
    // calls find nothing, and none of them has anything to tell.
    m_dialogs.path.reset();
    // No setup of the case runs in this test, so the command meets the fixture's fresh state with
    // no row and no file.
    MenuItem(GetParam().key)->trigger();
    EXPECT_TRUE(OriginalNames().isEmpty());
    EXPECT_TRUE(OnDisk().isEmpty());
    // Only the three message boxes are ruled out. A command that opens a window of its own passes,
    // as long as it reports nothing.
    for (const QString& box : {u"AskWindow"_s, u"NotifyWindow"_s, u"NotifyBoxWindow"_s})
        EXPECT_FALSE(m_modals.Seen().contains(box)) << box.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MainWindow, MenuCommands, ::testing::Values(
    MakeCase("HelpPreferences", u"HelpPreferences"_s, Command::Prefs),
    MakeCase("HelpHelp", u"HelpHelp"_s, Command::Help),
    MakeCase("HelpAbout", u"HelpAbout"_s, Command::About),
    MakeCase("HelpWebsite", u"HelpWebsite"_s, Command::Website),
    MakeCase("FileGoTo", u"FileGoTo"_s, Command::GoTo),
    MakeCase("FileRemove", u"FileRemove"_s, Command::Remove),
    MakeCase("FileAdd", u"FileAdd"_s, Command::Add),
    MakeCase("FileOpen", u"FileOpen"_s, Command::Open),
    MakeCase("FileClearalloptions", u"FileClearalloptions"_s, Command::ClearOptions),
    MakeCase("FileLoadoptions", u"FileLoadoptions"_s, Command::LoadOptions),
    MakeCase("FileSaveoptionsas", u"FileSaveoptionsas"_s, Command::SaveOptions),
    MakeCase("FileRenameselected", u"FileRenameselected"_s, Command::RenameSelected),
    MakeCase("FileRename", u"FileRename"_s, Command::RenameAll),
    MakeCase("CopyComplete", u"CopyComplete"_s, Command::CopyComplete),
    MakeCase("CopyExt", u"CopyExt"_s, Command::CopyExt),
    MakeCase("CopyFilename", u"CopyFilename"_s, Command::CopyFilename),
    MakeCase("CopyFilenameExt", u"CopyFilenameExt"_s, Command::CopyFilenameExt),
    MakeCase("CopyFolder", u"CopyFolder"_s, Command::CopyFolder),
    MakeCase("FileStop", u"FileStop"_s, Command::Stop),
    MakeCase("EditUndo", u"EditUndo"_s, Command::Undo),
    MakeCase("FileReset", u"FileReset"_s, Command::Reset),
    MakeCase("FileUndo", u"FileUndo"_s, Command::Undo)),
    CommandCaseName);
// clang-format on

TEST_F(MenusTest, ItemsWithoutAHandlerOfTheWindowRunNoCommand)
{
    // A selected row, a known clipboard text and the logs of desktop calls and modal windows give
    // each command something to leave a trace in, so one started by mistake would show in the
    // checks below.
    AddFiles({u"a.txt"_s});
    Select({0});
    QApplication::clipboard()->setText(u"before"_s);
    for (const QString& name : {u"FileCopy"_s, u"FileMenu"_s, u"EditMenu"_s, u"HelpMenu"_s,
                                u"UntitledSeparator"_s, u"UntitledMenu0"_s})
        MenuItem(name)->trigger();
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s}));
    EXPECT_EQ(QApplication::clipboard()->text(), u"before"_s);
    EXPECT_TRUE(m_desktop.Calls().empty());
    EXPECT_TRUE(m_modals.Seen().isEmpty());
}

// --- Shortcuts -----------------------------------------------------------------

class ShortcutTest : public CommandWindowTest
{
public:
    void SetUp() override
    {
        CommandWindowTest::SetUp();
        Window().activateWindow();
        // Shortcuts work only in the active window, so the tests must not start before activation.
        // A fatal failure in SetUp() makes the test framework skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // The key goes to the focused widget, which has first say over it. That is why the same
        // key can edit text in a field and run a command from the list.
        target->setFocus();
        QTest::keyClick(target, key, modifiers);
    }

    // A run starts or ends as the window is told of it: the run state, then
    // the enabling that follows it.
    void SetRunning(bool working)
    {
        // Changing the flag does not touch the menu items by itself. They follow only with the
        // enabling call on the next line.
        RunStateOf(Window()).underWay = working;
        Window().ToolbarStatus();
    }
};

TEST_F(ShortcutTest, LaunchWithoutASelectedRowDoesNothing)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s});
    // The last enabling saw a selected row; the selection went away since.
    Select({0});
    Window().HandleMenuStatus();
    ASSERT_TRUE(MenuItem(u"FileOpen"_s)->isEnabled());
    List()->selectionModel()->clearSelection();

    Press(List(), Qt::Key_L);
    EXPECT_TRUE(m_desktop.Calls().empty());
    // The press itself had the items set again: Open was on before it and, with no row selected,
    // is off after it.
    EXPECT_FALSE(MenuItem(u"FileOpen"_s)->isEnabled());

    // The same key with a selected row shows that the first press failed for want of a selection
    // and not because the key is bound to nothing.
    Select({1});
    Press(List(), Qt::Key_L);
    const QUrl url = QUrl::fromLocalFile(Path(u"b.txt"_s));
    EXPECT_TRUE(Called(u"OpenUrl "_s + url.toString()));
}

TEST_F(ShortcutTest, RemoveDuringARunDoesNothing)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s});
    Select({0});
    SetRunning(true);
    Press(List(), Qt::Key_Minus);
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s, u"b.txt"_s}));

    // With the run over, the same key removes the row, so it was the run that held it back.
    SetRunning(false);
    Press(List(), Qt::Key_Minus);
    EXPECT_EQ(OriginalNames(), QStringList({u"b.txt"_s}));
}

TEST_F(ShortcutTest, KeysOfDisabledCommandsDoNothingDuringARealRun)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s});
    PrefixRule(u"new_"_s);
    Select({0});
    // The spy counts the item's signal and not the closing of the window, so a Quit that fired and
    // was then refused would still be noticed.
    QSignalSpy quits(MenuItem(u"FileQuit"_s), &QAction::triggered);
    // Starting at 0 makes the test fail if the timer's code never ran, since 2 is expected.
    int rowsDuring = 0;
    // The run hands the event loop a turn after each item.
    QTimer::singleShot(0, [&] {
        Press(List(), Qt::Key_Minus);
        Press(List(), Qt::Key_Delete, Qt::NoModifier);
        Press(List(), Qt::Key_Q);
        rowsDuring = Window().Items().Count();
    });
    // trigger() returns only when the run has ended, so everything queued above has happened by
    // the next line.
    MenuItem(u"FileRename"_s)->trigger();
    EXPECT_EQ(rowsDuring, 2);
    EXPECT_EQ(quits.size(), 0);
    // The rows now stand for the renamed files, so their original names are the new ones.
    EXPECT_EQ(OriginalNames(), QStringList({u"new_a.txt"_s, u"new_b.txt"_s}));
}

TEST_F(ShortcutTest, DeleteInTheListRemovesTheSelectedRows)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    // Two rows that are not neighbours: once a.txt is gone, c.txt moves from row 2 to row 1, so a
    // removal that kept using the old numbers would miss it.
    Select({0, 2});
    Press(List(), Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(OriginalNames(), QStringList({u"b.txt"_s}));
    EXPECT_EQ(OnDisk(), QStringList({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s})) << "nothing goes on disk";
}

TEST_F(ShortcutTest, DeleteElsewhereOrDuringARunRemovesNoRow)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s});
    Select({0});
    // In a rule field the key edits the text.
    Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(1);
    Set(u"cbAddPrefix"_s, true);
    auto* field = Get<QLineEdit>(u"edAddPrefix"_s);
    field->setText(u"ab"_s);
    // setText() leaves the cursor at the end, where Delete has nothing to its right. From position
    // 0 it turns "ab" into "b".
    field->setCursorPosition(0);
    Press(field, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(field->text(), u"b"_s);
    // In the List tab's table it removes none of the item list's rows.
    Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(4);
    Press(Get<QWidget>(u"lbList"_s), Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s, u"b.txt"_s}));

    // The selection made at the start is still there, so the run is what keeps the row from being
    // removed.
    SetRunning(true);
    Press(List(), Qt::Key_Delete, Qt::NoModifier);
    SetRunning(false);
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s, u"b.txt"_s}));
}

TEST_F(ShortcutTest, F1OpensTheHelp)
{
    Press(List(), Qt::Key_F1, Qt::NoModifier);
    bool manual = false;
    // Only the file's name is looked for, as the folder in front of it depends on where the
    // program is installed.
    for (const std::string& call : m_desktop.Calls())
        manual = manual || call.find("manual.pdf") != std::string::npos;
    EXPECT_TRUE(manual) << "the help manual was not asked for";
}

TEST_F(ShortcutTest, AddTakesPlusAndTheKeyThatCarriesIt)
{
    // One answer for each opening of the panel. Two presses must show it twice and add one file
    // each time, in that order.
    m_panel.answers = {{MakeFile(u"a.txt"_s)}, {MakeFile(u"b.txt"_s)}};
    Press(List(), Qt::Key_Plus);
    // On many keyboards the plus sign is Shift with the equals key, so the key without Shift has
    // to work as well.
    Press(List(), Qt::Key_Equal);
    EXPECT_EQ(m_panel.shown, 2);
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s, u"b.txt"_s}));
}

TEST_F(ShortcutTest, GoToRevealsTheSelectedItem)
{
    AddFiles({u"a.txt"_s});
    Select({0});
    Press(List(), Qt::Key_F);
    EXPECT_TRUE(Called(u"ShowItem "_s + Path(u"a.txt"_s)));
}

TEST_F(ShortcutTest, UndoKeyUndoesTheRunButATextFieldKeepsItsOwnUndo)
{
    AddFiles({u"a.txt"_s});
    PrefixRule(u"new_"_s);
    Window().DoItems(false);
    ASSERT_EQ(OnDisk(), QStringList({u"new_a.txt"_s}));

    // In a rule field the key undoes the typing, never the renaming.
    Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(1);
    Set(u"cbAddSuffix"_s, true);
    auto* field = Get<QLineEdit>(u"edAddSuffix"_s);
    // A disabled field would take neither focus nor typing, and the key press would then prove
    // nothing about its undo.
    ASSERT_TRUE(field->isEnabled());
    field->setFocus();
    // The text is typed, since setText() clears a line edit's undo history and would leave nothing
    // to take back.
    QTest::keyClicks(field, u"ab"_s);
    ASSERT_EQ(field->text(), u"ab"_s);
    Press(field, Qt::Key_Z);
    // Only a change is asked for, because how much typing one undo takes back is the line edit's
    // own affair.
    EXPECT_NE(field->text(), u"ab"_s);
    EXPECT_EQ(OnDisk(), QStringList({u"new_a.txt"_s}));
    // The run's undo record must outlive the field's undo, as the press on the list below still
    // needs it.
    EXPECT_FALSE(Window().RunStatus().undo.empty());

    // Anywhere else it is the renaming undo.
    Press(List(), Qt::Key_Z);
    EXPECT_EQ(OnDisk(), QStringList({u"a.txt"_s}));
}

TEST_F(ShortcutTest, TheListKeepsItsSelectAllAndTextFieldsTheirEditingKeys)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    Press(List(), Qt::Key_A);
    EXPECT_EQ(SelectedRowNumbers(List()->selectionModel(), Window().Items()).size(), 3);
    // Its copy key copies the current cell.
    List()->setCurrentIndex(Window().Items().index(1, 0));
    QApplication::clipboard()->setText(u"before"_s);
    Press(List(), Qt::Key_C);
    // The current index is row 1, column 0, which shows b.txt. All three rows were selected
    // before, yet only the current cell is copied.
    EXPECT_EQ(QApplication::clipboard()->text(), u"b.txt"_s);

    Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(1);
    Set(u"cbAddSuffix"_s, true);
    auto* field = Get<QLineEdit>(u"edAddSuffix"_s);
    ASSERT_TRUE(field->isEnabled());
    field->setText(u"holiday"_s);
    Press(field, Qt::Key_A);
    EXPECT_EQ(field->selectedText(), u"holiday"_s);
    Press(field, Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), u"holiday"_s);
}

TEST_F(ShortcutTest, QuitClosesTheWindowThroughItsClosingStep)
{
    EXPECT_TRUE(QuitsThroughTheClosingStep([this] { Press(List(), Qt::Key_Q); }));
}

TEST_F(MenusTest, QuitItemClosesTheWindowThroughItsClosingStep)
{
    EXPECT_TRUE(QuitsThroughTheClosingStep([this] { MenuItem(u"FileQuit"_s)->trigger(); }));
}

TEST_F(MenusTest, QuitItemChosenDuringARunLeavesTheWindowOpen)
{
    // Chosen from a menu opened before the run began.
    RunStateOf(Window()).underWay = true;
    // No enabling follows the flag here, unlike in SetRunning(), so the refusal has to come from
    // the closing of the window and not from a disabled item.
    EXPECT_FALSE(QuitsThroughTheClosingStep([this] { MenuItem(u"FileQuit"_s)->trigger(); }));
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(ShortcutTest, QuitDuringARunDoesNothing)
{
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    // Should the window close by mistake, the application must not quit with it, as that would
    // disturb the tests after this one. The old setting is put back at the end.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QSignalSpy quits(MenuItem(u"FileQuit"_s), &QAction::triggered);
    SetRunning(true);
    Press(List(), Qt::Key_Q);
    EXPECT_EQ(quits.size(), 0);
    EXPECT_TRUE(Window().isVisible());
    // The run state is cleared before the fixture ends, because a window refuses to close while a
    // run is under way.
    SetRunning(false);
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
}

// --- The keyboard's way in, and the menus popped up ----------------------------

class Mnemonics : public ShortcutTest, public ::testing::WithParamInterface<std::pair<Qt::Key, const char*>>
{
};

TEST_P(Mnemonics, OpenTheirMenuFromTheKeyboard)
{
    Press(List(), GetParam().first, Qt::AltModifier);
    EXPECT_TRUE(Menus()->FindMenu(QString::fromLatin1(GetParam().second))->isVisible());
}

// Only File and Edit have a mnemonic in their titles. The menu's name also serves as the name of
// the test case.
INSTANTIATE_TEST_SUITE_P(MainWindow, Mnemonics,
                         ::testing::Values(std::pair{Qt::Key_F, "FileMenu"},
                                           std::pair{Qt::Key_E, "EditMenu"}),
                         [](const auto& testCase) { return std::string(testCase.param.second); });

TEST_F(ShortcutTest, HelpMenuIsReachedFromTheOthersWithTheArrowKeys)
{
    Press(List(), Qt::Key_E, Qt::AltModifier);
    QMenu* edit = Menus()->FindMenu(u"EditMenu"_s);
    ASSERT_TRUE(edit->isVisible());
    // Right in an open menu of the bar moves on to the next one, here from Edit to Help.
    QTest::keyClick(edit, Qt::Key_Right);
    QMenu* help = Menus()->FindMenu(u"HelpMenu"_s);
    ASSERT_TRUE(help->isVisible());
    QTest::keyClick(help, Qt::Key_Down);
    // Steps by the active item and not by a fixed count, so items added above Website do not break
    // the test. It also ends if the menu closes.
    while (help->activeAction() != MenuItem(u"HelpWebsite"_s) && help->isVisible())
        QTest::keyClick(help, Qt::Key_Down);
    QTest::keyClick(help, Qt::Key_Return);
    EXPECT_TRUE(Called(u"OpenUrl https://tessivar.org"_s));
}

TEST_F(ShortcutTest, KeyboardChoosesAFileCommand)
{
    AddFiles({u"a.txt"_s});
    // The new name differs from the old one, so that Reset has something to take back.
    Window().Items().SetRename(0, u"x.txt"_s);
    Press(List(), Qt::Key_F, Qt::AltModifier);
    QMenu* file = Menus()->FindMenu(u"FileMenu"_s);
    ASSERT_TRUE(file->isVisible());
    // Down from the top, passing over the separators and disabled items.
    for (int i = 0; i < 20 && file->activeAction() != MenuItem(u"FileReset"_s); ++i)
        QTest::keyClick(file, Qt::Key_Down);
    // The loop above gives up after 20 presses, so this is where a Reset item that was never
    // reached shows as a failure.
    ASSERT_EQ(file->activeAction(), MenuItem(u"FileReset"_s));
    QTest::keyClick(file, Qt::Key_Return);
    EXPECT_EQ(Renames(), QStringList({u"a.txt"_s}));
}

TEST_F(MenusTest, ContextClickOnTheListPopsUpTheFileMenuEnabledForTheRow)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s});
    Window().Items().SetRename(0, u"x.txt"_s);
    QWidget* viewport = List()->viewport();
    const QPoint at = List()->visualRect(Window().Items().index(1, 0)).center();
    // A context menu event made by hand brings no mouse press with it, so the row is selected by a
    // click first. visualRect() gives viewport coordinates, hence the viewport as the target.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &click);

    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, Menus()->FindMenu(u"FileMenu"_s));
    // Remove needs a selection, so it being on shows that the items were set for the clicked row
    // as the menu opened.
    EXPECT_TRUE(MenuItem(u"FileRemove"_s)->isEnabled());
    EXPECT_FALSE(MenuItem(u"FileStop"_s)->isEnabled());
    menu->hide();
    MenuItem(u"FileReset"_s)->trigger();
    // Reset takes in all rows: row 0 goes from x.txt back to a.txt although row 1 is the selected
    // one.
    EXPECT_EQ(Renames(), QStringList({u"a.txt"_s, u"b.txt"_s}));
}

TEST_F(MenusTest, ContextClickInARuleFieldPopsUpTheEditMenuForThatField)
{
    Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(2);
    auto* field = Get<QLineEdit>(u"edReplace1"_s);
    field->setText(u"old"_s);
    field->selectAll();
    // The focus is moved away on purpose. Cut must later act on the field that was clicked and not
    // on the widget that had the focus before.
    List()->setFocus();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &click);

    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, Menus()->FindMenu(u"EditMenu"_s));
    menu->hide();
    // The menu is already hidden when Cut is chosen, so the clicked field must still be the target
    // after the menu has closed.
    MenuItem(u"EditCut"_s)->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), u"old"_s);
}

} // namespace
