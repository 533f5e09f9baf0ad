// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-line field of the Build template: its text is exactly what it was
// given, set by the program, pasted or typed.
#include "app/widgets/TextArea.h"

#include "common/QStringPrinter.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <ostream>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

struct GivenCase
{
    const char* name;
    QString text;
};

void PrintTo(const GivenCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextAreaGiven : public ::testing::TestWithParam<GivenCase>
{
};

TEST_P(TextAreaGiven, SetTextComesBackExactlyWithOneChange)
{
    TextArea area;
    QSignalSpy changed(&area, &TextArea::TextChange);
    area.SetText(GetParam().text);
    EXPECT_EQ(area.Text(), GetParam().text);
    EXPECT_EQ(changed.count(), 1);
    area.SetText(GetParam().text);
    EXPECT_EQ(changed.count(), 1) << "the same text again is no change";
}

TEST_P(TextAreaGiven, PasteComesInExactly)
{
    TextArea area;
    area.SetText(u"[\r\n]"_s);
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(1);
    area.setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(GetParam().text);
    area.paste();
    EXPECT_EQ(area.Text(), u'[' + GetParam().text + u"\r\n]"_s);
}

TEST_P(TextAreaGiven, CopyTakesTheTextExactly)
{
    TextArea area;
    area.SetText(GetParam().text);
    area.selectAll();
    area.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextAreaGiven,
    ::testing::Values(
        GivenCase{"NoBreakSpace", u"a\u00A0b"_s}, GivenCase{"NarrowNoBreakSpace", u"a\u202Fb"_s},
        GivenCase{"LineSeparator", u"a\u2028b"_s}, GivenCase{"ParagraphSeparator", u"a\u2029b"_s},
        GivenCase{"WindowsLineBreak", u"a\r\nb"_s}, GivenCase{"CarriageReturn", u"a\rb"_s},
        GivenCase{"LineFeed", u"a\nb"_s}, GivenCase{"FrameMarks", u"a\uFDD0b\uFDD1c"_s},
        GivenCase{"BreaksAtBothEnds", u"\r\nx\u2029"_s},
        GivenCase{"BreaksInARow", u"\n\r\n\r\u2029\u2028\r\r\n\n\r"_s},
        GivenCase{"OddBytes", PathBytes::Decode("caf\xe9\r\xff")}, GivenCase{"TabsAndBlanks", u" \t a \t"_s}),
    [](const ::testing::TestParamInfo<GivenCase>& testCase) { return std::string(testCase.param.name); });

// Typing and deleting next to breaks that were given keeps how each of them
// is written, also where the characters around look alike; Return makes
// "\n".
TEST(TextAreaTyping, KeepsTheBreaksAroundAsWritten)
{
    TextArea area;
    area.show();
    area.SetText(u"a\nb\u2029c"_s);
    area.moveCursor(QTextCursor::End);
    QTest::keyClicks(&area, u"d"_s);
    QTest::keyClick(&area, Qt::Key_Return);
    QTest::keyClicks(&area, u"e"_s);
    EXPECT_EQ(area.Text(), u"a\nb\u2029cd\ne"_s);

    // The first break and the "b" after it go; the second break stays.
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    QTest::keyClick(&area, Qt::Key_Delete);
    EXPECT_EQ(area.Text(), u"a\u2029cd\ne"_s);

    area.undo();
    EXPECT_EQ(area.Text(), u"a\nb\u2029cd\ne"_s);
}

// Typed characters go in as they are; Shift+Return breaks the line as Return
// does.
TEST(TextAreaTyping, TypedCharactersStayAndEveryReturnIsALineFeed)
{
    TextArea area;
    area.show();
    // Each character as a key of its own gives it, as a keyboard layout
    // with such keys does.
    for (const QChar c : u"a\u00A0b\u2029c\u2028d"_s) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&area, &press);
    }
    QTest::keyClick(&area, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&area, Qt::Key_Enter, Qt::ShiftModifier);
    QTest::keyClick(&area, Qt::Key_Enter);
    QTest::keyClicks(&area, u"e"_s);
    EXPECT_EQ(area.Text(), u"a\u00A0b\u2029c\u2028d\n\n\ne"_s);
}

// The widget's own setPlainText, past the field: the characters stay, each
// break is "\n".
TEST(TextAreaPlain, KeepsTheCharactersAndWritesBreaksAsLineFeeds)
{
    TextArea area;
    QSignalSpy changed(&area, &TextArea::TextChange);
    static_cast<QPlainTextEdit&>(area).setPlainText(u"a\u00A0b\u2028c\r\nd\u2029e"_s);
    EXPECT_EQ(area.Text(), u"a\u00A0b\u2028c\nd\ne"_s);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
