// SPDX-License-Identifier: GPL-3.0-or-later
// The windows under the fonts of common desktops: every caption and label
// fits its control, the tab row shows all seven tabs, the toolbar shows all
// its items, and the main window at its laid-out size fits a 1280 x 800
// screen; and how the layout tables grow with the font.
#include "app/DesktopFonts.h"
#include "app/LayoutChecks.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/Toolbar1.h"
#include "app/shell/LayoutScale.h"
#include "app/windows/AboutWindow.h"
#include "app/windows/MessageBoxes.h"
#include "app/windows/NoticeWindow.h"
#include "app/windows/PrefsWindow.h"
#include "common/CaseName.h"
#include "support/Desktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a window or message under one desktop font at a time and checks that its text fits, then
// checks the scaling arithmetic with plain numbers. AllCases pairs each font of kDesktopFonts with
// each row of kSurfaces, and the fixture installs the pair's font before the test body runs. The
// body switches on the Surface value to pick a check for a main window tab, a single window or a
// set of messages. The tests after it call LayoutScale directly and need no window.
enum class Surface {
    RemoveTab,
    AddTab,
    ReplaceTab,
    NumberTab,
    ListTab,
    BuildTab,
    NameExtensionTab,
    Preferences,
    About,
    Notice,
    Question,
    MessageSheet,
    MessageBox,
};

struct SurfaceName
{
    Surface surface;
    const char* name;
};

// AllCases walks this table, not the enum, so a surface without a row here would get no test.
const SurfaceName kSurfaces[] = {
    {Surface::RemoveTab, "RemoveTab"},
    {Surface::AddTab, "AddTab"},
    {Surface::ReplaceTab, "ReplaceTab"},
    {Surface::NumberTab, "NumberTab"},
    {Surface::ListTab, "ListTab"},
    {Surface::BuildTab, "BuildTab"},
    {Surface::NameExtensionTab, "NameExtensionTab"},
    {Surface::Preferences, "Preferences"},
    {Surface::About, "About"},
    {Surface::Notice, "Notice"},
    {Surface::Question, "Question"},
    {Surface::MessageSheet, "MessageSheet"},
    {Surface::MessageBox, "MessageBox"},
};

// The longest messages that each kind of message window shows.
const QStringList kQuestions = {
    QStringLiteral("There were errors during the renaming. Do you want to view the fail log?"),
    QStringLiteral("Saving (and/or loading) the list may take a long time, continue?"),
};
const QStringList kSheetMessages = {
    QStringLiteral("The rename column has duplicate entries, this must be corrected."),
};
const QStringList kBoxMessages = {
    QStringLiteral("Help manual was not found, it is missing from the resources."),
    QStringLiteral("Unable to display the folder in the file manager."),
};

// One font on one surface. The name is a std::string because it is joined at run time, while
// SurfaceName only points at literals.
struct LayoutCase
{
    std::string name;
    DesktopFont font;
    Surface surface;
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<LayoutCase> AllCases()
{
    std::vector<LayoutCase> cases;
    for (const DesktopFont& font : kDesktopFonts) {
        for (const SurfaceName& surface : kSurfaces)
            cases.push_back({std::string(font.name) + '_' + surface.name, font, surface.surface});
    }
    return cases;
}

class LayoutUnderFont : public ::testing::TestWithParam<LayoutCase>
{
protected:
    // The font has to be in place before the body runs, because the checks make or fetch their
    // windows there and measure them under it.
    void SetUp() override { m_font.Install(GetParam().font); }

    // The tab is the zero-based page of TabPanel1, 0 for RemoveTab up to 6 for NameExtensionTab.
    void CheckMainWindowTab(int tab)
    {
        MainWindow window{AppServices{}};
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Control<QTabWidget>(u"TabPanel1")->setCurrentIndex(tab);
        // Changing the page can leave layout and resize events in the queue; they are handled here
        // so that the checks measure the settled page.
        QCoreApplication::processEvents();
        ExpectEverythingFits(&window);
        ExpectToolbarWhole(window.findChild<Toolbar1*>());
        // frameGeometry counts the window's frame as well as its content, so a title bar takes its
        // part of the 1280 x 800.
        EXPECT_LE(window.frameGeometry().width(), 1280);
        EXPECT_LE(window.frameGeometry().height(), 800);
    }

    // Takes the window over and deletes it after the check, shared windows included, so a caller
    // must not use the pointer afterwards.
    void CheckWindow(QWidget* window)
    {
        QPointer<QWidget> guard = window;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ExpectEverythingFits(window);
        // The QPointer turns null if the window was destroyed while it was shown, and deleting
        // null does nothing.
        delete guard;
    }

    // Each message gets its own call of make, because CheckWindow deletes the window before the
    // next round. The plain function pointer accepts both a static Shared and a lambda without
    // captures; callers name Window themselves, as it cannot be deduced from a lambda.
    template <class Window>
    void CheckMessages(const QStringList& messages, Window* (*make)())
    {
        for (const QString& message : messages) {
            Window* window = make();
            window->SetMessage(message);
            CheckWindow(window);
        }
    }

private:
    DesktopFontGuard m_font;
};

TEST_P(LayoutUnderFont, EveryCaptionFitsItsControl)
{
    switch (GetParam().surface) {
    case Surface::RemoveTab: return CheckMainWindowTab(0);
    case Surface::AddTab: return CheckMainWindowTab(1);
    case Surface::ReplaceTab: return CheckMainWindowTab(2);
    case Surface::NumberTab: return CheckMainWindowTab(3);
    case Surface::ListTab: return CheckMainWindowTab(4);
    case Surface::BuildTab: return CheckMainWindowTab(5);
    case Surface::NameExtensionTab: return CheckMainWindowTab(6);
    case Surface::Preferences: return CheckWindow(PrefsWindow::Shared());
    case Surface::About: return CheckWindow(AboutWindow::Shared(SystemDesktop::Instance()));
    case Surface::Notice: return CheckWindow(NoticeWindow::Shared());
    case Surface::Question: return CheckMessages<AskWindow>(kQuestions, [] { return new AskWindow; });
    case Surface::MessageSheet: return CheckMessages<NotifyWindow>(kSheetMessages, &NotifyWindow::Shared);
    case Surface::MessageBox: return CheckMessages<NotifyBoxWindow>(kBoxMessages, &NotifyBoxWindow::Shared);
    }
}

// Gives thirteen tests for each desktop font, one for each row of kSurfaces.
INSTANTIATE_TEST_SUITE_P(DesktopFonts, LayoutUnderFont, ::testing::ValuesIn(AllCases()),
                         CaseName<LayoutCase>);

QFont Font(const char* family, double points)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    return font;
}

// Six points would give about 0.67 of the nine-point size, yet the factor stays at 1, so a small
// font does not shrink the layout.
TEST(LayoutScaleFactor, IsOneAtTheTablesFontAndNeverLess)
{
    EXPECT_DOUBLE_EQ(LayoutScale::Factor(Font("DejaVu Sans", 9)), 1.0);
    EXPECT_DOUBLE_EQ(LayoutScale::Factor(Font("DejaVu Sans", 6)), 1.0);
}

TEST(LayoutScaleFactor, FollowsTheWidthOfAWiderFontAndTheLinesOfATallerOne)
{
    // DejaVu Sans is as wide as it is tall: twice the size, twice the room.
    EXPECT_NEAR(LayoutScale::Factor(Font("DejaVu Sans", 18)), 2.0, 0.02);
    // Noto Sans runs narrower but its lines stand taller: the lines decide.
    const QFont noto = Font("Noto Sans", 10);
    EXPECT_NEAR(LayoutScale::Factor(noto), QFontMetricsF(noto).height() / 16.0, 0.005);
}

// The far edges are scaled and the size follows from them. At 1.25 the top 14 becomes 17.5,
// rounded to 18, and the lower edge 303 becomes 378.75, rounded to 379, which leaves a height of
// 361.
TEST(LayoutScaleScaled, ScalesEdgesSoThatTouchingControlsStillTouch)
{
    const QRect list(20, 14, 532, 289);
    const QRect panel(20, 309, 532, 201);
    EXPECT_EQ(LayoutScale::Scaled(list, 1.0), list);
    EXPECT_EQ(LayoutScale::Scaled(list, 1.25), QRect(25, 18, 665, 361));
    const QRect below(20, 303, 532, 6);
    // QRect::bottom() is the last row inside the rectangle, so the edge shared with the next
    // control is one more. Both controls scale the same 303 and so land on the same row.
    EXPECT_EQ(LayoutScale::Scaled(below, 1.37).top(), LayoutScale::Scaled(list, 1.37).bottom() + 1);
    EXPECT_EQ(LayoutScale::Scaled(below, 1.37).bottom() + 1, LayoutScale::Scaled(panel, 1.37).top());
    EXPECT_EQ(LayoutScale::Scaled(QSize(572, 556), 1.1), QSize(629, 612));
}

// Entries with a percent sign pass through unchanged; the others are multiplied and rounded, so 95
// at 1.5 is 142.5 and becomes 143.
TEST(LayoutScaleScaled, ColumnWidthsKeepTheirPercentages)
{
    EXPECT_EQ(LayoutScale::ScaledColumnWidths(QStringLiteral("50%,50%,95,300,400"), 1.5),
              QStringLiteral("50%,50%,143,450,600"));
    EXPECT_EQ(LayoutScale::ScaledColumnWidths(QStringLiteral("50,350"), 1.0), QStringLiteral("50,350"));
}

TEST(LayoutScaleTextSize, TakesItsShareOfTheStandardSize)
{
    EXPECT_DOUBLE_EQ(LayoutScale::TextSize(Font("Cantarell", 11), 11).pointSizeF(), 11.0 * 11 / 13);
    EXPECT_DOUBLE_EQ(LayoutScale::TextSize(Font("Cantarell", 11), 0).pointSizeF(), 11.0);
}

} // namespace
