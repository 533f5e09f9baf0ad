// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModalSteps.h"
#include "app/ShellHarness.h"

#include "app/pictures/Icons.h"
#include "app/shell/Product.h"
#include "app/windows/AboutWindow.h"
#include "app/windows/DialogParts.h"
#include "app/windows/NoticeWindow.h"
#include "app/windows/PrefsWindow.h"
#include "common/FileSizeLimit.h"
#include "common/QStringPrinter.h"
#include "support/Desktop.h"
#include "support/SupPrefs.h"
#include "support/TextContrast.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Finds a child by object name at any depth below the window. A missing child, or one of another
// type, fails the test under the name asked for and comes back as null. The check is an EXPECT
// because gtest's ASSERT macros work only in functions that return void.
template <typename T>
T* Child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A control's place, size and caption as the window lays it out.
struct Control
{
    // The object name that Child() looks up; it also labels each failure message.
    const char* name;
    // Position relative to the control's parent widget, in pixels.
    QRect geometry;
    // UTF-8 text, compared only when the control is a button. For labels, canvases and text areas
    // the tables give "" and nothing is checked against it.
    const char* caption;
};

// The size of a text the tables give in points of a 13-point system font:
// that share of the desktop's font.
double TableTextSize(int points)
{
    // With a 13-point desktop font, a table size of 11 stays 11; with a 10-point font it becomes
    // 10 * 11 / 13, about 8.46. Tests therefore compare it as a double and not as a whole number.
    return QApplication::font().pointSizeF() * points / 13.0;
}

// Checks each listed control by its object name. Controls that the table leaves out go unnoticed,
// so a table has to name every one that matters.
void ExpectControls(QWidget* window, std::initializer_list<Control> controls)
{
    for (const Control& control : controls) {
        auto* widget = Child<QWidget>(window, control.name);
        // Child() has already reported the missing control; going on lets one run show every other
        // mismatch as well.
        if (!widget)
            continue;
        EXPECT_EQ(widget->geometry(), control.geometry) << control.name;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(control.caption)) << control.name;
            // Neither kind of default may be set, because a default button in a QDialog is pressed
            // by Return. The tests that press Return rely on this.
            if (auto* push = qobject_cast<QPushButton*>(widget)) {
                EXPECT_FALSE(push->isDefault()) << control.name;
                EXPECT_FALSE(push->autoDefault()) << control.name;
            }
        }
    }
}

// ---------------------------------------------------------------- Preferences

class Preferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Icons::SetFolder(QString());
        // Each test starts without a preferences file, so one left behind by an interrupted run
        // can't decide what the boxes show.
        QFile::remove(PrefsPath());
    }
    void TearDown() override { QFile::remove(PrefsPath()); }
};

// One case for PrefsOpening: the bytes in the file, and the state each box should then have.
struct StoredPrefs
{
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    const char* file; // nullptr: no preferences file
    bool save;
    bool log;
};

// gtest finds this by argument-dependent lookup and prints the case's name in messages; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const StoredPrefs& stored, std::ostream* out)
{
    *out << stored.name;
}

// Adding the parameter interface to the Preferences fixture keeps its SetUp and TearDown, so every
// case begins and ends without a file.
class PrefsOpening : public Preferences, public ::testing::WithParamInterface<StoredPrefs>
{
};

TEST_P(PrefsOpening, TheBoxesShowTheStoredValues)
{
    const StoredPrefs stored = GetParam();
    if (stored.file)
        WritePrefsBytes(QByteArray(stored.file));
    // Both start as the opposite of what is expected. For BothTrue they start false, so if the
    // step below never runs, the test fails instead of passing by chance.
    bool save = !stored.save;
    bool log = !stored.log;
    // The step has to be handed over before exec(), since exec() blocks until the dialog closes.
    // The step must also close the dialog itself, here with Cancel, or exec() would not return.
    OnModal([&](QDialog* dialog) {
        save = Child<QCheckBox>(dialog, "cbSave")->isChecked();
        log = Child<QCheckBox>(dialog, "cbLog")->isChecked();
        Click(dialog, "btnCancel");
    });
    PrefsWindow::Shared()->exec();
    EXPECT_EQ(save, stored.save);
    EXPECT_EQ(log, stored.log);
}

// Together the cases fix the reading rule: a box is ticked only for the word true, in any mix of
// case, under a key that is also matched without regard to case. A missing key, an empty value,
// "yes" and "1" all leave it clear, and a carriage return at the line's end doesn't spoil the
// value.
INSTANTIATE_TEST_SUITE_P(
    Stored, PrefsOpening,
    ::testing::Values(StoredPrefs{"NoFile", nullptr, false, false},
                      StoredPrefs{"BothTrue", "Save=True\nLogging=True\n", true, true},
                      StoredPrefs{"BothFalse", "Save=False\nLogging=False\n", false, false},
                      StoredPrefs{"SmallLetters", "Save=true\nLogging=false\n", true, false},
                      StoredPrefs{"CapitalLetters", "Save=FALSE\nLogging=TRUE\n", false, true},
                      StoredPrefs{"KeysInOtherCase", "save=True\nLOGGING=True\n", true, true},
                      StoredPrefs{"LoggingMissing", "Save=True\nX=-1\n", true, false},
                      StoredPrefs{"EmptyValues", "Save=\nLogging=\n", false, false},
                      StoredPrefs{"OtherWords", "Save=yes\nLogging=1\n", false, false},
                      StoredPrefs{"WindowsLineEnds", "Save=True\r\nLogging=True\r\n", true, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// With no file both boxes open clear, so OK stores two False values. Comparing the bytes fixes the
// order, the spelling and the line ends, and shows that no other key is added.
TEST_F(Preferences, OKWithoutAFileWritesSaveFirstAndLoggingSecond)
{
    OnModal([](QDialog* dialog) { Click(dialog, "btnOK"); });
    PrefsWindow::Shared()->exec();
    EXPECT_EQ(Bytes(PrefsPath()), QByteArray("Save=False\nLogging=False\n"));
}

// Preferences that cannot be written (a full disk, played by the file-size
// limit, which binds root too): the window closes as asked, the user is told
// once which file and why, and the file stays as it was.
TEST_F(Preferences, OKThatCannotWriteTellsTheFileOnceAndLeavesItWhole)
{
    // Differs from what a fresh write with no file would give, and has a line the window doesn't
    // show, so a lost or half-written file can't pass for the old one.
    WritePrefsBytes("X=-1\nSave=False\nLogging=True\n");
    QStringList told;
    // The steps are nested because the message runs its own modal loop inside the click on OK. The
    // inner step must be in place before that click, which returns only after the message has been
    // closed.
    OnModal([&told](QDialog* prefs) {
        // The message comes up while OK is handled.
        OnModal([&told](QDialog* message) {
            // The class name is put in front of the text so that the comparison also proves which
            // kind of window brought the message.
            told.append(QString::fromLatin1(message->metaObject()->className()) + QStringLiteral(": ")
                        + MessageOf(message));
            Click(message, "btnOk");
        });
        Click(prefs, "btnOK");
    });
    // Neither Accepted (1) nor Rejected (0), so the check below can't pass on a value that exec()
    // didn't give.
    int closing = -1;
    {
        // Eight bytes are too few for these preferences: the stored text alone has 29. The limit
        // object lives only in this block, so the file is read back after it is gone.
        const FileSizeLimit limit(8);
        // Without a working limit the save would succeed and the test would prove nothing, so it
        // stops here.
        ASSERT_TRUE(limit.IsSet());
        closing = PrefsWindow::Shared()->exec();
    }
    // A failed save still closes the window as accepted; the message is the only sign of the
    // failure.
    EXPECT_EQ(closing, int(QDialog::Accepted));
    // Comparing the whole list checks the count as well as the words: a second message would add
    // an entry, and no message would leave the list empty.
    EXPECT_EQ(told, QStringList{
                        QStringLiteral("NotifyWindow: Unable to save %1: File too large.").arg(PrefsPath())});
    EXPECT_EQ(Bytes(PrefsPath()), QByteArray("X=-1\nSave=False\nLogging=True\n"));
}

// The state given to the two boxes before OK, which is also the state expected in the file
// afterwards.
struct Choice
{
    const char* name;
    bool save;
    bool log;
};

void PrintTo(const Choice& choice, std::ostream* out)
{
    *out << choice.name;
}

class PrefsChoices : public Preferences, public ::testing::WithParamInterface<Choice>
{
};

// X and ShowNotice have no box in this window, and OK must carry them over unchanged while it
// replaces the two values it owns.
TEST_P(PrefsChoices, OKStoresBothBoxes)
{
    const Choice choice = GetParam();
    // The file starts with Save off and Logging on, so every case but LogOnly changes at least one
    // value.
    WritePrefsBytes("X=-1\nSave=False\nLogging=True\nShowNotice=False\n");
    OnModal([&](QDialog* dialog) {
        Child<QCheckBox>(dialog, "cbSave")->setChecked(choice.save);
        Child<QCheckBox>(dialog, "cbLog")->setChecked(choice.log);
        Click(dialog, "btnOK");
    });
    PrefsWindow::Shared()->exec();
    const QString on = QStringLiteral("True");
    const QString off = QStringLiteral("False");
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("Save")), choice.save ? on : off);
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("Logging")), choice.log ? on : off);
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("X")), QStringLiteral("-1"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("ShowNotice")), off);
}

// All four combinations are run so that the boxes are seen to be stored independently. If the two
// were swapped, BothOn and BothOff would still pass, but SaveOnly and LogOnly would fail.
INSTANTIATE_TEST_SUITE_P(Boxes, PrefsChoices,
                         ::testing::Values(Choice{"BothOn", true, true}, Choice{"BothOff", false, false},
                                           Choice{"SaveOnly", true, false}, Choice{"LogOnly", false, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// OK writes even when no box was touched, and it writes the box's state instead of the text that
// was read: TRUE and true both come back as True.
TEST_F(Preferences, OKWithUnchangedBoxesRewritesTheValuesInTheirProperCase)
{
    WritePrefsBytes("Save=TRUE\nLogging=true\n");
    OnModal([](QDialog* dialog) { Click(dialog, "btnOK"); });
    PrefsWindow::Shared()->exec();
    EXPECT_EQ(Bytes(PrefsPath()), QByteArray("Save=True\nLogging=True\n"));
}

// A way to close the window other than OK.
struct Leaving
{
    const char* name;
    // Runs inside the modal step and must end the dialog, or exec() would go on waiting.
    std::function<void(QDialog*)> leave;
};

void PrintTo(const Leaving& leaving, std::ostream* out)
{
    *out << leaving.name;
}

class PrefsLeftWithoutOK : public Preferences, public ::testing::WithParamInterface<Leaving>
{
};

// Covers two showings in a row: the first is changed and abandoned, the second must show the
// file's values and not the abandoned ones.
TEST_P(PrefsLeftWithoutOK, WritesNothingAndTheNextShowingReadsTheFileAgain)
{
    const QByteArray stored("Save=True\nLogging=False\n");
    WritePrefsBytes(stored);
    // A QPointer turns null when its object is destroyed, so it can be tested after exec() where a
    // plain pointer would dangle.
    QPointer<QDialog> first;
    OnModal([&](QDialog* dialog) {
        first = dialog;
        // Both boxes are set to the opposite of the file, so a write on leaving would change the
        // bytes, and a window kept for the next showing would show clear and ticked instead of
        // ticked and clear.
        Child<QCheckBox>(dialog, "cbSave")->setChecked(false);
        Child<QCheckBox>(dialog, "cbLog")->setChecked(true);
        GetParam().leave(dialog);
    });
    PrefsWindow::Shared()->exec();
    EXPECT_TRUE(first.isNull()) << "the window must be gone after closing";
    EXPECT_EQ(Bytes(PrefsPath()), stored);

    // Again the opposite of the expected result, so a second showing whose step doesn't run is
    // noticed.
    bool save = false;
    bool log = true;
    OnModal([&](QDialog* dialog) {
        save = Child<QCheckBox>(dialog, "cbSave")->isChecked();
        log = Child<QCheckBox>(dialog, "cbLog")->isChecked();
        Click(dialog, "btnCancel");
    });
    PrefsWindow::Shared()->exec();
    EXPECT_TRUE(save);
    EXPECT_FALSE(log);
}

// Escape counts as leaving here, whereas the About and Notice windows ignore it.
INSTANTIATE_TEST_SUITE_P(Ways, PrefsLeftWithoutOK,
                         ::testing::Values(Leaving{"Cancel", [](QDialog* d) { Click(d, "btnCancel"); }},
                                           Leaving{"Escape", [](QDialog* d) { Press(d, Qt::Key_Escape); }},
                                           Leaving{"CloseBox", [](QDialog* d) { d->close(); }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Had Return acted as OK, the ticked box would have left Save=True in a file; had it acted as
// Cancel, the window would no longer be visible at the next line.
TEST_F(Preferences, ReturnDoesNothing)
{
    bool up = false;
    OnModal([&](QDialog* dialog) {
        Child<QCheckBox>(dialog, "cbSave")->setChecked(true);
        Press(dialog, Qt::Key_Return);
        up = dialog->isVisible();
        Click(dialog, "btnCancel");
    });
    PrefsWindow::Shared()->exec();
    EXPECT_TRUE(up);
    EXPECT_TRUE(Bytes(PrefsPath()).isEmpty());
}

// Modal windows stacked two deep: the click on the novice button runs the notice to its end, then
// the outer step carries on with the preferences window.
TEST_F(Preferences, TheNoviceMessageComesUpOverTheWindowAndLeavesItAsItWas)
{
    // The button must bring up the notice even though the stored ShowNotice is False.
    WritePrefsBytes("ShowNotice=False\n");
    bool noticeShown = false;
    bool prefsStayed = false;
    bool saveAfterNotice = false;
    OnModal([&](QDialog* prefs) {
        Child<QCheckBox>(prefs, "cbSave")->setChecked(true);
        OnModal([&](QDialog* notice) {
            // The cast gives null for any other dialog, so this proves that it is the notice that
            // came up.
            noticeShown = qobject_cast<NoticeWindow*>(notice) != nullptr;
            prefsStayed = prefs->isVisible();
            Click(notice, "PushButton2");
        });
        Click(prefs, "PushButton1");
        // Reached only after the notice has closed. The tick set before it must still be there,
        // which shows that the boxes weren't reloaded from the file.
        saveAfterNotice = Child<QCheckBox>(prefs, "cbSave")->isChecked();
        Click(prefs, "btnCancel");
    });
    PrefsWindow::Shared()->exec();
    EXPECT_TRUE(noticeShown);
    EXPECT_TRUE(prefsStayed);
    EXPECT_TRUE(saveAfterNotice);
    // Neither showing the notice nor leaving with Cancel may touch the file.
    EXPECT_EQ(Bytes(PrefsPath()), QByteArray("ShowNotice=False\n"));
}

// The window is built and measured without being run, so no modal step is needed, but the test has
// to delete it itself.
TEST_F(Preferences, TheWindowIsLaidOutAsDesigned)
{
    QPointer<PrefsWindow> window = PrefsWindow::Shared();
    EXPECT_EQ(PrefsWindow::Shared(), window.data()) << "one shared window while it exists";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(window->size(), QSize(433, 121));
    // Equal minimum and maximum sizes mean that the user can't resize the window, which is what
    // allows fixed positions.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    ExpectControls(window,
                   {{"btnCancel", QRect(333, 81, 80, 20), "Cancel"},
                    {"btnOK", QRect(241, 81, 80, 20), "OK"},
                    {"cbSave", QRect(20, 14, 288, 20), "Save the item list when application quits"},
                    {"Canvas1", QRect(365, 14, 48, 48), ""},
                    {"cbLog", QRect(20, 42, 333, 20), "Log and display errors after renaming operation"},
                    {"PushButton1", QRect(20, 81, 157, 20), "Show novice message..."}});
    // Copies of one QPixmap share a cache key, so equal keys show that it is the same picture
    // without comparing pixels.
    EXPECT_EQ(IconKey(window), Icons::Prefs48().cacheKey());
    EXPECT_DOUBLE_EQ(Child<QPushButton>(window, "PushButton1")->font().pointSizeF(), TableTextSize(11));
    // Shared() hands out the existing window as long as there is one, so a window left alive here
    // would be passed on to a later test.
    delete window;
}

// ---------------------------------------------------------------- About

class RecordingDesktop : public IDesktop
{
public:
    bool OpenUrl(const QUrl& url) override
    {
        opened.append(url.toString());
        return true;
    }
    bool ShowItem(const QString&) override { return false; }
    QString FindProgram(const QString&) override { return {}; }
    bool StartProgram(const QString&, const QStringList&) override { return false; }

    // Addresses in the order they were asked for, repeats included.
    QStringList opened;
};

class About : public ::testing::Test
{
protected:
    void SetUp() override { Icons::SetFolder(QString()); }

    // gtest builds a new fixture for each test, so the record starts empty every time. The window
    // works with this very object, so each test closes or deletes its window before the fixture
    // goes away.
    RecordingDesktop m_desktop;
};

// A missing label gives an empty string after Child() has reported it, so the caller's comparison
// fails without a crash.
QString Text(QWidget* window, const char* label)
{
    auto* found = Child<QLabel>(window, label);
    return found ? found->text() : QString();
}

TEST_F(About, ShowsNameVersionNoticeAndLinks)
{
    QPointer<AboutWindow> window = AboutWindow::Shared(m_desktop);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(Text(window, "stProgramName"), QStringLiteral("Tessivar Rename"));
    // The minor number is padded with zeros to two digits: 1 and 5 give "Version 1.05 Beta", while
    // 1 and 12 give "Version 1.12 Beta".
    const QString version = QStringLiteral("Version %1.%2 Beta")
                                .arg(TESSIVAR_VERSION_MAJOR)
                                .arg(TESSIVAR_VERSION_MINOR, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(Text(window, "stVersion"), version);
    EXPECT_EQ(Text(window, "stCopyright"), Product::Copyright());
    EXPECT_EQ(Text(window, "stEmail"), Product::SupportEmail());
    EXPECT_EQ(Text(window, "stURL"), Product::WebSite());
    EXPECT_EQ(IconKey(window), Icons::App48().cacheKey());
    delete window;
}

TEST_F(About, TheWindowIsLaidOutAsDesigned)
{
    QPointer<AboutWindow> window = AboutWindow::Shared(m_desktop);
    EXPECT_EQ(window->size(), QSize(356, 235));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The empty captions belong to labels and the canvas, whose texts ExpectControls doesn't
    // compare; the test above checks the labels' words.
    ExpectControls(window, {{"stProgramName", QRect(20, 14, 238, 20), ""},
                            {"stVersion", QRect(20, 46, 238, 20), ""},
                            {"stCopyright", QRect(20, 68, 316, 20), ""},
                            {"stEmail", QRect(20, 100, 160, 20), ""},
                            {"stURL", QRect(20, 124, 160, 20), ""},
                            {"Canvas1", QRect(288, 14, 48, 48), ""},
                            {"btnOk", QRect(138, 195, 80, 20), "OK"}});
    EXPECT_TRUE(Child<QLabel>(window, "stProgramName")->font().bold());
    EXPECT_DOUBLE_EQ(Child<QLabel>(window, "stProgramName")->font().pointSizeF(), TableTextSize(14));
    for (const char* name : {"stVersion", "stCopyright", "stEmail", "stURL"})
        EXPECT_DOUBLE_EQ(Child<QLabel>(window, name)->font().pointSizeF(), TableTextSize(12)) << name;
    for (const char* name : {"stEmail", "stURL"}) {
        auto* link = Child<QLabel>(window, name);
        EXPECT_TRUE(link->font().underline()) << name;
        // The desktop's link colour as near as reads on the window.
        const QPalette& colours = link->palette();
        EXPECT_EQ(colours.color(QPalette::WindowText),
                  TextContrast::Readable(QApplication::palette().color(QPalette::Link),
                                         colours.color(QPalette::Window)))
            << name;
    }
    EXPECT_EQ(Child<QLabel>(window, "stEmail")->toolTip(),
              QStringLiteral("Open default email application to compose an email"));
    EXPECT_EQ(Child<QLabel>(window, "stURL")->toolTip(),
              QStringLiteral("Open default web browser and go to applications' website"));
    delete window;
}

// The window has a fixed size, so a text wider or taller than its label would be cut off. The
// texts are measured with each label's own font, which follows the desktop's.
TEST_F(About, EveryTextFitsItsLabel)
{
    QPointer<AboutWindow> window = AboutWindow::Shared(m_desktop);
    for (const char* name : {"stProgramName", "stVersion", "stCopyright", "stEmail", "stURL"}) {
        auto* label = Child<QLabel>(window, name);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
        EXPECT_LE(label->fontMetrics().height(), label->height()) << name;
    }
    delete window;
}

// Splits the mail click into press and release to see which of them opens the link.
TEST_F(About, TheLinksActOnThePressAndLeaveTheWindowOpen)
{
    QStringList atPress;
    bool stillUp = false;
    OnModal([&](QDialog* dialog) {
        QTest::mousePress(Child<QLabel>(dialog, "stEmail"), Qt::LeftButton);
        // A copy taken between press and release: a link that acted on the release would leave it
        // empty.
        atPress = m_desktop.opened;
        QTest::mouseRelease(Child<QLabel>(dialog, "stEmail"), Qt::LeftButton);
        QTest::mouseClick(Child<QLabel>(dialog, "stURL"), Qt::LeftButton);
        // The second click must open the site again; the expected list has the address twice, so
        // repeats are not swallowed.
        QTest::mouseClick(Child<QLabel>(dialog, "stURL"), Qt::LeftButton);
        stillUp = dialog->isVisible();
        Click(dialog, "btnOk");
    });
    AboutWindow::Shared(m_desktop)->exec();
    EXPECT_EQ(atPress, QStringList{QStringLiteral("mailto:") + Product::SupportEmail()});
    EXPECT_EQ(m_desktop.opened, (QStringList{QStringLiteral("mailto:") + Product::SupportEmail(),
                                             Product::WebSite(), Product::WebSite()}));
    EXPECT_TRUE(stillUp);
}

// A keyboard user reaches the links with Tab and opens them with Return or
// Space; a screen reader finds each as a link that its action opens.
TEST_F(About, TheLinksAreReachedByTabAndOpenedFromTheKeyboard)
{
    QStringList reached;
    QStringList roles;
    QStringList names;
    QStringList opened;
    bool stillUp = false;
    OnModal([&](QDialog* dialog) {
        // Gives the name of the focused control, or a readable word when there is none, so that a
        // broken tab order shows up in the list comparison.
        const auto focused = [dialog] {
            return dialog->focusWidget() != nullptr ? dialog->focusWidget()->objectName() : u"(none)"_s;
        };
        // Notes the focus before each Tab: btnOk, stEmail, stURL. The fourth entry, after the
        // loop, must be btnOk again, which shows that the order closes into a ring of three.
        for (int i = 0; i < 3; ++i) {
            reached.append(focused());
            Press(dialog, Qt::Key_Tab);
        }
        reached.append(focused());
        // Moves from btnOk to stEmail, where Return opens the mail link; the next Tab leads to
        // stURL, where Space opens the site.
        Press(dialog, Qt::Key_Tab);
        Press(dialog, Qt::Key_Return);
        // Joins everything opened so far, so the entries build up: first the mail address alone,
        // then the mail address and the site. An entry with more in it would mean that a key
        // opened something twice.
        opened.append(m_desktop.opened.join(u' '));
        Press(dialog, Qt::Key_Tab);
        Press(dialog, Qt::Key_Space);
        opened.append(m_desktop.opened.join(u' '));
        for (const char* name : {"stEmail", "stURL"}) {
            QAccessibleInterface* link = QAccessible::queryAccessibleInterface(Child<QLabel>(dialog, name));
            // Roles are kept as number strings so that both can be compared as one list, with the
            // found values shown on failure.
            roles.append(QString::number(link->role()));
            names.append(link->text(QAccessible::Name) + u" / "_s + link->text(QAccessible::Description));
            // A label without an action interface, or without the press action, is passed over
            // here; the final list of opened addresses is then too short and the test fails.
            QAccessibleActionInterface* actions = link->actionInterface();
            if (actions != nullptr
                && actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                actions->doAction(QAccessibleActionInterface::pressAction());
        }
        stillUp = dialog->isVisible();
        Click(dialog, "btnOk");
    });
    AboutWindow::Shared(m_desktop)->exec();
    EXPECT_EQ(reached, (QStringList{u"btnOk"_s, u"stEmail"_s, u"stURL"_s, u"btnOk"_s}));
    const QString mail = u"mailto:"_s + Product::SupportEmail();
    EXPECT_EQ(opened, (QStringList{mail, mail + u' ' + Product::WebSite()}));
    const QString link = QString::number(QAccessible::Link);
    EXPECT_EQ(roles, (QStringList{link, link}));
    EXPECT_EQ(
        names,
        (QStringList{Product::SupportEmail() + u" / Open default email application to compose an email"_s,
                     Product::WebSite() + u" / Open default web browser and go to applications' website"_s}));
    // Four entries: mail and site from the keys, then mail and site again from the accessible
    // press action.
    EXPECT_EQ(m_desktop.opened, (QStringList{mail, Product::WebSite(), mail, Product::WebSite()}));
    EXPECT_TRUE(stillUp);
}

// The address is put together at the press and not when the window is built, so a text set later
// is the one used.
TEST_F(About, TheMailLinkUsesTheLabelsTextAtThatMoment)
{
    QPointer<AboutWindow> window = AboutWindow::Shared(m_desktop);
    auto* email = Child<QLabel>(window, "stEmail");
    email->setText(QStringLiteral("help@example.org"));
    QTest::mousePress(email, Qt::LeftButton);
    EXPECT_EQ(m_desktop.opened, QStringList{QStringLiteral("mailto:help@example.org")});
    delete window;
}

// Escape would normally reject a QDialog, so this window has to hold the key back; Return must
// neither close it nor open a link.
TEST_F(About, ReturnAndEscapeDoNothingAndOKCloses)
{
    bool up = false;
    OnModal([&](QDialog* dialog) {
        Press(dialog, Qt::Key_Return);
        Press(dialog, Qt::Key_Escape);
        up = dialog->isVisible();
        Click(dialog, "btnOk");
    });
    AboutWindow::Shared(m_desktop)->exec();
    EXPECT_TRUE(up);
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

// Text changed in one showing must not carry over: the next call to Shared() has to give a window
// with the version text set again.
TEST_F(About, AShowingAfterACloseSetsTheTextsAfresh)
{
    OnModal([](QDialog* dialog) {
        Child<QLabel>(dialog, "stVersion")->setText(QStringLiteral("changed"));
        dialog->close();
    });
    AboutWindow::Shared(m_desktop)->exec();
    QPointer<AboutWindow> window = AboutWindow::Shared(m_desktop);
    EXPECT_TRUE(Text(window, "stVersion").startsWith(QStringLiteral("Version ")));
    delete window;
}

// ---------------------------------------------------------------- Notice

const QString kNotice = QStringLiteral(
    "If you are not familiar with this program please read the help manual to avoid any "
    "problems.\n\nThe help manual is available from the application's Help menu (otherwise "
    "contact the author for a download link for the PDF help manual).\n\nYou add "
    "files/folders to the list view, and can create new names for them using the options in "
    "the tab sheet below the list view.\n\nYour changes are shown in real-time, a sort of "
    "'live preview', in the \"Rename\" column.\n\n To commit changes (rename the files) use "
    "the \"Rename\" button on the toolbar. To undo your last commit click the \"Undo\" button.");

class Notice : public ::testing::Test
{
protected:
    void SetUp() override { Icons::SetFolder(QString()); }
};

// The flag alone only states that the text is read-only; typing and Backspace show that the keys
// really leave it unchanged.
TEST_F(Notice, ShowsTheFixedTextReadOnly)
{
    QPointer<NoticeWindow> window = NoticeWindow::Shared();
    auto* text = Child<QPlainTextEdit>(window, "TextArea1");
    // The lines below use the pointer, so a missing text area has to end the test here.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), kNotice);
    EXPECT_TRUE(text->isReadOnly());
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("typed"));
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(text->toPlainText(), kNotice);
    delete window;
}

// Unlike the Preferences and About windows, this one must have a minimize button.
TEST_F(Notice, TheWindowIsLaidOutAsDesigned)
{
    QPointer<NoticeWindow> window = NoticeWindow::Shared();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessivar Rename"));
    EXPECT_EQ(window->size(), QSize(419, 289));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    ExpectControls(window, {{"Canvas1", QRect(353, 14, 48, 48), ""},
                            {"PushButton2", QRect(337, 249, 64, 20), "OK"},
                            {"TextArea1", QRect(20, 14, 305, 255), ""}});
    EXPECT_EQ(IconKey(window), Icons::info48().cacheKey());
    auto* text = Child<QPlainTextEdit>(window, "TextArea1");
    // The vertical bar shows even when the text fits, and no horizontal one ever does, so the area
    // left for the text doesn't depend on its length.
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_DOUBLE_EQ(text->font().pointSizeF(), TableTextSize(11));
    delete window;
}

// The window must outlast both keys and then be destroyed, not just hidden, when OK closes it; the
// QPointer tells the two apart.
TEST_F(Notice, ReturnAndEscapeDoNothingAndOKCloses)
{
    bool up = false;
    QPointer<QDialog> shown;
    OnModal([&](QDialog* dialog) {
        shown = dialog;
        Press(dialog, Qt::Key_Return);
        Press(dialog, Qt::Key_Escape);
        up = dialog->isVisible();
        Click(dialog, "PushButton2");
    });
    NoticeWindow::Shared()->exec();
    EXPECT_TRUE(up);
    EXPECT_TRUE(shown.isNull()) << "the window must be gone after closing";
}

// The first pass closes the window, the second shows that the notice can be brought up again with
// its full text.
TEST_F(Notice, AShowingAfterACloseShowsTheSameText)
{
    for (int showing = 0; showing < 2; ++showing) {
        // Declared inside the loop so that it is empty for each pass; text from the first showing
        // can't stand in for the second.
        QString text;
        OnModal([&](QDialog* dialog) {
            text = Child<QPlainTextEdit>(dialog, "TextArea1")->toPlainText();
            dialog->close();
        });
        NoticeWindow::Shared()->exec();
        EXPECT_EQ(text, kNotice) << "showing " << showing;
    }
}

} // namespace
