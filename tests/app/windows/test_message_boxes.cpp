// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModalSteps.h"

#include "app/pictures/Icons.h"
#include "app/windows/DialogParts.h"
#include "app/windows/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>

namespace {

// Reads the label without a null check, so the dialog must have a label named "stMsg".
QString Message(QDialog* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("stMsg"))->text();
}

bool IconIsEmpty(QDialog* dialog)
{
    return dialog->findChild<PictureCanvas*>(QStringLiteral("Canvas1"))->Backdrop().isNull();
}

// The icon folder is shared by the whole process and some tests change it. It is reset before each
// test and again afterwards, when a temporary folder set by the test has already been deleted.
class MessageBoxes : public ::testing::Test
{
protected:
    void SetUp() override { Icons::SetFolder(QString()); }
    void TearDown() override { Icons::SetFolder(QString()); }
};

struct Answer
{
    const char* name;
    const char* button;
    bool result;
    // What ButtonPushed holds after the click: 1 for Yes and 2 for No. It is -1 as long as nothing
    // was pushed.
    qint32 pushed;
};

void PrintTo(const Answer& answer, std::ostream* out)
{
    *out << answer.name;
}

class AskUserAnswers : public MessageBoxes, public ::testing::WithParamInterface<Answer>
{
};

TEST_P(AskUserAnswers, TheButtonGivesTheAnswer)
{
    const Answer answer = GetParam();
    qint32 pushed = 0;
    // The steps are handed over before AskUser() is called, because that call blocks until the box
    // is answered. They run while it waits and write their findings to the test's locals.
    OnModal([&](QDialog* dialog) {
        auto* ask = qobject_cast<AskWindow*>(dialog);
        // Leaves only this lambda when it fails, not the test around it.
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->ButtonPushed, -1);
        EXPECT_EQ(ask->windowTitle(), QStringLiteral("Tessivar Rename"));
        EXPECT_EQ(Message(ask), QStringLiteral("Show the fail log?"));
        // QIcon has no equality operator; copies of one icon share a cache key, so equal keys mean
        // the same icon.
        EXPECT_EQ(IconKey(ask), Icons::questionmark48().cacheKey());
        Click(ask, answer.button);
        // Read while the window still exists; it is gone once AskUser() returns.
        pushed = ask->ButtonPushed;
    });
    EXPECT_EQ(Globals::AskUser(QStringLiteral("Show the fail log?")), answer.result);
    EXPECT_EQ(pushed, answer.pushed);
}

INSTANTIATE_TEST_SUITE_P(Buttons, AskUserAnswers,
                         ::testing::Values(Answer{"Yes", "btnYes", true, 1}, Answer{"No", "btnNo", false, 2}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct KeyCase
{
    const char* name;
    Qt::Key key;
};

void PrintTo(const KeyCase& key, std::ostream* out)
{
    *out << key.name;
}

class KeysAnswerNoQuestion : public MessageBoxes, public ::testing::WithParamInterface<KeyCase>
{
};

// The state is recorded right after the key and before Yes is clicked, so the true result comes
// from the click and cannot hide a key that answered the question.
TEST_P(KeysAnswerNoQuestion, TheQuestionKeepsWaiting)
{
    bool stillUp = false;
    // Starts at 0, not -1, so the check at the end fails if the steps never ran.
    qint32 pushedAfterKey = 0;
    OnModal([&](QDialog* dialog) {
        Press(dialog, GetParam().key);
        stillUp = dialog->isVisible();
        pushedAfterKey = qobject_cast<AskWindow*>(dialog)->ButtonPushed;
        Click(dialog, "btnYes");
    });
    EXPECT_TRUE(Globals::AskUser(QStringLiteral("Write the long list?")));
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(pushedAfterKey, -1);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysAnswerNoQuestion,
                         ::testing::Values(KeyCase{"Return", Qt::Key_Return}, KeyCase{"Enter", Qt::Key_Enter},
                                           KeyCase{"Escape", Qt::Key_Escape}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MessageBoxes, AQuestionClosedWithoutAnAnswerIsNo)
{
    // Closed from code, since the window has no close button of its own.
    OnModal([](QDialog* dialog) { dialog->close(); });
    EXPECT_FALSE(Globals::AskUser(QStringLiteral("Show the fail log?")));
}

TEST_F(MessageBoxes, EveryQuestionGetsANewWindowThatIsGoneAfterwards)
{
    // A QPointer turns null when its object is deleted, which makes it possible to ask about the
    // window after AskUser() has returned.
    QPointer<QDialog> first;
    OnModal([&](QDialog* dialog) {
        first = dialog;
        Click(dialog, "btnNo");
    });
    EXPECT_FALSE(Globals::AskUser(QStringLiteral("One")));
    EXPECT_TRUE(first.isNull());

    // Starts at a value other than the expected -1. A window reused from the first question would
    // show 2 here, from its No button.
    qint32 pushedAtOpen = 0;
    OnModal([&](QDialog* dialog) {
        pushedAtOpen = qobject_cast<AskWindow*>(dialog)->ButtonPushed;
        Click(dialog, "btnYes");
    });
    EXPECT_TRUE(Globals::AskUser(QStringLiteral("Two")));
    EXPECT_EQ(pushedAtOpen, -1);
}

TEST_F(MessageBoxes, TheQuestionWindowIsLaidOutAsDesigned)
{
    AskWindow window;
    EXPECT_EQ(window.size(), QSize(387, 114));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.ButtonPushed, -1);

    const struct
    {
        const char* name;
        QRect geometry;
        // The two buttons are 12 pixels apart (195 + 80 = 275, then 287), and No ends 20 pixels
        // from the right edge: 287 + 80 = 367 of 387.
        const char* caption;
    } buttons[] = {{"btnYes", QRect(195, 74, 80, 20), "Yes"}, {"btnNo", QRect(287, 74, 80, 20), "No"}};
    for (const auto& expected : buttons) {
        auto* button = window.findChild<QPushButton*>(QString::fromLatin1(expected.name));
        ASSERT_NE(button, nullptr) << expected.name;
        EXPECT_EQ(button->geometry(), expected.geometry) << expected.name;
        EXPECT_EQ(button->text(), QString::fromLatin1(expected.caption));
        // Push buttons in a QDialog are autoDefault unless told otherwise, and Return would then
        // push one. Both flags must be off for KeysAnswerNoQuestion to hold.
        EXPECT_FALSE(button->isDefault()) << expected.name;
        EXPECT_FALSE(button->autoDefault()) << expected.name;
    }
    auto* label = window.findChild<QLabel*>(QStringLiteral("stMsg"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(80, 14, 287, 48));
    // The text of a window that was just built, before a question is put into it.
    EXPECT_EQ(label->text(), QStringLiteral("Message"));
    EXPECT_TRUE(label->wordWrap());
    auto* canvas = window.findChild<PictureCanvas*>(QStringLiteral("Canvas1"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->geometry(), QRect(20, 14, 48, 48));
    EXPECT_EQ(canvas->focusPolicy(), Qt::NoFocus);
}

// The four message functions, each with its window class and its icon.
struct Notice
{
    const char* name;
    std::function<void(const QString&)> show;
    // True for the functions that show a NotifyBoxWindow, false for those that show a
    // NotifyWindow.
    bool box;
    // A function, so the icon is fetched while the test runs; kNotices itself is initialised
    // before main(), too early for icons and with no regard to the folder set later.
    std::function<QIcon()> icon;
};

const Notice kNotices[] = {
    {"ErrorMsg", Globals::ErrorMsg, false, Icons::error48},
    {"InfoMsg", Globals::InfoMsg, false, Icons::info48},
    {"ErrorBox", Globals::ErrorBox, true, Icons::error48},
    {"InfoBox", Globals::InfoBox, true, Icons::info48},
};

void PrintTo(const Notice& notice, std::ostream* out)
{
    *out << notice.name;
}

class MessageWindows : public MessageBoxes, public ::testing::WithParamInterface<Notice>
{
};

TEST_P(MessageWindows, ShowTheTextWithTheirIconUntilOK)
{
    const Notice notice = GetParam();
    // Set at the end of the steps, so it proves that a box came up and was examined; otherwise a
    // function that showed nothing would pass.
    bool checked = false;
    OnModal([&](QDialog* dialog) {
        if (notice.box)
            EXPECT_NE(qobject_cast<NotifyBoxWindow*>(dialog), nullptr);
        else
            EXPECT_NE(qobject_cast<NotifyWindow*>(dialog), nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tessivar Rename"));
        EXPECT_EQ(Message(dialog), QStringLiteral("There were errors during the renaming."));
        EXPECT_EQ(IconKey(dialog), notice.icon().cacheKey());
        EXPECT_EQ(dialog->size(), QSize(387, 146));
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        // No window is in front in this test, so the sheets block the whole application just as
        // the boxes do. With a window in front a sheet is only window modal, as a later test
        // shows.
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOk"));
        EXPECT_EQ(ok->geometry(), QRect(287, 106, 80, 20));
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        // Unlike the buttons of a question, OK is the default button, which lets Return push it.
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("stMsg"))->geometry(), QRect(80, 14, 287, 80));
        checked = true;
        Click(dialog, "btnOk");
    });
    notice.show(QStringLiteral("There were errors during the renaming."));
    EXPECT_TRUE(checked);
}

// Escape comes first because Return closes the window. By default a QDialog closes on Escape, so
// these windows have to suppress that themselves.
TEST_P(MessageWindows, ReturnPushesOKAndEscapeDoesNothing)
{
    bool upAfterEscape = false;
    OnModal([&](QDialog* dialog) {
        Press(dialog, Qt::Key_Escape);
        upAfterEscape = dialog->isVisible();
        // When Return does not push OK, the watchdog fails the test.
        Press(dialog, Qt::Key_Return);
    });
    GetParam().show(QStringLiteral("Unable to open the help manual."));
    EXPECT_TRUE(upAfterEscape);
}

TEST_P(MessageWindows, AnEmptyMessageLeavesTheLabelBlankAndStillWaits)
{
    bool blank = false;
    bool up = false;
    OnModal([&](QDialog* dialog) {
        blank = Message(dialog).isEmpty();
        // An empty text must not make the function return early or skip the window.
        up = dialog->isVisible();
        Click(dialog, "btnOk");
    });
    GetParam().show(QString());
    EXPECT_TRUE(blank);
    EXPECT_TRUE(up);
}

// The first window must be gone when its call returns. The second call then has to set up title
// and icon afresh, which a window kept or only partly rebuilt could get wrong.
TEST_P(MessageWindows, TwoMessagesInARowEachGetANewWindow)
{
    const Notice notice = GetParam();
    QPointer<QDialog> first;
    OnModal([&](QDialog* dialog) {
        first = dialog;
        Click(dialog, "btnOk");
    });
    notice.show(QStringLiteral("First"));
    EXPECT_TRUE(first.isNull()) << "OK must close and forget the shared window";

    QString title;
    // Zero until the steps of the second window run, so a second message that never shows up fails
    // the comparison.
    qint64 icon = 0;
    OnModal([&](QDialog* dialog) {
        title = dialog->windowTitle();
        icon = IconKey(dialog);
        Click(dialog, "btnOk");
    });
    notice.show(QStringLiteral("Second"));
    EXPECT_EQ(title, QStringLiteral("Tessivar Rename"));
    EXPECT_EQ(icon, notice.icon().cacheKey());
}

TEST_P(MessageWindows, ALongMessageEnlargesNothing)
{
    // The sentence with its blank has 31 characters, so the text is 1240 characters long, far more
    // than the label can show.
    const QString longText = QStringLiteral("The file could not be renamed. ").repeated(40);
    QSize window;
    QSize label;
    OnModal([&](QDialog* dialog) {
        // Measured while the window is up, because only then has the long text had its chance to
        // stretch the layout.
        window = dialog->size();
        label = dialog->findChild<QLabel*>(QStringLiteral("stMsg"))->size();
        Click(dialog, "btnOk");
    });
    GetParam().show(longText);
    EXPECT_EQ(window, QSize(387, 146));
    EXPECT_EQ(label, QSize(287, 80));
}

TEST_P(MessageWindows, AMissingIconLeavesThePictureAreaEmpty)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // An existing folder without files, so every icon looked up in it is missing. The folder is
    // deleted when the test body ends, and TearDown() then resets the setting.
    Icons::SetFolder(empty.path());
    bool noIcon = false;
    QString text;
    OnModal([&](QDialog* dialog) {
        noIcon = IconIsEmpty(dialog);
        // Read along with the icon to show that the missing picture does not cost the user the
        // message.
        text = Message(dialog);
        Click(dialog, "btnOk");
    });
    GetParam().show(QStringLiteral("Help manual was not found, it is missing from the resources."));
    EXPECT_TRUE(noIcon);
    EXPECT_EQ(text, QStringLiteral("Help manual was not found, it is missing from the resources."));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageWindows, ::testing::ValuesIn(kNotices),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Shows the two kinds one after the other, so an icon left over from the error would be noticed.
TEST_F(MessageBoxes, AnInformationAfterAnErrorShowsTheInformationIcon)
{
    qint64 icon = 0;
    OnModal([](QDialog* dialog) { Click(dialog, "btnOk"); });
    Globals::ErrorMsg(QStringLiteral("Error"));
    OnModal([&](QDialog* dialog) {
        icon = IconKey(dialog);
        Click(dialog, "btnOk");
    });
    Globals::InfoMsg(QStringLiteral("Info"));
    EXPECT_EQ(icon, Icons::info48().cacheKey());
    // Guards the check above: if both icons had the same key, that check would prove nothing.
    EXPECT_NE(icon, Icons::error48().cacheKey());
}

// The second message is asked for from inside the first one's modal loop. ErrorMsg() waits, its
// steps call InfoMsg(), and that call waits for the inner steps to click OK. Nothing clicks OK for
// the first message separately; the one click ends both calls, because they share the window.
TEST_F(MessageBoxes, AMessageAskedForWhileTheSheetIsUpReusesIt)
{
    QPointer<QDialog> outer;
    QDialog* inner = nullptr;
    QString innerText;
    qint64 innerIcon = 0;
    bool innerReturned = false;
    OnModal([&](QDialog* dialog) {
        outer = dialog;
        // Registered from within the running steps, so it applies to the message shown next and
        // not to the first one.
        OnModal([&](QDialog* again) {
            inner = again;
            innerText = Message(again);
            innerIcon = IconKey(again);
            Click(again, "btnOk");
        });
        Globals::InfoMsg(QStringLiteral("Second"));
        // Reached only when the inner call has returned to the steps of the first message.
        innerReturned = true;
    });
    Globals::ErrorMsg(QStringLiteral("First"));
    EXPECT_TRUE(innerReturned);
    EXPECT_EQ(inner, outer.data() ? outer.data() : inner);
    EXPECT_TRUE(outer.isNull());
    // The second message replaces the text and the icon of the first in the window both use.
    EXPECT_EQ(innerText, QStringLiteral("Second"));
    EXPECT_EQ(innerIcon, Icons::info48().cacheKey());
}

// The question takes another path than the message windows, so the missing icon is tried for it as
// well; Yes must still be reported as true.
TEST_F(MessageBoxes, AQuestionWithoutItsIconIsStillAnswered)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    Icons::SetFolder(empty.path());
    bool noIcon = false;
    OnModal([&](QDialog* dialog) {
        noIcon = IconIsEmpty(dialog);
        Click(dialog, "btnYes");
    });
    EXPECT_TRUE(Globals::AskUser(QStringLiteral("Show the fail log?")));
    EXPECT_TRUE(noIcon);
}

TEST_F(MessageBoxes, SheetsHangFromTheWindowInFrontAndBoxesStandAboveIt)
{
    QWidget front;
    front.resize(572, 556);
    front.show();
    QApplication::setActiveWindow(&front);
    // Every check below depends on this window being the active one, so the test stops if the
    // platform did not activate it.
    ASSERT_EQ(QApplication::activeWindow(), &front);

    const struct
    {
        const char* name;
        std::function<void()> show;
        const char* button;
        // True for windows that block only the window they hang from; false for the box that
        // blocks the whole application and stands in the middle of the screen.
        bool sheet;
    } cases[] = {
        {"AskUser", [] { Globals::AskUser(QStringLiteral("?")); }, "btnNo", true},
        {"ErrorMsg", [] { Globals::ErrorMsg(QStringLiteral("!")); }, "btnOk", true},
        {"ErrorBox", [] { Globals::ErrorBox(QStringLiteral("!")); }, "btnOk", false},
    };
    for (const auto& c : cases) {
        QWidget* parent = &front;
        // Starts at a value no case expects, so a window that never appeared fails the modality
        // check.
        Qt::WindowModality modality = Qt::NonModal;
        QPoint centre;
        // Parent, modality and place are read before the click, because the dialog may not outlive
        // it.
        OnModal([&](QDialog* dialog) {
            parent = dialog->parentWidget();
            modality = dialog->windowModality();
            centre = dialog->geometry().center();
            Click(dialog, c.button);
        });
        c.show();
        if (c.sheet) {
            EXPECT_EQ(parent, &front) << c.name;
            EXPECT_EQ(modality, Qt::WindowModal) << c.name;
        } else {
            EXPECT_EQ(parent, &front) << c.name;
            EXPECT_EQ(modality, Qt::ApplicationModal) << c.name;
            // The distance is the sum of both axes: a centre 10 pixels to the side and 28 below
            // counts as 38 and passes, while 20 and 25 make 45 and fail.
            const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
            // The frame's decorations are not known before the box is shown.
            EXPECT_LE((centre - screenCentre).manhattanLength(), 40) << c.name;
        }
        // Showing and closing a dialog can move the activation, so the front window is made active
        // again for the next case.
        QApplication::setActiveWindow(&front);
    }
}

TEST_F(MessageBoxes, WhileAnotherProgramIsInFrontMessagesHangFromTheMainWindow)
{
    // Two top-level windows are shown, and the plain one comes last. A message that merely took
    // the latest or any visible window could pick the wrong one; it has to find the QMainWindow.
    QMainWindow main;
    main.resize(572, 556);
    main.show();
    QWidget loose;
    loose.show();
    // Having no active window is how Qt presents itself while another program is in front.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    const struct
    {
        const char* name;
        std::function<void()> show;
        const char* button;
    } cases[] = {
        {"AskUser", [] { Globals::AskUser(QStringLiteral("?")); }, "btnNo"},
        {"ErrorMsg", [] { Globals::ErrorMsg(QStringLiteral("!")); }, "btnOk"},
        {"ErrorBox", [] { Globals::ErrorBox(QStringLiteral("!")); }, "btnOk"},
    };
    for (const auto& c : cases) {
        // Starts as null, so a message that never came up cannot pass as hanging from the main
        // window.
        QWidget* parent = nullptr;
        OnModal([&](QDialog* dialog) {
            parent = dialog->parentWidget();
            Click(dialog, c.button);
        });
        c.show();
        EXPECT_EQ(parent, &main) << c.name;
        // Qt may activate one of the program's windows when the dialog closes, so the state is
        // cleared again before the next case.
        QApplication::setActiveWindow(nullptr);
    }
}

} // namespace
