// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window's controls reach their handlers: exactly the events the
// window handles are bound, every other event of a control is left to the
// toolkit, and a bound handler runs on the user's own act on its control.
#include "MainWindowHarness.h"

#include "app/ListLinesModel.h"
#include "app/MainWindowLayout.h"
#include "app/TextArea.h"
#include "items/ItemListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QTabWidget>

#include <ostream>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using MainWindowLayout::ControlClass;
using MainWindowLayout::ControlLayout;

namespace MainWindowLayout {

// A control of the table shows by its name when a case fails.
void PrintTo(const ControlLayout& layout, std::ostream* os)
{
    *os << layout.name.toString().toStdString();
}

} // namespace MainWindowLayout

namespace {

// Every handler of a control event the window has, named after the control
// and the event; a control event not listed keeps the toolkit's behaviour.
const QStringList kHandlers = {
    u"Listbox1_Change"_s,
    u"Listbox1_MouseDown"_s,
    u"Listbox1_DropObject"_s,
    u"Listbox1_DoubleClick"_s,
    u"Listbox1_SortColumn"_s,
    u"cbRemoveFirst_Action"_s,
    u"edRemoveFirst_TextChange"_s,
    u"edRemoveLast_TextChange"_s,
    u"cbRemoveLast_Action"_s,
    u"edRemoveFrom_TextChange"_s,
    u"cbRemoveFrom_Action"_s,
    u"edRemoveTo_TextChange"_s,
    u"cbRemoveText_Action"_s,
    u"edRemoveText_MouseDown"_s,
    u"edRemoveText_TextChange"_s,
    u"cbRemoveCaseSen_Action"_s,
    u"edAddPrefix_MouseDown"_s,
    u"edAddPrefix_TextChange"_s,
    u"cbAddPrefix_Action"_s,
    u"edAddSuffix_MouseDown"_s,
    u"edAddSuffix_TextChange"_s,
    u"cbAddSuffix_Action"_s,
    u"edAddInsert1_MouseDown"_s,
    u"edAddInsert1_TextChange"_s,
    u"cbAddInsert1_Action"_s,
    u"edAddInsertPos1_TextChange"_s,
    u"edAddInsert2_MouseDown"_s,
    u"edAddInsert2_TextChange"_s,
    u"cbAddInsert2_Action"_s,
    u"edAddInsertPos2_TextChange"_s,
    u"cbReplace1_Action"_s,
    u"edReplace1_MouseDown"_s,
    u"edReplace1_TextChange"_s,
    u"edReplaceWith1_MouseDown"_s,
    u"edReplaceWith1_TextChange"_s,
    u"cbReplaceCaseSen1_Action"_s,
    u"edReplace2_MouseDown"_s,
    u"edReplace2_TextChange"_s,
    u"edReplaceWith2_MouseDown"_s,
    u"edReplaceWith2_TextChange"_s,
    u"cbReplace2_Action"_s,
    u"cbReplaceCaseSen2_Action"_s,
    u"cbNumPos_Action"_s,
    u"edNumPos_TextChange"_s,
    u"edNumStart_TextChange"_s,
    u"edNumInc_TextChange"_s,
    u"pmNumPad_Change"_s,
    u"edNumPad_TextChange"_s,
    u"edNumSuffix_MouseDown"_s,
    u"edNumSuffix_TextChange"_s,
    u"cbList_Action"_s,
    u"lbList_Change"_s,
    u"pmList_Change"_s,
    u"edListPaste_Action"_s,
    u"edListClear_Action"_s,
    u"cbBuild_Action"_s,
    u"btnBuildClear_Action"_s,
    u"btnBuildAdd_Action"_s,
    u"cbFileName_Action"_s,
    u"pmFileName_Change"_s,
    u"edFileName_MouseDown"_s,
    u"edFileName_TextChange"_s,
    u"pmFileNameCase_Change"_s,
    u"pmExtCase_Change"_s,
    u"pmExt_Change"_s,
    u"cbExt_Action"_s,
    u"edExt_MouseDown"_s,
    u"edExt_TextChange"_s,
    u"btnListRemove_Action"_s,
    u"edBuild_MouseDown"_s,
    u"edBuild_TextChange"_s,
    u"cbOnlySelected_Action"_s,
};

// An event a control of some class can raise, and the signal that raises it.
struct EventSignal
{
    // The part after the underscore in a handler's name: "SortColumn" belongs to
    // "Listbox1_SortColumn".
    const char* event;
    // The object that emits the signal, which is not always the control itself: a list's selection
    // model and header emit two of its events.
    QObject* sender;
    QMetaMethod signal;
};

// Gives the events of one class in a fixed order, so two lists made for the same class can be
// compared index by index. A new control class needs a case here, or its events go unchecked.
std::vector<EventSignal> EventsOf(QWidget* control, ControlClass cls)
{
    // A right click counts as MouseDown. Qt emits this signal only while the widget's context menu
    // policy is Qt::CustomContextMenu.
    const auto contextClick = QMetaMethod::fromSignal(&QWidget::customContextMenuRequested);
    switch (cls) {
    case ControlClass::CheckBox: return {{"Action", control, QMetaMethod::fromSignal(&QCheckBox::toggled)}};
    case ControlClass::PushButton:
        return {{"Action", control, QMetaMethod::fromSignal(&QPushButton::clicked)}};
    case ControlClass::TextField:
        return {{"MouseDown", control, contextClick},
                {"TextChange", control, QMetaMethod::fromSignal(&QLineEdit::textChanged)}};
    case ControlClass::TextArea:
        return {{"MouseDown", control, contextClick},
                {"TextChange", control, QMetaMethod::fromSignal(&TextArea::TextChange)}};
    case ControlClass::PopupMenu:
        return {{"Change", control, QMetaMethod::fromSignal(&QComboBox::currentIndexChanged)}};
    case ControlClass::Listbox: {
        // The cast is unchecked, so cls must be the class the control was made for.
        auto* list = static_cast<ListboxView*>(control);
        // The selection model is read when the list is built, after the view has its model,
        // because QAbstractItemView::setModel() installs a new selection model and a pointer taken
        // earlier would be stale.
        return {
            {"Change", list->selectionModel(),
             QMetaMethod::fromSignal(&QItemSelectionModel::selectionChanged)},
            {"MouseDown", list, contextClick},
            {"DropObject", list, QMetaMethod::fromSignal(&ListboxView::DropObject)},
            {"DoubleClick", list, QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked)},
            {"SortColumn", list->horizontalHeader(), QMetaMethod::fromSignal(&QHeaderView::sectionClicked)}};
    }
    // These classes raise no event the window could handle. For them the binding test only checks
    // that the control exists, since its loop runs zero times.
    case ControlClass::StaticText:
    case ControlClass::TabPanel: return {};
    }
    // Reached only by a value outside the listed classes.
    return {};
}

// QObject keeps the number of a signal's receivers to itself and its heirs.
class ReceiverCount : public QObject
{
public:
    using QObject::receivers;
};

// Counts the connections of a signal on any QObject. QObject::receivers() is protected; the
// using-declaration in ReceiverCount makes its name accessible, and the resulting member pointer
// still has QObject's type. It can therefore be applied to any sender, and no ReceiverCount object
// is ever created.
int Receivers(const QObject* sender, const QMetaMethod& signal)
{
    // receivers() wants the string the SIGNAL() macro makes, which is a code digit followed by the
    // normalized signature, such as "2clicked(bool)". Without the digit the signal is not
    // recognised.
    const QByteArray code = QByteArray::number(QSIGNAL_CODE) + signal.methodSignature();
    return (sender->*&ReceiverCount::receivers)(code.constData());
}

std::string NameOf(QStringView name)
{
    return name.toString().toStdString();
}

// The harness fixture is already a test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in ::testing::Test a second time.
class ControlEvents : public MainWindowTest, public ::testing::WithParamInterface<ControlLayout>
{
};

// The same control made alone, by the same hands, shows what the toolkit
// connects by itself; the window's own bindings come on top.
TEST_P(ControlEvents, AreBoundExactlyWhereTheWindowHasAHandler)
{
    const ControlLayout& layout = GetParam();
    QWidget* control = Window().Control(layout.name);
    // A null control must end the test here, because EventsOf() dereferences it for a list.
    ASSERT_NE(control, nullptr);
    QWidget scratch;
    ItemListModel items;
    ListLinesModel lines;
    // The casts give both branches one type, which the conditional operator needs for two
    // different model classes. Each control other than Listbox1 is handed the lines model, whether
    // it shows a list or not.
    QAbstractItemModel* model = layout.name == u"Listbox1" ? static_cast<QAbstractItemModel*>(&items)
                                                           : static_cast<QAbstractItemModel*>(&lines);
    QWidget* alone = MainWindowLayout::CreateControl(layout, &scratch, 1.0, model);

    const std::vector<EventSignal> bound = EventsOf(control, layout.cls);
    const std::vector<EventSignal> unbound = EventsOf(alone, layout.cls);
    // Both lists come from the same class, so they match entry by entry; the check guards the
    // indexing of unbound below.
    ASSERT_EQ(bound.size(), unbound.size());
    for (std::size_t i = 0; i < bound.size(); ++i) {
        // For the control "Listbox1" and the event "SortColumn" this gives "Listbox1_SortColumn",
        // the form used in kHandlers.
        const QString handler = layout.name.toString() + u'_' + QLatin1String(bound[i].event);
        // Subtracting the lone control's count leaves what the window added. If a view connects
        // one receiver to its own selection signal and the window adds another, that is 2 - 1 = 1.
        const int added = Receivers(bound[i].sender, bound[i].signal)
                          - Receivers(unbound[i].sender, unbound[i].signal);
        // A listed event may have more than one extra receiver, but an unlisted one must have
        // none. A new handler in the window therefore needs its name in kHandlers.
        if (kHandlers.contains(handler))
            EXPECT_GE(added, 1) << handler.toStdString() << " is not bound";
        else
            EXPECT_EQ(added, 0) << handler.toStdString() << " is bound but the window has no such handler";
    }
}

// The range is taken from two separate calls, so Controls() must return the same sequence both
// times and not a fresh copy.
INSTANTIATE_TEST_SUITE_P(MainWindow, ControlEvents,
                         ::testing::ValuesIn(MainWindowLayout::Controls().begin(),
                                             MainWindowLayout::Controls().end()),
                         [](const ::testing::TestParamInfo<ControlLayout>& testCase) {
                             // GoogleTest accepts only unique names of letters, digits and
                             // underscores here, so each control's name must keep to that.
                             return NameOf(testCase.param.name);
                         });

// The rule controls, the box "Only change selected items" and the List
// table: whatever the user does to one of them runs its handler, which
// recomputes the "Rename" column.
class PreviewEvents : public MainWindowTest, public ::testing::WithParamInterface<ControlLayout>
{
};

// The column is filled with a marker text, the control gets one real mouse or key act, and the
// marker must then be gone. The test does not check which names replace it; it only proves that
// the act led to a recomputation.
TEST_P(PreviewEvents, RunTheirHandlerOnTheUsersOwnAct)
{
    const ControlLayout& layout = GetParam();
    // Pages count from 1 and tabs from 0, so page 3 is tab index 2. Page 0 means that no tab has
    // to be brought to the front.
    if (layout.page > 0)
        Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(layout.page - 1);
    QWidget* control = Window().Control(layout.name);
    ASSERT_NE(control, nullptr);
    AddRows({u"abcdef.txt"_s, u"ab.txt"_s});
    // The click below goes to the second row, so the list needs at least two lines.
    if (layout.cls == ControlClass::Listbox)
        Window().ListLines().AppendLines({u"x"_s, u"y"_s});
    // Work still queued from switching the page or adding rows must finish before the marker is
    // set; done later, it could replace the marker and let the test pass without the user's act.
    QCoreApplication::processEvents();
    // One marker for each of the two rows added above.
    const QStringList stale{u"stale"_s, u"stale"_s};
    Window().Items().SetRenames(stale);

    control->setFocus();
    switch (layout.cls) {
    case ControlClass::CheckBox:
        // A point near the left edge, at half height, lies on the box itself; the centre of a wide
        // control could fall beyond its caption, where a click does nothing.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, control->height() / 2));
        break;
    case ControlClass::TextField:
    case ControlClass::TextArea: QTest::keyClicks(control, u"1"_s); break;
    // Down selects the next entry, so the menu must have one below the current entry;
    // currentIndexChanged is not emitted when the index stays the same.
    case ControlClass::PopupMenu: QTest::keyClick(control, Qt::Key_Down); break;
    case ControlClass::Listbox: {
        auto* list = static_cast<ListboxView*>(control);
        // A scroll area takes mouse events on its viewport, and visualRect() is in viewport
        // coordinates. Index (1, 1) is the second column of the second row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 1)).center());
        break;
    }
    // PreviewControls() lets no other class through. A class added there needs its own act here.
    default: FAIL() << "no act for " << NameOf(layout.name);
    }
    EXPECT_NE(Renames(), stale);
}

// Picks the controls for PreviewEvents by class, except for lists: lbList is chosen by name, which
// keeps Listbox1 out. Push buttons, static texts and tab panels fall away as well.
std::vector<ControlLayout> PreviewControls()
{
    std::vector<ControlLayout> controls;
    for (const ControlLayout& layout : MainWindowLayout::Controls()) {
        const bool rule = layout.cls == ControlClass::CheckBox || layout.cls == ControlClass::TextField
                          || layout.cls == ControlClass::TextArea || layout.cls == ControlClass::PopupMenu
                          || layout.name == u"lbList";
        // The Build template picker only chooses what "Add" inserts.
        if (rule && layout.name != u"pmBuild")
            controls.push_back(layout);
    }
    return controls;
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PreviewEvents, ::testing::ValuesIn(PreviewControls()),
                         [](const ::testing::TestParamInfo<ControlLayout>& testCase) {
                             return NameOf(testCase.param.name);
                         });

} // namespace
