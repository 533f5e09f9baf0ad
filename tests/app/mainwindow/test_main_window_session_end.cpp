// SPDX-License-Identifier: GPL-3.0-or-later
// The session ends (a logout, a shutdown, a closed terminal) while the
// program asks a question, shows a window or runs: nothing waits for an
// answer, nothing the user did not choose happens, and the program saves
// what a quit saves, once, and closes. Driven through the real main window
// with real files, as the signal's handler drives it.
#include "app/MainWindowHarness.h"
#include "app/ModalAnswerers.h"
#include "app/ShellHarness.h"

#include "app/mainwindow/MenuBar1.h"
#include "app/shell/App.h"
#include "common/CaseName.h"
#include "common/EnvironmentGuard.h"
#include "common/FakeDesktop.h"
#include "common/FileSizeLimit.h"
#include "common/FolderEvents.h"
#include "common/RunDoubles.h"
#include "common/StandardError.h"
#include "support/Folders.h"
#include "support/SupPrefs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kRuleSetFile = u"Tessivar Rename.vollix"_s;
const QString kListFile = u"Tessivar Rename.items"_s;

// Notes each modal window as it comes up and hands it to react once its wait
// has begun. A window left waiting fails the test and is closed after a
// while, so that the test goes on.
class ModalWindows : public QObject
{
public:
    explicit ModalWindows(std::function<void(QDialog*)> react)
        : m_react(std::move(react))
    {
        qApp->installEventFilter(this);
    }

    ~ModalWindows() override { qApp->removeEventFilter(this); }
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    // "Class" or "Class: message" of each window, in the order they came up.
    const QStringList& Seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || dialog == nullptr || !dialog->isModal())
            return false;
        const QString message = MessageOf(dialog);
        m_seen.append(QString::fromLatin1(dialog->metaObject()->className())
                      + (message.isEmpty() ? QString() : u": "_s + message));
        const QPointer<QDialog> guard(dialog);
        QTimer::singleShot(0, this, [this, guard] {
            if (guard && guard->isVisible())
                m_react(guard);
        });
        QTimer::singleShot(10000, this, [guard] {
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "a window waits: " << guard->metaObject()->className();
                guard->done(QDialog::Rejected);
            }
        });
        return false;
    }

private:
    std::function<void(QDialog*)> m_react;
    QStringList m_seen;
};

class SessionEndTest : public ::testing::Test
{
public:
    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }

protected:
    SessionEndTest()
        : m_tmpdir("TMPDIR", QFile::encodeName(m_tmp.path()))
    {
    }

    void SetUp() override
    {
        ClearHome();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_tmp.isValid());
        WritePrefs({u"ShowNotice=False"_s, u"Save=True"_s, u"Logging=True"_s});
    }

    void TearDown() override
    {
        FlushQueuedQuit();
        m_window.reset();
    }

    // A start of the program with the files a and b listed, the Add rule's
    // prefix x_ typed and the Replace tab shown.
    MainWindow& Start()
    {
        FlushQueuedQuit();
        m_window = std::make_unique<MainWindow>(AppServices{.desktop = m_desktop});
        App::Serve(*m_window);
        App::Open(*m_window, {});
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        for (const QString& name : {u"a"_s, u"b"_s})
            AddFile(name);
        m_window->Control<QCheckBox>(u"cbAddPrefix")->setChecked(true);
        m_window->Control<QLineEdit>(u"edAddPrefix")->setText(u"x_"_s);
        m_window->Control<QTabWidget>(u"TabPanel1")->setCurrentIndex(2);
        EXPECT_TRUE(Folders::EnsureDocuments());
        m_documents = std::make_unique<FolderEvents>(Folders::Documents());
        m_preferences = std::make_unique<FolderEvents>(Folders::Preferences());
        return *m_window;
    }

    void AddFile(const QString& name)
    {
        ASSERT_TRUE(WriteFile(Path(name), name.toUtf8()));
        const int before = m_window->Items().Count();
        m_window->AddItem(Path(name));
        ASSERT_EQ(m_window->Items().Count(), before + 1) << name.toStdString();
    }

    QMap<QString, QString> Disk() const { return FolderMap(m_dir.path()); }

    // Runs step at the next turn the event loop gets: inside a run, after
    // its current item.
    void AtTheNextTurn(std::function<void()> step)
    {
        QMetaObject::invokeMethod(&m_context, std::move(step), Qt::QueuedConnection);
    }

    // What the quit that the session's end asked for does once the program
    // is back in its event loop.
    static void LetTheQuitHappen()
    {
        for (int i = 0; i < 3; ++i)
            FlushQueuedQuit();
    }

    // The program saved as a quit saves, each file once, and closed: the
    // rule set as typed, the window's state, and the list with these names
    // in this order.
    void ExpectSavedAsAQuit(const QStringList& names)
    {
        EXPECT_FALSE(m_window->isVisible());
        EXPECT_EQ(m_documents->Writes(kRuleSetFile), 1);
        EXPECT_EQ(m_documents->Writes(kListFile), 1);
        EXPECT_EQ(m_preferences->Writes(QFileInfo(PrefsPath()).fileName()), 1);
        EXPECT_TRUE(Bytes(Folders::Documents() + kRuleSetFile).contains("\nedAddPrefix=x_\n"));
        EXPECT_EQ(SupPrefs::GetPref(u"LastTab"_s), u"2"_s);
        QByteArray list;
        for (const QString& name : names)
            list += QFile::encodeName(Path(name)) + '\n';
        EXPECT_EQ(Bytes(Folders::Documents() + kListFile), list);
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_tmp;
    FakeDesktop m_desktop;

private:
    EnvironmentGuard m_tmpdir;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<FolderEvents> m_documents;
    std::unique_ptr<FolderEvents> m_preferences;
    QObject m_context;
};

// --- A question or a window is up ----------------------------------------------

struct OpenCase
{
    const char* name;
    // Makes ready what the command needs, before the program starts.
    std::function<void(SessionEndTest&)> prepare;
    // The command that brings the window up; it returns once the window is
    // gone.
    std::function<void(MainWindow&)> command;
    // What the user does in a window before the session ends; true when the
    // session should end now.
    std::function<bool(QDialog*)> before;
    QStringList seen;
    QStringList saved; // the names the saved list holds
};

void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << c.name;
}

bool EndAtOnce(QDialog*)
{
    return true;
}

class SessionEndWhileOpen : public SessionEndTest, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(SessionEndWhileOpen, LeavesItUnansweredSavesAndCloses)
{
    const OpenCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    MainWindow& window = Start();
    {
        bool ended = false;
        ModalWindows windows([&](QDialog* dialog) {
            if (!ended && c.before(dialog)) {
                ended = true;
                window.EndSession();
            }
        });
        c.command(window);
        LetTheQuitHappen();
        EXPECT_EQ(windows.Seen(), c.seen);
    }
    ExpectSavedAsAQuit(c.saved);
    EXPECT_TRUE(m_desktop.Calls().empty()) << "nothing was opened";
    EXPECT_EQ(SupPrefs::GetPref(u"Save"_s), u"True"_s);
    EXPECT_EQ(SupPrefs::GetPref(u"ShowNotice"_s), u"False"_s);
    EXPECT_EQ(QDir(Folders::Documents()).entryList(QDir::Files), (QStringList{kListFile, kRuleSetFile}));
}

const QString kRunOffer =
    u"AskWindow: There were errors during the renaming. Do you want to view the fail log?"_s;
const QString kRunErrors = u"NotifyWindow: There were errors during the renaming."_s;
const QString kUndoOffer =
    u"AskWindow: There were errors during the undoing. Do you want to view the error log?"_s;
const QString kDuplicates =
    u"NotifyWindow: The rename column has duplicate entries, this must be corrected."_s;

// The window's menu command of this name, chosen.
void Choose(MainWindow& window, QStringView item)
{
    qobject_cast<MenuBar1*>(window.menuBar())->FindItem(item)->trigger();
}

// The name x_a is taken: the row of a fails.
void TakeXa(SessionEndTest& test)
{
    ASSERT_TRUE(WriteFile(test.Path(u"x_a"_s), "taken"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, SessionEndWhileOpen, ::testing::Values(
    OpenCase{"ErrorsQuestionAfterARun", TakeXa,
             [](MainWindow& w) { w.DoItems(false); }, EndAtOnce, {kRunOffer}, {u"a"_s, u"x_b"_s}},
    OpenCase{"ErrorsMessageAfterARunWithoutLog",
             [](SessionEndTest& test) {
                 TakeXa(test);
                 SupPrefs::PutPref(u"Logging"_s, u"False"_s);
             },
             [](MainWindow& w) { w.DoItems(false); }, EndAtOnce, {kRunErrors}, {u"a"_s, u"x_b"_s}},
    OpenCase{"ErrorsQuestionAfterAnUndo", {},
             [](MainWindow& w) {
                 w.DoItems(false);
                 // a's old name is taken again: its undo fails.
                 ASSERT_TRUE(WriteFile(QFileInfo(w.Items().PathOf(0)).path() + u"/a"_s, "taken"));
                 w.UndoItems();
             },
             EndAtOnce, {kUndoOffer}, {u"x_a"_s, u"b"_s}},
    OpenCase{"DuplicatesMessage", {},
             [](MainWindow& w) {
                 w.Items().SetRenames({u"same"_s, u"same"_s});
                 w.DoItems(false);
             },
             EndAtOnce, {kDuplicates}, {u"a"_s, u"b"_s}},
    OpenCase{"Preferences", {}, [](MainWindow& w) { Choose(w, u"HelpPreferences"); },
             [](QDialog* prefs) {
                 // A choice the user has not confirmed.
                 prefs->findChild<QCheckBox*>(u"cbSave"_s)->setChecked(false);
                 return true;
             },
             {u"PrefsWindow"_s}, {u"a"_s, u"b"_s}},
    OpenCase{"NoticeOverThePreferences", {}, [](MainWindow& w) { Choose(w, u"HelpPreferences"); },
             [](QDialog* dialog) {
                 if (QString::fromLatin1(dialog->metaObject()->className()) != u"PrefsWindow"_s)
                     return true;
                 dialog->findChild<QAbstractButton*>(u"PushButton1"_s)->click();
                 return false;
             },
             {u"PrefsWindow"_s, u"NoticeWindow"_s}, {u"a"_s, u"b"_s}},
    OpenCase{"About", {}, [](MainWindow& w) { Choose(w, u"HelpAbout"); }, EndAtOnce, {u"AboutWindow"_s},
             {u"a"_s, u"b"_s}},
    OpenCase{"LoadOptionsDialog", {}, [](MainWindow& w) { Choose(w, u"FileLoadoptions"); }, EndAtOnce,
             {u"QFileDialog"_s}, {u"a"_s, u"b"_s}},
    OpenCase{"SaveOptionsAsDialog", {}, [](MainWindow& w) { Choose(w, u"FileSaveoptionsas"); }, EndAtOnce,
             {u"QFileDialog"_s}, {u"a"_s, u"b"_s}},
    OpenCase{"AddPanel", {}, [](MainWindow& w) { Choose(w, u"FileAdd"); }, EndAtOnce, {u"AddFilesDialog"_s},
             {u"a"_s, u"b"_s}}
), CaseName<OpenCase>);
// clang-format on

// A menu popped up waits for a choice as a window does; the session's end
// closes it with none.
TEST_F(SessionEndTest, APoppedUpMenuClosesWithoutAChoice)
{
    MainWindow& window = Start();
    QTimer::singleShot(0, &window, [&window] { window.EndSession(); });
    EXPECT_EQ(window.FileMenu()->exec(window.mapToGlobal(QPoint(40, 40))), nullptr);
    LetTheQuitHappen();
    ExpectSavedAsAQuit({u"a"_s, u"b"_s});
}

// --- A run or an undo is under way ----------------------------------------------

struct RunCase
{
    const char* name;
    bool failsFirst; // the first row fails, so the run ends with a question
    QStringList seen;
    QStringList saved;
    QStringList onDisk; // name, content, ...
    qsizetype recorded; // the renames the undo record keeps
};

void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

class SessionEndDuringARun : public SessionEndTest, public ::testing::WithParamInterface<RunCase>
{
};

// The run stops at its next item as Stop stops it: what it did stays done and
// recorded, what it did not reach stays as it was, and its question at the
// end waits for nobody.
TEST_P(SessionEndDuringARun, StopsAtTheNextItemSavesAndCloses)
{
    const RunCase& c = GetParam();
    if (c.failsFirst)
        TakeXa(*this);
    MainWindow& window = Start();
    AddFile(u"c"_s);
    {
        ModalWindows windows([](QDialog*) {});
        AtTheNextTurn([&window] { window.EndSession(); });
        window.DoItems(false);
        LetTheQuitHappen();
        EXPECT_EQ(windows.Seen(), c.seen);
    }
    QMap<QString, QString> disk;
    for (qsizetype i = 0; i + 1 < c.onDisk.size(); i += 2)
        disk.insert(c.onDisk[i], u"file:"_s + c.onDisk[i + 1]);
    EXPECT_EQ(Disk(), disk);
    EXPECT_EQ(qsizetype(window.RunStatus().undo.size()), c.recorded);
    EXPECT_FALSE(window.RunStatus().underWay);
    ExpectSavedAsAQuit(c.saved);
    EXPECT_TRUE(m_desktop.Calls().empty()) << "the fail log was not opened";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, SessionEndDuringARun, ::testing::Values(
    RunCase{"AfterARename", false, {}, {u"x_a"_s, u"b"_s, u"c"_s},
            {u"b"_s, u"b"_s, u"c"_s, u"c"_s, u"x_a"_s, u"a"_s}, 1},
    RunCase{"AfterAFailure", true, {kRunOffer}, {u"a"_s, u"b"_s, u"c"_s},
            {u"a"_s, u"a"_s, u"b"_s, u"b"_s, u"c"_s, u"c"_s, u"x_a"_s, u"taken"_s}, 0}
), CaseName<RunCase>);
// clang-format on

TEST_F(SessionEndTest, UndoStopsAtTheNextItemSavesAndCloses)
{
    MainWindow& window = Start();
    window.DoItems(false);
    ASSERT_EQ(Disk().keys(), (QStringList{u"x_a"_s, u"x_b"_s}));
    {
        ModalWindows windows([](QDialog*) {});
        // The undo hands the event loop a turn after its first step; it gives
        // the last renamed item its name back first.
        AtTheNextTurn([&window] { window.EndSession(); });
        window.UndoItems();
        LetTheQuitHappen();
        EXPECT_TRUE(windows.Seen().isEmpty());
    }
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{u"b"_s, u"file:b"_s}, {u"x_a"_s, u"file:a"_s}}));
    ExpectSavedAsAQuit({u"x_a"_s, u"b"_s});
}

// At a session end nobody is there to answer: files that cannot be written
// (a full disk, played by the file-size limit, which binds root too) are
// told on the standard error output, each once, and no window waits; the
// files of the last quit stay as they were, and the program closes.
TEST_F(SessionEndTest, FilesThatCannotBeSavedAreToldOnTheStandardErrorOutput)
{
    MainWindow& window = Start();
    window.SaveOptions(false);
    const QString ruleSet = Folders::Documents() + kRuleSetFile;
    const QString list = Folders::Documents() + kListFile;
    WriteBytes(list, "/the/list/of/the/last/quit\n");
    const QByteArray rulesOfTheLastQuit = Bytes(ruleSet);
    ASSERT_TRUE(rulesOfTheLastQuit.contains("\nedAddPrefix=x_\n"));
    const QByteArray prefsOfTheLastQuit = Bytes(PrefsPath());
    window.Control<QLineEdit>(u"edAddPrefix")->setText(u"y_"_s);
    StandardError standardError;
    ASSERT_TRUE(standardError.IsCaptured());
    {
        ModalWindows windows([](QDialog*) {});
        const FileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        window.EndSession();
        LetTheQuitHappen();
        EXPECT_TRUE(windows.Seen().isEmpty());
    }

    EXPECT_EQ(standardError.LinesBeginning("Unable to save "),
              (QStringList{u"Unable to save %1: File too large."_s.arg(ruleSet),
                           u"Unable to save %1: File too large."_s.arg(PrefsPath()),
                           u"Unable to save %1: File too large."_s.arg(list)}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Bytes(ruleSet), rulesOfTheLastQuit);
    EXPECT_EQ(Bytes(PrefsPath()), prefsOfTheLastQuit);
    EXPECT_EQ(Bytes(list), "/the/list/of/the/last/quit\n");
}

// A second request to end, while the first is under way, changes nothing.
TEST_F(SessionEndTest, ASecondRequestChangesNothing)
{
    MainWindow& window = Start();
    window.EndSession();
    window.EndSession();
    LetTheQuitHappen();
    window.EndSession();
    LetTheQuitHappen();
    ExpectSavedAsAQuit({u"a"_s, u"b"_s});
}

} // namespace
