// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar: its tree (names, texts, shortcuts, order), the lookup of any
// item by name, the one shared bar, and what the bar does by itself: text
// editing on the focused field, and Quit, which the window showing the bar
// binds to the application's quit through the windows' close.
#include "app/mainwindow/MenuBar1.h"

#include "app/shell/App.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// One expected row of the menu tree. The tree test compares row i with the i-th item of a
// depth-first walk, so the place of a row in kTree is itself part of the expectation: a submenu's
// own row comes first, then its entries, then whatever follows it in the parent menu.
struct ItemFact
{
    // Names the item that opens the menu, or the bar itself for a top-level menu, as Walk reports
    // it.
    const char* parent;
    const char* name;
    // A text of "-" stands for a separator; the tests then expect the item to carry no text.
    QString text;
    QString shortcuts; // portable texts, "; " between several
    // A new QAction starts with TextHeuristicRole, so a plain item meets this default only when
    // the bar sets NoRole on it. With the heuristic, macOS may move items by their text.
    QAction::MenuRole role = QAction::NoRole;
};

// clang-format off
const ItemFact kTree[] = {
    {"MenuBar1", "FileMenu", u"&File"_s, u""_s},
    {"FileMenu", "FileQuit", u"&Quit"_s, u"Ctrl+Q"_s, QAction::QuitRole},
    {"FileMenu", "FileAdd", u"Add file(s)/folder(s)"_s, u"Ctrl++; Ctrl+="_s},
    {"FileMenu", "FileRemove", u"Remove from list"_s, u"Ctrl+-"_s},
    {"FileMenu", "UntitledSeparator", u"-"_s, u""_s},
    {"FileMenu", "FileRename", u"Rename all"_s, u""_s},
    {"FileMenu", "FileRenameselected", u"Rename selected"_s, u""_s},
    {"FileMenu", "FileStop", u"Stop"_s, u""_s},
    {"FileMenu", "FileReset", u"Reset"_s, u""_s},
    {"FileMenu", "FileUndo", u"Undo"_s, u""_s},
    {"FileMenu", "UntitledSeparator0", u"-"_s, u""_s},
    {"FileMenu", "FileOpen", u"Launch"_s, u"Ctrl+L"_s},
    {"FileMenu", "FileGoTo", u"Go to location in the file manager"_s, u"Ctrl+F"_s},
    {"FileMenu", "UntitledSeparator1", u"-"_s, u""_s},
    {"FileMenu", "FileCopy", u"Copy to clipboard"_s, u""_s},
    {"FileCopy", "CopyComplete", u"Complete path (folder, filename, extension)"_s, u""_s},
    {"FileCopy", "CopyFilename", u"Filename only"_s, u""_s},
    {"FileCopy", "CopyExt", u"Extension only"_s, u""_s},
    {"FileCopy", "CopyFilenameExt", u"Filename and extension"_s, u""_s},
    {"FileCopy", "CopyFolder", u"Folder only"_s, u""_s},
    {"FileMenu", "UntitledSeparator2", u"-"_s, u""_s},
    {"FileMenu", "FileLoadoptions", u"Load options"_s, u""_s},
    {"FileMenu", "FileSaveoptionsas", u"Save options as..."_s, u""_s},
    {"FileMenu", "FileClearalloptions", u"Clear all options"_s, u""_s},
    {"MenuBar1", "EditMenu", u"&Edit"_s, u""_s},
    {"EditMenu", "EditUndo", u"&Undo"_s, u"Ctrl+Z"_s},
    {"EditMenu", "UntitledMenu1", u"-"_s, u""_s},
    {"EditMenu", "EditCut", u"Cu&t"_s, u"Ctrl+X"_s},
    {"EditMenu", "EditCopy", u"&Copy"_s, u"Ctrl+C"_s},
    {"EditMenu", "EditPaste", u"&Paste"_s, u"Ctrl+V"_s},
    {"EditMenu", "EditClear", u"&Delete"_s, u""_s},
    {"EditMenu", "UntitledMenu0", u"-"_s, u""_s},
    {"EditMenu", "EditSelectAll", u"Select &All"_s, u"Ctrl+A"_s},
    {"MenuBar1", "HelpMenu", u"Help"_s, u""_s},
    {"HelpMenu", "HelpHelp", u"Help"_s, u"F1"_s},
    {"HelpMenu", "HelpWebsite", u"Website"_s, u""_s},
    {"HelpMenu", "HelpAbout", u"About"_s, u""_s, QAction::AboutRole},
    {"HelpMenu", "HelpPreferences", u"Preferences"_s, u""_s, QAction::PreferencesRole},
};
// clang-format on

QString Shortcuts(const QAction* item)
{
    // PortableText reads the same on every platform and in every language. The order is the item's
    // own, so FileAdd must give "Ctrl++; Ctrl+=" and a swapped pair would fail.
    QStringList texts;
    for (const QKeySequence& key : item->shortcuts())
        texts.append(key.toString(QKeySequence::PortableText));
    return texts.join(u"; "_s);
}

// The actions of a menu or of the bar, in the order shown, each with the
// name of the menu it stands in, depth first.
void Walk(const QWidget* menu, const QString& parent, std::vector<std::pair<QString, QAction*>>& out)
{
    // An item is stored before its submenu is entered, which puts FileCopy right ahead of
    // CopyComplete. The parent handed down is the object name of the opening action, not that of
    // the QMenu.
    for (QAction* action : menu->actions()) {
        out.emplace_back(parent, action);
        if (const QMenu* sub = action->menu())
            Walk(sub, action->objectName(), out);
    }
}

// The shared bar lives as long as the window that shows it; each test
// shows it in a window of its own, with a text field and a text area.
class MenuBarTest : public ::testing::Test
{
protected:
    // Builds the window anew for each test. Setting the bar on the layout makes it a child of the
    // window, so from then on the window owns the bar as well as both text widgets.
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_bar = MenuBar1::Shared();
        layout->setMenuBar(m_bar);
        m_field = new QLineEdit(m_window.get());
        m_area = new QPlainTextEdit(m_window.get());
        layout->addWidget(m_field);
        layout->addWidget(m_area);
        m_window->show();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Deleting the window deletes the bar with it, so enabled states and connections do not leak
    // into the next test. A test that has already reset the window is fine, since resetting an
    // empty pointer does nothing.
    void TearDown() override { m_window.reset(); }

    // Looks an item up and records a failure with its name when it is absent. The check is not
    // fatal because ASSERT macros work only in functions returning void, so the null is still
    // handed to the caller.
    QAction* Item(const char* name)
    {
        QAction* item = m_bar->FindItem(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    // Sole owner of everything below; the raw pointers are valid only while this window exists.
    std::unique_ptr<QWidget> m_window;
    MenuBar1* m_bar = nullptr;
    QLineEdit* m_field = nullptr;
    QPlainTextEdit* m_area = nullptr;
};

TEST_F(MenuBarTest, TreeHoldsEveryItemInOrderWithItsTextAndShortcut)
{
    std::vector<std::pair<QString, QAction*>> shown;
    Walk(m_bar, u"MenuBar1"_s, shown);
    // The count must match before the loop, which uses one index for both sequences.
    ASSERT_EQ(shown.size(), std::size(kTree));
    for (size_t i = 0; i < shown.size(); ++i) {
        const ItemFact& fact = kTree[i];
        const auto& [parent, item] = shown[i];
        SCOPED_TRACE(fact.name);
        EXPECT_EQ(item->objectName(), QString::fromLatin1(fact.name));
        EXPECT_EQ(parent, QString::fromLatin1(fact.parent));
        // Separators are told by the "-" in the table, while the QAction itself must report
        // isSeparator() and an empty text.
        const bool separator = fact.text == u"-"_s;
        EXPECT_EQ(item->isSeparator(), separator);
        EXPECT_EQ(item->text(), separator ? QString() : fact.text);
        EXPECT_EQ(Shortcuts(item), fact.shortcuts);
        EXPECT_EQ(item->menuRole(), fact.role);
        // In a fresh bar every item starts enabled, FileStop included; disabling is left to
        // whoever uses the bar.
        EXPECT_TRUE(item->isEnabled());
    }
}

// The lookup starts at the bar yet must reach each depth: top-level menus, commands, separators
// and the entries inside FileCopy.
TEST_F(MenuBarTest, EveryItemIsFoundByNameFromTheBar)
{
    for (const ItemFact& fact : kTree) {
        QAction* item = m_bar->FindItem(QString::fromLatin1(fact.name));
        ASSERT_NE(item, nullptr) << fact.name;
        EXPECT_EQ(item->objectName(), QString::fromLatin1(fact.name));
        EXPECT_EQ(item->isSeparator(), fact.text == u"-"_s) << fact.name;
    }
    EXPECT_EQ(m_bar->FindItem(u"NoSuchItem"_s), nullptr);
    EXPECT_EQ(m_bar->FindItem(u"fileadd"_s), nullptr) << "names are matched exactly";
}

// A submenu has two faces, the QMenu and the action that opens it. FindMenu gives the first and
// FindItem the second for the same name, and menuAction() ties them together.
TEST_F(MenuBarTest, CopySubmenuIsFoundAsItsItemAndItsFirstEntry)
{
    QMenu* copy = m_bar->FindMenu(u"FileCopy"_s);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_bar->FindItem(u"FileCopy"_s), copy->menuAction());
    EXPECT_EQ(copy->actions().first(), m_bar->FindItem(u"CopyComplete"_s));
    EXPECT_EQ(m_bar->FindMenu(u"FileMenu"_s)->title(), u"&File"_s);
    EXPECT_EQ(m_bar->FindMenu(u"FileAdd"_s), nullptr) << "a command opens no menu";
}

TEST_F(MenuBarTest, MenuTitlesCarryTheirMnemonicsButHelpHasNone)
{
    // The letter after "&" becomes an Alt sequence: "&File" gives Alt+F and "Cu&t" gives Alt+T,
    // while "Help" has no "&" and gives an empty sequence.
    EXPECT_EQ(QKeySequence::mnemonic(Item("FileMenu")->text()), QKeySequence(Qt::ALT | Qt::Key_F));
    EXPECT_EQ(QKeySequence::mnemonic(Item("EditMenu")->text()), QKeySequence(Qt::ALT | Qt::Key_E));
    EXPECT_TRUE(QKeySequence::mnemonic(Item("HelpMenu")->text()).isEmpty());
    EXPECT_EQ(QKeySequence::mnemonic(Item("EditCut")->text()), QKeySequence(Qt::ALT | Qt::Key_T));
}

TEST_F(MenuBarTest, KeyboardOpensFileAndEditByTheirLettersAndReachesHelpFromThem)
{
    m_window->activateWindow();
    // Keyboard focus, and with it the Alt letters, works only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // No two menus of the bar answer to one letter.
    QList<QKeySequence> letters;
    for (QAction* menu : m_bar->actions()) {
        const QKeySequence letter = QKeySequence::mnemonic(menu->text());
        if (!letter.isEmpty()) {
            EXPECT_FALSE(letters.contains(letter)) << menu->text().toStdString();
            letters.append(letter);
        }
    }
    // Asks afresh at each call, because every key press below may open, close or replace the
    // popup.
    const auto open = [] { return QApplication::activePopupWidget(); };
    m_field->setFocus();
    QTest::keyClick(m_field, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(open(), m_bar->FindMenu(u"FileMenu"_s));
    // The File menu has to be closed first, or it would still hold the keyboard when Alt+E is
    // sent.
    if (open() != nullptr)
        QTest::keyClick(open(), Qt::Key_Escape);
    QTest::keyClick(m_field, Qt::Key_E, Qt::AltModifier);
    // Fatal, unlike the check on File, because the next key is sent to the popup and needs one to
    // exist.
    ASSERT_EQ(open(), m_bar->FindMenu(u"EditMenu"_s));
    // The menu without a letter of its own is the next one along the bar.
    QTest::keyClick(open(), Qt::Key_Right);
    ASSERT_EQ(open(), m_bar->FindMenu(u"HelpMenu"_s));
    // Leaves the popup, then the bar, and releases Alt, so no open menu or held key outlasts the
    // check.
    QTest::keyClick(open(), Qt::Key_Escape);
    QTest::keyClick(m_bar, Qt::Key_Escape);
    QTest::keyRelease(m_field, Qt::Key_Alt);
}

// Walks the whole tree instead of looking up EditCopy, so a second owner anywhere is caught. Qt
// treats a shortcut shared by two enabled actions of a window as ambiguous and triggers neither,
// which would stop Ctrl+C from copying text.
TEST_F(MenuBarTest, CopyShortcutBelongsToTheEditMenuAlone)
{
    const QKeySequence copy(u"Ctrl+C"_s);
    std::vector<std::pair<QString, QAction*>> shown;
    Walk(m_bar, u"MenuBar1"_s, shown);
    QStringList owners;
    for (const auto& [parent, item] : shown) {
        if (item->shortcuts().contains(copy))
            owners.append(item->objectName());
    }
    EXPECT_EQ(owners, QStringList({u"EditCopy"_s}));
}

TEST_F(MenuBarTest, SharedBarIsOneObjectWhileItsWindowLives)
{
    EXPECT_EQ(MenuBar1::Shared(), m_bar);
    // Disabled through one pointer and read through the other, which shows that the state is
    // shared too.
    MenuBar1::Shared()->FindItem(u"FileAdd"_s)->setEnabled(false);
    EXPECT_FALSE(m_bar->FindItem(u"FileAdd"_s)->isEnabled());

    // QPointer turns null when the bar is destroyed; m_bar does not, and must not be used after
    // the reset.
    QPointer<MenuBar1> old(m_bar);
    m_window.reset();
    EXPECT_TRUE(old.isNull()) << "the window owns the bar it shows";
    // No window has taken this bar yet, so the test has to delete it itself.
    std::unique_ptr<MenuBar1> fresh(MenuBar1::Shared());
    EXPECT_TRUE(fresh->FindItem(u"FileAdd"_s)->isEnabled()) << "a new bar starts afresh";
}

enum class Edit { Cut, Copy, Paste, Delete, SelectAll };

struct EditCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* label;
    const char* item;
    bool area;    // the text area has the focus, else the text field
    // Differs from "photo", so a command that writes the clipboard can be told from one that
    // leaves it: Cut turns "x" into "photo", Delete keeps "x".
    QString clip; // clipboard before
    QString text; // after
    QString clipAfter;
};

// Every field starts as "holiday photo" with "photo" selected.
// clang-format off
const EditCase kEditCases[] = {
    {"CutInField", "EditCut", false, u"x"_s, u"holiday "_s, u"photo"_s},
    {"CopyInField", "EditCopy", false, u"x"_s, u"holiday photo"_s, u"photo"_s},
    {"PasteInField", "EditPaste", false, u"snap"_s, u"holiday snap"_s, u"snap"_s},
    {"DeleteInField", "EditClear", false, u"x"_s, u"holiday "_s, u"x"_s},
    {"CutInArea", "EditCut", true, u"x"_s, u"holiday "_s, u"photo"_s},
    {"CopyInArea", "EditCopy", true, u"x"_s, u"holiday photo"_s, u"photo"_s},
    {"PasteInArea", "EditPaste", true, u"snap"_s, u"holiday snap"_s, u"snap"_s},
    {"DeleteInArea", "EditClear", true, u"x"_s, u"holiday "_s, u"x"_s},
};
// clang-format on

class EditCommands : public MenuBarTest, public ::testing::WithParamInterface<EditCase>
{
};

// Both widgets get the same text and the same selection, so focus alone decides which one changes,
// and a command reaching the wrong one shows up at once.
TEST_P(EditCommands, ActOnTheFocusedTextAlone)
{
    const EditCase& c = GetParam();
    const QString start = u"holiday photo"_s;
    m_field->setText(start);
    m_area->setPlainText(start);
    // "holiday " is 8 characters long and "photo" 5, so this selects positions 8 to 13, the same
    // range the cursor gets below.
    m_field->setSelection(8, 5);
    QTextCursor cursor = m_area->textCursor();
    cursor.setPosition(8);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    // textCursor() returns a copy; the selection reaches the text area only when the cursor is set
    // back.
    m_area->setTextCursor(cursor);
    QApplication::clipboard()->setText(c.clip);

    QWidget* focused = c.area ? static_cast<QWidget*>(m_area) : m_field;
    focused->setFocus();
    // Triggering the action, rather than typing its shortcut, keeps the widgets' own key handling
    // from doing the work in its place.
    Item(c.item)->trigger();

    const QString fieldText = m_field->text();
    const QString areaText = m_area->toPlainText();
    EXPECT_EQ(c.area ? areaText : fieldText, c.text);
    EXPECT_EQ(c.area ? fieldText : areaText, start) << "the other field is left alone";
    EXPECT_EQ(QApplication::clipboard()->text(), c.clipAfter);
}

INSTANTIATE_TEST_SUITE_P(MenuBar, EditCommands, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& testCase) {
                             // Gives names such as
                             // MenuBar/EditCommands.ActOnTheFocusedTextAlone/CutInField instead of
                             // a bare index.
                             return std::string(testCase.param.label);
                         });

TEST_F(MenuBarTest, SelectAllSelectsTheWholeFocusedText)
{
    m_field->setText(u"holiday"_s);
    m_field->setFocus();
    Item("EditSelectAll")->trigger();
    EXPECT_EQ(m_field->selectedText(), u"holiday"_s);

    m_area->setPlainText(u"a\nb"_s);
    m_area->setFocus();
    Item("EditSelectAll")->trigger();
    // QTextCursor reports a break between paragraphs as U+2029, not as a newline. Two paragraphs
    // also show that the selection goes beyond the caret's own line.
    EXPECT_EQ(m_area->textCursor().selectedText(), u"a\u2029b"_s);
}

// QLineEdit::del() without a selection removes the character to the right, which would turn "abc"
// with the caret at 1 into "ac". The menu command must therefore act only on a selection.
TEST_F(MenuBarTest, DeleteWithoutSelectionKeepsTheCharacterAfterTheCaret)
{
    m_field->setText(u"abc"_s);
    m_field->setCursorPosition(1);
    m_field->setFocus();
    Item("EditClear")->trigger();
    EXPECT_EQ(m_field->text(), u"abc"_s);
}

TEST_F(MenuBarTest, ReadOnlyTextIsNeitherCutNorPastedInto)
{
    m_field->setText(u"holiday"_s);
    m_field->setReadOnly(true);
    // With everything selected, each command would leave a mark if it went through: Cut or Delete
    // would empty the field, and Paste would leave "x".
    m_field->selectAll();
    m_field->setFocus();
    QApplication::clipboard()->setText(u"x"_s);
    Item("EditCut")->trigger();
    Item("EditPaste")->trigger();
    Item("EditClear")->trigger();
    EXPECT_EQ(m_field->text(), u"holiday"_s);
}

TEST_F(MenuBarTest, TextCommandsWithoutAFocusedTextDoNothing)
{
    // Takes the focus but holds no text, while the field keeps its selection. A command falling
    // back on the field would change it, or put "holiday" on the clipboard.
    auto* button = new QWidget(m_window.get());
    button->setFocusPolicy(Qt::StrongFocus);
    m_window->layout()->addWidget(button);
    button->show();
    m_field->setText(u"holiday"_s);
    m_field->selectAll();
    button->setFocus();
    // Confirms the setup; if the focus had stayed on the field, the checks below would test
    // something else.
    ASSERT_EQ(m_window->focusWidget(), button);
    QApplication::clipboard()->setText(u"clip"_s);
    for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
        Item(name)->trigger();
    EXPECT_EQ(m_field->text(), u"holiday"_s);
    EXPECT_EQ(QApplication::clipboard()->text(), u"clip"_s);
}

// Nothing is connected to Quit here but the spy, so the window stays open: the bar only emits the
// signal.
TEST_F(MenuBarTest, QuitIsRaisedForTheWindowToBindAndClosesNothingByItself)
{
    QSignalSpy quits(m_bar, &MenuBar1::Quit);
    Item("FileQuit")->trigger();
    EXPECT_EQ(quits.size(), 1);
    EXPECT_TRUE(m_window->isVisible());
}

// A window that refuses to close while told to, as the main window does
// during a run.
class RefusingWindow : public QWidget
{
public:
    // Can be switched between two attempts, so one window plays both the refusing and the willing
    // case.
    bool refuse = true;
    int asked = 0;

protected:
    // A close event that is not accepted makes QWidget::close() fail and leaves the window
    // visible.
    void closeEvent(QCloseEvent* event) override
    {
        ++asked;
        event->setAccepted(!refuse);
    }
};

TEST_F(MenuBarTest, QuitClosesTheWindowsUnlessOneRefuses)
{
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    // Otherwise closing the last window could ask the application shared by all the tests to quit.
    // The old value is put back at the end.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    RefusingWindow other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Bound as the main window binds it.
    QObject::connect(m_bar, &MenuBar1::Quit, m_window.get(), &App::Quit);

    Item("FileQuit")->trigger();
    // At least once, since the number of times a window is asked is not the point. Whether
    // m_window has closed by now is left unchecked too; only the refusing window must remain.
    EXPECT_GE(other.asked, 1);
    EXPECT_TRUE(other.isVisible());

    other.refuse = false;
    // The same binding serves again: a refused quit does not prevent a later one, and now both
    // windows close.
    Item("FileQuit")->trigger();
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(m_window->isVisible());
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
}

} // namespace
