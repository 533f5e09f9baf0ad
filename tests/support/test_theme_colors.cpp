// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ThemeColors.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include <cmath>
#include <map>
#include <string>

namespace {

// Brushes whose colours the test sets; counts how often a colour is made.
class FakeBrushes final : public IThemeBrushes
{
public:
    bool Available() const override { return available; }
    std::vector<float> Components(int brush) const override
    {
        // Counted before the lookup, so asking for a brush without a colour counts as a call too.
        ++calls;
        const auto it = colours.find(brush);
        // An unknown brush gives no components, the same as the NoneIsWhite case. find is used
        // because operator[] would insert an entry and can't be called in a const method.
        return it == colours.end() ? std::vector<float>{} : it->second;
    }

    bool available = true;
    std::map<int, std::vector<float>> colours;
    // Mutable because Components is const and still has to count.
    mutable int calls = 0;
};

class ThemeColorTest : public ::testing::Test
{
protected:
    // Installing brushes also empties the colour cache, so no test sees a colour left by the one
    // before.
    void SetUp() override { SetThemeBrushes(&m_brushes); }
    // The pointer isn't owned, so it is taken out before m_brushes is destroyed with the fixture.
    void TearDown() override { SetThemeBrushes(nullptr); }

    FakeBrushes m_brushes;
};

struct ComponentCase
{
    std::string name;
    std::vector<float> components;
    int red, green, blue;
};

void PrintTo(const ComponentCase& c, std::ostream* os)
{
    *os << c.name;
}

class ComponentCountTest : public ThemeColorTest, public ::testing::WithParamInterface<ComponentCase>
{
};

// The count of one shows that the colour was really made from these components and not taken from
// the cache.
TEST_P(ComponentCountTest, GivesRedGreenBlue)
{
    const ComponentCase& c = GetParam();
    m_brushes.colours[56] = c.components;
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(c.red, c.green, c.blue));
    EXPECT_EQ(m_brushes.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Components, ComponentCountTest,
    ::testing::Values(ComponentCase{"FourRedWithHalfAlpha", {1.0f, 0.0f, 0.0f, 0.5f}, 255, 0, 0},
                      ComponentCase{"FourAlphaDropped", {0.2f, 0.4f, 0.6f, 0.0f}, 51, 102, 153},
                      ComponentCase{"ThreeChannels", {0.2f, 0.4f, 0.6f}, 51, 102, 153},
                      ComponentCase{"TwoGreyWithAlpha", {0.4f, 1.0f}, 102, 102, 102},
                      ComponentCase{"TwoGreyAlphaIgnored", {1.0f, 0.0f}, 255, 255, 255},
                      ComponentCase{"OneThenWhite", {0.4f}, 102, 255, 255},
                      ComponentCase{"NoneIsWhite", {}, 255, 255, 255},
                      ComponentCase{"HairBelowRoundsUp", {std::nextafter(0.4f, 0.0f), 0.0f, 0.0f}, 102, 0, 0},
                      ComponentCase{"OutOfRangeHeld", {1.5f, -0.5f, 0.0f, 1.0f}, 255, 0, 0}),
    [](const ::testing::TestParamInfo<ComponentCase>& testCase) { return testCase.param.name; });

// Black is given without asking for components, and it isn't remembered. Were it cached, 56 could
// stay black after the service appears.
TEST_F(ThemeColorTest, NoBrushServiceGivesBlackAndLeavesTheCacheAlone)
{
    m_brushes.available = false;
    m_brushes.colours[56] = {1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(0, 0, 0));
    EXPECT_EQ(Globals::GetThemeColor(57), QColor(0, 0, 0));
    EXPECT_EQ(Globals::GetThemeColor(0), QColor(0, 0, 0));
    EXPECT_EQ(m_brushes.calls, 0);

    // Nothing was cached meanwhile: 56 is made once the service is there.
    m_brushes.available = true;
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(255, 255, 255));
    EXPECT_EQ(m_brushes.calls, 1);
}

// An empty cache behaves as if brush 0 had been made already and was black, so the white set here
// isn't seen.
TEST_F(ThemeColorTest, FirstRequestForBrushZeroIsBlackWithoutACall)
{
    m_brushes.colours[0] = {1.0f, 1.0f, 1.0f};
    EXPECT_EQ(Globals::GetThemeColor(0), QColor(0, 0, 0));
    EXPECT_EQ(m_brushes.calls, 0);
}

TEST_F(ThemeColorTest, SameBrushTwiceIsOneComputation)
{
    m_brushes.colours[56] = {0.2f, 0.4f, 0.6f, 1.0f};
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(51, 102, 153));
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(51, 102, 153));
    EXPECT_EQ(m_brushes.calls, 1);
}

// The cache holds a single brush. Asking for 57 pushes 56 out, so the three requests make three
// calls.
TEST_F(ThemeColorTest, AlternatingBrushesAreComputedEachTime)
{
    m_brushes.colours[56] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_brushes.colours[57] = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(255, 255, 255));
    EXPECT_EQ(Globals::GetThemeColor(57), QColor(0, 0, 0));
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(255, 255, 255));
    EXPECT_EQ(m_brushes.calls, 3);
}

TEST_F(ThemeColorTest, AChangedAppearanceShowsOnceAnotherBrushWasAsked)
{
    m_brushes.colours[56] = {1.0f, 1.0f, 1.0f};
    m_brushes.colours[57] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(255, 255, 255));
    m_brushes.colours[56] = {0.2f, 0.2f, 0.2f};
    // Still the old white: the cache goes by the brush number and doesn't notice that the colour
    // behind it changed.
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(255, 255, 255));
    // The result isn't needed; the call is there to push 56 out of the cache.
    Globals::GetThemeColor(57);
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(51, 51, 51));
}

TEST_F(ThemeColorTest, InstallingBrushesForgetsTheCache)
{
    m_brushes.colours[56] = {1.0f, 0.0f, 0.0f};
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(255, 0, 0));
    FakeBrushes other;
    other.colours[56] = {0.0f, 0.0f, 1.0f};
    SetThemeBrushes(&other);
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(0, 0, 255));
    EXPECT_EQ(other.calls, 1);
    // other is destroyed at the end of this test, so the fixture's brushes are put back before the
    // pointer to it goes stale.
    SetThemeBrushes(&m_brushes);
}

// The real brushes: the application palette's Base and AlternateBase.
class PaletteColorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Null selects the palette's brushes and empties the cache.
        SetThemeBrushes(nullptr);
        // The palette belongs to the whole application, so it is kept here and put back in
        // TearDown; later tests would otherwise run with changed colours.
        m_saved = QGuiApplication::palette();
    }
    void TearDown() override
    {
        QGuiApplication::setPalette(m_saved);
        SetThemeBrushes(nullptr);
    }

    QPalette m_saved;
};

TEST_F(PaletteColorTest, BrushesAreBaseAndAlternateBaseToTheLastUnit)
{
    // Every channel value comes back exactly: a component of v / 255 must
    // not lose a unit on its way back to 0..255.
    for (int v = 0; v < 256; ++v) {
        QPalette palette = m_saved;
        // The channels run in different directions and at different speeds, so channels swapped by
        // mistake would show. For v = 10 this is 10, 245, 5.
        const QColor base(v, 255 - v, v / 2);
        const QColor alternate(255 - v, v / 3, v);
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::AlternateBase, alternate);
        QGuiApplication::setPalette(palette);
        // Each round ends by asking for 57, so 56 is made anew here from the palette just set and
        // doesn't come from the cache.
        ASSERT_EQ(Globals::GetThemeColor(56), base) << v;
        ASSERT_EQ(Globals::GetThemeColor(57), alternate) << v;
    }
}

TEST_F(PaletteColorTest, TranslucentPaletteColourLosesItsAlpha)
{
    QPalette palette = m_saved;
    palette.setColor(QPalette::Base, QColor(10, 20, 30, 40));
    QGuiApplication::setPalette(palette);
    const QColor c = Globals::GetThemeColor(56);
    EXPECT_EQ(c, QColor(10, 20, 30));
    // Checked apart from the colour: the alpha of 40 is dropped and the result is fully opaque.
    EXPECT_EQ(c.alpha(), 255);
}

TEST_F(PaletteColorTest, OtherBrushesAreWhite)
{
    // A number that stands for neither palette colour gives white, not the black of a missing
    // service.
    EXPECT_EQ(Globals::GetThemeColor(3), QColor(255, 255, 255));
}

} // namespace
