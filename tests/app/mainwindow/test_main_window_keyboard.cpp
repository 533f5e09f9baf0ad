// SPDX-License-Identifier: GPL-3.0-or-later
// The whole job done from the keyboard alone, as a screen reader's user does
// it: files added through the Add panel, a prefix ticked and typed, the
// preview read, "Rename all" with its question answered, and Undo. The focus
// only ever goes forward, with Tab: no step needs Shift+Tab to go back.
#include "app/MainWindowHarness.h"
#include "app/ModalAnswerers.h"

#include "app/addpanel/AddFilesDialog.h"
#include "app/windows/MessageBoxes.h"
#include "common/EnvironmentGuard.h"
#include "common/FakeDesktop.h"
#include "common/QStringPrinter.h"
#include "common/RunDoubles.h"
#include "support/SupPrefs.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs step once, as soon as ready() holds, looking each time the event loop
// turns while it lives.
class WhenReady
{
public:
    WhenReady(std::function<bool()> ready, std::function<void()> step)
        : m_ready(std::move(ready))
        , m_step(std::move(step))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (!m_ready())
                return;
            m_timer.stop();
            m_step();
        });
        m_timer.start(5);
    }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_step;
    QTimer m_timer;
};

// Where the focus is.
QWidget* Focus()
{
    return QApplication::focusWidget();
}

// Presses Tab where the focus is until it reaches target; the presses it
// took, or -1 when it went round the window without reaching it.
int TabTo(const QWidget* target)
{
    for (int presses = 1; presses <= 80; ++presses) {
        QTest::keyClick(Focus(), Qt::Key_Tab);
        if (Focus() == target)
            return presses;
    }
    return -1;
}

class KeyboardJourney : public MainWindowTest
{
protected:
    KeyboardJourney()
        : m_tmpdir("TMPDIR", QFile::encodeName(m_tmp.path()))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SupPrefs::PutPref(u"Logging"_s, u"True"_s);
        MainWindowTest::SetUp();
        ASSERT_TRUE(BackInFront());
    }

    AppServices Services() override { return {.desktop = m_desktop}; }

    // The window in front again once a window over it has closed, as the
    // desktop brings it.
    bool BackInFront()
    {
        Window().activateWindow();
        return QTest::qWaitFor([this] { return Window().isActiveWindow() && Focus() != nullptr; });
    }

    // In the dialog, once it is in front, presses Tab until its focus is on
    // the named control; false, the dialog dismissed, when it gets there not.
    static bool TabInDialog(QDialog* dialog, const QString& name)
    {
        const auto there = [&] {
            return dialog->focusWidget() != nullptr && dialog->focusWidget()->objectName() == name;
        };
        if (QTest::qWaitFor([&] { return dialog->isActiveWindow() && dialog->focusWidget() != nullptr; })) {
            for (int presses = 0; presses < 40 && !there(); ++presses)
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        }
        if (there())
            return true;
        ADD_FAILURE() << "Tab does not reach " << name.toStdString() << " in "
                      << dialog->metaObject()->className();
        dialog->done(QDialog::Rejected);
        return false;
    }

    // The Add panel, worked from the keyboard: the folder typed, the first
    // three of its items chosen.
    void ChooseInAddPanel(QDialog* panel)
    {
        if (!TabInDialog(panel, u"folderField"_s))
            return;
        QWidget* field = panel->focusWidget();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, m_dir.path());
        QTest::keyClick(field, Qt::Key_Return);
        if (!TabInDialog(panel, u"listView"_s))
            return;
        QWidget* list = panel->focusWidget();
        // Typing a name's first letter goes to it; Shift+Down takes the next
        // ones in.
        QTest::keyClick(list, Qt::Key_A);
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_Return);
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_tmp;
    FakeDesktop m_desktop;

private:
    EnvironmentGuard m_tmpdir;
};

TEST_F(KeyboardJourney, TheWholeJobGoesForwardWithTab)
{
    // new_c.txt is taken: the run fails on c.txt and asks whether to show
    // the fail log.
    for (const QString& name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"new_c.txt"_s})
        ASSERT_TRUE(WriteFile(m_dir.path() + u'/' + name, name.toUtf8()));
    QStringList questions;
    EachModalWindow answers([&](QDialog* dialog) {
        if (qobject_cast<AddFilesDialog*>(dialog) != nullptr) {
            ChooseInAddPanel(dialog);
        } else if (qobject_cast<AskWindow*>(dialog) != nullptr) {
            questions.append(MessageOf(dialog));
            if (TabInDialog(dialog, u"btnNo"_s))
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Space);
        } else {
            ADD_FAILURE() << "unexpected window " << dialog->metaObject()->className();
            dialog->done(QDialog::Rejected);
        }
    });
    // The window opens with the focus on the item list.
    List()->setFocus();

    // Add, and the Add panel.
    EXPECT_GT(TabTo(Get<QToolButton>(u"btnAdd"_s)), 0);
    QTest::keyClick(Focus(), Qt::Key_Space);
    ASSERT_EQ(OriginalNames(), (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    ASSERT_TRUE(BackInFront());
    EXPECT_EQ(Focus(), Get<QToolButton>(u"btnAdd"_s));

    // The Add page; its prefix ticked, and the very next Tab in its field.
    auto* panel = Get<QTabWidget>(u"TabPanel1"_s);
    EXPECT_GT(TabTo(panel->tabBar()), 0);
    QTest::keyClick(Focus(), Qt::Key_Right);
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_EQ(TabTo(Get<QCheckBox>(u"cbAddPrefix"_s)), 1);
    QTest::keyClick(Focus(), Qt::Key_Space);
    EXPECT_TRUE(IsOn(u"cbAddPrefix"_s));
    EXPECT_EQ(TabTo(Get<QLineEdit>(u"edAddPrefix"_s)), 1);
    QTest::keyClicks(Focus(), u"new_"_s);

    // The preview cell of the first row, as a screen reader reads it.
    EXPECT_GT(TabTo(List()), 0);
    QTest::keyClick(Focus(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Focus(), Qt::Key_Right);
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(List())->focusChild();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), u"new_a.txt"_s);

    // "Rename all" from the Rename menu: Space opens it on its first entry.
    auto* rename = Get<QToolButton>(u"btnRename"_s);
    EXPECT_GT(TabTo(rename), 0);
    QMenu* menu = rename->menu();
    ASSERT_NE(menu, nullptr);
    QString chosen;
    WhenReady inMenu([&] { return menu->isVisible() && menu->activeAction() != nullptr; },
                     [&] {
                         chosen = menu->activeAction()->text();
                         QTest::keyClick(menu, Qt::Key_Return);
                     });
    QTest::keyClick(Focus(), Qt::Key_Space);
    EXPECT_EQ(chosen, u"Rename all"_s);
    EXPECT_EQ(questions,
              QStringList(u"There were errors during the renaming. Do you want to view the fail log?"_s));
    EXPECT_EQ(OriginalNames(), (QStringList{u"new_a.txt"_s, u"new_b.txt"_s, u"c.txt"_s}));

    // Undo, forward from where the run left the focus.
    EXPECT_EQ(Window().focusWidget(), List());
    ASSERT_TRUE(BackInFront());
    EXPECT_EQ(Focus(), List());
    EXPECT_GT(TabTo(Get<QToolButton>(u"btnUndo"_s)), 0);
    QTest::keyClick(Focus(), Qt::Key_Space);
    EXPECT_EQ(OriginalNames(), (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    EXPECT_EQ(FolderMap(m_dir.path()).keys(),
              (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"new_c.txt"_s}));
}

} // namespace
