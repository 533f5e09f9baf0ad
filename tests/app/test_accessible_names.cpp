// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in every window: each control the keyboard
// reaches has a name, the name a sighted user reads beside it; a label beside
// one field is tied to it; the lists name their columns.
#include "app/ScreenReader.h"

#include "app/addpanel/AddFilesDialog.h"
#include "app/mainwindow/MainWindow.h"
#include "app/windows/AboutWindow.h"
#include "app/windows/MessageBoxes.h"
#include "app/windows/NoticeWindow.h"
#include "app/windows/PrefsWindow.h"
#include "common/CaseName.h"
#include "common/QStringPrinter.h"
#include "support/Desktop.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Asks the accessibility interface instead of QWidget::accessibleName(), so a name the interface
// works out itself, such as a button's caption, counts too. A null widget, or one without an
// interface, gives an empty string, so a comparison with the expected name fails instead of
// crashing.
QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// Class name and object name together, for failure messages. A widget without an object name still
// shows its class, followed by a bare space.
QString Describe(const QWidget* widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + u" "_s + widget->objectName();
}

// The controls of window that the keyboard reaches (enabled, shown, taking
// the focus) and that a screen reader finds without a name.
QStringList Unnamed(QWidget* window)
{
    QStringList unnamed;
    // findChildren searches all levels but leaves out the window itself, which is why the window
    // is added in front.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        // isVisibleTo asks whether the widget would show if window did, so controls on a tab page
        // that is not current are passed over. That is why each rule tab needs a Surface of its
        // own.
        if (!widget->isVisibleTo(window) || !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        // A name made of spaces alone counts as no name.
        if (AccessibleName(widget).trimmed().isEmpty())
            unnamed.append(Describe(widget));
    }
    return unnamed;
}

// One case of EveryWindow. The window is made inside the test by calling open, not when the suite
// is registered, because widgets need the running application object.
struct Surface
{
    const char* name;
    // Makes the window, shown; page is a rule tab of the main window.
    std::function<QWidget*()> open;
    int page = -1;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Surface& c, std::ostream* out)
{
    *out << c.name;
}

// The page is the tab's index in TabPanel1, from 0 for Remove to 6 for Name/Extension. The window
// is made on the heap without a parent, and EveryWindow deletes it at the end of its case.
QWidget* MainWindowOn(int page)
{
    auto* window = new MainWindow(AppServices{});
    window->Control<QTabWidget>(u"TabPanel1")->setCurrentIndex(page);
    return window;
}

// Gives a message window its text before it is shown. Returning QWidget* lets the lambdas for the
// different window classes fit Surface::open without a cast.
template <class Window>
QWidget* WithMessage(Window* window)
{
    window->SetMessage(u"The rename column has duplicate entries, this must be corrected."_s);
    return window;
}

class EveryWindow : public ::testing::TestWithParam<Surface>
{
};

// Opens the window of the case, waits until it is on screen, and fails with the list of controls
// that Unnamed finds.
TEST_P(EveryWindow, NamesEveryControlTheKeyboardReaches)
{
    // The QPointer turns null if the window is destroyed on the way, and the delete at the end
    // then does nothing.
    QPointer<QWidget> window = GetParam().open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Delivers the events queued while the window was shown, so that the controls are examined in
    // their settled state.
    QCoreApplication::processEvents();
    const QStringList unnamed = Unnamed(window);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u", "_s).toStdString();
    delete window;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow, ::testing::Values(
    Surface{"MainWindowRemoveTab", [] { return MainWindowOn(0); }},
    Surface{"MainWindowAddTab", [] { return MainWindowOn(1); }},
    Surface{"MainWindowReplaceTab", [] { return MainWindowOn(2); }},
    Surface{"MainWindowNumberTab", [] { return MainWindowOn(3); }},
    Surface{"MainWindowListTab", [] { return MainWindowOn(4); }},
    Surface{"MainWindowBuildTab", [] { return MainWindowOn(5); }},
    Surface{"MainWindowNameExtensionTab", [] { return MainWindowOn(6); }},
    Surface{"About", [] { return static_cast<QWidget*>(AboutWindow::Shared(SystemDesktop::Instance())); }},
    Surface{"Preferences", [] { return static_cast<QWidget*>(PrefsWindow::Shared()); }},
    Surface{"Notice", [] { return static_cast<QWidget*>(NoticeWindow::Shared()); }},
    Surface{"Question", [] { return WithMessage(new AskWindow); }},
    Surface{"MessageSheet", [] { return WithMessage(NotifyWindow::Shared()); }},
    Surface{"MessageBox", [] { return WithMessage(NotifyBoxWindow::Shared()); }},
    Surface{"AddPanel", [] { return static_cast<QWidget*>(new AddFilesDialog(nullptr, QDir::tempPath())); }}
), CaseName<Surface>);
// clang-format on

// A control of the main window, the name a screen reader gives it, the label
// tied to it, if one stands beside it, and the hint that describes it.
struct NamedControl
{
    const char* name; // the control's
    // Compared with the widget's own accessibleName property in every case. The interface must
    // give the same name too, except for a combo box, where the tied label must carry it.
    const char* accessibleName;
    // The object name of the QLabel. Null demands that no label is tied to the control, except for
    // a combo box, whose label is then checked by its text alone.
    const char* label = nullptr;
    // The default is a demand as well: a control listed without a description must have an empty
    // one.
    const char* description = "";
};

void PrintTo(const NamedControl& c, std::ostream* out)
{
    *out << c.name;
}

// Gives each case a fresh main window that is never shown. Names and ties are read from the
// widgets directly, so controls on every tab page can be checked whichever page is current.
class MainWindowNames : public ::testing::TestWithParam<NamedControl>
{
protected:
    void SetUp() override { m_window = std::make_unique<MainWindow>(AppServices{}); }
    void TearDown() override { m_window.reset(); }

    std::unique_ptr<MainWindow> m_window;
};

// Checks one control from three sides: the property set on the widget, what its accessibility
// interface reports, and the label tied to it. Combo boxes follow a different rule for the name
// and take their own branch.
TEST_P(MainWindowNames, NameWhatTheUserReadsBeside)
{
    const NamedControl& c = GetParam();
    QWidget* control = m_window->Control(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->accessibleName(), QString::fromUtf8(c.accessibleName));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Description), QString::fromUtf8(c.description));
    QStringList labels;
    QStringList labelNames;
    // Each relation pairs the interface of another object with the kind of tie. Object names are
    // gathered to tell which label it is, and accessible names to tell what is read out.
    for (const auto& [other, relation] : face->relations(QAccessible::Label)) {
        labels.append(other->object()->objectName());
        labelNames.append(other->text(QAccessible::Name));
    }
    // Tells the combo boxes apart, since their interface reports the current choice as the name.
    // For pmNumPad the name must equal currentText(), while the single tied label must read "Pad".
    auto* popup = qobject_cast<QComboBox*>(control);
    if (popup != nullptr) {
        // A popup reads as its choice on this desktop, with what it sets told
        // by the label tied to it, whether the user sees one or not.
        EXPECT_EQ(face->text(QAccessible::Name), popup->currentText());
        // Comparing whole lists also fails when a second label is tied to the control, or when
        // none is.
        EXPECT_EQ(labelNames, QStringList(QString::fromUtf8(c.accessibleName)));
    } else {
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.accessibleName));
    }
    if (c.label == nullptr) {
        // A combo box has had its label checked by text above, so a row without a label name
        // leaves open which label that is. Any other control must have no label at all.
        if (popup == nullptr) {
            EXPECT_EQ(labels, QStringList());
        }
        return;
    }
    // Exactly one label may be tied. For edNumPad the list must be just StaticText11.
    EXPECT_EQ(labels, QStringList(QString::fromLatin1(c.label)));
    // Checks the same tie from the label's side: the label's buddy must be this very control.
    EXPECT_EQ(m_window->Control<QLabel>(QString::fromLatin1(c.label))->buddy(), control);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MainWindow, MainWindowNames, ::testing::Values(
    NamedControl{"Listbox1", "Item list"},
    NamedControl{"TabPanel1", "Rules"},
    NamedControl{"edRemoveFirst", "Remove first: characters", "StaticText1"},
    NamedControl{"edRemoveLast", "Remove last: characters", "StaticText2"},
    NamedControl{"edRemoveFrom", "Remove from position"},
    NamedControl{"edRemoveTo", "Remove to position", "StaticText3"},
    NamedControl{"edRemoveText", "Remove text"},
    NamedControl{"edAddPrefix", "Add prefix"},
    NamedControl{"edAddSuffix", "Add suffix"},
    NamedControl{"cbAddInsert1", "First insert"},
    NamedControl{"edAddInsert1", "First insert: text"},
    NamedControl{"edAddInsertPos1", "First insert: at position", "StaticText4"},
    NamedControl{"cbAddInsert2", "Second insert"},
    NamedControl{"edAddInsert2", "Second insert: text"},
    NamedControl{"edAddInsertPos2", "Second insert: at position", "StaticText5"},
    NamedControl{"cbReplace1", "First replace"},
    NamedControl{"edReplace1", "First replace: text"},
    NamedControl{"edReplaceWith1", "First replace: with", "StaticText6"},
    NamedControl{"cbReplaceCaseSen1", "First replace: case sensitive"},
    NamedControl{"cbReplace2", "Second replace"},
    NamedControl{"edReplace2", "Second replace: text"},
    NamedControl{"edReplaceWith2", "Second replace: with", "StaticText7"},
    NamedControl{"cbReplaceCaseSen2", "Second replace: case sensitive"},
    NamedControl{"edNumPos", "Number: position"},
    NamedControl{"edNumStart", "Start with number", "StaticText8"},
    NamedControl{"edNumInc", "Increment by", "StaticText9"},
    NamedControl{"pmNumPad", "Pad", "StaticText10"},
    NamedControl{"edNumPad", "Pad with text", "StaticText11", "(character, e.g. 0)"},
    NamedControl{"edNumSuffix", "Suffix number with text", "StaticText13", "(e.g. - )"},
    NamedControl{"lbList", "List: replacement lines"},
    NamedControl{"pmList", "List: what the lines replace"},
    NamedControl{"btnListRemove", "Remove selected lines", nullptr, "Remove the selected line(s)"},
    NamedControl{"edBuild", "Build a filename: template"},
    NamedControl{"pmBuild", "Add pre-defined template", "StaticText15", "Each template can only be used once per filename."},
    NamedControl{"btnBuildAdd", "Add template", nullptr, "Add this template to the filename"},
    NamedControl{"pmFileName", "Filename: change"},
    NamedControl{"edFileName", "Filename: text"},
    NamedControl{"pmFileNameCase", "Filename: case"},
    NamedControl{"pmExt", "Extension: change"},
    NamedControl{"pmExtCase", "Extension: case"},
    NamedControl{"edExt", "Extension: text"}
), CaseName<NamedControl>);
// clang-format on

// A rule page of the main window.
struct RulePage
{
    const char* name;
    // Index of the tab in TabPanel1. It has to follow the order of the tabs, or the case tests
    // another page than its name says.
    int page;
};

void PrintTo(const RulePage& c, std::ostream* out)
{
    *out << c.name;
}

// clang-format off
const RulePage kRulePages[] = {
    {"Remove", 0}, {"Add", 1}, {"Replace", 2}, {"Number", 3}, {"List", 4}, {"Build", 5}, {"NameExtension", 6},
};
// clang-format on

// The main window, shown and active, on a rule page.
class RulePageTest : public ::testing::TestWithParam<RulePage>
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<MainWindow>(AppServices{});
        // The page is chosen before the window is shown, so the window comes up on it.
        Panel()->setCurrentIndex(GetParam().page);
        m_window->show();
        // QApplication::focusWidget() gives a widget only while a window of the program is active,
        // and Tab() depends on it. If the wait that follows fails, GoogleTest skips the test body.
        m_window->activateWindow();
        // The platform makes a window active a little after it asks to be.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_window->isActiveWindow(); }));
    }

    void TearDown() override { m_window.reset(); }

    QTabWidget* Panel() { return m_window->Control<QTabWidget>(u"TabPanel1"); }

    // Where the focus goes on a Tab key pressed where it is.
    static QWidget* Tab()
    {
        // The key goes to whichever widget holds the focus, so a caller must have given the focus
        // to one first, as the test does with the tab bar and with each box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    }

    std::unique_ptr<MainWindow> m_window;
};

// The controls of page that the keyboard can reach but that are disabled now.
QSet<QWidget*> DisabledControls(QWidget* page)
{
    QSet<QWidget*> disabled;
    // Looks only at direct children of the page, in the same way as the search for check boxes in
    // the test below. A control nested deeper would not be counted.
    for (QWidget* widget : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Tests the TabFocus bit and not the whole policy: StrongFocus and WheelFocus contain it
        // and count, ClickFocus does not.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && !widget->isEnabled())
            disabled.insert(widget);
    }
    return disabled;
}

// A QSet has no dependable order, so the names are sorted to make two sets comparable. A failure
// then also shows names in place of pointers.
QStringList SortedNames(const QSet<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names.append(widget->objectName());
    names.sort();
    return names;
}

using RuleFocusOrder = RulePageTest;

// A user who ticks a rule and presses Tab lands in what the tick enabled, and
// goes through all of it before anything else.
TEST_P(RuleFocusOrder, EachBoxComesBeforeTheControlsItEnables)
{
    m_window->OptionsStatus();
    // With the focus on the tab bar, the next Tab shows where the page itself begins, which must
    // be a check box.
    Panel()->tabBar()->setFocus();
    QWidget* first = Tab();
    EXPECT_NE(qobject_cast<QCheckBox*>(first), nullptr)
        << "the page begins with " << Describe(first).toStdString();

    QWidget* page = Panel()->currentWidget();
    // Counts the boxes that enabled something, so the check after the loop fails if no box was
    // really tested.
    int rules = 0;
    for (QCheckBox* box : page->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
        // A disabled check box ignores click(), so there would be nothing to compare.
        if (!box->isEnabled())
            continue;
        const QSet<QWidget*> before = DisabledControls(page);
        box->click();
        // What was disabled before the click and is no longer so afterwards. If A, B and C were
        // disabled and only C still is, the box enabled A and B. A box that enables nothing gives
        // an empty set and is not followed with Tab.
        const QSet<QWidget*> enabled = before - DisabledControls(page);
        if (!enabled.isEmpty()) {
            ++rules;
            box->setFocus(Qt::TabFocusReason);
            QSet<QWidget*> reached;
            // Presses Tab once for each enabled control. The sets match only if every press landed
            // on a different one of them: a stop elsewhere, or a second visit to the same control,
            // leaves a name out. The order among them is free.
            for (qsizetype i = 0; i < enabled.size(); ++i)
                reached.insert(Tab());
            EXPECT_EQ(SortedNames(reached), SortedNames(enabled)) << box->objectName().toStdString();
        }
        // Clicks the box back, so that the next box is not judged with this rule still on.
        box->click();
    }
    EXPECT_GT(rules, 0);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, RuleFocusOrder, ::testing::ValuesIn(kRulePages), CaseName<RulePage>);

// What a screen reader says a control is called: the labels tied to it, then
// its own name.
QString HeardName(QWidget* widget)
{
    // The labels come first because a combo box's own name is just its current choice: pmNumPad is
    // heard as "Pad" and then the choice. Two combo boxes showing the same choice can thus still
    // be told apart.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr)
        return {};
    QStringList parts;
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        parts.append(label->text(QAccessible::Name));
    parts.append(face->text(QAccessible::Name));
    return parts.join(u' ');
}

using RulePageNames = RulePageTest;

// Every control the keyboard reaches, or reaches once its rule is on, while
// a page is shown, the toolbar's and the window's included, sounds unlike
// every other.
TEST_P(RulePageNames, NoTwoControlsSoundTheSame)
{
    // Maps each heard name to the controls that bear it, so a clash can list all of them. Controls
    // without any name share the empty key and clash as well.
    QHash<QString, QStringList> heard;
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        // A widget with a focus proxy hands the focus on to another widget, so it is no stop of
        // its own. Whether the control is enabled is not asked, which brings in those waiting for
        // their rule.
        const bool stop = (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr;
        if (stop && widget->isVisibleTo(m_window.get()))
            heard[HeardName(widget)].append(Describe(widget));
    }
    for (auto named = heard.cbegin(); named != heard.cend(); ++named)
        EXPECT_EQ(named.value().size(), 1)
            << named.key().toStdString() << ": " << named.value().join(u", "_s).toStdString();
    // At least eleven different names must turn up, so the test cannot pass by finding hardly any
    // controls.
    EXPECT_GT(heard.size(), 10);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, RulePageNames, ::testing::ValuesIn(kRulePages), CaseName<RulePage>);

// Moves through three pages and checks after each move both the state the tab bar reports and the
// events a listening client receives.
TEST(RuleTabs, TheBarKeepsItsNameAndEachTabTellsWhetherItIsSelected)
{
    MainWindow window{AppServices{}};
    auto* panel = window.Control<QTabWidget>(u"TabPanel1");
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(panel->tabBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::PageTabList);
    const QStringList captions{u"Remove"_s, u"Add"_s,   u"Replace"_s,       u"Number"_s,
                               u"List"_s,   u"Build"_s, u"Name/Extension"_s};
    // The bar may have children besides its tabs, so it needs at least seven. Children 0 to 6 must
    // be the tabs, in the order of captions.
    ASSERT_GE(bar->childCount(), captions.size());

    ScreenReader reader;
    // Each step goes to a different page than the step before, as a change to the current page
    // would announce nothing. Going from 1 to 5 must report "Add" as left and "Build" as selected.
    for (const int page : {1, 5, 0}) {
        const int left = panel->currentIndex();
        // Cleared right before the change, so that the events read below belong to this step.
        reader.Clear();
        panel->setCurrentIndex(page);
        EXPECT_EQ(bar->text(QAccessible::Name), u"Rules"_s);
        for (int i = 0; i < captions.size(); ++i) {
            QAccessibleInterface* tab = bar->child(i);
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->role(), QAccessible::PageTab);
            EXPECT_EQ(tab->text(QAccessible::Name), captions[i]);
            EXPECT_EQ(bar->indexOfChild(tab), i);
            EXPECT_TRUE(tab->state().selectable);
            // Checked for every tab, so the one just left must have lost the state as well as the
            // new one gained it.
            EXPECT_EQ(tab->state().selected, i == page) << captions[i].toStdString();
        }
        // Clients hear of the tab left and of the tab selected.
        EXPECT_EQ(reader.Of({QAccessible::SelectionRemove}), QStringList(captions[left]));
        // Either kind of event may bring the news, and more than once, but there must be at least
        // one and each must speak of the new tab.
        const QStringList selected = reader.Of({QAccessible::Selection, QAccessible::SelectionAdd});
        EXPECT_FALSE(selected.isEmpty());
        for (const QString& said : selected)
            EXPECT_EQ(said, ScreenReader::Said(captions[page], true));
    }
}

// The column headings a screen reader announces for a table.
QStringList ColumnNames(QTableView* table)
{
    QStringList names;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(table);
    // A table without an interface gives an empty list, which then fails the comparison in the
    // test instead of crashing it.
    if (face == nullptr || face->tableInterface() == nullptr)
        return names;
    for (int column = 0; column < face->tableInterface()->columnCount(); ++column)
        names.append(face->tableInterface()->columnDescription(column));
    return names;
}

// Compares the full list of headings, so a column added, dropped or moved in either table must be
// changed here too.
TEST(TableNames, TheMainWindowsListsNameThemselvesAndTheirColumns)
{
    MainWindow window{AppServices{}};
    auto* items = window.Control<QTableView>(u"Listbox1");
    EXPECT_EQ(AccessibleName(items), u"Item list"_s);
    EXPECT_EQ(ColumnNames(items),
              QStringList({u"Original name"_s, u"Rename"_s, u"Size"_s, u"Modified"_s, u"Folder"_s}));
    auto* lines = window.Control<QTableView>(u"lbList");
    EXPECT_EQ(AccessibleName(lines), u"List: replacement lines"_s);
    EXPECT_EQ(ColumnNames(lines), QStringList({u"Line"_s, u"Replacement text"_s}));
}

TEST(TableNames, TheAddPanelNamesItsListsAndTiesItsFolderField)
{
    AddFilesDialog panel(nullptr, QDir::tempPath());
    auto* list = panel.findChild<QTableView*>(u"listView"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(AccessibleName(list), u"Files and folders"_s);
    EXPECT_EQ(ColumnNames(list), QStringList({u"Name"_s, u"Size"_s, u"Modified"_s}));
    // The list is not checked for null first: AccessibleName gives an empty string for a missing
    // widget, and the comparison fails.
    EXPECT_EQ(AccessibleName(panel.findChild<QWidget*>(u"placesList"_s)), u"Places"_s);
    auto* field = panel.findChild<QLineEdit*>(u"folderField"_s);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(AccessibleName(field), u"Look in:"_s);
    // Must hold before the next line follows the pointer. The completer's popup is a separate
    // window, so the name of the field does not cover it and it needs its own.
    ASSERT_NE(field->completer(), nullptr);
    EXPECT_EQ(AccessibleName(field->completer()->popup()), u"Folders"_s);
}

} // namespace
