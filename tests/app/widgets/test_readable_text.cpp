// SPDX-License-Identifier: GPL-3.0-or-later
// The coloured texts (the rule warnings in red, the About window's links)
// read on light and dark desktops: at least 4.5:1 against the window behind
// them, still red and still link-coloured, also after the palette changes;
// the notice's text is in the desktop's own text colours.
#include "app/mainwindow/MainWindow.h"
#include "app/widgets/ReadableText.h"
#include "app/windows/AboutWindow.h"
#include "app/windows/NoticeWindow.h"
#include "common/CaseName.h"
#include "support/Desktop.h"
#include "support/TextContrast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>

#include <memory>

namespace {

// Asks the style and not the application, whose palette the fixture has replaced by the time a
// test runs.
QPalette LightPalette()
{
    return QApplication::style()->standardPalette();
}

// A dark desktop's palette, in the colours of a common dark theme.
QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(0x31, 0x36, 0x3b);
    const QColor text(0xef, 0xf0, 0xf1);
    // setColor() without a colour group sets the role for active, inactive and disabled widgets
    // alike.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, QColor(0x29, 0x80, 0xb9));
    return palette;
}

struct PaletteCase
{
    const char* name;
    // A function and not a finished palette, because kPalettes is initialised before main(), when
    // there is no QApplication whose style could be asked.
    QPalette (*palette)();
};

void PrintTo(const PaletteCase& c, std::ostream* out)
{
    *out << c.name;
}

const PaletteCase kPalettes[] = {
    {"Light", &LightPalette},
    {"Dark", &DarkPalette},
};

// The hue in degrees, -180 to 180.
int SignedHue(const QColor& colour)
{
    // Hues run from 0 to 359, so reds lie at both ends; folding the upper half makes 358 into -2,
    // close to 0. A grey has the hue -1 and stays -1.
    const int hue = colour.toHsl().hslHue();
    return hue > 180 ? hue - 360 : hue;
}

// Takes both colours from the label's own palette, so the label's Window role must match what is
// painted behind it.
double ContrastOf(const QLabel* label)
{
    const QPalette& palette = label->palette();
    return TextContrast::Ratio(palette.color(QPalette::WindowText), palette.color(QPalette::Window));
}

// Pins the hue to within 3 degrees of pure red and the saturation above 0.9, which leaves mainly
// the lightness free to reach the contrast.
void ExpectReadableRed(const QLabel* warning)
{
    const QColor colour = warning->palette().color(QPalette::WindowText);
    EXPECT_GE(ContrastOf(warning), 4.5)
        << warning->objectName().toStdString() << " " << colour.name().toStdString();
    EXPECT_NEAR(SignedHue(colour), 0, 3) << colour.name().toStdString();
    // A grey's hue of -1 passes the check above, so the saturation is what rules greys out.
    EXPECT_GT(colour.toHsl().hslSaturationF(), 0.9) << colour.name().toStdString();
}

// The expected hue is read from the application's palette at the time of the call, so after a
// change of palette the link must follow the new link colour.
void ExpectReadableLink(const QLabel* link)
{
    const QColor colour = link->palette().color(QPalette::WindowText);
    EXPECT_GE(ContrastOf(link), 4.5) << link->objectName().toStdString() << " "
                                     << colour.name().toStdString();
    EXPECT_NEAR(SignedHue(colour), SignedHue(QApplication::palette().color(QPalette::Link)), 3)
        << colour.name().toStdString();
}

// Object names, by which the tests find the labels; a renamed label must be renamed here too.
const char* const kWarnings[] = {"stListWarn", "stBuildWarn", "stFileExtWarn"};
const char* const kLinks[] = {"stEmail", "stURL"};

// Swaps the palette of the whole application for one case. The tests build their windows in the
// test body, after SetUp(), so the windows start out under the case's palette.
class ColouredTextOnPalette : public ::testing::TestWithParam<PaletteCase>
{
protected:
    void SetUp() override
    {
        // Must come before setPalette(), or the case's own palette would be saved and later
        // restored.
        m_previous = QApplication::palette();
        QApplication::setPalette(GetParam().palette());
    }

    void TearDown() override
    {
        QApplication::setPalette(m_previous);
        // Delivers the events queued by the restoration, so that they do not run into the next
        // test.
        QCoreApplication::processEvents();
    }

private:
    QPalette m_previous;
};

TEST_P(ColouredTextOnPalette, WarningsAreARedThatReads)
{
    MainWindow window{AppServices{}};
    for (const char* name : kWarnings)
        ExpectReadableRed(window.Control<QLabel>(QString::fromLatin1(name)));
}

TEST_P(ColouredTextOnPalette, AboutLinksAreALinkColourThatReads)
{
    QPointer<AboutWindow> about = AboutWindow::Shared(SystemDesktop::Instance());
    for (const char* name : kLinks)
        ExpectReadableLink(about->findChild<QLabel*>(QString::fromLatin1(name)));
    // Deleted inside the test, while the case's palette is still set and before TearDown() changes
    // it.
    delete about;
}

TEST_P(ColouredTextOnPalette, StayReadableWhenTheDesktopTurnsTheOtherWay)
{
    MainWindow window{AppServices{}};
    QPointer<AboutWindow> about = AboutWindow::Shared(SystemDesktop::Instance());
    // Compared as std::string because two char pointers would be compared by address. The name
    // steers the test, so the "Dark" entry of kPalettes cannot be renamed alone.
    const bool dark = std::string(GetParam().name) == "Dark";
    // The windows already exist at this point, so their colours have to be worked out again and
    // not just chosen once at construction.
    QApplication::setPalette(dark ? LightPalette() : DarkPalette());
    // The new palette reaches the windows through the event loop.
    QCoreApplication::processEvents();
    for (const char* name : kWarnings)
        ExpectReadableRed(window.Control<QLabel>(QString::fromLatin1(name)));
    for (const char* name : kLinks)
        ExpectReadableLink(about->findChild<QLabel*>(QString::fromLatin1(name)));
    delete about;
}

TEST_P(ColouredTextOnPalette, NoticeTextIsInTheDesktopsTextColours)
{
    QPointer<NoticeWindow> notice = NoticeWindow::Shared();
    const auto* text = notice->findChild<QPlainTextEdit*>(QStringLiteral("TextArea1"));
    // The colours are compared for equality, not contrast: the notice takes the desktop's pair
    // unchanged.
    EXPECT_EQ(text->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(text->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    delete notice;
}

INSTANTIATE_TEST_SUITE_P(Desktops, ColouredTextOnPalette, ::testing::ValuesIn(kPalettes),
                         CaseName<PaletteCase>);

TEST(ReadableText, AColourThatReadsIsKeptAsAsked)
{
    QLabel label;
    QPalette palette;
    // The background is set before KeepColour() is called, since the contrast depends on it. The
    // dark red below has a contrast of about 10.9:1 on white, far above 4.5:1, so there is no
    // reason to alter it.
    palette.setColor(QPalette::Window, Qt::white);
    label.setPalette(palette);
    ReadableText::KeepColour(&label, QColor(0x80, 0, 0));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
}

} // namespace
