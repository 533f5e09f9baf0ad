// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/MainWindow.h"

#include "app/LayoutChecks.h"
#include "app/MainWindowHarness.h"
#include "app/ShellHarness.h"
#include "app/mainwindow/ListLinesModel.h"
#include "app/mainwindow/MainWindowLayout.h"
#include "app/shell/App.h"
#include "common/CaseName.h"
#include "common/FileBytes.h"
#include "common/FileSizeLimit.h"
#include "common/FolderEvents.h"
#include "items/ItemListModel.h"
#include "support/SupOptions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <ostream>
#include <string>

namespace {

// The names are joined directly to Folders::Documents(), which therefore has to end with a
// separator.
const QString kListFile = QStringLiteral("Tessivar Rename.items");
const QString kRuleSetFile = QStringLiteral("Tessivar Rename.vollix");
const QString kLongListQuestion = QStringLiteral(
    "Saving (and/or loading) the list may take a long time, continue?");

// The roads out of the program that the user takes: the window's close box,
// the Quit command, the toolbar's Quit.
enum class QuitBy { CloseBox, QuitCommand, Toolbar };

// Takes one road and returns, while the quit may still be queued, so callers flush it afterwards.
// It returns void because the ASSERT macros need that. A failed one leaves only this function, and
// the calling test goes on.
void Quit(MainWindow& window, QuitBy by)
{
    switch (by) {
    case QuitBy::CloseBox: window.close(); break;
    case QuitBy::QuitCommand:
        window.menuBar()->findChild<QAction*>(QStringLiteral("FileQuit"))->trigger();
        break;
    case QuitBy::Toolbar: {
        auto* toolbar = window.Control<QToolBar>(u"Toolbar11");
        ASSERT_NE(toolbar, nullptr);
        // The action is not a widget, so the button that the toolbar made for it is looked up and
        // given a real click, as a user would.
        QWidget* button = toolbar->widgetForAction(toolbar->findChild<QAction*>(QStringLiteral("btnQuit")));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    }
}

// Holds one window at a time on an emptied home folder. Tests write the preferences first and call
// Start() after, since the window reads them as it opens. A second Start() in the same test plays
// the next start of the program with what the first one saved.
class OpenCloseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Preferences, rule sets and lists left by another test would otherwise be restored by
        // this one's window.
        ClearHome();
        ASSERT_TRUE(m_folder.isValid());
    }

    void TearDown() override
    {
        // A test that stopped in the middle of a pretended run would leave a window that refuses
        // to close.
        if (m_window)
            RunStateOf(*m_window).underWay = false;
        // A quit still queued is let through while the window exists, so that it cannot reach the
        // window of the next test.
        FlushQueuedQuit();
        m_window.reset();
    }

    // A start of the program as far as the window goes: made, opened, shown.
    MainWindow& Start()
    {
        // A quit left over from an earlier window must not close the one about to be made.
        FlushQueuedQuit();
        // The new window is made before the old one is destroyed by the assignment, so both exist
        // for a moment. References to the old window are dead after this line.
        m_window = std::make_unique<MainWindow>(AppServices{});
        App::Serve(*m_window);
        App::Open(*m_window, {});
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }

    // Closes the window as its close box does; whether it closed.
    bool CloseBox()
    {
        // close() returns false when the window refuses, which is how tests tell a refusal from a
        // closing.
        const bool closed = m_window->close();
        FlushQueuedQuit();
        return closed;
    }

    template <class T>
    T* Get(QStringView name)
    {
        // A missing control is reported under its name and comes back as null. The check does not
        // end the test, as the function has to return a value.
        auto* control = m_window->Control<T>(name);
        EXPECT_NE(control, nullptr) << name.toString().toStdString();
        return control;
    }

    // Makes real, empty files and adds each as a row. The paths come back in the order of the
    // rows, ready to be compared with the saved list.
    QStringList AddFiles(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            // The number is padded to four digits, so row 7 is file0007.txt and the names sort in
            // the order they were added, even with 200 of them.
            const QString path = m_folder.filePath(
                QStringLiteral("file%1.txt").arg(i, 4, 10, QLatin1Char('0')));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            m_window->AddItem(path);
            paths.append(path);
        }
        return paths;
    }

    static QString ListFile() { return Folders::Documents() + kListFile; }

    // A saved item list as the last quit left it.
    static QByteArray LeaveListOfTheLastQuit()
    {
        // A text that no test window would write itself, so finding it later proves that the file
        // was left alone.
        const QByteArray lastQuit = "/the/list/of/the/last/quit\n";
        EXPECT_TRUE(Folders::EnsureDocuments());
        WriteBytes(ListFile(), lastQuit);
        return lastQuit;
    }

    // The saved item list's lines.
    static QStringList SavedLines()
    {
        // Each path ends with a newline, so a plain split would give an empty last entry. Skipping
        // empty parts keeps the result equal to the list of paths.
        return QString::fromUtf8(Bytes(ListFile())).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(OpenCloseTest, FirstStartOpensCentredWithTheLayoutDefaults)
{
    // With no preferences file there is no ShowNotice=False to keep the notice away, so a button
    // has to be pressed for the start to go on.
    ModalAnswerer answerer({QStringLiteral("PushButton2")});
    MainWindow& window = Start();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tessivar Rename"));
    EXPECT_EQ(window.centralWidget()->size(), QSize(572, 556));
    // The whole frame, its title bar, menu bar and toolbar with the content,
    // is centred.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize frame = window.frameGeometry().size();
    // The halves are subtracted as doubles and cut to an integer only at the end. On a 1920 wide
    // screen, a frame of 573 gives 960 - 286.5 = 673.5, so 673, where integer halves would give
    // 674.
    EXPECT_EQ(window.pos(), QPoint(available.x() + int(available.width() / 2.0 - frame.width() / 2.0),
                                   available.y() + int(available.height() / 2.0 - frame.height() / 2.0)));
    EXPECT_EQ(Get<QTabWidget>(u"TabPanel1")->currentIndex(), 0);
    EXPECT_FALSE(Get<QCheckBox>(u"cbOnlySelected")->isChecked());
    EXPECT_EQ(SupOptions::OptionsFileName, Folders::Documents() + QStringLiteral("Tessivar Rename.vollix"));
    EXPECT_EQ(QApplication::focusWidget(), window.Control(u"Listbox1"));
}

TEST_F(OpenCloseTest, ListTableReplacementColumnIsEditable)
{
    WritePrefs({QStringLiteral("ShowNotice=False")});
    MainWindow& window = Start();
    // A line is added first, because index() gives a valid cell only for a row that exists.
    ListLinesOf(window).AppendLines({QStringLiteral("x")});
    EXPECT_TRUE(ListLinesOf(window).flags(ListLinesOf(window).index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(ListLinesOf(window).flags(ListLinesOf(window).index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(OpenCloseTest, StoredPlaceAndSizeAreTheFramePositionAndTheContentSize)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("X=50"), QStringLiteral("Y=60"),
                QStringLiteral("W=640"), QStringLiteral("H=580")});
    MainWindow& window = Start();
    EXPECT_EQ(window.pos(), QPoint(50, 60));
    EXPECT_EQ(window.centralWidget()->size(), QSize(640, 580));
    // W and H store the content without the bars, so the window as a whole must come out taller
    // than the stored height.
    EXPECT_GT(window.height(), 580) << "the menu bar and toolbar come on top of the content";
}

TEST_F(OpenCloseTest, AWindowStoredLowOnTheScreenOpensWithItsWholeFrameOnIt)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The left edge is put 100 pixels from the right one. With a width of 572 the window would
    // reach 471 pixels past the screen, and it does so downwards as well, so opening must move it
    // both ways.
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("X=%1").arg(available.right() - 100),
                QStringLiteral("Y=%1").arg(available.bottom() - 100), QStringLiteral("W=572"),
                QStringLiteral("H=556")});
    MainWindow& window = Start();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
}

TEST_F(OpenCloseTest, AToolbarWiderThanTheLaidOutContentWidensTheWindowToShowEveryItem)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("X=-1"), QStringLiteral("Y=-1"),
                QStringLiteral("W=572"), QStringLiteral("H=556")});
    // The window is made by hand and not by Start(), which would place and show it before the
    // toolbar's font could be changed.
    m_window = std::make_unique<MainWindow>(AppServices{});
    auto* toolbar = Get<Toolbar1>(u"Toolbar11");
    QFont captions = toolbar->font();
    captions.setPointSizeF(captions.pointSizeF() * 1.25);
    toolbar->setFont(captions);
    // These two conditions give the test its meaning: the toolbar must need more than the stored
    // 572, yet still fit the screen, or widening could not show all of it.
    ASSERT_GT(toolbar->sizeHint().width(), 572);
    ASSERT_LT(toolbar->sizeHint().width(), QGuiApplication::primaryScreen()->availableGeometry().width());

    // Called after the font change, since the width the toolbar asks for has to be known when the
    // window is sized.
    m_window->SetWindowPos();
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    EXPECT_GE(m_window->centralWidget()->width(), toolbar->sizeHint().width());
    ExpectToolbarWhole(toolbar);
}

// The first two values after the name are the texts as stored in the preferences, and the last two
// are what the window must make of them.
struct RestoreCase
{
    const char* name;
    const char* lastTab;
    const char* onlySelected;
    int tab;
    bool checked;
};

void PrintTo(const RestoreCase& c, std::ostream* out)
{
    *out << c.name;
}

class RestoreTest : public OpenCloseTest, public ::testing::WithParamInterface<RestoreCase>
{
};

// The table covers texts that are no plain tab or truth value. Tabs 0 to 6 exist, so "7" and "-1"
// open tab 0, while "4th" counts by its leading number and opens tab 4. Only the word "true", in
// any of the three spellings tried, checks the box.
TEST_P(RestoreTest, OpensOnTheStoredTabAndBox)
{
    WritePrefs({QStringLiteral("ShowNotice=False"),
                QStringLiteral("LastTab=") + QString::fromUtf8(GetParam().lastTab),
                QStringLiteral("OnlySelected=") + QString::fromUtf8(GetParam().onlySelected)});
    Start();
    EXPECT_EQ(Get<QTabWidget>(u"TabPanel1")->currentIndex(), GetParam().tab);
    EXPECT_EQ(Get<QCheckBox>(u"cbOnlySelected")->isChecked(), GetParam().checked);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Preferences, RestoreTest, ::testing::Values(
    RestoreCase{"NumberTabAndBoxOn", "3", "True", 3, true},
    RestoreCase{"LastTabAndSmallLetters", "6", "true", 6, true},
    RestoreCase{"CapitalsCheckTheBox", "1", "TRUE", 1, true},
    RestoreCase{"EmptyGivesRemoveAndOff", "", "", 0, false},
    RestoreCase{"FalseLeavesTheBoxOff", "2", "False", 2, false},
    RestoreCase{"OtherWordLeavesTheBoxOff", "2", "yes", 2, false},
    RestoreCase{"TabBeyondTheLastOpensOnRemove", "7", "False", 0, false},
    RestoreCase{"NegativeTabOpensOnRemove", "-1", "False", 0, false},
    RestoreCase{"LeadingNumberCounts", "4th", "False", 4, false}
), [](const ::testing::TestParamInfo<RestoreCase>& testCase) { return std::string(testCase.param.name); });
// clang-format on

TEST_F(OpenCloseTest, CloseStoresTheWindowTheRuleSetAndTheListAndTheNextStartRestoresThem)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Save=True")});
    MainWindow& first = Start();
    const QStringList files = AddFiles(2);
    Get<QTabWidget>(u"TabPanel1")->setCurrentIndex(3);
    Get<QCheckBox>(u"cbOnlySelected")->setChecked(true);
    Get<QCheckBox>(u"cbAddPrefix")->setChecked(true);
    Get<QLineEdit>(u"edAddPrefix")->setText(QStringLiteral("new_"));
    first.move(30, 40);
    // resize() sets the size of the window with its bars. Adding the difference between window and
    // content makes the content itself 700 by 600, which is what gets stored.
    first.resize(QSize(700, 600) + (first.size() - first.centralWidget()->size()));
    // The layout gives the central widget its new size as events are handled, so they are run
    // before it is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(first.centralWidget()->size(), QSize(700, 600));

    ASSERT_TRUE(CloseBox());
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("X")), QStringLiteral("30"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("Y")), QStringLiteral("40"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("W")), QStringLiteral("700"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("H")), QStringLiteral("600"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("LastTab")), QStringLiteral("3"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("OnlySelected")), QStringLiteral("True"));
    EXPECT_TRUE(QFileInfo::exists(Folders::Documents() + QStringLiteral("Tessivar Rename.vollix")));
    QFile list(ListFile());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts), files);
    list.close();

    // This destroys the first window, so "first" must not be used from here on. Get() and m_window
    // now mean the second one.
    MainWindow& second = Start();
    EXPECT_EQ(second.pos(), QPoint(30, 40));
    EXPECT_EQ(second.centralWidget()->size(), QSize(700, 600));
    EXPECT_EQ(Get<QTabWidget>(u"TabPanel1")->currentIndex(), 3);
    EXPECT_TRUE(Get<QCheckBox>(u"cbOnlySelected")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(u"cbAddPrefix")->isChecked());
    EXPECT_EQ(Get<QLineEdit>(u"edAddPrefix")->text(), QStringLiteral("new_"));
    EXPECT_EQ(OriginalNamesOf(m_window->Items()),
              (QStringList{QStringLiteral("file0000.txt"), QStringLiteral("file0001.txt")}));
    // The new name comes from the restored prefix and the restored row together, "new_" before
    // "file0000.txt", without any rule being touched after the start.
    EXPECT_EQ(second.Items().Row(0).rename, QStringLiteral("new_file0000.txt")) << "the first preview";
}

// A preferences file gone while the program ran is made anew by the closing
// step, its keys in the order they have always had there.
TEST_F(OpenCloseTest, CloseWithoutAPreferencesFileWritesANewOneInItsOrder)
{
    WritePrefs({QStringLiteral("ShowNotice=False")});
    MainWindow& window = Start();
    Get<QTabWidget>(u"TabPanel1")->setCurrentIndex(5);
    // Place and size are read while the window is open, as they are needed below for the lines
    // expected in the new file.
    const QPoint place = window.pos();
    const QSize size = window.centralWidget()->size();
    ASSERT_TRUE(QFile::remove(PrefsPath()));

    ASSERT_TRUE(CloseBox());
    // All lines are compared in order. ShowNotice is not among them: what only the removed file
    // held is not brought back, and the new file has just what the closing step writes.
    EXPECT_EQ(PrefsLines(),
              (QStringList{QStringLiteral("LastProfile=") + Folders::Documents() + kRuleSetFile,
                           QStringLiteral("OnlySelected=False"), QStringLiteral("X=%1").arg(place.x()),
                           QStringLiteral("Y=%1").arg(place.y()), QStringLiteral("W=%1").arg(size.width()),
                           QStringLiteral("H=%1").arg(size.height()), QStringLiteral("LastTab=5")}));
}

TEST_F(OpenCloseTest, WithSaveOffNoListIsKept)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Save=False")});
    Start();
    AddFiles(2);
    // The quit goes through as usual. Only the list file is left out.
    ASSERT_TRUE(CloseBox());
    EXPECT_FALSE(QFileInfo::exists(ListFile()));
}

TEST_F(OpenCloseTest, ClosingIsRefusedDuringARunAndNothingIsSaved)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Save=True")});
    MainWindow& window = Start();
    AddFiles(1);
    const QStringList before = PrefsLines();
    // Removed so that a rule set found later can only have been written by one of the attempts to
    // close.
    QFile::remove(Folders::Documents() + QStringLiteral("Tessivar Rename.vollix"));
    RunStateOf(window).underWay = true;
    // True means that the closing is cancelled.
    EXPECT_TRUE(window.Event_CancelClose(false));
    EXPECT_FALSE(CloseBox());
    EXPECT_TRUE(window.isVisible());
    // These call the closing step and the quit routine directly, past the question of whether
    // closing is allowed. During a run they too must save nothing and leave the window open.
    window.Event_Close();
    window.DoQuit();
    // DoQuit() acts only once its queued quit is handled, so without the flush the checks below
    // would look too early.
    FlushQueuedQuit();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(PrefsLines(), before);
    EXPECT_FALSE(QFileInfo::exists(ListFile()));
    EXPECT_FALSE(QFileInfo::exists(Folders::Documents() + QStringLiteral("Tessivar Rename.vollix")));

    // The refusals must leave nothing behind: once the run is over, the same window closes and
    // saves its list.
    RunStateOf(window).underWay = false;
    EXPECT_FALSE(window.Event_CancelClose(true));
    EXPECT_TRUE(CloseBox());
    EXPECT_TRUE(QFileInfo::exists(ListFile()));
}

TEST_F(OpenCloseTest, ClosingDeletesTheFailLogOfTheLastRun)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Logging=True")});
    MainWindow& window = Start();
    AddFiles(1);
    // The new name is taken: the rename fails and goes to the log.
    QFile taken(m_folder.filePath(QStringLiteral("taken.txt")));
    // An existing file under the wanted name makes the rename fail for certain, which is what puts
    // a line in the log.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    window.Items().SetRenames({QStringLiteral("taken.txt")});
    {
        ModalAnswerer answerer({QStringLiteral("btnNo")});
        window.DoItems(false);
        // Exactly one window came up after the run and was answered with No, so the log is still
        // there for the closing to delete.
        ASSERT_EQ(answerer.Seen().size(), 1);
    }
    // The path is kept while the window can still tell it, as it is needed after the closing.
    const QString log = window.LogFile();
    ASSERT_FALSE(log.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(log));
    EXPECT_TRUE(CloseBox());
    EXPECT_FALSE(QFileInfo::exists(log));
}

TEST_F(OpenCloseTest, ClosingWithoutAFailLogSkipsTheDeletion)
{
    WritePrefs({QStringLiteral("ShowNotice=False")});
    MainWindow& window = Start();
    ASSERT_TRUE(window.LogFile().isEmpty());
    EXPECT_TRUE(CloseBox());
    // The stored tab shows that the closing step went on to save the preferences even with no log
    // to delete.
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("LastTab")), QStringLiteral("0"));
}

TEST_F(OpenCloseTest, ActivationSetsTheTitleAgain)
{
    WritePrefs({QStringLiteral("ShowNotice=False")});
    MainWindow& window = Start();
    QWidget other;
    other.show();
    other.activateWindow();
    // The window must really lose activation first. Otherwise activating it again would be no
    // change, and nothing would set the title.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // A wrong title is set while the window is inactive, so only the activation can bring back the
    // right one.
    window.setWindowTitle(QStringLiteral("Untitled"));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tessivar Rename"));
}

// The question of a long list at quitting, asked once whichever road the
// quit takes.
struct LongListCase
{
    const char* name;
    QuitBy by;
    // The button to press for each question expected. Its length is also the number of windows
    // that may come up, so a question asked twice fails the case.
    QStringList answers;
    bool listKept;
};

void PrintTo(const LongListCase& c, std::ostream* out)
{
    *out << c.name;
}

class LongListQuitTest : public OpenCloseTest, public ::testing::WithParamInterface<LongListCase>
{
};

TEST_P(LongListQuitTest, TheAnswerDecides)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Save=True")});
    MainWindow& window = Start();
    // 200 rows are enough to bring up the question, which the lists of a few files in the other
    // tests do not.
    AddFiles(200);
    {
        ModalAnswerer answerer(GetParam().answers);
        Quit(window, GetParam().by);
        // Several rounds are flushed while the answerer is still there, so that a second question
        // from a quit queued by the first would be caught.
        for (int i = 0; i < 3; ++i)
            FlushQueuedQuit();
        EXPECT_EQ(answerer.Seen().size(), GetParam().answers.size());
    }
    // Neither answer keeps the program open. No only leaves out the list, and the preferences
    // checked below are stored either way.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QFileInfo::exists(ListFile()), GetParam().listKept);
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("LastTab")), QStringLiteral("0"));
}

const QString kYes = QStringLiteral("btnYes");
const QString kNo = QStringLiteral("btnNo");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, LongListQuitTest, ::testing::Values(
    LongListCase{"CloseBoxYes", QuitBy::CloseBox, {kYes}, true},
    LongListCase{"CloseBoxNo", QuitBy::CloseBox, {kNo}, false},
    LongListCase{"QuitCommandYes", QuitBy::QuitCommand, {kYes}, true},
    LongListCase{"QuitCommandNo", QuitBy::QuitCommand, {kNo}, false},
    LongListCase{"ToolbarYes", QuitBy::Toolbar, {kYes}, true},
    LongListCase{"ToolbarNo", QuitBy::Toolbar, {kNo}, false}
), [](const ::testing::TestParamInfo<LongListCase>& testCase) { return std::string(testCase.param.name); });
// clang-format on

// The session's end (a logout) cannot wait for an answer: the long list is
// saved as on "Yes", and nothing comes up.
TEST_F(OpenCloseTest, SessionEndSavesALongListWithoutAsking)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Save=True")});
    MainWindow& window = Start();
    const QStringList files = AddFiles(200);
    {
        // It is given no answers, as it is only there to notice a window that comes up against
        // expectation.
        ModalAnswerer nothingComesUp;
        window.EndSession();
        FlushQueuedQuit();
        EXPECT_TRUE(nothingComesUp.Seen().isEmpty());
    }
    EXPECT_FALSE(window.isVisible());
    // The list is saved whole and in order, although nobody said yes to the long saving.
    EXPECT_EQ(SavedLines(), files);
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("LastTab")), QStringLiteral("0"));
}

// The session ends while the user is being asked about a long list: the
// question closes unanswered, which is no "No": the list is saved as on
// "Yes". While the question is open, the list of the last quit is still
// on disk.
struct QuitRoad
{
    const char* name;
    QuitBy by;
};

void PrintTo(const QuitRoad& c, std::ostream* out)
{
    *out << c.name;
}

class SessionEndDuringTheQuestionTest : public OpenCloseTest, public ::testing::WithParamInterface<QuitRoad>
{
};

TEST_P(SessionEndDuringTheQuestionTest, SavesTheListAndEnds)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Save=True")});
    MainWindow& window = Start();
    // Written after the start, because with Save on an existing list would be loaded and its line
    // would become a row of this window.
    const QByteArray lastQuit = LeaveListOfTheLastQuit();
    const QStringList files = AddFiles(200);
    QStringList asked;
    QByteArray onDiskWhileAsked;
    {
        // The code runs inside the open question, so the session ends while the quit that asked is
        // still waiting further down the call stack.
        EachModalWindow atTheQuestion([&](QDialog* question) {
            asked.append(MessageOf(question));
            // Read before EndSession(), since that may already write the new list.
            onDiskWhileAsked = Bytes(ListFile());
            window.EndSession();
        });
        Quit(window, GetParam().by);
        for (int i = 0; i < 3; ++i)
            FlushQueuedQuit();
    }
    // Compared with a list of one message, so both the text and the fact that it was asked only
    // once are checked.
    EXPECT_EQ(asked, QStringList{kLongListQuestion});
    EXPECT_EQ(onDiskWhileAsked, lastQuit);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(SavedLines(), files);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Roads, SessionEndDuringTheQuestionTest, ::testing::Values(
    QuitRoad{"CloseBox", QuitBy::CloseBox},
    QuitRoad{"QuitCommand", QuitBy::QuitCommand},
    QuitRoad{"Toolbar", QuitBy::Toolbar}
), CaseName<QuitRoad>);
// clang-format on

// Whichever road the quit takes, it saves once: the rule set, the
// preferences and the item list are each written once, whole.
class QuitSavesOnceTest : public OpenCloseTest, public ::testing::WithParamInterface<QuitRoad>
{
};

TEST_P(QuitSavesOnceTest, EachFileIsWrittenOnce)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Save=True")});
    MainWindow& window = Start();
    const QStringList files = AddFiles(2);
    // The rule, its text and the tab are changed from their defaults, so the saved files can be
    // told from untouched ones by their content.
    Get<QCheckBox>(u"cbAddPrefix")->setChecked(true);
    Get<QLineEdit>(u"edAddPrefix")->setText(QStringLiteral("new_"));
    Get<QTabWidget>(u"TabPanel1")->setCurrentIndex(2);
    // The folder has to exist before it can be watched.
    ASSERT_TRUE(Folders::EnsureDocuments());
    // Both watchers start after the window and its rows are set up, so they count only what the
    // quit writes.
    FolderEvents documents(Folders::Documents());
    FolderEvents preferences(Folders::Preferences());
    ASSERT_TRUE(documents.IsValid() && preferences.IsValid());

    Quit(window, GetParam().by);
    // The extra rounds give a second, queued quit time to save again, which would raise the counts
    // below.
    for (int i = 0; i < 3; ++i)
        FlushQueuedQuit();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(documents.Writes(kRuleSetFile), 1);
    EXPECT_EQ(documents.Writes(kListFile), 1);
    EXPECT_EQ(preferences.Writes(QFileInfo(PrefsPath()).fileName()), 1);
    // The newlines on both sides make this a match of a whole line, so a longer value or a key
    // that merely ends the same would not pass.
    EXPECT_TRUE(Bytes(Folders::Documents() + kRuleSetFile).contains("\nedAddPrefix=new_\n"));
    EXPECT_EQ(SavedLines(), files);
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("LastTab")), QStringLiteral("2"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("LastProfile")), Folders::Documents() + kRuleSetFile);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Roads, QuitSavesOnceTest, ::testing::Values(
    QuitRoad{"CloseBox", QuitBy::CloseBox},
    QuitRoad{"QuitCommand", QuitBy::QuitCommand},
    QuitRoad{"Toolbar", QuitBy::Toolbar}
), CaseName<QuitRoad>);
// clang-format on

// Files that cannot be written (a full disk, played by the file-size limit,
// which binds root too): whichever road the quit takes, the user is told
// once which files and why, each file of the last quit stays as it was, and
// the program quits all the same.
class QuitThatCannotSaveTest : public OpenCloseTest, public ::testing::WithParamInterface<QuitRoad>
{
};

TEST_P(QuitThatCannotSaveTest, TellsEachFileOnceLeavesItWholeAndQuits)
{
    WritePrefs({QStringLiteral("ShowNotice=False"), QStringLiteral("Save=True")});
    MainWindow& window = Start();
    const QByteArray lastQuit = LeaveListOfTheLastQuit();
    AddFiles(3);
    Get<QCheckBox>(u"cbAddPrefix")->setChecked(true);
    // Writes the rule set once without a limit, with the prefix box on but its text still empty.
    // This stands for the file of the last quit and must survive the failed saving.
    window.SaveOptions(false);
    const QString ruleSet = Folders::Documents() + kRuleSetFile;
    const QByteArray rulesOfTheLastQuit = Bytes(ruleSet);
    ASSERT_TRUE(rulesOfTheLastQuit.contains("\ncbAddPrefix=True\n"));
    const QByteArray prefsOfTheLastQuit = Bytes(PrefsPath());
    // Changed only after the files were read, so a saving that went through by mistake would give
    // different bytes.
    Get<QLineEdit>(u"edAddPrefix")->setText(QStringLiteral("new_"));
    Get<QTabWidget>(u"TabPanel1")->setCurrentIndex(2);

    ModalAnswerer answerer({QStringLiteral("btnOk")});
    {
        // The limit is the 27 bytes of the old list. Three new paths of at least 14 bytes each
        // with their newlines make 42 or more, so the new list cannot fit. The limit ends with
        // this block, before the files are read again.
        const FileSizeLimit limit(rlim_t(lastQuit.size()));
        ASSERT_TRUE(limit.IsSet());
        Quit(window, GetParam().by);
        for (int i = 0; i < 3; ++i)
            FlushQueuedQuit();
    }

    EXPECT_EQ(answerer.Seen(), QStringList{QStringLiteral("NotifyWindow")});
    // One window tells of all three files, in the order rule set, preferences, list. Passing the
    // paths in a single arg() call fills the places in one go, so a percent sign in a path cannot
    // be taken for a place.
    EXPECT_EQ(answerer.Messages(), QStringList{QStringLiteral("Unable to save %1: File too large.\n"
                                                              "Unable to save %2: File too large.\n"
                                                              "Unable to save %3: File too large.")
                                                   .arg(ruleSet, PrefsPath(), ListFile())});
    EXPECT_FALSE(window.isVisible());
    // The old bytes must be there in full, neither cut off at the limit nor emptied by the attempt
    // to write.
    EXPECT_EQ(Bytes(ruleSet), rulesOfTheLastQuit);
    EXPECT_EQ(Bytes(PrefsPath()), prefsOfTheLastQuit);
    EXPECT_EQ(Bytes(ListFile()), lastQuit);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Roads, QuitThatCannotSaveTest, ::testing::Values(
    QuitRoad{"CloseBox", QuitBy::CloseBox},
    QuitRoad{"QuitCommand", QuitBy::QuitCommand},
    QuitRoad{"Toolbar", QuitBy::Toolbar}
), CaseName<QuitRoad>);
// clang-format on

TEST_F(OpenCloseTest, QuitRoutineReturnsBeforeTheQuitIsActedOn)
{
    WritePrefs({QStringLiteral("ShowNotice=False")});
    MainWindow& window = Start();
    // DoQuit() only queues the quit, so the code that called it can finish with the window still
    // there. The window closes once the flush lets the queued quit through.
    window.DoQuit();
    EXPECT_TRUE(window.isVisible()) << "the quit waits for the current event to end";
    FlushQueuedQuit();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
