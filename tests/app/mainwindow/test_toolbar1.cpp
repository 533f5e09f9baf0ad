// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar as built: its sixteen items in order with their captions, help
// tags, pictures and first enabled states; what a click and a drop-down
// menu's choice trigger; and the tooltips of items without a tag.
#include "app/ScreenReader.h"

#include "app/mainwindow/Toolbar1.h"
#include "app/pictures/Icons.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks a real Toolbar1, in a main window shown anew for each test, against the table of expected
// facts below. The table drives the first test and the later loops over tooltips and focus, so a
// changed row changes what several tests expect. Tests look up an item by its object name and its
// button through the toolbar's widget for that item, then send mouse, key or help events and watch
// the item's signal, its menu or the tooltip.
struct ItemFact
{
    const char* name;
    bool separator;
    QString caption;
    QString helpTag;
    // A function, not a QIcon: the table is built before main, when there is no application yet to
    // make pictures for. Null means that the item must have no icon, as with the separators.
    QIcon (*icon)();
    bool enabled;
};

// clang-format off
const ItemFact kItems[] = {
    {"btnAdd", false, u"Add"_s, u"Add files/folders to the list"_s, &Icons::add24, true},
    {"btnRemove", false, u"Remove"_s, u"Remove the selected items from the list"_s, &Icons::remove24, true},
    {"ToolItem3", true, u"Untitled"_s, u""_s, nullptr, true},
    {"btnRename", false, u"Rename"_s, u"Start renaming"_s, &Icons::edit24, true},
    {"btnStop", false, u"Abort"_s, u"Abort renaming"_s, &Icons::stop24, false},
    {"btnPreview", false, u"Preview"_s, u"Preview the changes in the rename column"_s, &Icons::refresh24, true},
    {"btnReset", false, u"Reset"_s, u"Clear the rename column"_s, &Icons::reset24, true},
    {"btnUndo", false, u"Undo"_s, u"Undo the last rename operation"_s, &Icons::undo24, false},
    {"ToolItem2", true, u"Untitled"_s, u""_s, nullptr, true},
    {"btnGoTo", false, u"Folder"_s, u"Open location in the file manager"_s, &Icons::folder24, true},
    {"btnOpen", false, u"Launch"_s, u"Launch the selected application, open document etc)"_s, &Icons::launch24, true},
    {"ToolItem1", true, u"Untitled"_s, u""_s, nullptr, true},
    {"btnCopy", false, u"Copy"_s, u"Show copy to clipboard menu..."_s, &Icons::clipboard24, true},
    {"btnClearOptions", false, u"Clear Opts"_s, u"Clear all the set options"_s, &Icons::Clear24, true},
    {"btnPrefs", false, u"Preferences"_s, u""_s, &Icons::Prefs24, true},
    {"btnQuit", false, u"Quit"_s, u""_s, &Icons::Quit24, true},
};
// clang-format on

class ToolbarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window is the toolbar's parent and deletes it, so the fixture must not.
        m_toolbar = new Toolbar1(&m_window);
        m_window.addToolBar(m_toolbar);
        m_window.setCentralWidget(new QWidget(&m_window));
        // Wide, because a QToolBar hides the buttons it has no room for, and the tests click and
        // focus them.
        m_window.resize(1000, 300);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // A name not found records a failure but does not end the test; the null pointer goes on to
    // the caller.
    QAction* Item(const char* name)
    {
        auto* item = m_toolbar->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    QToolButton* Button(const char* name)
    {
        // Null for a separator, whose widget is no QToolButton, so loops over the table skip
        // separators before they ask for a button.
        return qobject_cast<QToolButton*>(m_toolbar->widgetForAction(Item(name)));
    }

    QMainWindow m_window;
    Toolbar1* m_toolbar = nullptr;
};

TEST_F(ToolbarTest, HoldsTheSixteenItemsInOrderAsCreated)
{
    const QList<QAction*> items = m_toolbar->actions();
    // Must end the test on a mismatch, since the loop indexes the items by the table's length.
    ASSERT_EQ(items.size(), qsizetype(std::size(kItems)));
    for (size_t i = 0; i < std::size(kItems); ++i) {
        const ItemFact& fact = kItems[i];
        const QAction* item = items.at(qsizetype(i));
        SCOPED_TRACE(fact.name);
        EXPECT_EQ(item->objectName(), QString::fromLatin1(fact.name));
        EXPECT_EQ(item->isSeparator(), fact.separator);
        EXPECT_EQ(item->text(), fact.caption);
        EXPECT_EQ(Toolbar1::HelpTag(item), fact.helpTag);
        EXPECT_EQ(item->isEnabled(), fact.enabled);
        EXPECT_EQ(item->icon().isNull(), fact.icon == nullptr);
        if (fact.icon != nullptr) {
            // Brings both pictures to one pixel format, as images of different formats can compare
            // unequal although they look the same.
            const auto argb = [](const QPixmap& p) {
                return p.toImage().convertToFormat(QImage::Format_ARGB32);
            };
            // The item shows its accessor's picture, with every copy of it.
            EXPECT_EQ(item->icon().availableSizes(), fact.icon().availableSizes());
            // The ratio of 1.0 keeps the screen's scale out of the comparison.
            for (const QSize& size : fact.icon().availableSizes())
                EXPECT_EQ(argb(item->icon().pixmap(size, 1.0)), argb(fact.icon().pixmap(size, 1.0)))
                    << size.width();
        }
        // An action without a tooltip answers with its text instead, so only tagged items are
        // compared here; untagged ones are checked on their buttons further down.
        if (!fact.helpTag.isEmpty()) {
            EXPECT_EQ(item->toolTip(), fact.helpTag);
        }
    }
}

TEST_F(ToolbarTest, MembersHoldTheItemsOfTheirNames)
{
    // Pairs each public member with a name written out by hand, so that two members assigned the
    // wrong way round are noticed, which a lookup by name alone would miss.
    const std::pair<QAction*, const char*> members[] = {
        {m_toolbar->btnAdd, "btnAdd"},       {m_toolbar->btnRemove, "btnRemove"},
        {m_toolbar->ToolItem3, "ToolItem3"}, {m_toolbar->btnRename, "btnRename"},
        {m_toolbar->btnStop, "btnStop"},     {m_toolbar->btnPreview, "btnPreview"},
        {m_toolbar->btnReset, "btnReset"},   {m_toolbar->btnUndo, "btnUndo"},
        {m_toolbar->ToolItem2, "ToolItem2"}, {m_toolbar->btnGoTo, "btnGoTo"},
        {m_toolbar->btnOpen, "btnOpen"},     {m_toolbar->ToolItem1, "ToolItem1"},
        {m_toolbar->btnCopy, "btnCopy"},     {m_toolbar->btnClearOptions, "btnClearOptions"},
        {m_toolbar->btnPrefs, "btnPrefs"},   {m_toolbar->btnQuit, "btnQuit"},
    };
    for (const auto& [member, name] : members) {
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(member->objectName(), QString::fromLatin1(name));
    }
}

TEST_F(ToolbarTest, ButtonsShowTheirCaptionsUnderTheirPictures)
{
    EXPECT_EQ(m_toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(Button("btnClearOptions")->text(), u"Clear Opts"_s);
    EXPECT_FALSE(m_toolbar->isMovable());
    EXPECT_FALSE(m_toolbar->isFloatable());
}

TEST_F(ToolbarTest, ClickTriggersTheClickedItem)
{
    // The spies watch the actions rather than the buttons, so a count of 1 shows that the click
    // went through the button to its item.
    QSignalSpy preview(Item("btnPreview"), &QAction::triggered);
    QSignalSpy stop(Item("btnStop"), &QAction::triggered);
    QTest::mouseClick(Button("btnPreview"), Qt::LeftButton);
    QTest::mouseClick(Button("btnStop"), Qt::LeftButton); // disabled: no event
    EXPECT_EQ(preview.size(), 1);
    EXPECT_EQ(stop.size(), 0);
}

TEST_F(ToolbarTest, DropDownItemOpensItsMenuAtOnceAndTheChosenEntryIsTriggered)
{
    auto* menu = new QMenu(m_toolbar);
    menu->addAction(u"Rename all"_s);
    QAction* second = menu->addAction(u"Rename selected"_s);
    m_toolbar->SetDropDownMenu(Item("btnRename"), menu);
    EXPECT_EQ(Button("btnRename")->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(Item("btnRename")->menu(), menu);

    QSignalSpy clicks(Item("btnRename"), &QAction::triggered);
    QSignalSpy choices(second, &QAction::triggered);
    // Opened with popup(), which returns at once; a click on an instant-popup button would block
    // until the menu closes, before the test could choose an entry.
    menu->popup(Button("btnRename")->mapToGlobal(QPoint(0, Button("btnRename")->height())));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    // Highlights the second entry, so that Return has to choose it and not the first.
    menu->setActiveAction(second);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(choices.size(), 1);
    EXPECT_EQ(clicks.size(), 0) << "a menu's choice is no click on the item";
}

// A keyboard user hears the drop-down item as a menu button, and Space opens
// its menu with the first entry highlighted, the one Return then chooses.
TEST_F(ToolbarTest, DropDownItemIsAMenuButtonThatTheKeyboardOpensOnItsFirstEntry)
{
    auto* menu = new QMenu(m_toolbar);
    menu->addAction(u"Rename all"_s);
    menu->addAction(u"Rename selected"_s);
    m_toolbar->SetDropDownMenu(Item("btnRename"), menu);
    QToolButton* button = Button("btnRename");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(face->state().hasPopup);

    m_window.activateWindow();
    // Key events and focus need the active window, and activation arrives asynchronously.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_window.isActiveWindow(); }));
    button->setFocus(Qt::TabFocusReason);
    // Created before the key press, because the focus events it is asked for below come while the
    // menu is open.
    ScreenReader reader;
    QString highlighted;
    // The key press below does not return while the menu is open, so this is queued beforehand and
    // runs inside the menu's own event loop. It notes the highlighted entry and closes the menu;
    // without the close the test would hang. If nothing gets highlighted, the text stays empty and
    // the comparison fails.
    QTimer::singleShot(0, menu, [&] {
        if (QTest::qWaitFor([&] { return menu->activeAction() != nullptr; }))
            highlighted = menu->activeAction()->text();
        menu->close();
    });
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(highlighted, u"Rename all"_s);
    EXPECT_TRUE(reader.Of({QAccessible::Focus}).contains(u"Rename all"_s))
        << reader.Of({QAccessible::Focus}).join(u", "_s).toStdString();
}

TEST_F(ToolbarTest, TooltipShowsTheHelpTagAndNothingWithoutOne)
{
    // Sends the tooltip request straight to the button, with no pointer to move and no hover delay
    // to wait for.
    const auto hover = [](QToolButton* button) {
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &event);
    };
    // The untagged button goes first: tooltips are shared by the whole application and hide with a
    // delay, so one left from btnAdd could still be visible here.
    hover(Button("btnQuit"));
    EXPECT_FALSE(QToolTip::isVisible()) << "shows " << QToolTip::text().toStdString();

    hover(Button("btnAdd"));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"Add files/folders to the list"_s);
    QToolTip::hideText();
}

// A button's tooltip is what a pointer resting on it shows and what a
// screen reader reads as its description: its help tag or nothing, also
// after its item changed state, as the toolbar's enabling changes it.
TEST_F(ToolbarTest, ButtonsGiveTheirHelpTagAsTooltipAndNoCaptionInPlaceOfAnEmptyOne)
{
    // Run twice, before and after the state changes. The ASSERT inside leaves only this lambda,
    // not the test.
    const auto expectTooltips = [&] {
        for (const ItemFact& fact : kItems) {
            if (fact.separator)
                continue;
            SCOPED_TRACE(fact.name);
            QToolButton* button = Button(fact.name);
            EXPECT_EQ(button->toolTip(), fact.helpTag);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->text(QAccessible::Description), fact.helpTag);
        }
    };
    expectTooltips();
    for (const ItemFact& fact : kItems) {
        // Each change makes the button read its item again, which is when the caption could slip
        // in as tooltip. Flipping twice restores the first state: btnStop goes from disabled to
        // enabled and back.
        Item(fact.name)->setEnabled(!fact.enabled);
        Item(fact.name)->setEnabled(fact.enabled);
    }
    expectTooltips();
}

TEST_F(ToolbarTest, ButtonsTakeTheFocusByTabForTheKeyboard)
{
    for (const ItemFact& fact : kItems) {
        if (fact.separator)
            continue;
        // Exactly TabFocus: Tab reaches the button, while a mouse click leaves the focus where it
        // was.
        EXPECT_EQ(Button(fact.name)->focusPolicy(), Qt::TabFocus) << fact.name;
    }
}

} // namespace
