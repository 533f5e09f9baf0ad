// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on screens smaller than its layout: the item list gives up
// height first, down to a few rows; below that the content scrolls, so that
// every control can still be reached, by scrolling and by the keyboard. On
// laptop screens at each scale and under the desktops' fonts, the window
// opens with its whole frame on the screen, and at least at its laid-out
// size along each way the screen's free area holds it, the first start
// included.
#include "app/DesktopFonts.h"
#include "app/LayoutChecks.h"
#include "app/MainWindowHarness.h"
#include "app/ShellHarness.h"

#include "app/mainwindow/MainWindowLayout.h"
#include "app/shell/LayoutScale.h"
#include "common/CaseName.h"

#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// The view the content scrolls in, where the window has one.
QScrollArea* Scroller(MainWindow& window)
{
    return window.findChild<QScrollArea*>(u"ContentScroller"_s);
}

// Where the window shows its content, in window coordinates: the view it
// scrolls in (or the central widget), as far as the window and its screen's
// free area show it.
QRect View(MainWindow& window)
{
    const QScrollArea* scroller = Scroller(window);
    const QWidget* view = scroller != nullptr ? scroller->viewport() : window.centralWidget();
    const QRect free = window.screen()->availableGeometry();
    return QRect(view->mapTo(&window, QPoint(0, 0)), view->size()) & window.rect()
           & QRect(window.mapFromGlobal(free.topLeft()), free.size());
}

// Whether the window shows a scroll bar for its content along orientation.
bool Scrolls(MainWindow& window, Qt::Orientation orientation)
{
    const QScrollArea* scroller = Scroller(window);
    if (scroller == nullptr)
        return false;
    return orientation == Qt::Vertical ? scroller->verticalScrollBar()->isVisible()
                                       : scroller->horizontalScrollBar()->isVisible();
}

// Along one axis: a control the view can hold is shown whole; a longer one
// begins at the view's near edge, give or take a few pixels, and fills it.
bool ShownAlong(int start, int length, int view)
{
    if (length <= view)
        return start >= 0 && start + length <= view;
    return start >= 0 && start <= 8 && start + length >= view;
}

void ExpectShown(MainWindow& window, const QWidget* control)
{
    const QRect view = View(window);
    const QRect shown(control->mapTo(&window, QPoint(0, 0)) - view.topLeft(), control->size());
    EXPECT_TRUE(ShownAlong(shown.x(), shown.width(), view.width())
                && ShownAlong(shown.y(), shown.height(), view.height()))
        << control->objectName().toStdString() << " at " << shown.x() << "," << shown.y() << " "
        << shown.width() << "x" << shown.height() << " in a view of " << view.width() << "x" << view.height();
}

// Scrolls the content away from where a control will be looked for.
void ScrollAway(MainWindow& window, bool down)
{
    if (QScrollArea* scroller = Scroller(window)) {
        scroller->verticalScrollBar()->setValue(down ? 100000 : 0);
        scroller->horizontalScrollBar()->setValue(down ? 0 : 100000);
    }
}

// Scrolls the content as far as a user would to see control: its far
// corner, then its near one.
void ScrollTo(MainWindow& window, const QWidget* control)
{
    QScrollArea* scroller = Scroller(window);
    if (scroller == nullptr)
        return;
    const QRect rect(control->mapTo(scroller->widget(), QPoint(0, 0)), control->size());
    // The scroll area shows a point only short of the edge it scrolls to.
    scroller->ensureVisible(rect.right() + 1, rect.bottom() + 1, 0, 0);
    scroller->ensureVisible(rect.left(), rect.top(), 0, 0);
    QCoreApplication::processEvents();
}

// Every control of the window and of each rule page stands in the view once
// it has the focus (the window scrolls to it) or, when it takes none, once
// the user scrolled to it.
void ExpectEveryControlReachable(MainWindow& window)
{
    auto* panel = window.Control<QTabWidget>(u"TabPanel1");
    for (int page = 0; page <= panel->count(); ++page) {
        if (page > 0)
            panel->setCurrentIndex(page - 1);
        QCoreApplication::processEvents();
        for (const MainWindowLayout::ControlLayout& layout : MainWindowLayout::Controls()) {
            if (layout.page != page)
                continue;
            QWidget* control = window.Control(layout.name);
            if (control->isHidden())
                continue;
            // Away first, so that each control is scrolled to from afar.
            ScrollAway(window, page % 2 != 0);
            if (control->focusPolicy() != Qt::NoFocus && control->isEnabled()) {
                // The focus comes from elsewhere, as the keyboard or a click
                // brings it; a control with a focus proxy (the tab panel's
                // tab row) shows the proxy.
                if (QWidget* before = QApplication::focusWidget())
                    before->clearFocus();
                control->setFocus();
                QCoreApplication::processEvents();
                QWidget* focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr) << layout.name.toString().toStdString();
                ASSERT_TRUE(focused == control || control->isAncestorOf(focused));
                ExpectShown(window, focused);
            } else {
                ScrollTo(window, control);
                ExpectShown(window, control);
            }
        }
    }
}

// The list shows at least this many whole rows below its heading.
void ExpectListShowsRows(MainWindow& window, int rows)
{
    auto* list = window.Control<QTableView>(u"Listbox1");
    EXPECT_GE(list->viewport()->height(), rows * list->verticalHeader()->defaultSectionSize())
        << list->viewport()->height() << " px for rows of " << list->verticalHeader()->defaultSectionSize();
}

// The window's controls stand one below the other as laid out: list, tab
// panel, then the count and the box side by side.
void ExpectNoOverlap(MainWindow& window)
{
    const QRect list = window.Control(u"Listbox1")->geometry();
    const QRect panel = window.Control(u"TabPanel1")->geometry();
    const QRect count = window.Control(u"stCount")->geometry();
    const QRect box = window.Control(u"cbOnlySelected")->geometry();
    EXPECT_LT(list.bottom(), panel.top());
    EXPECT_LT(panel.bottom(), count.top());
    EXPECT_LT(panel.bottom(), box.top());
    EXPECT_LT(count.right(), box.left());
}

// The whole frame of the window lies on the screen's free area.
void ExpectFrameOnScreen(MainWindow& window)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " on "
        << available.width() << "x" << available.height();
}

// Along each way that the screen's free area holds the window at its
// laid-out size (the layout tables at the desktop's font, as wide as the
// toolbar with every item, and beside a scroll bar where the content scrolls
// up and down), the window is at least that large and its content does not
// scroll; where the width is held, the toolbar shows every item and every
// caption of every page is whole.
void ExpectAtLeastLaidOutWhereTheScreenHoldsIt(MainWindow& window)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize content = window.centralWidget()->size();
    const QSize chrome = window.frameGeometry().size() - content;
    auto* toolbar = window.findChild<Toolbar1*>();
    ASSERT_NE(toolbar, nullptr);
    const QSize tables = LayoutScale::Scaled(MainWindowLayout::kContentSize, LayoutScale::Factor());
    const QSize laidOut(std::max(tables.width(), toolbar->sizeHint().width()), tables.height());
    const std::string facts = "content " + std::to_string(content.width()) + "x"
                              + std::to_string(content.height()) + ", laid out "
                              + std::to_string(laidOut.width()) + "x" + std::to_string(laidOut.height())
                              + ", frame adds " + std::to_string(chrome.width()) + "x"
                              + std::to_string(chrome.height()) + " on " + std::to_string(available.width())
                              + "x" + std::to_string(available.height());
    SCOPED_TRACE(facts);
    const int scrollBar = Scrolls(window, Qt::Vertical) ? Scroller(window)->verticalScrollBar()->width() : 0;
    if (laidOut.width() + scrollBar + chrome.width() <= available.width()) {
        EXPECT_GE(content.width(), laidOut.width());
        EXPECT_FALSE(Scrolls(window, Qt::Horizontal));
        ExpectToolbarWhole(toolbar);
        auto* panel = window.Control<QTabWidget>(u"TabPanel1");
        for (int page = 0; page < panel->count(); ++page) {
            panel->setCurrentIndex(page);
            QCoreApplication::processEvents();
            ExpectEverythingFits(&window);
        }
        panel->setCurrentIndex(0);
    }
    if (laidOut.height() + chrome.height() <= available.height()) {
        EXPECT_GE(content.height(), laidOut.height());
        EXPECT_FALSE(Scrolls(window, Qt::Vertical));
    }
}

// The window is the active one, so that the focus moves in it.
void Activate(MainWindow& window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

class SmallWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(Activate(Window()));
    }
};

TEST_F(SmallWindowTest, ItemListGivesUpHeightFirstAndNothingScrolls)
{
    GrowBy({0, -60});
    EXPECT_EQ(ContentRect(Get<QWidget>(u"Listbox1"_s)), QRect(20, 14, 532, 229));
    EXPECT_EQ(ContentRect(Get<QWidget>(u"TabPanel1"_s)), QRect(20, 249, 532, 201));
    EXPECT_EQ(ContentRect(Get<QWidget>(u"stCount"_s)), QRect(20, 462, 255, 20));
    EXPECT_EQ(ContentRect(Get<QWidget>(u"cbOnlySelected"_s)), QRect(353, 462, 199, 20));
    EXPECT_EQ(Content()->size(), QSize(572, 496));
    EXPECT_FALSE(Scrolls(Window(), Qt::Vertical));
    EXPECT_FALSE(Scrolls(Window(), Qt::Horizontal));
}

TEST_F(SmallWindowTest, BelowAFewRowsOfTheListTheContentScrolls)
{
    GrowBy({-272, -356});
    EXPECT_EQ(Window().centralWidget()->size(), QSize(300, 200));
    ExpectListShowsRows(Window(), MainWindowLayout::kListSmallestRows);
    EXPECT_TRUE(Scrolls(Window(), Qt::Vertical));
    EXPECT_TRUE(Scrolls(Window(), Qt::Horizontal));
    ExpectNoOverlap(Window());
    ExpectEveryControlReachable(Window());
}

TEST_F(SmallWindowTest, TheWindowCanBeMadeSmallerThanAScaledLaptopScreen)
{
    // 1280 x 720 at scale 2 leaves 640 x 360 logical pixels, panels and
    // title bar included.
    EXPECT_LE(Window().minimumSizeHint().width(), 480);
    EXPECT_LE(Window().minimumSizeHint().height(), 240);
    Window().resize(Window().minimumSizeHint());
    QCoreApplication::processEvents();
    EXPECT_EQ(Window().size(), Window().minimumSizeHint());
    ExpectEveryControlReachable(Window());
}

TEST_F(SmallWindowTest, EachControlTheKeyboardReachesIsScrolledIntoView)
{
    GrowBy({-272, -356});
    ASSERT_EQ(Window().centralWidget()->size(), QSize(300, 200));
    auto* panel = Get<QTabWidget>(u"TabPanel1"_s);
    for (int page = 0; page < panel->count(); ++page) {
        panel->setCurrentIndex(page);
        Get<QWidget>(u"Listbox1"_s)->setFocus();
        QCoreApplication::processEvents();
        // Once round the window's focus chain.
        QSet<QWidget*> reached;
        for (int step = 0; step < 60; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (reached.contains(focus))
                break;
            reached.insert(focus);
            if (Content()->isAncestorOf(focus))
                ExpectShown(Window(), focus);
        }
        EXPECT_TRUE(reached.contains(Get<QWidget>(u"cbOnlySelected"_s))) << "page " << page;
    }
}

// --- Laptop screens at each scale, in a process of their own each -------------

// Set, to the screen's name, in the process of a screen that LaptopScreens
// starts.
constexpr char kLaptopScreen[] = "TESSIVAR_TEST_LAPTOP_SCREEN";

struct LaptopScreen
{
    const char* name;
    int width;
    int height;
    const char* scale;
};

void PrintTo(const LaptopScreen& c, std::ostream* out)
{
    *out << c.name;
}

struct StoredWindow
{
    const char* name;
    QStringList prefs;
};

// Nothing stored; a size stored on a larger screen; a size stored smaller
// than the layout.
const StoredWindow kStoredWindows[] = {
    {"NothingStored", {}},
    {"StoredOnALargerScreen", {u"X=300"_s, u"Y=200"_s, u"W=1500"_s, u"H=1000"_s}},
    {"StoredSmall", {u"X=10"_s, u"Y=10"_s, u"W=420"_s, u"H=260"_s}},
};

// Places window before the desktop frames it, then shows it in state,
// framed: as a desktop that frames a window only once it is shown.
void PlaceUnframedThenShow(MainWindow& window, Qt::WindowState state)
{
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.SetWindowPos();
    window.setWindowFlag(Qt::FramelessWindowHint, false);
    window.setWindowState(state);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
}

class OnLaptopScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kLaptopScreen))
            GTEST_SKIP() << "runs only in the process of a screen that LaptopScreens starts";
    }
};

TEST_F(OnLaptopScreen, WindowOpensOnTheScreenWithEveryControlInReach)
{
    for (const DesktopFont& font : kDesktopFonts) {
        for (const StoredWindow& stored : kStoredWindows) {
            SCOPED_TRACE(std::string(font.name) + " " + stored.name);
            DesktopFontGuard desktopFont;
            ASSERT_NO_FATAL_FAILURE(desktopFont.Install(font));
            ClearHome();
            if (!stored.prefs.isEmpty())
                WritePrefs(stored.prefs);

            MainWindow window{AppServices{}};
            window.SetWindowPos();
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            ASSERT_NO_FATAL_FAILURE(Activate(window));
            QCoreApplication::processEvents();
            ExpectFrameOnScreen(window);
            ExpectNoOverlap(window);
            ExpectListShowsRows(window, MainWindowLayout::kListSmallestRows);
            ExpectAtLeastLaidOutWhereTheScreenHoldsIt(window);
            ExpectEveryControlReachable(window);
        }
    }
}

// The program's own first start: the application's opening step writes the
// first-run preferences, the window then opens from them.
TEST_F(OnLaptopScreen, TheFirstStartOpensAtLeastAtTheLaidOutSizeWhereTheScreenHoldsIt)
{
    for (const DesktopFont& font : kDesktopFonts) {
        SCOPED_TRACE(font.name);
        DesktopFontGuard desktopFont;
        ASSERT_NO_FATAL_FAILURE(desktopFont.Install(font));
        ClearHome();
        // The first-run notice, answered with its OK button.
        ModalAnswerer answerer({u"PushButton2"_s});
        MainWindow window{AppServices{}};
        App::Serve(window);
        App::Open(window, {});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_NO_FATAL_FAILURE(Activate(window));
        QCoreApplication::processEvents();
        EXPECT_EQ(answerer.Seen(), QStringList({u"NoticeWindow"_s}));
        EXPECT_TRUE(PrefsLines().contains(u"W=572"_s)) << PrefsLines().join(u' ').toStdString();
        ExpectFrameOnScreen(window);
        ExpectAtLeastLaidOutWhereTheScreenHoldsIt(window);
        ExpectEveryControlReachable(window);
    }
}

TEST_F(OnLaptopScreen, AFrameTheDesktopAddsOnceTheWindowIsShownStaysOnTheScreen)
{
    for (const DesktopFont& font : kDesktopFonts) {
        SCOPED_TRACE(font.name);
        DesktopFontGuard desktopFont;
        ASSERT_NO_FATAL_FAILURE(desktopFont.Install(font));
        ClearHome();
        MainWindow window{AppServices{}};
        // The window fills the screen's height where the layout is taller.
        ASSERT_NO_FATAL_FAILURE(PlaceUnframedThenShow(window, Qt::WindowNoState));
        ExpectFrameOnScreen(window);
    }
}

TEST_F(OnLaptopScreen, AWindowTheDesktopMaximizesKeepsTheSizeTheDesktopGaveIt)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ClearHome();
    MainWindow window{AppServices{}};
    ASSERT_NO_FATAL_FAILURE(PlaceUnframedThenShow(window, Qt::WindowMaximized));
    EXPECT_TRUE(window.isMaximized());
    // At a fractional scale, the area's edges fall between logical pixels.
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(available.adjusted(-1, -1, 1, 1).contains(frame)
                && frame.contains(available.adjusted(1, 1, -1, -1)))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
        << available.width() << "x" << available.height();
}

class LaptopScreens : public ::testing::TestWithParam<LaptopScreen>
{
};

TEST_P(LaptopScreens, OpenTheWindowWithinReach)
{
    if (!qEnvironmentVariableIsEmpty(kLaptopScreen))
        GTEST_SKIP() << "already on a laptop screen";
    const LaptopScreen& screen = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The offscreen platform's one screen, at the laptop's size, with frames
    // round the windows as a desktop draws them.
    const QString config = folder.filePath(u"screen.json"_s);
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "laptop", "x": 0, "y": 0, )"
                       R"("width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96}]})")
            .arg(screen.width)
            .arg(screen.height)
            .toUtf8());
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + config);
    environment.insert(u"QT_SCALE_FACTOR"_s, QString::fromLatin1(screen.scale));
    environment.insert(QString::fromLatin1(kLaptopScreen), QString::fromLatin1(screen.name));
    // The process runs its cases whole, whatever share of them this one runs.
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=OnLaptopScreen.*"_s});
    ASSERT_TRUE(process.waitForFinished(300000));
    const QString report = QString::fromUtf8(process.readAll());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << report.toStdString();
    const qsizetype ran = report.count(u"[ RUN      ] OnLaptopScreen."_s);
    EXPECT_GT(ran, 0) << report.toStdString();
    EXPECT_EQ(report.count(u"[       OK ] OnLaptopScreen."_s), ran) << report.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scales, LaptopScreens, ::testing::Values(
    LaptopScreen{"Laptop1366x768AtOne", 1366, 768, "1"},
    LaptopScreen{"Laptop1366x768AtOneAndAHalf", 1366, 768, "1.5"},
    LaptopScreen{"Laptop1366x768AtTwo", 1366, 768, "2"},
    LaptopScreen{"Laptop1280x720AtOne", 1280, 720, "1"},
    LaptopScreen{"Laptop1280x720AtOneAndAHalf", 1280, 720, "1.5"},
    LaptopScreen{"Laptop1280x720AtTwo", 1280, 720, "2"}
), CaseName<LaptopScreen>);
// clang-format on

} // namespace
