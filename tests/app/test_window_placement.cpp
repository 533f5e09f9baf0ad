// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The stored texts of X, Y, W and H.
struct Texts
{
    // The fields default to empty texts, so a case written with {} stands for preferences that
    // hold nothing.
    const char* x = "";
    const char* y = "";
    const char* w = "";
    const char* h = "";
};

struct PlacementCase
{
    const char* name;
    Texts stored;
    // The area windows may cover, which need not start at (0, 0). With QRect(0, 30, 1280, 770) a
    // stored y of 10 lies above the area, so y is centred: 30 + (770 - 556) / 2 = 137.
    QRect available;
    // Position and size are judged separately for each axis: a bad x centres x alone, and a bad
    // width changes the width alone. Halves are cut toward zero, so (1281 - 572) / 2 = 354.5
    // becomes 354, and a centred position may be negative, as (500 - 572) / 2 = -36.
    QRect expected;
};

// Without this GoogleTest would print the bytes of the struct when a case fails.
void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

// The far edge itself still counts as inside: on kScreen x = 1280 is kept and 1281 is centred.
TEST_P(PlacementTest, PlacesTheWindow)
{
    const PlacementCase& c = GetParam();
    // The texts are matched by position, so x, y, w and h must stay in this order; a swap would
    // still compile.
    const WindowPlacement::Stored stored{QString::fromUtf8(c.stored.x), QString::fromUtf8(c.stored.y),
                                        QString::fromUtf8(c.stored.w), QString::fromUtf8(c.stored.h)};
    // The content size and the minimum size are equal here, so these cases cannot tell which of
    // them is used for centring; PlacementCentring below does that.
    EXPECT_EQ(WindowPlacement::Place(stored, c.available, QSize(572, 556), QSize(572, 556)),
              c.expected);
}

// A window of 572 by 556 is centred on it at (1280 - 572) / 2 = 354 and (800 - 556) / 2 = 122, the
// numbers that recur in the cases.
const QRect kScreen(0, 0, 1280, 800);

// clang-format off
INSTANTIATE_TEST_SUITE_P(StoredPreferences, PlacementTest, ::testing::Values(
    PlacementCase{"FirstRunDefaultsAreCentred", {"-1", "-1", "572", "556"}, kScreen, {354, 122, 572, 556}},
    PlacementCase{"EmptyPreferencesAreCentredAtTheMinimum", {}, kScreen, {354, 122, 572, 556}},
    PlacementCase{"EmptyXCentresLikeMinusOne", {"", "40", "572", "556"}, kScreen, {354, 40, 572, 556}},
    PlacementCase{"EmptyYCentresLikeMinusOne", {"40", "", "572", "556"}, kScreen, {40, 122, 572, 556}},
    PlacementCase{"StoredPlaceIsKept", {"10", "20", "700", "600"}, kScreen, {10, 20, 700, 600}},
    PlacementCase{"ZeroIsOnTheScreen", {"0", "0", "572", "556"}, kScreen, {0, 0, 572, 556}},
    PlacementCase{"XAtTheAvailableWidthStays", {"1280", "5", "572", "556"}, kScreen, {1280, 5, 572, 556}},
    PlacementCase{"XOnePixelBeyondCentres", {"1281", "5", "572", "556"}, kScreen, {354, 5, 572, 556}},
    PlacementCase{"YAtTheAvailableHeightStays", {"5", "800", "572", "556"}, kScreen, {5, 800, 572, 556}},
    PlacementCase{"YOnePixelBeyondCentres", {"5", "801", "572", "556"}, kScreen, {5, 122, 572, 556}},
    PlacementCase{"NegativeXCentres", {"-5", "5", "572", "556"}, kScreen, {354, 5, 572, 556}},
    PlacementCase{"CentredForTheLayoutSizeThenWidened", {"-1", "-1", "800", "556"}, kScreen, {354, 122, 800, 556}},
    PlacementCase{"WidthBeyondTheScreenGivesTheMinimum", {"5", "5", "1281", "556"}, kScreen, {5, 5, 572, 556}},
    PlacementCase{"WidthOfTheWholeScreenStays", {"5", "5", "1280", "800"}, kScreen, {5, 5, 1280, 800}},
    PlacementCase{"NegativeWidthGivesTheMinimum", {"5", "5", "-600", "556"}, kScreen, {5, 5, 572, 556}},
    PlacementCase{"HeightBeyondTheScreenGivesTheMinimum", {"5", "5", "600", "801"}, kScreen, {5, 5, 600, 556}},
    PlacementCase{"NegativeHeightGivesTheMinimum", {"5", "5", "600", "-1"}, kScreen, {5, 5, 600, 556}},
    PlacementCase{"SizeBelowTheMinimumIsRaised", {"5", "5", "100", "0"}, kScreen, {5, 5, 572, 556}},
    PlacementCase{"LeadingNumbersAreRead", {"12abc", " 7.9", "640px", "600.5"}, kScreen, {12, 7, 640, 600}},
    PlacementCase{"TextWithoutNumberReadsAsZero", {"left", "top", "wide", "tall"}, kScreen, {0, 0, 572, 556}},
    PlacementCase{"HugeNumbersCentreAndShrink", {"99999999999", "99999999999", "99999999999", "99999999999"}, kScreen, {354, 122, 572, 556}},
    PlacementCase{"OddHalvesAreCutTowardZero", {}, QRect(0, 0, 1281, 801), {354, 122, 572, 556}},
    PlacementCase{"ScreenSmallerThanTheWindowCentresOffTheEdge", {}, QRect(0, 0, 500, 500), {-36, -28, 572, 556}},
    PlacementCase{"AvailableAreaBelowAPanelCountsFromItsTop", {"-1", "10", "572", "556"}, QRect(0, 30, 1280, 770), {354, 137, 572, 556}},
    PlacementCase{"AvailableAreaRightOfADockCountsFromItsLeft", {"40", "100", "572", "556"}, QRect(64, 0, 1216, 800), {386, 100, 572, 556}},
    PlacementCase{"EdgeAtTheEndOfAnOffsetAreaStays", {"1280", "100", "572", "556"}, QRect(64, 0, 1216, 800), {1280, 100, 572, 556}}
), [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(PlacementCentring, UsesTheCurrentContentSize)
{
    // The two sizes differ here. Centring by the content size gives (1280 - 600) / 2 = 340 and
    // (800 - 600) / 2 = 100; centring by the minimum would give (354, 122).
    const QRect placed = WindowPlacement::Place({}, kScreen, QSize(600, 600), QSize(572, 556));
    EXPECT_EQ(placed.topLeft(), QPoint(340, 100));
}

} // namespace
