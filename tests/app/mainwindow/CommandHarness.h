// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with real files in a temporary folder, the desktop, the Add
// panel and the file dialogs answered by the test, and the toolbar items and
// menu items found by name: what the toolbar and menu tests drive.
#pragma once

#include "app/MainWindowHarness.h"
#include "app/ModalAnswerers.h"

#include "app/addpanel/AddPanel.h"
#include "app/mainwindow/MenuBar1.h"
#include "app/mainwindow/Toolbar1.h"
#include "app/windows/FileDialogs.h"
#include "common/FakeDesktop.h"
#include "support/SupPrefs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

// The Add panel as the test answers it: the next answer, or a cancel.
class ScriptedAddPanel final : public IAddPanel
{
public:
    // The deleted copy constructor below suppresses the implicit default constructor, so it has to
    // be requested here.
    ScriptedAddPanel() = default;
    ScriptedAddPanel(const ScriptedAddPanel&) = delete;
    ScriptedAddPanel& operator=(const ScriptedAddPanel&) = delete;

    // Counts the call before answering, so a cancelled panel counts as shown too. Answers leave
    // from the front: with {{"/a"}, {"/b", "/c"}} the first call gives one path, the second gives
    // two, and a third gives the empty list that stands for a cancel.
    QStringList Choose(QWidget*, const QString&) override
    {
        ++shown;
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }

    // One inner list for each time the panel is shown, so a single answer may carry several paths.
    QList<QStringList> answers;
    int shown = 0;
};

// The rule-set dialogs as the test answers them: always this path, or a cancel.
class ScriptedFileDialogs final : public IFileDialogs
{
public:
    ScriptedFileDialogs() = default;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The path is returned but not used up, and the save dialog reads the same one. A test can
    // therefore save and load again through one file without setting the path twice.
    std::optional<QString> ChooseOpenFile(QWidget*, const FileDialogRequest&) override
    {
        ++opened;
        return path;
    }
    std::optional<QString> ChooseSaveFile(QWidget*, const FileDialogRequest&) override
    {
        ++saved;
        return path;
    }

    // Unset means that both dialogs are cancelled.
    std::optional<QString> path;
    // Raised when a dialog is asked for, even if the answer is a cancel.
    int opened = 0;
    int saved = 0;
};

// A state of the window that the enabling of the commands follows: so many
// rows, these of them selected, a run under way or not, an undo record or
// not; and the items enabled in it.
struct CommandState
{
    const char* name;
    int rows;
    // Row indices counted from 0. They must stay below rows, because Arrange lists only that many
    // files.
    QList<int> selected;
    bool working;
    bool undo;
    // A set, so the order in which a test writes the names does not affect the comparison.
    std::set<QString> enabled;
};

// GoogleTest finds this function by argument-dependent lookup and prints the state's name in its
// messages instead of the raw bytes of the struct.
inline void PrintTo(const CommandState& state, std::ostream* os)
{
    *os << state.name;
}

class CommandWindowTest : public MainWindowTest
{
public:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no command runs without
        // a folder to work in.
        ASSERT_TRUE(m_dir.isValid());
        // Stored before the base set-up, so whatever that step starts already reads logging as
        // off.
        SupPrefs::PutPref(QStringLiteral("Logging"), QStringLiteral("False"));
        MainWindowTest::SetUp();
        // Wide enough for every toolbar item to stand on the toolbar itself.
        GrowBy(QSize(500, 0));
    }

    // Hands the window the fixture's own fakes, which the test can then script beforehand and
    // question afterwards. The designated initialisers must keep the order in which AppServices
    // declares its members.
    AppServices Services() override
    {
        return {.desktop = m_desktop, .fileDialogs = m_dialogs, .addPanel = m_panel};
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Folder() const { return m_dir.path(); }

    // Creates an empty file, or empties one that already has this name, and returns its path in
    // the temporary folder. The local QFile closes the file on return. A failed open is reported
    // but does not stop the test, so the path comes back in that case too.
    QString MakeFile(const QString& name)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        return file.fileName();
    }

    // Files of these names, made and listed in this order.
    void AddFiles(const QStringList& names)
    {
        // Each file exists on disk before its path is handed to the window.
        for (const QString& name : names)
            Window().AddItem(MakeFile(name));
    }

    // Reads the folder afresh on each call and sorts by name, so expected lists are written in
    // name order whatever the order of creation. Folders count as entries as well, which makes an
    // unexpected one fail the comparison.
    QStringList OnDisk() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    Toolbar1* Bar() { return Get<Toolbar1>(QStringLiteral("Toolbar11")); }

    // A missing name is reported as a non-fatal failure and the null pointer is still returned, so
    // a caller that goes on to use the item must allow for it.
    QAction* ToolItem(const QString& name)
    {
        auto* item = Bar()->findChild<QAction*>(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }

    // Null when the item is not on the toolbar or is represented there by something other than a
    // QToolButton.
    QToolButton* ToolButton(const QString& name)
    {
        return qobject_cast<QToolButton*>(Bar()->widgetForAction(ToolItem(name)));
    }

    // The cast gives null if the window's menu bar is of another class, and MenuItem uses the
    // result without checking it.
    MenuBar1* Menus() { return qobject_cast<MenuBar1*>(Window().menuBar()); }

    QAction* MenuItem(const QString& name)
    {
        QAction* item = Menus()->FindItem(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }

    // Compares the whole recorded call, verb and argument together, as in "ShowItem " followed by
    // the full path. A call that merely contains the wanted text does not count.
    bool Called(const QString& call) const
    {
        const std::string wanted = call.toStdString();
        for (const std::string& made : m_desktop.Calls()) {
            if (made == wanted)
                return true;
        }
        return false;
    }

    // Files listed, rows selected and the run state as the state says.
    void Arrange(const CommandState& state)
    {
        // With rows at 3 this lists file0.txt, file1.txt and file2.txt, so the number in a name is
        // also its row index.
        QStringList names;
        for (int r = 0; r < state.rows; ++r)
            names.append(QStringLiteral("file%1.txt").arg(r));
        AddFiles(names);
        Select(state.selected);
        // Emptied first, so that the undo flag of the state alone decides whether a record exists.
        RunStateOf(Window()).undo.clear();
        // The record is made up and names no file of the test; its presence is what matters, since
        // it makes the undo list non-empty.
        if (state.undo)
            RunStateOf(Window()).undo.push_back(
                {QStringLiteral("/a"), QStringLiteral("old"), QStringLiteral("new"), {}, false});
        // Set last, so listing the files and selecting the rows do not take place while a run is
        // marked as under way.
        RunStateOf(Window()).underWay = state.working;
    }

    // A prefix rule in force: every row's "Rename" cell gets the prefix.
    void PrefixRule(const QString& prefix)
    {
        // The text goes in before the box is ticked, so the rule is never switched on with an old
        // or empty prefix.
        Set(QStringLiteral("edAddPrefix"), prefix);
        Set(QStringLiteral("cbAddPrefix"), true);
    }

    // Quits as the given step does and tells whether the window went through
    // its closing step: the tab it stores at closing is the one shown.
    bool QuitsThroughTheClosingStep(const std::function<void()>& quit)
    {
        // Closing the last window would otherwise make Qt quit the application that the remaining
        // tests still need. The old setting is put back before returning.
        const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // The tab shown and the stored preference are made to differ, 3 against "0". The
        // preference is written second, so a "3" found at the end must have been stored after this
        // point, while quitting.
        Get<QTabWidget>(QStringLiteral("TabPanel1"))->setCurrentIndex(3);
        SupPrefs::PutPref(QStringLiteral("LastTab"), QStringLiteral("0"));
        quit();
        // Waits up to 50 times 10 ms, about half a second, and stops as soon as the window is
        // gone. The event loop runs meanwhile, so a queued close is handled too.
        for (int i = 0; i < 50 && Window().isVisible(); ++i)
            QTest::qWait(10);
        // The closing step's own quit routine queues one more quit: let it
        // run here, not in the next test.
        QTest::qWait(20);
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
        // Both halves are needed: a window that was merely hidden would pass the first, and a tab
        // stored without closing would pass the second.
        return !Window().isVisible() && SupPrefs::GetPref(QStringLiteral("LastTab")) == QStringLiteral("3");
    }

    // The Main window test's own helpers, for the command cases.
    using MainWindowTest::Get;
    using MainWindowTest::IsOn;
    using MainWindowTest::List;
    using MainWindowTest::OriginalNames;
    using MainWindowTest::Renames;
    using MainWindowTest::Select;
    using MainWindowTest::Set;
    using MainWindowTest::Window;

    // Deletes the folder and its contents when the fixture is destroyed, so each test starts with
    // an empty folder.
    QTemporaryDir m_dir;
    FakeDesktop m_desktop;
    ScriptedAddPanel m_panel;
    ScriptedFileDialogs m_dialogs;
    // Its Seen() list is how the Prefs and About cases learn which dialog came up.
    ModalCloser m_modals;
};

// What one command needs before it runs and what it leaves behind: a name for
// the test, the command's own key (a toolbar item, a menu entry's text or a
// menu item), the state to set up and the check of the effect.
struct CommandCase
{
    // Becomes part of the GoogleTest name through CommandCaseName, so it must be unique within its
    // suite and hold only letters, digits and underscores.
    std::string label;
    QString key;
    // Receives the running fixture by reference. That is why the fixture's helpers and fakes are
    // public: these functions are not its members.
    std::function<void(CommandWindowTest&)> setUp;
    std::function<void(CommandWindowTest&)> check;
};

// Prints the label, because the std::function members have no readable form.
inline void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.label;
}

inline std::string CommandCaseName(const ::testing::TestParamInfo<CommandCase>& testCase)
{
    return testCase.param.label;
}

// The commands the toolbar and the menus share, each with a state in which it
// has something to do and the check of what it did.
enum class Command {
    Add,
    Remove,
    Stop,
    GoTo,
    Open,
    Reset,
    Undo,
    ClearOptions,
    Prefs,
    Preview,
    RenameAll,
    RenameSelected,
    CopyComplete,
    CopyFilename,
    CopyExt,
    CopyFilenameExt,
    CopyFolder,
    LoadOptions,
    SaveOptions,
    Help,
    Website,
    About,
};

// Pairs the caller's label and key with the set-up and check belonging to the command. The key is
// passed on unread, so a toolbar item and a menu item for the same command get identical
// expectations.
inline CommandCase MakeCase(std::string label, QString key, Command command)
{
    using T = CommandWindowTest;
    // Builds both functions for the copy commands, which differ only in the expected text. The
    // lambdas are wrapped in std::function here so that the pair has the same type as effect.
    const auto copy = [](QString expected) {
        return std::pair{std::function<void(T&)>([](T& t) {
                             t.AddFiles({QStringLiteral("photo.jpg"), QStringLiteral("b.txt")});
                             t.Select({0});
                             // A known text put on the clipboard first makes a command that copies
                             // nothing fail the check.
                             QApplication::clipboard()->setText(QStringLiteral("before"));
                         }),
                         std::function<void(T&)>([expected](T& t) {
                             // The folder is known only once a fixture exists, so the marker is
                             // filled in when the check runs: "<dir>/photo.jpg" becomes the
                             // temporary folder's path plus "/photo.jpg". The captured text is
                             // const inside the lambda, hence the copy.
                             QString text = expected;
                             text.replace(QStringLiteral("<dir>"), t.Folder());
                             EXPECT_EQ(QApplication::clipboard()->text(), text);
                         })};
    };
    std::pair<std::function<void(T&)>, std::function<void(T&)>> effect;
    // There is no default branch. A Command value without a case would leave both functions empty,
    // and calling an empty std::function throws std::bad_function_call.
    switch (command) {
    case Command::Add:
        // The file is created but not listed; it can reach the list only through the panel's
        // single answer.
        effect = {[](T& t) { t.m_panel.answers = {{t.MakeFile(QStringLiteral("new.txt"))}}; },
                  [](T& t) {
                      EXPECT_EQ(t.m_panel.shown, 1);
                      EXPECT_EQ(t.OriginalNames(), QStringList({QStringLiteral("new.txt")}));
                  }};
        break;
    case Command::Remove:
        effect = {[](T& t) {
                      t.AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
                      t.Select({0});
                  },
                  [](T& t) {
                      EXPECT_EQ(t.OriginalNames(), QStringList({QStringLiteral("b.txt")}));
                      // Removing takes the row off the list and must leave the file itself on
                      // disk.
                      EXPECT_EQ(t.OnDisk(), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
                  }};
        break;
    case Command::Stop:
        // No real run is started; the flag alone makes the window regard one as under way.
        effect = {[](T& t) { RunStateOf(t.Window()).underWay = true; },
                  [](T& t) {
                      EXPECT_FALSE(t.Window().RunStatus().Working());
                      EXPECT_TRUE(t.Window().RunStatus().aborted);
                  }};
        break;
    case Command::GoTo:
        effect = {[](T& t) {
                      t.AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
                      // The second row is chosen so that a command acting on the first row
                      // regardless of the selection fails.
                      t.Select({1});
                  },
                  [](T& t) {
                      EXPECT_TRUE(t.Called(QStringLiteral("ShowItem ") + t.Path(QStringLiteral("b.txt"))));
                  }};
        break;
    case Command::Open:
        effect = {[](T& t) {
                      t.AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
                      t.Select({1});
                  },
                  [](T& t) {
                      // Built through QUrl in the test as well, so the prefix and any escaping of
                      // the folder's name agree with the recorded call.
                      const QUrl url = QUrl::fromLocalFile(t.Path(QStringLiteral("b.txt")));
                      EXPECT_TRUE(t.Called(QStringLiteral("OpenUrl ") + url.toString()));
                  }};
        break;
    case Command::Reset:
        effect = {[](T& t) {
                      t.AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
                      t.Window().Items().SetRename(0, QStringLiteral("x.txt"));
                      t.Window().Items().SetRename(1, QStringLiteral("y.txt"));
                      // Only the first row is selected, yet the check expects both rows back at
                      // their original names: the reset covers the whole list.
                      t.Select({0});
                  },
                  [](T& t) {
                      EXPECT_EQ(t.Renames(), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
                  }};
        break;
    case Command::Undo:
        effect = {[](T& t) {
                      t.AddFiles({QStringLiteral("a.txt")});
                      t.PrefixRule(QStringLiteral("new_"));
                      // Performs a real rename, so the undo works on a record written by the
                      // window itself and on a file that has actually changed its name.
                      t.Window().DoItems(false);
                      // A failed ASSERT leaves only this lambda, not the test that called it, but
                      // the failure is still recorded.
                      ASSERT_EQ(t.OnDisk(), QStringList({QStringLiteral("new_a.txt")}));
                      ASSERT_FALSE(t.Window().RunStatus().undo.empty());
                  },
                  [](T& t) {
                      EXPECT_EQ(t.OnDisk(), QStringList({QStringLiteral("a.txt")}));
                      EXPECT_TRUE(t.Window().RunStatus().undo.empty());
                  }};
        break;
    case Command::ClearOptions:
        effect = {[](T& t) {
                      t.AddFiles({QStringLiteral("a.txt")});
                      t.PrefixRule(QStringLiteral("x"));
                  },
                  [](T& t) {
                      EXPECT_FALSE(t.IsOn(QStringLiteral("cbAddPrefix")));
                      EXPECT_EQ(t.Get<QLineEdit>(QStringLiteral("edAddPrefix"))->text(), QString());
                  }};
        break;
    case Command::Prefs:
        // Comparing the complete list of dialogs seen shows that this one opened, that it opened
        // once and that nothing else did.
        effect = {[](T&) {},
                  [](T& t) { EXPECT_EQ(t.m_modals.Seen(), QStringList({QStringLiteral("PrefsWindow")})); }};
        break;
    case Command::About:
        effect = {[](T&) {},
                  [](T& t) { EXPECT_EQ(t.m_modals.Seen(), QStringList({QStringLiteral("AboutWindow")})); }};
        break;
    case Command::Preview:
        effect = {[](T& t) {
                      t.PrefixRule(QStringLiteral("new_"));
                      t.AddFiles({QStringLiteral("a.txt")});
                      // Confirms that the row still shows its original name although the rule is
                      // set. Without this, a name that was already new_a.txt would let the check
                      // pass with the command doing nothing.
                      ASSERT_EQ(t.Renames(), QStringList({QStringLiteral("a.txt")}));
                  },
                  [](T& t) { EXPECT_EQ(t.Renames(), QStringList({QStringLiteral("new_a.txt")})); }};
        break;
    case Command::RenameAll:
    case Command::RenameSelected: {
        // Both commands share one set-up with the second row selected. Renaming all must ignore
        // that selection and change both files, while renaming the selection must leave a.txt
        // alone.
        const bool selected = command == Command::RenameSelected;
        effect = {[](T& t) {
                      t.AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
                      t.PrefixRule(QStringLiteral("new_"));
                      t.Select({1});
                  },
                  [selected](T& t) {
                      // The lambda outlives this call, so it captures the flag by value and picks
                      // the expected folder listing when it runs.
                      const QStringList all = {QStringLiteral("new_a.txt"), QStringLiteral("new_b.txt")};
                      const QStringList one = {QStringLiteral("a.txt"), QStringLiteral("new_b.txt")};
                      EXPECT_EQ(t.OnDisk(), selected ? one : all);
                  }};
        break;
    }
    // For photo.jpg the five commands expect the full path, the name without its extension, the
    // extension without its dot, the name with its extension, and the folder.
    case Command::CopyComplete: effect = copy(QStringLiteral("<dir>/photo.jpg")); break;
    case Command::CopyFilename: effect = copy(QStringLiteral("photo")); break;
    case Command::CopyExt: effect = copy(QStringLiteral("jpg")); break;
    case Command::CopyFilenameExt: effect = copy(QStringLiteral("photo.jpg")); break;
    case Command::CopyFolder: effect = copy(QStringLiteral("<dir>")); break;
    case Command::LoadOptions:
        effect = {[](T& t) {
                      t.PrefixRule(QStringLiteral("kept"));
                      t.m_dialogs.path = t.Path(QStringLiteral("set.vollix"));
                      t.Window().SaveOptions(true);
                      // The rule is saved first and then cleared, so the ticked box and its text
                      // can come back only by loading the file.
                      t.Window().ClearOptions();
                      // Discards the save made during the set-up, leaving the counts to the
                      // command itself.
                      t.m_dialogs.saved = 0;
                  },
                  [](T& t) {
                      EXPECT_EQ(t.m_dialogs.opened, 1);
                      EXPECT_TRUE(t.IsOn(QStringLiteral("cbAddPrefix")));
                      EXPECT_EQ(t.Get<QLineEdit>(QStringLiteral("edAddPrefix"))->text(),
                                QStringLiteral("kept"));
                  }};
        break;
    case Command::SaveOptions:
        effect = {[](T& t) {
                      t.PrefixRule(QStringLiteral("kept"));
                      t.m_dialogs.path = t.Path(QStringLiteral("set.vollix"));
                  },
                  [](T& t) {
                      EXPECT_EQ(t.m_dialogs.saved, 1);
                      // Reads the file back from disk and looks for the prefix anywhere in it, so
                      // the check does not depend on the file's format.
                      QFile file(t.Path(QStringLiteral("set.vollix")));
                      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                      EXPECT_TRUE(file.readAll().contains("kept"));
                  }};
        break;
    case Command::Help:
        effect = {[](T&) {},
                  [](T& t) {
                      bool manual = false;
                      // Searches within each call instead of matching it whole, so the check holds
                      // wherever the manual is located.
                      for (const std::string& call : t.m_desktop.Calls())
                          manual = manual || call.find("manual.pdf") != std::string::npos;
                      EXPECT_TRUE(manual) << "the help manual was not asked for";
                  }};
        break;
    case Command::Website:
        effect = {[](T&) {},
                  [](T& t) { EXPECT_TRUE(t.Called(QStringLiteral("OpenUrl https://tessivar.org"))); }};
        break;
    }
    return {std::move(label), std::move(key), std::move(effect.first), std::move(effect.second)};
}
