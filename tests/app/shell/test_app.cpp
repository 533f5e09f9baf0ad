// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/App.h"

#include "app/MainWindowHarness.h"
#include "app/PointerShape.h"
#include "app/ShellHarness.h"
#include "app/mainwindow/MainWindow.h"
#include "app/shell/HandOverPeers.h"
#include "app/windows/MessageBoxes.h"
#include "common/CaseName.h"
#include "common/EnvironmentGuard.h"
#include "common/FolderEvents.h"
#include "common/RawTree.h"
#include "items/ItemListModel.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Runs the program's start-up, document intake, hand-over and quit against real windows and a
// cleared home folder. The start-up cases compare the preferences file line by line and use a
// modal answerer to see whether the notice came up. The document cases share a fixture that writes
// preferences, builds a main window and hands it to App::Serve before the test body runs; the run
// state they change belongs to that window and is reset at the end. The last group puts a second
// instance on a thread of its own and checks what a later launch does when it is answered, ignored
// or alone.
const QStringList kFirstRunPrefs{
    QStringLiteral("X=-1"),
    QStringLiteral("Y=-1"),
    QStringLiteral("W=572"),
    QStringLiteral("H=556"),
    QStringLiteral("Save=False"),
    QStringLiteral("LastProfile="),
    QStringLiteral("LastTab=0"),
    QStringLiteral("Logging=True"),
    QStringLiteral("OnlySelected=False"),
    QStringLiteral("ShowNotice=False"),
};

// Start-up must find no preferences left by an earlier case, since an existing file, even an
// incomplete one, suppresses the defaults.
class AppOpenTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearHome(); }
};

TEST_F(AppOpenTest, FirstRunWritesTheTenDefaultsInOrderAndShowsTheNoticeOnce)
{
    ASSERT_TRUE(SupPrefs::PrefFileName().isEmpty());
    // The folder has to exist before the watcher is set on it, and making it here does not count
    // as a first run's file: the defaults depend on the preferences file, not on its folder.
    ASSERT_TRUE(QDir().mkpath(Folders::Preferences()));
    FolderEvents events(Folders::Preferences());
    ASSERT_TRUE(events.IsValid());
    {
        // Scoped so that this answerer is gone before the second opening gets one of its own with
        // no answers to give.
        ModalAnswerer answerer({QStringLiteral("PushButton2")});
        App::Event_Open();
        EXPECT_EQ(answerer.Seen(), QStringList{QStringLiteral("NoticeWindow")});
    }
    // The list is the state after the notice was answered. ShowNotice reads False here because
    // showing the notice turned it off; had the default itself been False, the notice would not
    // have come up above.
    EXPECT_EQ(PrefsLines(), kFirstRunPrefs);
    EXPECT_EQ(events.Writes(QFileInfo(PrefsPath()).fileName()), 2)
        << "the ten defaults at once, then ShowNotice";

    // The second opening finds the file written by the first, so it must add nothing and show
    // nothing.
    ModalAnswerer none;
    App::Event_Open();
    EXPECT_TRUE(none.Seen().isEmpty());
    EXPECT_EQ(PrefsLines(), kFirstRunPrefs);
}

TEST(AppIdentity, WindowsCarryTheApplicationIconAndTheDesktopKnowsTheEntry)
{
    // Icon and desktop file name belong to the whole process, so both are put back at the end;
    // other cases would otherwise run with what Identify set.
    const QIcon before = QApplication::windowIcon();
    App::Identify();
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("tessivar-rename"));
    // Built after Identify, because a Qt window without an icon of its own reports the
    // application's.
    MainWindow window{AppServices{}};
    EXPECT_FALSE(window.windowIcon().availableSizes().isEmpty());
    QApplication::setWindowIcon(before);
    QGuiApplication::setDesktopFileName(QString());
}

TEST_F(AppOpenTest, ExistingPreferencesGetNoDefaults)
{
    // Two of the ten keys are enough to make the file an existing one. Were missing keys filled
    // in, eight more lines would appear in the comparison below.
    WritePrefs({QStringLiteral("W=700"), QStringLiteral("ShowNotice=False")});
    ModalAnswerer none;
    App::Event_Open();
    EXPECT_EQ(PrefsLines(), (QStringList{QStringLiteral("W=700"), QStringLiteral("ShowNotice=False")}));
    EXPECT_TRUE(none.Seen().isEmpty());
}

// One preferences line and its outcome. The line serves twice: it is written to the file, and when
// the notice stays away its value is what must still be there afterwards.
struct NoticeCase
{
    const char* name;
    const char* line; // the ShowNotice line of an existing preferences file; "" for none
    bool shown;
};

void PrintTo(const NoticeCase& c, std::ostream* out)
{
    *out << c.name;
}

class NoticeTest : public AppOpenTest, public ::testing::WithParamInterface<NoticeCase>
{
};

TEST_P(NoticeTest, ShowsTheNoticeWhileTheKeyIsTrueOrEmpty)
{
    // The unrelated key keeps the file present and non-empty in the Missing case, which then tests
    // a missing key and not a first run.
    QStringList lines{QStringLiteral("Save=True")};
    if (*GetParam().line != '\0')
        lines.append(QString::fromUtf8(GetParam().line));
    WritePrefs(lines);
    // The answerer gets one answer for an expected notice and none otherwise, so the number of
    // windows seen tells the two outcomes apart.
    ModalAnswerer answerer(GetParam().shown ? QStringList{QStringLiteral("PushButton2")} : QStringList{});
    App::Event_Open();
    EXPECT_EQ(answerer.Seen().size(), GetParam().shown ? 1 : 0);
    // A shown notice stores False. Otherwise the text after the first equals sign must survive
    // untouched: "ShowNotice=0" leaves "0", and "ShowNotice=True " keeps its trailing blank, which
    // is also why it does not count as true.
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("ShowNotice")),
              GetParam().shown ? QStringLiteral("False")
                               : QString::fromUtf8(GetParam().line).section(u'=', 1));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("Save")), QStringLiteral("True"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ShowNotice, NoticeTest, ::testing::Values(
    NoticeCase{"TrueInCapitals", "ShowNotice=TRUE", true},
    NoticeCase{"TrueInSmallLetters", "ShowNotice=true", true},
    NoticeCase{"True", "ShowNotice=True", true},
    NoticeCase{"Empty", "ShowNotice=", true},
    NoticeCase{"Missing", "", true},
    NoticeCase{"False", "ShowNotice=False", false},
    NoticeCase{"Zero", "ShowNotice=0", false},
    NoticeCase{"OtherText", "ShowNotice=yes", false},
    NoticeCase{"TrueWithBlank", "ShowNotice=True ", false}
), [](const ::testing::TestParamInfo<NoticeCase>& testCase) { return std::string(testCase.param.name); });
// clang-format on

TEST_F(AppOpenTest, WithoutAPreferencesFolderTheNoticeShowsAtEveryStart)
{
    // A config folder under a regular file can never be made, not even by root.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile blocker(home.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Two answers for two openings: with nowhere to store False, the second start knows nothing of
    // the first.
    ModalAnswerer answerer({QStringLiteral("PushButton2"), QStringLiteral("PushButton2")});
    bool written = true;
    {
        const EnvironmentGuard blocked("XDG_CONFIG_HOME",
                                       QFile::encodeName(home.filePath(QStringLiteral("file/config"))));
        App::Event_Open();
        App::Event_Open();
        // Asked inside the block, while the config folder is still the impossible one; afterwards
        // the question would be about another folder.
        written = !SupPrefs::PrefFileName().isEmpty();
    }
    EXPECT_EQ(answerer.Seen().size(), 2);
    EXPECT_FALSE(written);
}

// A main window served by App, with a folder for the documents. The notice is switched off
// beforehand so that App::Open does not stop at a modal window nobody answers.
class AppDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearHome();
        WritePrefs({QStringLiteral("ShowNotice=False")});
        ASSERT_TRUE(m_folder.isValid());
        m_window = std::make_unique<MainWindow>(AppServices{});
        App::Serve(*m_window);
    }

    // The run flag is cleared first because a case may end with it set, and a window with a run
    // under way refuses to quit. The queue is flushed while the window still exists, before it is
    // destroyed.
    void TearDown() override
    {
        RunStateOf(*m_window).underWay = false;
        FlushQueuedQuit();
        m_window.reset();
    }

    // Makes an empty file; a name such as "deep/x" needs its folder made first. The check is
    // EXPECT because a fatal gtest assertion cannot be used in a function that returns a value.
    QString Make(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(AppDocumentTest, ExistingItemsJoinTheListAndMissingOnesArePassedOver)
{
    const QString file = Make(QStringLiteral("a.txt"));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
    // The link's target is never made. The link is an item all the same, so the check for
    // existence must look at the link itself and not follow it.
    ASSERT_TRUE(QFile::link(m_folder.filePath(QStringLiteral("gone")),
                            m_folder.filePath(QStringLiteral("dangling"))));
    App::Event_OpenDocument(*m_window, file);
    App::Event_OpenDocument(*m_window, m_folder.filePath(QStringLiteral("missing.txt")));
    App::Event_OpenDocument(*m_window, m_folder.filePath(QStringLiteral("folder")));
    App::Event_OpenDocument(*m_window, m_folder.filePath(QStringLiteral("dangling")));
    App::Event_OpenDocument(*m_window, QString());
    EXPECT_EQ(OriginalNamesOf(m_window->Items()),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("folder"), QStringLiteral("dangling")}));
}

// How the window stood before the launch, and whether the launch brought a file.
struct HandOverCase
{
    const char* name;
    bool withDocument;
    Qt::WindowStates before;
};

void PrintTo(const HandOverCase& c, std::ostream* out)
{
    *out << c.name;
}

class HandOverTest : public AppDocumentTest, public ::testing::WithParamInterface<HandOverCase>
{
};

TEST_P(HandOverTest, ALaterLaunchBringsTheWindowForward)
{
    const HandOverCase& c = GetParam();
    // A second window takes the activation, so the main window has to be brought forward and
    // cannot pass by being active from the start.
    auto other = std::make_unique<QWidget>();
    m_window->show();
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    m_window->setWindowState(c.before);
    // Lets the change of state take effect before the hand-over.
    QCoreApplication::processEvents();

    QStringList paths;
    if (c.withDocument)
        paths.append(Make(QStringLiteral("a.txt")));
    App::DocumentsHandedOver(*m_window, paths);
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    EXPECT_FALSE(m_window->isMinimized());
    EXPECT_TRUE(m_window->isVisible());
    // Minimising must not lose the earlier size: minimised together with maximised has to come
    // back maximised, while minimised alone has to come back at normal size.
    EXPECT_EQ(m_window->isMaximized(), bool(c.before & Qt::WindowMaximized)) << "its own size comes back";
    EXPECT_EQ(m_window->Items().Count(), c.withDocument ? 1 : 0);
}

TEST_F(AppDocumentTest, HandedOverDocumentsJoinUnderTheBusyPointer)
{
    const PointerWhileAdding pointer(m_window->Items());
    App::DocumentsHandedOver(*m_window, {Make(QStringLiteral("a.txt")), Make(QStringLiteral("b.txt"))});
    // Two entries for two documents: the busy pointer must already be up when the first joins and
    // still be up for the second.
    EXPECT_EQ(pointer.Shapes(), QList<Qt::CursorShape>(2, Qt::BusyCursor));
    // Qt keeps override pointers on a stack, so null means that every one set was also taken off.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer comes back";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Launches, HandOverTest, ::testing::Values(
    HandOverCase{"NoFilesBehindAnotherWindow", false, Qt::WindowNoState},
    HandOverCase{"NoFilesMinimised", false, Qt::WindowMinimized},
    HandOverCase{"FilesMinimised", true, Qt::WindowMinimized},
    HandOverCase{"FilesMinimisedFromMaximised", true, Qt::WindowMinimized | Qt::WindowMaximized}
), CaseName<HandOverCase>);
// clang-format on

TEST_F(AppDocumentTest, ADocumentWhoseNameIsNotUtf8IsListedAsItself)
{
    const QByteArray base = QFile::encodeName(m_folder.path()) + '/';
    // The byte E9 followed by nothing is not valid UTF-8, so the name is built as raw bytes and
    // made without passing through QString.
    ASSERT_TRUE(RawTree::MakeFile(base + "caf\xe9"));
    App::Event_OpenDocument(*m_window, PathBytes::Decode(base + "caf\xe9"));
    // This name differs in its last byte and has no file. The count of one below shows that the
    // two bytes are told apart, and the encoded path that the byte survives the round trip.
    App::Event_OpenDocument(*m_window, PathBytes::Decode(base + "caf\xe8"));
    ASSERT_EQ(m_window->Items().Count(), 1);
    EXPECT_EQ(PathBytes::Encode(m_window->Items().PathOf(0)), base + "caf\xe9");
}

TEST_F(AppDocumentTest, AnAddedDocumentRefreshesTheToolbar)
{
    // Opening with no documents gives the baseline: an empty list with Rename disabled.
    App::Open(*m_window, {});
    auto* rename = m_window->Control(u"Toolbar11")->findChild<QAction*>(QStringLiteral("btnRename"));
    ASSERT_NE(rename, nullptr);
    EXPECT_FALSE(rename->isEnabled());
    App::Event_OpenDocument(*m_window, Make(QStringLiteral("a.txt")));
    EXPECT_TRUE(rename->isEnabled());
}

// Documents handed over at once are added together: the rows must be those
// that each document alone gives, in order, whatever form its path has.
TEST_F(AppDocumentTest, DocumentsAtOnceListWhatEachListsAlone)
{
    const QString a = Make(QStringLiteral("a.txt"));
    const QString b = Make(QStringLiteral("b.txt"));
    const QString c = Make(QStringLiteral("c.txt"));
    QDir folder(m_folder.path());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("deep/sub")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("f")));
    // There is a "deep/x" but no "x" in the folder itself, so "ln/../x" names an item just when
    // the system resolves the link before going up.
    Make(QStringLiteral("deep/x"));
    // "ln/.." is "deep" for the system, and the folder itself once cleaned.
    ASSERT_TRUE(
        QFile::link(m_folder.filePath(QStringLiteral("deep/sub")), m_folder.filePath(QStringLiteral("ln"))));
    // Mixes plain repeats, unclean spellings of listed files, folders with and without a final
    // slash, files with a final slash, a missing name, the root, an empty path and a link to a
    // folder. The file c.txt appears solely with a slash after it, so a row for it would show that
    // the slash had been dropped.
    const QStringList paths = {a,
                               b,
                               a,
                               m_folder.filePath(QStringLiteral("f")),
                               m_folder.filePath(QStringLiteral("f/")),
                               m_folder.path() + QStringLiteral("/deep/../b.txt"),
                               m_folder.path() + QStringLiteral("//a.txt"),
                               m_folder.path() + QStringLiteral("/ln/../x"),
                               a + u'/',
                               c + u'/',
                               m_folder.filePath(QStringLiteral("missing")),
                               QStringLiteral("/"),
                               QString(),
                               m_folder.filePath(QStringLiteral("ln"))};
    // The reference: a second window that takes the same paths one at a time.
    MainWindow alone{AppServices{}};
    for (const QString& path : paths)
        App::Event_OpenDocument(alone, path);
    App::OpenDocuments(*m_window, paths);
    // Fatal, since the loop below uses the same row numbers in both lists.
    ASSERT_EQ(m_window->Items().Count(), alone.Items().Count());
    for (int r = 0; r < alone.Items().Count(); ++r)
        EXPECT_EQ(m_window->Items().PathOf(r), alone.Items().PathOf(r)) << r;
    EXPECT_EQ(m_window->Control<QLabel>(u"stCount")->text(), alone.Control<QLabel>(u"stCount")->text());
}

// The toolbar is refreshed once documents named an item, listed now or
// already, and not when none did.
struct RefreshCase
{
    std::string name;
    QStringList documents; // names in the test's folder; "/" is the root
    bool listedBefore;     // a.txt is listed before the documents come
    bool refreshed;
};

void PrintTo(const RefreshCase& c, std::ostream* out)
{
    *out << c.name;
}

// Detects a refresh indirectly, by making the Undo button out of date and seeing whether it
// catches up.
class DocumentRefreshTest : public AppDocumentTest, public ::testing::WithParamInterface<RefreshCase>
{
};

TEST_P(DocumentRefreshTest, TheToolbarIsRefreshedWhenADocumentNamedAnItem)
{
    const RefreshCase& c = GetParam();
    const QString a = Make(QStringLiteral("a.txt"));
    if (c.listedBefore)
        m_window->AddItem(a);
    // Brings the toolbar up to date before the undo record goes in. Refreshed afterwards, Undo
    // would already be enabled and the test could show nothing.
    m_window->ToolbarStatus();
    // An undo record that the toolbar has not been told of shows a refresh.
    RunStateOf(*m_window).undo.push_back(
        {QStringLiteral("/"), QStringLiteral("y"), QStringLiteral("x"), {}, false});
    auto* undo = m_window->Control(u"Toolbar11")->findChild<QAction*>(QStringLiteral("btnUndo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_FALSE(undo->isEnabled());
    QStringList paths;
    // The root stays as it is; other names are joined to the folder without being cleaned, so
    // "./a.txt" arrives with its dot.
    for (const QString& name : c.documents)
        paths.append(name.startsWith(u'/') ? name : m_folder.filePath(name));
    App::OpenDocuments(*m_window, paths);
    EXPECT_EQ(undo->isEnabled(), c.refreshed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Documents, DocumentRefreshTest, ::testing::Values(
    RefreshCase{"None", {}, false, false},
    RefreshCase{"OnlyMissingOnes", {QStringLiteral("missing"), QStringLiteral("a.txt/")}, false, false},
    RefreshCase{"ANewOne", {QStringLiteral("missing"), QStringLiteral("a.txt")}, false, true},
    RefreshCase{"OneListedAlready", {QStringLiteral("a.txt")}, true, true},
    RefreshCase{"OneGivenUnclean", {QStringLiteral("./a.txt")}, true, true},
    RefreshCase{"TheRoot", {QStringLiteral("/")}, false, true}
), CaseName<RefreshCase>);
// clang-format on

TEST_F(AppDocumentTest, ADocumentIsListedOnceAndNotDuringARun)
{
    const QString file = Make(QStringLiteral("a.txt"));
    const QString other = Make(QStringLiteral("b.txt"));
    App::Event_OpenDocument(*m_window, file);
    App::Event_OpenDocument(*m_window, file);
    // The second file exists and is not listed, so the run under way is what keeps it out.
    RunStateOf(*m_window).underWay = true;
    App::Event_OpenDocument(*m_window, other);
    RunStateOf(*m_window).underWay = false;
    EXPECT_EQ(OriginalNamesOf(m_window->Items()), QStringList{QStringLiteral("a.txt")});
}

TEST_F(AppDocumentTest, DocumentsComeAfterTheSavedListIsReloaded)
{
    const QString saved = Make(QStringLiteral("saved.txt"));
    const QString handed = Make(QStringLiteral("handed.txt"));
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Save=True")});
    ASSERT_TRUE(Folders::EnsureDocuments());
    QFile list(Folders::Documents() + QStringLiteral("Tessivar Rename.items"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The saved list holds one path to a line.
    list.write(saved.toUtf8() + '\n');
    // Closed before opening the program, so that the path is on disk and not still in the file's
    // buffer.
    list.close();

    App::Open(*m_window, {handed});
    EXPECT_EQ(OriginalNamesOf(m_window->Items()),
              (QStringList{QStringLiteral("saved.txt"), QStringLiteral("handed.txt")}));
    EXPECT_TRUE(m_window->isVisible());
}

// The run state belongs to the window: the program opens with no run under
// way and no stop asked for.
TEST_F(AppDocumentTest, OpensWithTheRunFlagsClear)
{
    App::Open(*m_window, {});
    EXPECT_FALSE(m_window->RunStatus().Working());
    EXPECT_FALSE(m_window->RunStatus().aborted);
}

TEST_F(AppDocumentTest, FirstRunDefaultsComeBeforeTheWindowRecordsItsRuleSet)
{
    // Undoes the preferences that the fixture wrote, to make this a first run again.
    ClearHome();
    ModalAnswerer answerer({QStringLiteral("PushButton2")});
    App::Open(*m_window, {});
    EXPECT_EQ(answerer.Seen(), QStringList{QStringLiteral("NoticeWindow")});
    QStringList expected = kFirstRunPrefs;
    // Entry 5 is LastProfile, empty among the defaults. The window fills it in where it stands, so
    // the other nine lines and their order must not change. Written before the defaults, it would
    // have made the file an existing one and kept them out.
    expected[5] = QStringLiteral("LastProfile=") + Folders::Documents()
                  + QStringLiteral("Tessivar Rename.vollix");
    EXPECT_EQ(PrefsLines(), expected);
}

TEST_F(AppDocumentTest, QuitClosesTheWindowThroughItsClosingStep)
{
    App::Open(*m_window, {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    App::Quit();
    EXPECT_FALSE(m_window->isVisible());
    // The fixture's preferences hold no X, so a value here comes from the closing step, which
    // records the window's place.
    EXPECT_FALSE(SupPrefs::GetPref(QStringLiteral("X")).isEmpty());
}

TEST_F(AppDocumentTest, QuitDuringARunLeavesTheWindowOpen)
{
    App::Open(*m_window, {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    RunStateOf(*m_window).underWay = true;
    App::Quit();
    EXPECT_TRUE(m_window->isVisible());
    // X still missing shows that the closing step did not save anything either.
    EXPECT_TRUE(SupPrefs::GetPref(QStringLiteral("X")).isEmpty());
}

TEST_F(AppDocumentTest, QuitAfterTheWindowClosedOnlyEnds)
{
    App::Open(*m_window, {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    ASSERT_TRUE(m_window->close());
    // A value that no window position could give: if quitting ran the closing step a second time,
    // it would be overwritten.
    SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("marker"));
    App::Quit();
    // Gives anything that Quit has queued the chance to run before the marker is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("X")), QStringLiteral("marker"));
}

// A launch that finds the program running hands its documents over and
// ends; when the running program does not take them, a message box tells the
// user, whom a launch from the desktop ("Open With") gives no terminal.
enum class Peer { Nobody, Answering, Silent };

struct MeetCase
{
    const char* name;
    Peer peer;
    // The exit status with which the launch ends, or no value when it is to go on and run as the
    // program.
    std::optional<int> status;
    bool told;
};

void PrintTo(const MeetCase& c, std::ostream* out)
{
    *out << c.name;
}

class MeetRunningProgramTest : public ::testing::TestWithParam<MeetCase>
{
};

TEST_P(MeetRunningProgramTest, EndsTheLaunchOrRunsIt)
{
    const MeetCase& c = GetParam();
    // Declared before the running program and so destroyed after it: the peer's thread has closed
    // its socket by the time the folder is removed.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString socket = folder.filePath(QStringLiteral("program.socket"));
    // Has a thread and event loop of its own, because the launch below blocks this thread while it
    // waits for an answer.
    RunningProgram running;
    if (c.peer == Peer::Answering) {
        ASSERT_EQ(running.Claim(socket), SingleInstance::Role::Primary);
    }
    if (c.peer == Peer::Silent)
        running.ListenSilently(socket);
    SingleInstance launch(socket);
    // A program that never answers fails whatever the wait.
    if (c.peer == Peer::Silent)
        launch.SetAnswerTimeout(100);

    // In place before the call, since the message box comes up inside it and has to be dismissed
    // for the call to return.
    const BoxAnswerer<NotifyBoxWindow> boxes(QStringLiteral("btnOk"));
    EXPECT_EQ(App::MeetRunningProgram(launch, {QStringLiteral("/a")}), c.status);
    EXPECT_EQ(boxes.Messages(),
              c.told ? QStringList{QStringLiteral(
                  "Tessivar Rename is already running but does not answer. Try again in a moment.")}
                     : QStringList{});
    if (c.peer == Peer::Answering) {
        // The launch may return before the peer's thread has recorded the documents, so their
        // arrival is waited for and not checked at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return running.Received().size() == 1; }, 30000));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Peers, MeetRunningProgramTest, ::testing::Values(
    MeetCase{"NobodyRunsTheLaunchRuns", Peer::Nobody, std::nullopt, false},
    MeetCase{"TakenTheLaunchEnds", Peer::Answering, 0, false},
    MeetCase{"NotAnsweredTheUserIsTold", Peer::Silent, 1, true}
), CaseName<MeetCase>);
// clang-format on

} // namespace
