// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as built: every control by name, class, page, text and
// place, how the places follow a growing window, and the settings of the
// lists, the warnings, the pad field and the free-text fields' menu.
#include "app/MainWindowHarness.h"

#include "app/mainwindow/ListLinesModel.h"
#include "app/widgets/LimitTextValidator.h"
#include "common/CaseName.h"
#include "rules/RenameEngine.h"
#include "support/TextContrast.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// One expected control, checked by each of the ControlFacts tests. Places are given in the
// coordinates of the window's content even for controls on a tab page: cbRemoveFirst at (30, 353)
// lies inside the panel that starts at (20, 309).
struct ControlFact
{
    const char* name;
    // A class name of the table's own, which QtClassOf translates into the Qt class to look for.
    const char* cls;
    int page; // 0: on the window; 1 to 7: page of the tab panel
    QRect rect;
    // Edges to which the control is tied. With both edges of a direction it stretches, with only
    // the right or bottom one it moves, and otherwise it stays; Grown does the arithmetic. The
    // order of the letters is irrelevant.
    const char* anchors;
    // Stays empty for lists, popup menus and the tab panel, because TextOf has no text to report
    // for them.
    QString text;
};

// clang-format off
const ControlFact kControls[] = {
    {"Listbox1", "Listbox", 0, {20, 14, 532, 289}, "LTRB", u""_s},
    {"stCount", "StaticText", 0, {20, 522, 255, 20}, "LRB", u"0"_s},
    {"TabPanel1", "TabPanel", 0, {20, 309, 532, 201}, "LRB", u""_s},
    {"cbOnlySelected", "CheckBox", 0, {353, 522, 199, 20}, "RB", u"Only change selected items"_s},
    {"cbRemoveFirst", "CheckBox", 1, {30, 353, 54, 20}, "LT", u"First"_s},
    {"edRemoveFirst", "TextField", 1, {85, 353, 35, 22}, "LT", u""_s},
    {"StaticText1", "StaticText", 1, {126, 354, 100, 20}, "LT", u"characters"_s},
    {"StaticText2", "StaticText", 1, {126, 387, 100, 20}, "LT", u"characters"_s},
    {"edRemoveLast", "TextField", 1, {85, 386, 35, 22}, "LT", u""_s},
    {"cbRemoveLast", "CheckBox", 1, {30, 386, 54, 20}, "LT", u"Last"_s},
    {"StaticText3", "StaticText", 1, {190, 420, 18, 20}, "LT", u"to"_s},
    {"edRemoveFrom", "TextField", 1, {147, 419, 35, 22}, "LT", u""_s},
    {"cbRemoveFrom", "CheckBox", 1, {30, 419, 112, 20}, "LT", u"From position"_s},
    {"edRemoveTo", "TextField", 1, {213, 419, 35, 22}, "LT", u""_s},
    {"cbRemoveText", "CheckBox", 1, {30, 450, 54, 20}, "LT", u"Text"_s},
    {"edRemoveText", "TextField", 1, {85, 450, 335, 22}, "LTR", u""_s},
    {"cbRemoveCaseSen", "CheckBox", 1, {426, 450, 114, 20}, "RB", u"Case sensitive"_s},
    {"edAddPrefix", "TextField", 2, {96, 353, 440, 22}, "LTR", u""_s},
    {"cbAddPrefix", "CheckBox", 2, {30, 353, 66, 20}, "LT", u"Prefix"_s},
    {"edAddSuffix", "TextField", 2, {96, 385, 440, 22}, "LTR", u""_s},
    {"cbAddSuffix", "CheckBox", 2, {30, 385, 66, 20}, "LT", u"Suffix"_s},
    {"edAddInsert1", "TextField", 2, {96, 417, 327, 22}, "LTR", u""_s},
    {"cbAddInsert1", "CheckBox", 2, {30, 417, 66, 20}, "LT", u"Insert"_s},
    {"StaticText4", "StaticText", 2, {429, 417, 70, 20}, "TR", u"at position"_s},
    {"edAddInsertPos1", "TextField", 2, {504, 415, 32, 22}, "TR", u""_s},
    {"StaticText5", "StaticText", 2, {429, 451, 70, 20}, "TR", u"at position"_s},
    {"edAddInsert2", "TextField", 2, {96, 451, 327, 22}, "LTR", u""_s},
    {"cbAddInsert2", "CheckBox", 2, {30, 451, 66, 20}, "LT", u"Insert"_s},
    {"edAddInsertPos2", "TextField", 2, {504, 449, 32, 22}, "TR", u""_s},
    {"cbReplace1", "CheckBox", 3, {30, 353, 75, 20}, "LT", u"Replace"_s},
    {"edReplace1", "TextField", 3, {105, 352, 314, 22}, "LTR", u""_s},
    {"StaticText6", "StaticText", 3, {61, 378, 35, 20}, "LT", u"with"_s},
    {"edReplaceWith1", "TextField", 3, {105, 377, 314, 22}, "LTR", u""_s},
    {"cbReplaceCaseSen1", "CheckBox", 3, {425, 353, 114, 20}, "TR", u"Case sensitive"_s},
    {"edReplace2", "TextField", 3, {105, 412, 314, 22}, "LTR", u""_s},
    {"edReplaceWith2", "TextField", 3, {105, 437, 314, 22}, "LTR", u""_s},
    {"StaticText7", "StaticText", 3, {61, 438, 35, 20}, "LT", u"with"_s},
    {"cbReplace2", "CheckBox", 3, {30, 413, 75, 20}, "LT", u"Replace"_s},
    {"cbReplaceCaseSen2", "CheckBox", 3, {425, 413, 114, 20}, "TR", u"Case sensitive"_s},
    {"cbNumPos", "CheckBox", 4, {30, 353, 147, 20}, "LT", u"Number at position"_s},
    {"edNumPos", "TextField", 4, {181, 353, 35, 22}, "LT", u""_s},
    {"StaticText8", "StaticText", 4, {226, 353, 118, 20}, "LT", u"Start with number"_s},
    {"edNumStart", "TextField", 4, {347, 353, 35, 22}, "LT", u""_s},
    {"edNumInc", "TextField", 4, {485, 352, 35, 22}, "LT", u""_s},
    {"StaticText9", "StaticText", 4, {394, 353, 87, 20}, "LT", u"Increment by"_s},
    {"StaticText10", "StaticText", 4, {30, 385, 29, 20}, "LT", u"Pad"_s},
    {"pmNumPad", "PopupMenu", 4, {63, 385, 89, 20}, "LT", u""_s},
    {"edNumPad", "TextField", 4, {229, 384, 28, 22}, "LT", u""_s},
    {"StaticText11", "StaticText", 4, {164, 385, 60, 20}, "LT", u"with text"_s},
    {"StaticText12", "StaticText", 4, {263, 386, 119, 20}, "LT", u"(character, e.g. 0)"_s},
    {"edNumSuffix", "TextField", 4, {188, 418, 269, 22}, "LTR", u""_s},
    {"StaticText13", "StaticText", 4, {30, 419, 154, 20}, "LT", u"Suffix number with text"_s},
    {"StaticText14", "StaticText", 4, {467, 419, 51, 20}, "TR", u"(e.g. - )"_s},
    {"cbList", "CheckBox", 5, {479, 353, 63, 20}, "TR", u"Active"_s},
    {"lbList", "Listbox", 5, {30, 353, 362, 146}, "LTRB", u""_s},
    {"pmList", "PopupMenu", 5, {404, 382, 133, 20}, "TR", u""_s},
    {"edListPaste", "PushButton", 5, {404, 414, 63, 20}, "TR", u"Paste"_s},
    {"edListClear", "PushButton", 5, {479, 414, 58, 20}, "TR", u"Clear"_s},
    {"stListWarn", "StaticText", 5, {404, 474, 138, 32}, "TR", u"You cannot use these options when Build options are enabled."_s},
    {"btnListRemove", "PushButton", 5, {404, 446, 75, 20}, "TR", u"Remove"_s},
    {"cbBuild", "CheckBox", 6, {30, 353, 127, 20}, "LT", u"Build a filename"_s},
    {"btnBuildClear", "PushButton", 6, {30, 474, 80, 20}, "LT", u"Clear"_s},
    {"pmBuild", "PopupMenu", 6, {203, 436, 241, 20}, "LTR", u""_s},
    {"StaticText15", "StaticText", 6, {30, 437, 170, 20}, "LT", u"Add pre-defined template"_s},
    {"btnBuildAdd", "PushButton", 6, {456, 437, 80, 20}, "TR", u"Add"_s},
    {"stBuildWarn", "StaticText", 6, {208, 481, 334, 20}, "TR", u"You cannot use these options when List options are enabled."_s},
    {"stBuildWarn1", "StaticText", 6, {208, 462, 295, 20}, "LT", u"Each template can only be used once per filename."_s},
    {"edBuild", "TextArea", 6, {30, 376, 512, 49}, "LTR", u""_s},
    {"cbFileName", "CheckBox", 7, {30, 353, 82, 20}, "LT", u"Filename"_s},
    {"pmFileName", "PopupMenu", 7, {124, 352, 113, 20}, "LT", u""_s},
    {"edFileName", "TextField", 7, {30, 384, 512, 22}, "LTR", u""_s},
    {"pmFileNameCase", "PopupMenu", 7, {249, 352, 175, 20}, "LT", u""_s},
    {"pmExtCase", "PopupMenu", 7, {249, 425, 175, 20}, "LT", u""_s},
    {"pmExt", "PopupMenu", 7, {124, 425, 113, 20}, "LT", u""_s},
    {"cbExt", "CheckBox", 7, {30, 425, 88, 20}, "LT", u"Extension"_s},
    {"edExt", "TextField", 7, {30, 456, 512, 22}, "LTR", u""_s},
    {"stFileExtWarn", "StaticText", 7, {31, 484, 461, 20}, "LT", u"You cannot use these options when either Build or List options are enabled."_s},
};
// clang-format on

const char* QtClassOf(const char* cls)
{
    // Wrapped in a QByteArray so that the comparisons below look at the characters; comparing two
    // const char pointers would compare addresses.
    const QByteArray name(cls);
    if (name == "Listbox")
        return "QTableView";
    if (name == "StaticText")
        return "QLabel";
    if (name == "TabPanel")
        return "QTabWidget";
    if (name == "CheckBox")
        return "QCheckBox";
    if (name == "TextField")
        return "QLineEdit";
    if (name == "PopupMenu")
        return "QComboBox";
    if (name == "PushButton")
        return "QPushButton";
    // Reached by any name not handled above, which in the table is just "TextArea". A new class
    // name would also land here, so it needs a branch of its own first.
    return "QPlainTextEdit";
}

// Tries each family of widgets in turn. QAbstractButton covers check boxes and push buttons alike.
// Anything else gives a null string, which compares equal to the empty text in the table.
QString TextOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    if (auto* area = qobject_cast<const QPlainTextEdit*>(control))
        return area->toPlainText();
    return {};
}

// Where a control stands once its container grew by growth.
QRect Grown(const ControlFact& fact, QSize growth)
{
    // For stCount, tied "LRB" at (20, 522, 255, 20), a growth of 100 by 50 widens it to 355 and
    // moves it down to 572. For cbOnlySelected, tied "RB", both directions move it, from (353,
    // 522) to (453, 572), and its size stays.
    const QByteArray a(fact.anchors);
    QRect rect = fact.rect;
    if (a.contains('L') && a.contains('R'))
        rect.setWidth(rect.width() + growth.width());
    else if (a.contains('R'))
        rect.translate(growth.width(), 0);
    if (a.contains('T') && a.contains('B'))
        rect.setHeight(rect.height() + growth.height());
    else if (a.contains('B'))
        rect.translate(0, growth.height());
    return rect;
}

} // namespace

class ControlFacts : public MainWindowTest, public ::testing::WithParamInterface<ControlFact>
{
protected:
    // Brings the control's page to the front before it is measured. Pages are numbered from 1 in
    // the table and from 0 in the panel, and the pending events are run so that the page is laid
    // out. Controls directly on the window need no such step.
    QWidget* Shown(const ControlFact& fact)
    {
        if (fact.page > 0) {
            Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(fact.page - 1);
            QCoreApplication::processEvents();
        }
        return Get<QWidget>(QString::fromLatin1(fact.name));
    }
};

TEST_P(ControlFacts, IsOneControlOfItsClassOnItsPageWithItsText)
{
    const ControlFact& fact = GetParam();
    // Collects every widget of that name, not just the first, so that a duplicate name is noticed.
    const QList<QWidget*> found = Window().findChildren<QWidget*>(QString::fromLatin1(fact.name));
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(found.size(), 1);
    QWidget* control = found.first();
    EXPECT_TRUE(control->inherits(QtClassOf(fact.cls))) << control->metaObject()->className();
    // The window's own lookup by name must lead to the very same widget.
    EXPECT_EQ(Window().Control(QString::fromLatin1(fact.name)), control);
    EXPECT_EQ(TextOf(control), fact.text);
    EXPECT_TRUE(control->isEnabled());
    auto* panel = Get<QTabWidget>(u"TabPanel1"_s);
    // The parent decides the page: a control on the wrong page fails here even if its place would
    // look right.
    if (fact.page == 0)
        EXPECT_EQ(control->parentWidget(), Content());
    else
        EXPECT_EQ(control->parentWidget(), panel->widget(fact.page - 1));
}

TEST_P(ControlFacts, StandsAtItsPlaceAtTheLaidOutSize)
{
    const ControlFact& fact = GetParam();
    EXPECT_EQ(ContentRect(Shown(fact)), fact.rect);
}

TEST_P(ControlFacts, FollowsItsAnchorsWhenTheWindowGrows)
{
    const ControlFact& fact = GetParam();
    GrowBy({100, 50});
    // The window's controls follow the content area; the pages' controls
    // follow the tab panel, which keeps its height and moves down instead.
    const QSize growth = fact.page == 0 ? QSize(100, 50) : QSize(100, 0);
    // cbRemoveCaseSen on page 1 is tied "RB". Its container grows by 100 by 0, so x goes from 426
    // to 526 and y stays at 450; the panel's own move of 50 then brings y to 500.
    const QRect expected = Grown(fact, growth).translated(0, fact.page == 0 ? 0 : 50);
    EXPECT_EQ(ContentRect(Shown(fact)), expected);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ControlFacts, ::testing::ValuesIn(kControls), CaseName<ControlFact>);

TEST_F(MainWindowTest, GrowingBy100x50GivesTheListedPlaces)
{
    // The expected places are written out as numbers instead of being worked out by Grown, so a
    // mistake in that helper cannot hide here.
    GrowBy({100, 50});
    EXPECT_EQ(ContentRect(Get<QWidget>(u"Listbox1"_s)), QRect(20, 14, 632, 339));
    EXPECT_EQ(ContentRect(Get<QWidget>(u"TabPanel1"_s)), QRect(20, 359, 632, 201));
    EXPECT_EQ(ContentRect(Get<QWidget>(u"stCount"_s)), QRect(20, 572, 355, 20));
    EXPECT_EQ(ContentRect(Get<QWidget>(u"cbOnlySelected"_s)), QRect(453, 572, 199, 20));
    EXPECT_EQ(ContentRect(Get<QWidget>(u"edRemoveText"_s)), QRect(85, 500, 435, 22));
    EXPECT_EQ(ContentRect(Get<QWidget>(u"cbRemoveCaseSen"_s)).topLeft(), QPoint(526, 500));
}

TEST_F(MainWindowTest, ControlsNeverGetSmallerThanTheirLayoutButTheItemListsHeight)
{
    // The content's laid-out size, the reference for the shrinking below.
    EXPECT_EQ(Window().centralWidget()->size(), QSize(572, 556));
    // Far smaller than the content, so the layout has to give up whatever it can.
    Window().resize(200, 150);
    QCoreApplication::processEvents();
    // The window is smaller; the content keeps its laid-out width, and its
    // height but for what the item list gave up; it scrolls in the window.
    EXPECT_LT(Window().centralWidget()->height(), 556);
    // Measures what the item list lost from its 289 and expects the rest to follow by exactly that
    // much. If the list ended at 100, 189 would be given up: the content would be 367 high and
    // cbOnlySelected would stand at 333.
    const int givenUp = 289 - Get<QWidget>(u"Listbox1"_s)->height();
    EXPECT_GT(givenUp, 0);
    EXPECT_EQ(Content()->size(), QSize(572, 556 - givenUp));
    EXPECT_EQ(ContentRect(Get<QWidget>(u"cbOnlySelected"_s)), QRect(353, 522 - givenUp, 199, 20));
}

TEST_F(MainWindowTest, TabPanelShowsTheSevenRulePagesFromRemove)
{
    auto* panel = Get<QTabWidget>(u"TabPanel1"_s);
    QStringList captions;
    for (int i = 0; i < panel->count(); ++i)
        captions.append(panel->tabText(i));
    // Comparing the complete list catches a missing, extra or misplaced page. Other tests select
    // pages by index, so they depend on this order.
    EXPECT_EQ(captions, QStringList({u"Remove"_s, u"Add"_s, u"Replace"_s, u"Number"_s, u"List"_s, u"Build"_s,
                                     u"Name/Extension"_s}));
    EXPECT_EQ(panel->currentIndex(), 0);
}

struct PopupFact
{
    const char* name;
    // In display order, since the test compares position by position.
    QStringList items;
};

class PopupItems : public MainWindowTest, public ::testing::WithParamInterface<PopupFact>
{
};

TEST_P(PopupItems, HoldTheirItemsInOrderWithTheFirstChosen)
{
    auto* popup = Get<QComboBox>(QString::fromLatin1(GetParam().name));
    QStringList items;
    for (int i = 0; i < popup->count(); ++i)
        items.append(popup->itemText(i));
    // The item lists are compared whole, so an extra entry fails just as a missing one does.
    EXPECT_EQ(items, GetParam().items);
    EXPECT_EQ(popup->currentIndex(), 0);
}

// Shared by the popups for the name and for the extension, which must offer the same choices.
const QStringList kChangeItems{u"No change"_s, u"Change"_s, u"Prefix"_s, u"Suffix"_s};
const QStringList kCaseItems{u"Same case"_s, u"Lower case"_s, u"Upper case"_s, u"Capitalise first word"_s,
                             u"Capitalise all words"_s};

// The entries of pmBuild are taken from BuildEntries(), while the other lists are written out
// here. The control names double as case names, which works because they consist of letters only.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, PopupItems,
    ::testing::Values(PopupFact{"pmNumPad", {u"None"_s, u"Left"_s, u"Right"_s}},
                      PopupFact{"pmList", {u"Replace all"_s, u"Replace filename"_s, u"Replace extension"_s}},
                      PopupFact{"pmBuild", BuildEntries()}, PopupFact{"pmFileName", kChangeItems},
                      PopupFact{"pmFileNameCase", kCaseItems}, PopupFact{"pmExt", kChangeItems},
                      PopupFact{"pmExtCase", kCaseItems}),
    [](const ::testing::TestParamInfo<PopupFact>& testCase) { return std::string(testCase.param.name); });

TEST_F(MainWindowTest, ItemListIsAMultiSelectTableOfTheFiveColumns)
{
    auto* list = Get<QTableView>(u"Listbox1"_s);
    // Compares addresses: the table has to show the window's own model and not one holding equal
    // rows.
    EXPECT_EQ(list->model(), &Window().Items());
    QStringList headings;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        headings.append(list->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    EXPECT_EQ(headings,
              QStringList({u"Original name"_s, u"Rename"_s, u"Size"_s, u"Modified"_s, u"Folder"_s}));
    // Extended selection allows Ctrl and Shift to build up a choice, and selecting by rows makes a
    // click in any column take the whole row.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    // The scroll bar is expected from the start: the first two columns already fill the visible
    // width, and the other three add 95, 300 and 400.
    EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

TEST_F(MainWindowTest, ItemListNameColumnsShareTheVisibleWidthAsTheWindowGrows)
{
    auto* list = Get<QTableView>(u"Listbox1"_s);
    // The first round grows by nothing and so checks the opening widths; the second checks that
    // the two name columns follow a wider window while the others keep theirs.
    for (const QSize growth : {QSize(0, 0), QSize(300, 40)}) {
        GrowBy(growth);
        // Read after each growth, because the viewport has changed by then. The division drops a
        // remainder, so a viewport 301 wide gives two columns of 150.
        const int half = list->viewport()->width() / 2;
        EXPECT_EQ(list->columnWidth(0), half);
        EXPECT_EQ(list->columnWidth(1), half);
        EXPECT_EQ(list->columnWidth(2), 95);
        EXPECT_EQ(list->columnWidth(3), 300);
        EXPECT_EQ(list->columnWidth(4), 400);
    }
}

TEST_F(MainWindowTest, ListTableHasFixedLineAndEditableReplacementColumns)
{
    auto* table = Get<QTableView>(u"lbList"_s);
    // The same data is reached by two routes, this reference and the table's model; what is
    // written through one is read through the other below.
    ListLinesModel& lines = ListLinesOf(Window());
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Line"_s);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              u"Replacement text"_s);
    EXPECT_EQ(table->columnWidth(0), 50);
    EXPECT_EQ(table->columnWidth(1), 350);
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::ExtendedSelection);

    // An empty model has no valid index, so a line is needed before flags and editing can be
    // tried.
    lines.AppendLines({u"alpha"_s});
    const QModelIndex line = table->model()->index(0, 0);
    const QModelIndex text = table->model()->index(0, 1);
    EXPECT_FALSE(table->model()->flags(line) & Qt::ItemIsEditable);
    EXPECT_TRUE(table->model()->flags(text) & Qt::ItemIsEditable);
    // Edits through the view's model, as typing in the cell would, and then expects the change in
    // the window's list of lines.
    EXPECT_TRUE(table->model()->setData(text, u"beta"_s, Qt::EditRole));
    EXPECT_EQ(lines.Replacements(), QStringList{u"beta"_s});
}

TEST_F(MainWindowTest, WarningsAreRedAndShownUntilTheRulesAreSettled)
{
    for (const QString& name : {u"stListWarn"_s, u"stBuildWarn"_s, u"stFileExtWarn"_s}) {
        auto* warning = Get<QLabel>(name);
        // isHidden tells whether a widget was itself hidden. isVisible would be false for these
        // labels in any case, because their pages are not the one in front.
        EXPECT_FALSE(warning->isHidden()) << name.toStdString();
        // #FF0000 as near as reads on the window.
        const QPalette& colours = warning->palette();
        // Worked out from the label's own background, so the expectation holds under light and
        // dark palettes alike.
        EXPECT_EQ(colours.color(QPalette::WindowText),
                  TextContrast::Readable(QColor(0xFF, 0, 0), colours.color(QPalette::Window)));
        EXPECT_LT(warning->font().pointSizeF(), Window().font().pointSizeF());
    }
    // The place in the table is 138 wide and 32 high, too narrow for the whole sentence on one
    // line.
    EXPECT_TRUE(Get<QLabel>(u"stListWarn"_s)->wordWrap());
    EXPECT_FALSE(Get<QLabel>(u"stBuildWarn1"_s)->isHidden());
}

TEST_F(MainWindowTest, ButtonsCarryTheirHelpTags)
{
    EXPECT_EQ(Get<QWidget>(u"edListPaste"_s)->toolTip(), u"Paste text from the clipboard into the list"_s);
    EXPECT_EQ(Get<QWidget>(u"edListClear"_s)->toolTip(), u"Clear the list"_s);
    EXPECT_EQ(Get<QWidget>(u"btnListRemove"_s)->toolTip(), u"Remove the selected line(s)"_s);
    EXPECT_EQ(Get<QWidget>(u"btnBuildAdd"_s)->toolTip(), u"Add this template to the filename"_s);
    EXPECT_EQ(Get<QWidget>(u"btnBuildClear"_s)->toolTip(), u"Clear the text"_s);
    // The one control in this test that is expected to have no help text.
    EXPECT_TRUE(Get<QWidget>(u"edBuild"_s)->toolTip().isEmpty());
}

TEST_F(MainWindowTest, PadFieldTakesOneTypedCharacterButAnyTextFromTheProgram)
{
    // Index 3 is the Number page, on which the field stands; a widget on a hidden page cannot take
    // the focus.
    Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(3);
    auto* pad = Get<QLineEdit>(u"edNumPad"_s);
    pad->setFocus();
    // The "a" is accepted and the "b" refused, because the field then already holds its one
    // character.
    QTest::keyClicks(pad, u"ab"_s);
    EXPECT_EQ(pad->text(), u"a"_s);

    // Text set by the program is not subject to the limit, so a longer value stays whole.
    pad->setText(u"xyz"_s);
    EXPECT_EQ(pad->text(), u"xyz"_s);
    // The user can shorten a longer text; once it is one character, no more.
    pad->end(false);
    // Goes from "xyz" through "xy" to "x". The text in between is still over the limit, so
    // deleting must be possible even when the result is too long.
    QTest::keyClick(pad, Qt::Key_Backspace);
    QTest::keyClick(pad, Qt::Key_Backspace);
    EXPECT_EQ(pad->text(), u"x"_s);
    // At one character the limit holds again and the key is dropped.
    QTest::keyClicks(pad, u"q"_s);
    EXPECT_EQ(pad->text(), u"x"_s);
}

TEST(LimitTextValidator, CountsCharactersNotUtf16Units)
{
    LimitTextValidator validator(1, nullptr);
    // validate takes both of its arguments by non-const reference, so they have to be named
    // variables.
    int pos = 0;
    // One character to the reader, but QString stores it as two UTF-16 units. Its size() is 2, the
    // same as for "ab", so a limit that compared size() would refuse it.
    QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString two = u"ab"_s;
    EXPECT_EQ(validator.validate(emoji, pos), QValidator::Acceptable);
    EXPECT_EQ(validator.validate(two, pos), QValidator::Invalid);
}

struct MenuFact
{
    const char* name;
    // True for fields that take free text, false for those that take a number, a position or the
    // pad character.
    bool hasEditMenu;
};

class FieldMenus : public MainWindowTest, public ::testing::WithParamInterface<MenuFact>
{
};

// A contextual click in a free-text field pops up the Edit menu; in a
// number, position or pad field it pops up no menu at all, not even the
// toolkit's own.
TEST_P(FieldMenus, FreeTextFieldsAloneGetTheEditMenu)
{
    auto* field = Get<QWidget>(QString::fromLatin1(GetParam().name));
    // Under this policy Qt emits customContextMenuRequested instead of letting the widget open a
    // menu of its own.
    const bool custom = field->contextMenuPolicy() == Qt::CustomContextMenu;
    EXPECT_EQ(custom, GetParam().hasEditMenu);

    // A popup left over from an earlier case would be mistaken for the answer to this click.
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    // The text area is a scroll area, whose viewport is what receives the mouse; the line edits
    // receive it themselves.
    auto* area = qobject_cast<QAbstractScrollArea*>(field);
    QWidget* target = area != nullptr ? area->viewport() : field;
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // Delivered at once, not queued, so the popup can be looked up on the next line. This relies
    // on the menu opening without blocking, since a menu that ran its own loop would hold the call
    // here.
    QApplication::sendEvent(target, &click);
    QWidget* popup = QApplication::activePopupWidget();
    // The menu must be the one from the menu bar, not a lookalike. The second branch reads popup
    // for its message only when the comparison fails, and popup is not null then.
    if (GetParam().hasEditMenu)
        EXPECT_EQ(popup, Window().menuBar()->findChild<QMenu*>(u"EditMenu"_s));
    else
        EXPECT_EQ(popup, nullptr) << popup->metaObject()->className();
    // Closed so that the next case finds no popup open.
    if (popup != nullptr)
        popup->close();
    QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(MainWindow, FieldMenus,
                         ::testing::Values(MenuFact{"edRemoveText", true}, MenuFact{"edAddPrefix", true},
                                           MenuFact{"edAddSuffix", true}, MenuFact{"edAddInsert1", true},
                                           MenuFact{"edAddInsert2", true}, MenuFact{"edReplace1", true},
                                           MenuFact{"edReplaceWith1", true}, MenuFact{"edReplace2", true},
                                           MenuFact{"edReplaceWith2", true}, MenuFact{"edNumSuffix", true},
                                           MenuFact{"edBuild", true}, MenuFact{"edFileName", true},
                                           MenuFact{"edExt", true}, MenuFact{"edRemoveFirst", false},
                                           MenuFact{"edRemoveLast", false}, MenuFact{"edRemoveFrom", false},
                                           MenuFact{"edRemoveTo", false}, MenuFact{"edAddInsertPos1", false},
                                           MenuFact{"edAddInsertPos2", false}, MenuFact{"edNumPos", false},
                                           MenuFact{"edNumStart", false}, MenuFact{"edNumInc", false},
                                           MenuFact{"edNumPad", false}),
                         [](const ::testing::TestParamInfo<MenuFact>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST_F(MainWindowTest, EditMenuActsOnTheFieldItWasOpenedIn)
{
    // The Add page, so that the field is visible and able to take the focus.
    Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(1);
    auto* field = Get<QLineEdit>(u"edAddPrefix"_s);
    field->setText(u"holiday"_s);
    // Puts the focus elsewhere first, so finding it in the field afterwards is the doing of the
    // menu request.
    Get<QTableView>(u"Listbox1"_s)->setFocus();
    // Emitted directly, which leaves out the mouse handling that the FieldMenus cases already
    // cover.
    Q_EMIT field->customContextMenuRequested(QPoint(5, 5));
    auto* menu = Window().menuBar()->findChild<QMenu*>(u"EditMenu"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible()) << "the menu bar's own Edit menu pops up";
    // The Edit items have to act on this field, so it must hold the window's focus while the menu
    // is up.
    EXPECT_EQ(Window().focusWidget(), field);
    auto* selectAll = Window().menuBar()->findChild<QAction*>(u"EditSelectAll"_s);
    ASSERT_NE(selectAll, nullptr);
    // Mimics a choice from the menu: the popup goes away and then the item runs.
    menu->hide();
    selectAll->trigger();
    // The whole text being selected proves that the item reached this field and not the item list
    // that had the focus before.
    EXPECT_EQ(field->selectedText(), u"holiday"_s);
}

TEST_F(MainWindowTest, TitleIsUntitledUntilTheApplicationNamesIt)
{
    // The window names itself when it opens and whenever it becomes active.
    const MainWindow fresh{Services()};
    // This second window is never shown, so it keeps the title it was built with.
    EXPECT_EQ(fresh.windowTitle(), u"Untitled"_s);
    // Polls while the event loop runs, since the title may arrive with an event that has not been
    // handled yet.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Window().windowTitle() == u"Tessivar Rename"_s; }));
}

TEST_F(MainWindowTest, ItemListKeepsASelectedRowOnceTheUserSelected)
{
    AddRows({u"a.txt"_s, u"b.txt"_s});
    auto* list = Get<QTableView>(u"Listbox1"_s);
    const QPoint row1 = list->visualRect(list->model()->index(1, 0)).center();
    // Near the bottom left of the viewport, below the two rows, where a click meets no item.
    const QPoint beside(5, list->viewport()->height() - 5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row1);
    ASSERT_TRUE(list->selectionModel()->isRowSelected(1));
    // A plain click on empty space would normally clear an extended selection; here the selected
    // row has to remain.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, beside);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(1));
    // Ctrl normally toggles a row off, but this is the only one selected, so it has to remain as
    // well.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row1);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(1));

    const QPoint row0 = list->visualRect(list->model()->index(0, 0)).center();
    // With a second row involved Ctrl works as usual: this click adds row 0, making two, and the
    // same click again takes it away, leaving one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row0);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row0);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);

    // The program can still empty the selection; the rule binds only the user's clicks.
    list->clearSelection();
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    // The toolkit keeps the modifiers of the last input event: let go of
    // Ctrl, or the next test's selections would toggle.
    QTest::keyRelease(list, Qt::Key_Control);
    // Makes sure that the release above took effect before the next test starts.
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
}
