// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's toolbar at work: where it stands, which items are enabled
// in each state of the list and of a run, and what a click on each item and
// each entry of the two drop-down menus does to real rows and files.
#include "app/mainwindow/CommandHarness.h"

#include "common/CaseName.h"

#include <QSignalSpy>
#include <QTabWidget>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// The item names that the tests below walk to check menus and enabling. Order does not matter,
// since lookups go by name, but an item left out would go unchecked in those loops.
const QStringList kButtons = {
    u"btnAdd"_s,          u"btnRemove"_s, u"btnRename"_s, u"btnStop"_s, u"btnPreview"_s,
    u"btnReset"_s,        u"btnUndo"_s,   u"btnGoTo"_s,   u"btnOpen"_s, u"btnCopy"_s,
    u"btnClearOptions"_s, u"btnPrefs"_s,  u"btnQuit"_s,
};
// Kept apart from kButtons because the state tests expect these to be enabled in every state, a
// run included.
const QStringList kSeparators = {u"ToolItem3"_s, u"ToolItem2"_s, u"ToolItem1"_s};

using ToolbarTest = CommandWindowTest;

// --- Place ---------------------------------------------------------------------

TEST_F(ToolbarTest, StandsAboveTheContentAreaAcrossTheWindow)
{
    Toolbar1* bar = Bar();
    EXPECT_EQ(Window().toolBarArea(bar), Qt::TopToolBarArea);
    const QWidget* content = Window().centralWidget();
    // QRect::bottom() is the last pixel row inside the rectangle: a bar 40 pixels high at y 0 ends
    // at 39, and content that begins at 40 passes.
    EXPECT_LE(bar->geometry().bottom(), content->geometry().top());
    EXPECT_GE(bar->width(), content->width());
    EXPECT_EQ(Window().Control(u"Toolbar11"), bar);
}

TEST_F(ToolbarTest, DropDownItemsCarryTheirMenus)
{
    // Collects the captions in menu order, so the comparisons below check the order of the entries
    // as well as their wording.
    const auto texts = [this](const QString& name) {
        QStringList entries;
        for (const QAction* entry : ToolItem(name)->menu()->actions())
            entries.append(entry->text());
        return entries;
    };
    EXPECT_EQ(texts(u"btnRename"_s), QStringList({u"Rename all"_s, u"Rename selected"_s}));
    EXPECT_EQ(texts(u"btnCopy"_s),
              QStringList({u"Complete (folder, filename, extension)"_s, u"Filename only"_s,
                           u"Extension only"_s, u"Filename and extension"_s, u"Folder only"_s}));
    // The other items must have no menu at all, so a menu attached to the wrong item fails here.
    for (const QString& name : kButtons) {
        if (name != u"btnRename"_s && name != u"btnCopy"_s) {
            EXPECT_EQ(ToolItem(name)->menu(), nullptr) << name.toStdString();
        }
    }
    // With InstantPopup a press anywhere on the button opens the menu; the item's own action is
    // not triggered by it.
    EXPECT_EQ(ToolButton(u"btnCopy"_s)->popupMode(), QToolButton::InstantPopup);
}

TEST_F(ToolbarTest, DropDownMenusOfferTheMenuBarsOwnItems)
{
    // This compares QAction pointers, not captions: toolbar and menu bar must hold the same
    // objects. Enabling, renaming or triggering an entry in one place therefore acts on the other
    // too. An action has a single caption, so an entry with a shorter caption needs an action of
    // its own.
    EXPECT_EQ(ToolItem(u"btnRename"_s)->menu()->actions(),
              QList<QAction*>({MenuItem(u"FileRename"_s), MenuItem(u"FileRenameselected"_s)}));
    // Every Copy entry but the first, whose caption is shorter than the menu bar's.
    EXPECT_EQ(ToolItem(u"btnCopy"_s)->menu()->actions().mid(1),
              QList<QAction*>({MenuItem(u"CopyFilename"_s), MenuItem(u"CopyExt"_s),
                               MenuItem(u"CopyFilenameExt"_s), MenuItem(u"CopyFolder"_s)}));
}

// --- Enabling ------------------------------------------------------------------

// The toolbar buttons enabled in each state; the tab panel is enabled unless
// working.
// clang-format off
const CommandState kStates[] = {
    {"EmptyList", 0, {}, false, false, {u"btnAdd"_s, u"btnPrefs"_s, u"btnQuit"_s}},
    {"EmptyListWithUndo", 0, {}, false, true, {u"btnAdd"_s, u"btnPrefs"_s, u"btnQuit"_s, u"btnUndo"_s}},
    {"RowsNoneSelected", 3, {}, false, false,
     {u"btnAdd"_s, u"btnRename"_s, u"btnClearOptions"_s, u"btnReset"_s, u"btnCopy"_s,
      u"btnPrefs"_s, u"btnPreview"_s, u"btnQuit"_s}},
    {"FirstRowSelected", 3, {0}, false, false,
     {u"btnAdd"_s, u"btnRemove"_s, u"btnRename"_s, u"btnClearOptions"_s, u"btnReset"_s,
      u"btnOpen"_s, u"btnGoTo"_s, u"btnCopy"_s, u"btnPrefs"_s, u"btnPreview"_s, u"btnQuit"_s}},
    {"LastRowsSelectedWithUndo", 3, {1, 2}, false, true,
     {u"btnAdd"_s, u"btnRemove"_s, u"btnRename"_s, u"btnClearOptions"_s, u"btnReset"_s,
      u"btnUndo"_s, u"btnOpen"_s, u"btnGoTo"_s, u"btnCopy"_s, u"btnPrefs"_s, u"btnPreview"_s,
      u"btnQuit"_s}},
    {"RunningWithRowsAndSelection", 3, {0}, true, true, {u"btnStop"_s}},
    {"RunningOnEmptyList", 0, {}, true, false, {u"btnStop"_s}},
};
// clang-format on

class ToolbarStates : public CommandWindowTest, public ::testing::WithParamInterface<CommandState>
{
};

// Runs once for each entry of kStates: the state is arranged, the toolbar is refreshed from it,
// then the items are compared with the entry's list.
TEST_P(ToolbarStates, EnableExactlyTheirItemsAndTheTabPanelWhenIdle)
{
    const CommandState& state = GetParam();
    Arrange(state);

    // The refresh is an explicit step: without it the items would still show whatever held before
    // the state was arranged.
    Window().ToolbarStatus();

    for (const QString& name : kButtons) {
        // The comparison works both ways: an item the state does not list must be disabled. For
        // RunningWithRowsAndSelection, btnStop must be on and the other twelve names off.
        EXPECT_EQ(ToolItem(name)->isEnabled(), state.enabled.contains(name)) << name.toStdString();
        // The button is checked besides its action, because it is the button that the user sees
        // and clicks.
        EXPECT_EQ(ToolButton(name)->isEnabled(), state.enabled.contains(name)) << name.toStdString();
    }
    for (const QString& name : kSeparators)
        EXPECT_TRUE(ToolItem(name)->isEnabled()) << name.toStdString();
    EXPECT_EQ(Get<QTabWidget>(u"TabPanel1"_s)->isEnabled(), !state.working);
    EXPECT_TRUE(List()->isEnabled()) << "the list stays usable during a run";
    EXPECT_TRUE(Get<QCheckBox>(u"cbOnlySelected"_s)->isEnabled());
}

// Entries follow their item, not the selection: in RowsNoneSelected btnRename is enabled, so
// "Rename selected" must be as well. What that entry does with no selection is covered by
// RenameSelectedWithNoSelectionLeavesUndoDisabled.
TEST_P(ToolbarStates, EnableTheDropDownEntriesWithTheirItems)
{
    Arrange(GetParam());

    Window().ToolbarStatus();

    for (const QString& name : {u"btnRename"_s, u"btnCopy"_s}) {
        for (const QAction* entry : ToolItem(name)->menu()->actions())
            EXPECT_EQ(entry->isEnabled(), ToolItem(name)->isEnabled()) << entry->text().toStdString();
    }
}

// Seven states through two tests give fourteen cases; a state added to kStates is picked up by
// both.
INSTANTIATE_TEST_SUITE_P(MainWindow, ToolbarStates, ::testing::ValuesIn(kStates), CaseName<CommandState>);

TEST_F(ToolbarTest, AsCreatedOnlyAbortAndUndoAreDisabled)
{
    // A second window, on which ToolbarStatus is not called here, shows the items as constructed.
    // That differs from the EmptyList state, where a refresh leaves only three buttons enabled.
    MainWindow fresh{Services()};
    auto* bar = fresh.Control<Toolbar1>(u"Toolbar11");
    // Walks the bar's own actions instead of kButtons, so separators are included and an item
    // missing from that list is still checked.
    for (QAction* item : bar->actions()) {
        const bool off = item == bar->btnStop || item == bar->btnUndo;
        EXPECT_EQ(item->isEnabled(), !off) << item->objectName().toStdString();
    }
}

TEST_F(ToolbarTest, SelectingAndDeselectingARowRefreshesTheToolbar)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s});
    Window().ToolbarStatus();
    // Pins down the starting point; if the item were already enabled, the checks after the click
    // would prove nothing.
    ASSERT_FALSE(ToolItem(u"btnRemove"_s)->isEnabled());

    // visualRect() answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the list itself.
    const QPoint row0 = List()->visualRect(Window().Items().index(0, 0)).center();
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, row0);
    EXPECT_TRUE(ToolItem(u"btnRemove"_s)->isEnabled());
    EXPECT_TRUE(ToolItem(u"btnOpen"_s)->isEnabled());
    EXPECT_TRUE(ToolItem(u"btnGoTo"_s)->isEnabled());

    // ToolbarStatus is not called again after the click or here, so the change of selection must
    // itself bring the refresh.
    List()->clearSelection();
    EXPECT_FALSE(ToolItem(u"btnRemove"_s)->isEnabled());
    EXPECT_FALSE(ToolItem(u"btnOpen"_s)->isEnabled());
    EXPECT_FALSE(ToolItem(u"btnGoTo"_s)->isEnabled());
}

TEST_F(ToolbarTest, AbortKeepsTheRunningStateUntilTheToolbarIsRefreshed)
{
    AddFiles({u"a.txt"_s});
    // Marks a run as under way without starting one, so nothing but the click can end it.
    RunStateOf(Window()).underWay = true;
    Window().ToolbarStatus();
    QTest::mouseClick(ToolButton(u"btnStop"_s), Qt::LeftButton);
    // The click ends the working state at once, yet the items keep their running look, because the
    // test makes no ToolbarStatus call after it.
    EXPECT_FALSE(Window().RunStatus().Working());
    EXPECT_TRUE(ToolItem(u"btnStop"_s)->isEnabled());
    EXPECT_FALSE(ToolItem(u"btnAdd"_s)->isEnabled());
    EXPECT_FALSE(Get<QTabWidget>(u"TabPanel1"_s)->isEnabled());
}

TEST_F(ToolbarTest, ARealRunShowsOnlyAbortWhileItWorksAndUndoAfter)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    PrefixRule(u"new_"_s);
    Window().ToolbarStatus();
    ASSERT_FALSE(ToolItem(u"btnUndo"_s)->isEnabled());

    // The run hands the event loop a turn after each item.
    std::set<QString> during;
    // Starts as true so that the check below also fails if the timer never fires during the run.
    bool panelDuring = true;
    // The zero timer fires at the next turn of the event loop. trigger() returns only after the
    // run, so the snapshot is taken in the middle of it, at the first turn the run hands over.
    // Were there no such turn, the set would still be empty when it is compared.
    QTimer::singleShot(0, [&] {
        for (const QString& name : kButtons) {
            if (ToolItem(name)->isEnabled())
                during.insert(name);
        }
        panelDuring = Get<QTabWidget>(u"TabPanel1"_s)->isEnabled();
    });
    QAction* renameAll = ToolItem(u"btnRename"_s)->menu()->actions().at(0);
    renameAll->trigger();

    EXPECT_EQ(during, std::set<QString>({u"btnStop"_s}));
    EXPECT_FALSE(panelDuring);
    // An assertion that stops the test, since undoing means nothing unless all three files were
    // really renamed.
    ASSERT_EQ(OnDisk(), QStringList({u"new_a.txt"_s, u"new_b.txt"_s, u"new_c.txt"_s}));
    EXPECT_TRUE(ToolItem(u"btnUndo"_s)->isEnabled());
    EXPECT_FALSE(ToolItem(u"btnStop"_s)->isEnabled());
    EXPECT_TRUE(Get<QTabWidget>(u"TabPanel1"_s)->isEnabled());

    QTest::mouseClick(ToolButton(u"btnUndo"_s), Qt::LeftButton);
    EXPECT_EQ(OnDisk(), QStringList({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    // Undo has used up what the run recorded, and the item goes off without a ToolbarStatus call
    // from the test.
    EXPECT_FALSE(ToolItem(u"btnUndo"_s)->isEnabled());
}

TEST_F(ToolbarTest, RenameSelectedWithNoSelectionLeavesUndoDisabled)
{
    AddFiles({u"a.txt"_s});
    PrefixRule(u"new_"_s);
    // The rule would turn a.txt into new_a.txt, so an unchanged file shows that the empty
    // selection kept the row out of the run.
    Select({});
    ToolItem(u"btnRename"_s)->menu()->actions().at(1)->trigger();
    EXPECT_EQ(OnDisk(), QStringList({u"a.txt"_s}));
    EXPECT_FALSE(ToolItem(u"btnUndo"_s)->isEnabled());
}

// --- Item commands -------------------------------------------------------------

class ItemCommands : public CommandWindowTest, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(ItemCommands, AClickMakesTheItemsOneCall)
{
    const CommandCase& c = GetParam();
    c.setUp(*this);
    // Must come after setUp and before the click: a disabled button ignores clicks, and the
    // refresh enables the item for the state just prepared.
    Window().ToolbarStatus();
    QToolButton* button = ToolButton(c.key);
    ASSERT_TRUE(button->isVisible());
    // Tells a button that could not be clicked apart from a command that went wrong.
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    c.check(*this);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MainWindow, ItemCommands, ::testing::Values(
    MakeCase("Add", u"btnAdd"_s, Command::Add),
    MakeCase("Remove", u"btnRemove"_s, Command::Remove),
    MakeCase("Abort", u"btnStop"_s, Command::Stop),
    MakeCase("Folder", u"btnGoTo"_s, Command::GoTo),
    MakeCase("Launch", u"btnOpen"_s, Command::Open),
    MakeCase("Reset", u"btnReset"_s, Command::Reset),
    MakeCase("Undo", u"btnUndo"_s, Command::Undo),
    MakeCase("ClearOpts", u"btnClearOptions"_s, Command::ClearOptions),
    MakeCase("Preferences", u"btnPrefs"_s, Command::Prefs),
    MakeCase("Preview", u"btnPreview"_s, Command::Preview)),
    CommandCaseName);
// clang-format on

class DropDownEntries : public CommandWindowTest, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(DropDownEntries, AChoiceMakesTheEntrysOneCall)
{
    const CommandCase& c = GetParam();
    c.setUp(*this);
    Window().ToolbarStatus();
    QAction* entry = nullptr;
    for (const QString& item : {u"btnRename"_s, u"btnCopy"_s}) {
        // Here the key is a caption, not an object name as in ItemCommands. Both menus are
        // searched; their seven captions differ, so one entry at most matches.
        for (QAction* candidate : ToolItem(item)->menu()->actions()) {
            if (candidate->text() == c.key)
                entry = candidate;
        }
    }
    // Stops on a caption found in neither menu, before the null pointer would be used.
    ASSERT_NE(entry, nullptr) << c.key.toStdString();
    entry->trigger();
    c.check(*this);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MainWindow, DropDownEntries, ::testing::Values(
    MakeCase("RenameAll", u"Rename all"_s, Command::RenameAll),
    MakeCase("RenameSelected", u"Rename selected"_s, Command::RenameSelected),
    MakeCase("CopyComplete", u"Complete (folder, filename, extension)"_s, Command::CopyComplete),
    MakeCase("CopyFilename", u"Filename only"_s, Command::CopyFilename),
    MakeCase("CopyExtension", u"Extension only"_s, Command::CopyExt),
    MakeCase("CopyFilenameAndExtension", u"Filename and extension"_s, Command::CopyFilenameExt),
    MakeCase("CopyFolder", u"Folder only"_s, Command::CopyFolder)),
    CommandCaseName);
// clang-format on

TEST_F(ToolbarTest, QuitRunsTheQuitRoutineWhichClosesTheWindowThroughItsClosingStep)
{
    EXPECT_TRUE(
        QuitsThroughTheClosingStep([this] { QTest::mouseClick(ToolButton(u"btnQuit"_s), Qt::LeftButton); }));
}

TEST_F(ToolbarTest, QuitDuringARunLeavesTheWindowOpen)
{
    // The toolbar is deliberately not refreshed, so the item is still enabled and the refusal has
    // to come from the quit routine.
    RunStateOf(Window()).underWay = true;
    EXPECT_FALSE(QuitsThroughTheClosingStep([this] { ToolItem(u"btnQuit"_s)->trigger(); }));
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(ToolbarTest, AnItemRunsItsCommandWhateverItsNameOrCaption)
{
    AddFiles({u"photo.jpg"_s});
    Window().Items().SetRename(0, u"x.jpg"_s);
    Select({0});
    QAction* reset = ToolItem(u"btnReset"_s);
    // Renamed after the window has connected its items: a command looked up by object name at the
    // time of the click would no longer be found.
    reset->setObjectName(u"BTNRESET"_s);
    reset->trigger();
    // The pending name x.jpg is back to the original photo.jpg, so Reset did run.
    EXPECT_EQ(Renames(), QStringList({u"photo.jpg"_s}));

    // Entry 1 is "Filename only"; for photo.jpg it copies "photo", without the extension.
    QAction* entry = ToolItem(u"btnCopy"_s)->menu()->actions().at(1);
    entry->setText(u"FILENAME only"_s);
    entry->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), u"photo"_s);
}

TEST_F(ToolbarTest, OtherItemsDoNothing)
{
    AddFiles({u"a.txt"_s, u"b.txt"_s});
    PrefixRule(u"new_"_s);
    // With a row selected, a rule set and a known clipboard text, any command run by mistake would
    // have something to change.
    Select({0});
    QApplication::clipboard()->setText(u"before"_s);
    // Taken after the rule is set, so the later comparison sees only what the triggers changed.
    const QStringList renames = Renames();

    // The drop-down items themselves and the separators.
    for (const QString& name : {u"btnRename"_s, u"btnCopy"_s, u"ToolItem3"_s, u"ToolItem2"_s, u"ToolItem1"_s})
        ToolItem(name)->trigger();

    EXPECT_EQ(OnDisk(), QStringList({u"a.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(OriginalNames(), QStringList({u"a.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(Renames(), renames);
    EXPECT_EQ(QApplication::clipboard()->text(), u"before"_s);
    EXPECT_EQ(m_panel.shown, 0);
    EXPECT_TRUE(m_modals.Seen().isEmpty());
}

TEST_F(ToolbarTest, CopyWithoutASelectedRowLeavesTheClipboard)
{
    AddFiles({u"a.txt"_s});
    Select({});
    QApplication::clipboard()->setText(u"before"_s);
    for (QAction* entry : ToolItem(u"btnCopy"_s)->menu()->actions())
        entry->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), u"before"_s);
}

TEST_F(ToolbarTest, ACommandRefreshesNothingOfItsOwn)
{
    AddFiles({u"a.txt"_s});
    // Brings the toolbar up to date while there is nothing to undo; the undo entry added next is
    // then known to the run state alone.
    Window().ToolbarStatus();
    // A state the toolbar has not been told of yet.
    RunStateOf(Window()).undo.push_back({u"/a"_s, u"old"_s, u"new"_s, {}, false});
    QTest::mouseClick(ToolButton(u"btnReset"_s), Qt::LeftButton);
    QTest::mouseClick(ToolButton(u"btnPreview"_s), Qt::LeftButton);
    // Had Reset or Preview refreshed the toolbar, the new undo entry would have enabled this item.
    EXPECT_FALSE(ToolItem(u"btnUndo"_s)->isEnabled());
}

TEST_F(ToolbarTest, KeyboardReachesTheToolbarButtons)
{
    AddFiles({u"a.txt"_s});
    Window().ToolbarStatus();
    // Qt reports a focus widget only for the active window, and the loop below depends on one.
    Window().activateWindow();
    List()->setFocus();
    std::set<QString> reached;
    // Tab leaves the list and goes round the window to the toolbar.
    for (int i = 0; i < 200 && !reached.contains(u"btnQuit"_s); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The name is recorded before Tab moves on, so the loop ends once btnQuit itself has had
        // the focus. The limit of 200 steps ends it when the focus never gets there.
        reached.insert(focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    for (const QString& name : {u"btnAdd"_s, u"btnRename"_s, u"btnPreview"_s, u"btnCopy"_s,
                                u"btnClearOptions"_s, u"btnPrefs"_s, u"btnQuit"_s})
        EXPECT_TRUE(reached.contains(name)) << name.toStdString();

    // Space on a focused button runs its command.
    ToolButton(u"btnReset"_s)->setFocus();
    // A pending name that differs from the original makes the effect of Reset visible: x.txt must
    // return to a.txt.
    Window().Items().SetRename(0, u"x.txt"_s);
    QTest::keyClick(ToolButton(u"btnReset"_s), Qt::Key_Space);
    EXPECT_EQ(Renames(), QStringList({u"a.txt"_s}));
}

} // namespace
