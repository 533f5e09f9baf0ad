// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TextContrast.h"

#include "common/CaseName.h"

#include <gtest/gtest.h>

namespace {

// The ratio is that of WCAG, (lighter + 0.05) / (darker + 0.05) on relative luminance. White on
// black is thus 1.05 / 0.05 = 21, and a colour on itself is 1.
TEST(TextContrastRatio, GoesFromOneForTheSameColourToTwentyOneForBlackOnWhite)
{
    EXPECT_DOUBLE_EQ(TextContrast::Ratio(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(TextContrast::Ratio(Qt::black, Qt::white), 21.0, 1e-9);
    // The order of the two colours must not matter, as the lighter one is always put on top of the
    // fraction.
    EXPECT_DOUBLE_EQ(TextContrast::Ratio(Qt::white, Qt::black), TextContrast::Ratio(Qt::black, Qt::white));
    // Pure red falls short on white: the original's warning colour.
    EXPECT_NEAR(TextContrast::Ratio(QColor(255, 0, 0), Qt::white), 4.0, 0.01);
    // A middle grey shows that channels are made linear first. Using 0x77 / 255 = 0.467 as the
    // luminance would give 1.05 / 0.517, about 2.03.
    EXPECT_NEAR(TextContrast::Ratio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

struct ReadableCase
{
    const char* name;
    QColor wanted;
    QColor background;
};

class TextContrastReadable : public ::testing::TestWithParam<ReadableCase>
{
};

// The hue of a colour in degrees, -180 to 180, for comparing hues across 0.
int SignedHue(const QColor& colour)
{
    const int hue = colour.toHsl().hslHue();
    // Puts reds on both sides of 0 next to each other: 359 becomes -1, which is 2 away from 1 and
    // not 358.
    return hue > 180 ? hue - 360 : hue;
}

TEST_P(TextContrastReadable, ReachesTheMinimumKeepingTheHue)
{
    const ReadableCase& c = GetParam();
    const QColor readable = TextContrast::Readable(c.wanted, c.background);
    EXPECT_GE(TextContrast::Ratio(readable, c.background), TextContrast::kReadable);
    // Three degrees allow for the rounding to whole channel values, which shifts the hue a little.
    EXPECT_NEAR(SignedHue(readable), SignedHue(c.wanted), 3) << readable.name().toStdString();
    // Moved no further than it takes: one channel step back falls short.
    if (readable != c.wanted) {
        // Goes 2 percent back towards the wanted colour: lighter if the result was darkened,
        // darker if it was lightened.
        const QColor back = readable.lightness() < c.wanted.lightness() ? readable.lighter(102)
                                                                        : readable.darker(102);
        // The 0.2 is slack, since such a step may be smaller than the one that reached the
        // minimum.
        EXPECT_LT(TextContrast::Ratio(back, c.background), TextContrast::kReadable + 0.2)
            << readable.name().toStdString();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Colours, TextContrastReadable, ::testing::Values(
    ReadableCase{"RedOnWhiteDarkens", QColor(255, 0, 0), Qt::white},
    ReadableCase{"RedOnLightGreyDarkens", QColor(255, 0, 0), QColor(0xef, 0xef, 0xef)},
    ReadableCase{"RedOnDarkGreyLightens", QColor(255, 0, 0), QColor(0x31, 0x36, 0x3b)},
    ReadableCase{"RedOnBlackLightens", QColor(255, 0, 0), Qt::black},
    ReadableCase{"BlueOnDarkGreyLightens", QColor(0, 0, 255), QColor(0x35, 0x35, 0x35)},
    ReadableCase{"LinkBlueOnDarkGreyLightens", QColor(0x29, 0x80, 0xb9), QColor(0x31, 0x36, 0x3b)},
    ReadableCase{"BlueOnWhiteStays", QColor(0, 0, 255), Qt::white}
), CaseName<ReadableCase>);
// clang-format on

TEST(TextContrastReadable, AColourThatReadsStaysAsItIs)
{
    EXPECT_EQ(TextContrast::Readable(QColor(0, 0, 255), Qt::white), QColor(0, 0, 255));
    EXPECT_EQ(TextContrast::Readable(QColor(200, 0, 0), Qt::white), QColor(200, 0, 0));
}

TEST(TextContrastReadable, OnAMiddleGreyTakesTheFurtherEnd)
{
    // No colour reaches 10 on it: the best there is.
    const QColor grey(0x76, 0x76, 0x76);
    // Black gives about 4.62 on this grey and white about 4.54, so black is expected, and the hue
    // of the red is given up.
    const QColor further = TextContrast::Ratio(Qt::black, grey) >= TextContrast::Ratio(Qt::white, grey)
                               ? QColor(Qt::black)
                               : QColor(Qt::white);
    EXPECT_EQ(TextContrast::Readable(QColor(255, 0, 0), grey, 10.0), further);
}

} // namespace
