// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/WindowPlacement.h"

#include "app/shell/Prefs.h"
#include "common/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The stored texts of X, Y, W and H.
struct Texts
{
    // An empty text stands for a value that is not stored, so a case written as {} has no
    // preferences at all. That differs from text without a number, which reads as 0: an empty X
    // centres the window, while "left" puts it at 0.
    const char* x = "";
    const char* y = "";
    // Width and height are those of the content, without the chrome around it.
    const char* w = "";
    const char* h = "";
};

// The texts as the preferences read them.
WindowPlacement::Stored StoredOf(const Texts& texts)
{
    // Uses the preferences' own reader, so the cases cover its rules too: "12abc" reads as 12 and
    // " 7.9" as 7.
    const auto read = [](const char* text) { return Prefs::NumberIfStored::Read(QString::fromUtf8(text)); };
    return {read(texts.x), read(texts.y), read(texts.w), read(texts.h)};
}

struct PlacementCase
{
    const char* name;
    Texts stored;
    // A place belongs to the screen whose area contains it, in coordinates shared by all screens.
    // A place on none falls back to the primary, which is why the order matters.
    QList<QRect> screens; // available areas, the primary first
    // The corner is that of the whole frame but the size is that of the content. With 90 of bars,
    // a content 556 high is centred on 800 at (800 - 646) / 2 = 77.
    QRect expected;
    // Last, with a default, so that cases without a frame can leave it out.
    QSize chrome{0, 0}; // menu bar, toolbar and title bar around the content
};

// Lets GoogleTest name the case in a failure instead of dumping the struct's bytes.
void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

// Layout size and minimum are both 572 by 556 here, so no case can end up smaller. Each axis is
// settled by itself: X = 1280 is one past the last column, 1279, and centres, while Y = 5 stays.
// Centring goes by the layout size even if the stored one is wider: a width of 800 still starts at
// 354, not at 240. A width of 1281 does not fit 1280 and falls back to 572 instead of being
// clipped.
TEST_P(PlacementTest, PlacesTheWindow)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(
        WindowPlacement::Place(StoredOf(c.stored), c.screens, {QSize(572, 556), QSize(572, 556), c.chrome}),
        c.expected);
}

// Centring 572 by 556 in this area gives (1280 - 572) / 2 = 354 and (800 - 556) / 2 = 122, the
// numbers that recur in the cases. In an area that starts at 64 and is 1216 wide, its left edge is
// added: 64 + 322 = 386.
const QList<QRect> kScreen{QRect(0, 0, 1280, 800)};
// A second screen right of the first, taller than it.
const QList<QRect> kTwoScreens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
// A second screen left of the primary one, in negative coordinates.
const QList<QRect> kScreenOnTheLeft{QRect(0, 0, 1280, 800), QRect(-1920, 0, 1920, 1080)};
// What a window's frame adds: the menu bar and the toolbar, and a title bar.
const QSize kBars(0, 90);
// Totals for both sides together: the frame's right edge stays on a 1280 wide screen up to X =
// 1280 - 572 - 2 = 706.
const QSize kFramed(2, 120);

// clang-format off
INSTANTIATE_TEST_SUITE_P(StoredPreferences, PlacementTest, ::testing::Values(
    PlacementCase{"FirstRunDefaultsAreCentred", {"-1", "-1", "572", "556"}, kScreen, {354, 122, 572, 556}},
    PlacementCase{"EmptyPreferencesAreCentredAtTheMinimum", {}, kScreen, {354, 122, 572, 556}},
    PlacementCase{"EmptyXCentresLikeMinusOne", {"", "40", "572", "556"}, kScreen, {354, 40, 572, 556}},
    PlacementCase{"EmptyYCentresLikeMinusOne", {"40", "", "572", "556"}, kScreen, {40, 122, 572, 556}},
    PlacementCase{"StoredPlaceIsKept", {"10", "20", "700", "600"}, kScreen, {10, 20, 700, 600}},
    PlacementCase{"ZeroIsOnTheScreen", {"0", "0", "572", "556"}, kScreen, {0, 0, 572, 556}},
    PlacementCase{"XAtTheAvailableWidthIsOffTheScreenAndCentres", {"1280", "5", "572", "556"}, kScreen, {354, 5, 572, 556}},
    PlacementCase{"XOnePixelBeyondCentres", {"1281", "5", "572", "556"}, kScreen, {354, 5, 572, 556}},
    PlacementCase{"YAtTheAvailableHeightIsOffTheScreenAndCentres", {"5", "800", "572", "556"}, kScreen, {5, 122, 572, 556}},
    PlacementCase{"YOnePixelBeyondCentres", {"5", "801", "572", "556"}, kScreen, {5, 122, 572, 556}},
    PlacementCase{"NegativeXCentres", {"-5", "5", "572", "556"}, kScreen, {354, 5, 572, 556}},
    PlacementCase{"CentredForTheLayoutSizeThenWidened", {"-1", "-1", "800", "556"}, kScreen, {354, 122, 800, 556}},
    PlacementCase{"WidthBeyondTheScreenGivesTheMinimum", {"5", "5", "1281", "556"}, kScreen, {5, 5, 572, 556}},
    PlacementCase{"WidthOfTheWholeScreenMovesToItsEdge", {"5", "5", "1280", "800"}, kScreen, {0, 0, 1280, 800}},
    PlacementCase{"NegativeWidthGivesTheMinimum", {"5", "5", "-600", "556"}, kScreen, {5, 5, 572, 556}},
    PlacementCase{"HeightBeyondTheScreenGivesTheMinimum", {"5", "5", "600", "801"}, kScreen, {5, 5, 600, 556}},
    PlacementCase{"NegativeHeightGivesTheMinimum", {"5", "5", "600", "-1"}, kScreen, {5, 5, 600, 556}},
    PlacementCase{"SizeBelowTheMinimumIsRaised", {"5", "5", "100", "0"}, kScreen, {5, 5, 572, 556}},
    PlacementCase{"LeadingNumbersAreRead", {"12abc", " 7.9", "640px", "600.5"}, kScreen, {12, 7, 640, 600}},
    PlacementCase{"TextWithoutNumberReadsAsZero", {"left", "top", "wide", "tall"}, kScreen, {0, 0, 572, 556}},
    PlacementCase{"HugeNumbersCentreAndShrink", {"99999999999", "99999999999", "99999999999", "99999999999"}, kScreen, {354, 122, 572, 556}},
    PlacementCase{"OddHalvesAreCutTowardZero", {}, {QRect(0, 0, 1281, 801)}, {354, 122, 572, 556}},
    PlacementCase{"ScreenSmallerThanTheWindowKeepsItsTopLeftCorner", {}, {QRect(0, 0, 500, 500)}, {0, 0, 572, 556}},
    PlacementCase{"AvailableAreaBelowAPanelCountsFromItsTop", {"-1", "10", "572", "556"}, {QRect(0, 30, 1280, 770)}, {354, 137, 572, 556}},
    PlacementCase{"AvailableAreaRightOfADockCountsFromItsLeft", {"40", "100", "572", "556"}, {QRect(64, 0, 1216, 800)}, {386, 100, 572, 556}},
    PlacementCase{"EdgeAtTheEndOfAnOffsetAreaCentres", {"1280", "100", "572", "556"}, {QRect(64, 0, 1216, 800)}, {386, 100, 572, 556}},
    PlacementCase{"NoScreenLeavesTheWindowWhereItIs", {"10", "10", "700", "600"}, {}, {0, 0, 572, 556}}
), CaseName<PlacementCase>);

// The frame as a whole has to fit. Stored at Y = 300 it would end at 300 + 556 + 90 = 946, so it
// moves up to 800 - 646 = 154. A content height of 780 shrinks to 800 - 90 = 710, but on a screen
// 600 high it stops at the minimum of 556 rather than 510. What still does not fit overhangs at
// the bottom, so the title bar stays in reach.
INSTANTIATE_TEST_SUITE_P(WholeFrame, PlacementTest, ::testing::Values(
    PlacementCase{"MenuBarAndToolbarCountInTheCentring", {}, kScreen, {354, 77, 572, 556}, kBars},
    PlacementCase{"BottomOfTheFrameStaysOnTheScreen", {"100", "300", "572", "556"}, kScreen, {100, 154, 572, 556}, kBars},
    PlacementCase{"RightEdgeOfTheFrameStaysOnTheScreen", {"1000", "100", "572", "556"}, kScreen, {706, 100, 572, 556}, kFramed},
    PlacementCase{"TallStoredSizeShrinksToTheScreen", {"5", "5", "600", "780"}, kScreen, {5, 0, 600, 710}, kBars},
    PlacementCase{"ShrinkingStopsAtTheMinimum", {"5", "5", "600", "780"}, {QRect(0, 0, 1280, 600)}, {5, 0, 600, 556}, kBars},
    PlacementCase{"FrameLargerThanTheScreenKeepsItsTitleBarOnIt", {"5", "300", "572", "556"}, {QRect(0, 30, 1024, 600)}, {5, 30, 572, 556}, kFramed}
), CaseName<PlacementCase>);

// The second screen ends at 1280 + 1920 = 3200, so a frame stored at X = 3000 moves back to 3200 -
// 572 = 2628, and its Y to 1080 - 646 = 434. A width of 1800 is kept there but not at X = 10,
// since the first screen is only 1280 wide. At (100, 900) no screen contains the point, so the
// primary takes over: X = 100 lies on it and stays, Y centres.
INSTANTIATE_TEST_SUITE_P(SeveralScreens, PlacementTest, ::testing::Values(
    PlacementCase{"PlaceOnTheSecondScreenIsKept", {"1500", "100", "572", "556"}, kTwoScreens, {1500, 100, 572, 556}},
    PlacementCase{"TheSecondScreensFirstColumnIsOnIt", {"1280", "100", "572", "556"}, kTwoScreens, {1280, 100, 572, 556}},
    PlacementCase{"FrameKeptWithinTheSecondScreen", {"3000", "900", "572", "556"}, kTwoScreens, {2628, 434, 572, 556}, kBars},
    PlacementCase{"SizeThatOnlyTheSecondScreenHoldsIsKept", {"1300", "10", "1800", "1000"}, kTwoScreens, {1300, 10, 1800, 1000}},
    PlacementCase{"SizeIsMeasuredOnTheScreenOfThePlace", {"10", "10", "1800", "600"}, kTwoScreens, {10, 10, 572, 600}},
    PlacementCase{"PlaceLeftOfThePrimaryScreenIsKept", {"-1000", "50", "572", "556"}, kScreenOnTheLeft, {-1000, 50, 572, 556}},
    PlacementCase{"PlaceBelowTheShorterScreenGoesToThePrimary", {"100", "900", "572", "556"}, kTwoScreens, {100, 122, 572, 556}},
    PlacementCase{"PlaceBeyondEveryScreenIsCentredOnThePrimary", {"5000", "5000", "572", "556"}, kTwoScreens, {354, 122, 572, 556}}
), CaseName<PlacementCase>);
// clang-format on

// A window smaller screens can hold: it opens at least at its laid-out size
// along each axis where the area holds that, whatever is stored, and gives
// up room down to a small minimum where it does not. Below the size that
// shows its content whole, the content scrolls: a window that must scroll
// one way gets the scroll bar's breadth the other way where the area has
// room, lest it scroll both ways.
struct FitCase
{
    const char* name;
    Texts stored;
    // A single available area, passed to Place as a list of one.
    QRect area;
    QSize chrome;
    // As in PlacementCase, the corner of the frame with the size of the content, so the chrome has
    // to be added before checking that the frame lies within the area.
    QRect expected;
    // Left at its default, together with scrollBar, no room is added for a scroll bar: the 911 by
    // 512 area then gives a width of 652, and 667 where both are set.
    QSize whole = {};
    int scrollBar = 0;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

// Keeps the minimum far below the laid-out size, unlike PlacementTest, so that windows here can
// shrink.
class FitTest : public ::testing::TestWithParam<FitCase>
{
};

// The layout at Cantarell 11, and a minimum far below it; the content whole
// below a list of a few rows, and a scroll bar.
const QSize kLaidOut(652, 634);
// The floor for stored sizes too: 50 by 20 is raised to 100 by 80.
const QSize kSmallest(100, 80);
// As wide as the laid-out size but lower, so a window may lose height down to 480 before its
// content scrolls. In an area 622 high, 622 - 120 = 502 is left and the width stays 652.
const QSize kWhole(652, 480);
// The breadth added across the scrolling direction: a window too low for its content becomes 652 +
// 15 = 667 wide, and one too narrow becomes 480 + 15 = 495 high. The area caps it: 660 wide, less
// 2 of frame, leaves 658.
constexpr int kScrollBar = 15;

// Raising to the laid-out size is decided for each axis by what the area holds. A stored 400 by
// 300 becomes 652 by 634 in 1366 by 768, only its width grows in 911 by 512, only its height in
// 640 by 800, and in 640 by 512 it stays as stored.
TEST_P(FitTest, OpensWithinTheAreaAtTheLaidOutSizeOrSmaller)
{
    const FitCase& c = GetParam();
    // The first size is the one centring goes by, so a window widened for its scroll bar still
    // starts where one 652 wide would: (911 - 654) / 2, cut to 128.
    const QRect placed = WindowPlacement::Place(
        StoredOf(c.stored), {c.area}, {kLaidOut, kSmallest, c.chrome, c.whole, c.scrollBar, kLaidOut});
    EXPECT_EQ(placed, c.expected);
    // The whole frame stays on the area whenever the minimum lets it.
    EXPECT_TRUE(c.area.contains(QRect(placed.topLeft(), placed.size() + c.chrome)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SmallScreens, FitTest, ::testing::Values(
    FitCase{"NothingStoredOpensAtTheLaidOutSize", {}, {0, 0, 1280, 800}, kBars, {314, 38, 652, 634}},
    FitCase{"LaptopAtOneAndAHalfGivesUpHeight", {}, {0, 0, 911, 512}, kFramed, {128, 0, 652, 392}},
    FitCase{"LaptopBelowATopBarGivesUpHeight", {"-1", "-1", "652", "634"}, {0, 32, 1366, 736}, kFramed, {356, 32, 652, 616}},
    FitCase{"DoubleScaleOn1280x720GivesUpBoth", {}, {0, 0, 640, 360}, kFramed, {0, 0, 638, 240}},
    FitCase{"StoredSizeBeyondTheAreaGivesTheLaidOutSizeThenFits", {"5", "5", "2000", "2000"}, {0, 0, 911, 512}, kFramed, {5, 0, 652, 392}},
    FitCase{"StoredSmallSizeIsKeptWhereTheAreaCannotHoldTheLayout", {"5", "5", "400", "300"}, {0, 0, 640, 512}, kFramed, {5, 5, 400, 300}},
    FitCase{"StoredSizeBelowTheMinimumIsRaisedToIt", {"5", "5", "50", "20"}, {0, 0, 640, 512}, kFramed, {5, 5, 100, 80}},
    FitCase{"FirstRunDefaultsOpenAtTheLaidOutSizeWhereTheAreaHoldsIt", {"-1", "-1", "572", "556"}, {0, 0, 1366, 768}, kFramed, {356, 7, 652, 634}},
    FitCase{"StoredSmallSizeOpensAtTheLaidOutSizeWhereTheAreaHoldsIt", {"5", "5", "400", "300"}, {0, 0, 1366, 768}, kFramed, {5, 5, 652, 634}},
    FitCase{"StoredLargerSizeIsKept", {"10", "10", "900", "640"}, {0, 0, 1366, 768}, kFramed, {10, 8, 900, 640}},
    FitCase{"StoredSmallWidthIsRaisedWhereOnlyTheWidthIsHeld", {"5", "5", "400", "300"}, {0, 0, 911, 512}, kFramed, {5, 5, 652, 300}},
    FitCase{"FirstRunDefaultsOnAShortAreaAreAsWideAsTheContentAndItsScrollBar", {"-1", "-1", "572", "556"}, {0, 0, 911, 512}, kFramed, {128, 0, 667, 392}, kWhole, kScrollBar},
    FitCase{"StoredSmallHeightIsRaisedWhereOnlyTheHeightIsHeld", {"0", "0", "400", "300"}, {0, 0, 640, 800}, kFramed, {0, 0, 400, 634}},
    FitCase{"ShorterThanTheContentGrowsWiderByTheScrollBar", {}, {0, 0, 683, 384}, kFramed, {14, 0, 667, 264}, kWhole, kScrollBar},
    FitCase{"WiderOnlyAsFarAsTheAreaLets", {}, {0, 0, 660, 384}, kFramed, {0, 0, 658, 264}, kWhole, kScrollBar},
    FitCase{"TallEnoughForTheContentKeepsItsWidth", {}, {0, 0, 911, 622}, kFramed, {128, 0, 652, 502}, kWhole, kScrollBar},
    FitCase{"ShortAndNarrowScrollsBothWays", {}, {0, 0, 640, 360}, kFramed, {0, 0, 638, 240}, kWhole, kScrollBar},
    FitCase{"StoredWideEnoughKeepsItsWidth", {"0", "0", "700", "300"}, {0, 0, 911, 384}, kFramed, {0, 0, 700, 264}, kWhole, kScrollBar},
    FitCase{"NarrowerThanTheContentGrowsTallerByTheScrollBar", {"0", "0", "600", "480"}, {0, 0, 640, 622}, kFramed, {0, 0, 600, 495}, kWhole, kScrollBar}
), CaseName<FitCase>);
// clang-format on

TEST(PlacementCentring, UsesTheCurrentContentSize)
{
    // The first size differs from the minimum to show which of them centring uses. 600 by 600
    // gives (1280 - 600) / 2 = 340 and (800 - 600) / 2 = 100, where the minimum would give 354 and
    // 122.
    const QRect placed = WindowPlacement::Place({}, kScreen, {QSize(600, 600), QSize(572, 556), QSize(0, 0)});
    EXPECT_EQ(placed.topLeft(), QPoint(340, 100));
}

} // namespace
