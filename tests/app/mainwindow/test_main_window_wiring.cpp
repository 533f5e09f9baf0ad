// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window's controls reach their handlers: exactly the events the
// window handles are bound, once each, from its own handlers and from the rule
// table; every other event of a control is left to the toolkit; and the
// user's own act on a control reaches what it did: the preview recomputed,
// the enabling settled, the Edit menu asked for.
#include "app/MainWindowHarness.h"

#include "app/mainwindow/ListLinesModel.h"
#include "app/mainwindow/MainWindowLayout.h"
#include "app/widgets/TextArea.h"
#include "items/ItemListModel.h"
#include "rules/RenameOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTabWidget>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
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

// The handlers of the window's own, named after the control and the event:
// the controls that do something more than a rule control does.
const QStringList kOwnHandlers = {
    u"Listbox1_Change"_s,      u"Listbox1_MouseDown"_s, u"Listbox1_DropObject"_s,  u"Listbox1_DoubleClick"_s,
    u"Listbox1_SortColumn"_s,  u"lbList_Change"_s,      u"edListPaste_Action"_s,   u"edListClear_Action"_s,
    u"btnBuildClear_Action"_s, u"btnBuildAdd_Action"_s, u"btnListRemove_Action"_s, u"edBuild_TextChange"_s,
};

// The rule table's row for a control, or nullptr when it is no rule control.
const RuleControl* RuleRow(QStringView name)
{
    const auto rules = RuleControls();
    const auto row = std::find_if(rules.begin(), rules.end(),
                                  [name](const RuleControl& rule) { return rule.name == name; });
    return row == rules.end() ? nullptr : &*row;
}

// Whether the window handles a control's event: by a handler of its own, or,
// for a rule control, as its row in the rule table says: every change but a
// choice's, and a contextual click in free text.
bool Handled(QStringView name, const char* event)
{
    if (kOwnHandlers.contains(name.toString() + u'_' + QLatin1String(event)))
        return true;
    const RuleControl* rule = RuleRow(name);
    if (rule == nullptr)
        return false;
    if (qstrcmp(event, "MouseDown") == 0)
        return rule->freeText;
    return rule->role != ControlRole::Choice;
}

// An event a control of some class can raise, and the signal that raises it.
struct EventSignal
{
    const char* event;
    QObject* sender;
    QMetaMethod signal;
};

std::vector<EventSignal> EventsOf(QWidget* control, ControlClass cls)
{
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
        auto* list = static_cast<ListboxView*>(control);
        return {
            {"Change", list->selectionModel(),
             QMetaMethod::fromSignal(&QItemSelectionModel::selectionChanged)},
            {"MouseDown", list, contextClick},
            {"DropObject", list, QMetaMethod::fromSignal(&ListboxView::DropObject)},
            {"DoubleClick", list, QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked)},
            {"SortColumn", list->horizontalHeader(), QMetaMethod::fromSignal(&QHeaderView::sectionClicked)}};
    }
    case ControlClass::StaticText:
    case ControlClass::TabPanel: return {};
    }
    return {};
}

// QObject keeps the number of a signal's receivers to itself and its heirs.
class ReceiverCount : public QObject
{
public:
    using QObject::receivers;
};

int Receivers(const QObject* sender, const QMetaMethod& signal)
{
    const QByteArray code = QByteArray::number(QSIGNAL_CODE) + signal.methodSignature();
    return (sender->*&ReceiverCount::receivers)(code.constData());
}

std::string NameOf(QStringView name)
{
    return name.toString().toStdString();
}

class ControlEvents : public MainWindowTest, public ::testing::WithParamInterface<ControlLayout>
{
};

// The same control made alone, by the same hands, shows what the toolkit
// connects by itself; the window's own bindings come on top.
TEST_P(ControlEvents, AreBoundExactlyWhereTheWindowHasAHandler)
{
    const ControlLayout& layout = GetParam();
    QWidget* control = Window().Control(layout.name);
    ASSERT_NE(control, nullptr);
    QWidget scratch;
    ItemListModel items;
    ListLinesModel lines;
    QAbstractItemModel* model = layout.name == u"Listbox1" ? static_cast<QAbstractItemModel*>(&items)
                                                           : static_cast<QAbstractItemModel*>(&lines);
    QWidget* alone = MainWindowLayout::CreateControl(layout, &scratch, 1.0, model);

    const std::vector<EventSignal> bound = EventsOf(control, layout.cls);
    const std::vector<EventSignal> unbound = EventsOf(alone, layout.cls);
    ASSERT_EQ(bound.size(), unbound.size());
    for (std::size_t i = 0; i < bound.size(); ++i) {
        const std::string event = NameOf(layout.name) + '_' + bound[i].event;
        const int added = Receivers(bound[i].sender, bound[i].signal)
                          - Receivers(unbound[i].sender, unbound[i].signal);
        if (Handled(layout.name, bound[i].event))
            EXPECT_EQ(added, 1) << event << " is not bound once";
        else
            EXPECT_EQ(added, 0) << event << " is bound but the window does not handle it";
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ControlEvents,
                         ::testing::ValuesIn(MainWindowLayout::Controls().begin(),
                                             MainWindowLayout::Controls().end()),
                         [](const ::testing::TestParamInfo<ControlLayout>& testCase) {
                             return NameOf(testCase.param.name);
                         });

// The controls of the rule pages that the user sets, the box "Only change
// selected items" and the List table, each as the layout makes it.
std::vector<ControlLayout> SetByTheUser()
{
    std::vector<ControlLayout> controls;
    for (const ControlLayout& layout : MainWindowLayout::Controls()) {
        if (layout.cls == ControlClass::CheckBox || layout.cls == ControlClass::TextField
            || layout.cls == ControlClass::TextArea || layout.cls == ControlClass::PopupMenu
            || layout.name == u"lbList")
            controls.push_back(layout);
    }
    return controls;
}

std::string CaseNameOf(const ::testing::TestParamInfo<ControlLayout>& testCase)
{
    return NameOf(testCase.param.name);
}

// A control of the window, shown on its page, with two rows in the item list
// and, for the List table, two lines in it.
class UserActs : public MainWindowTest, public ::testing::WithParamInterface<ControlLayout>
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const ControlLayout& layout = GetParam();
        if (layout.page > 0)
            Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(layout.page - 1);
        m_control = Window().Control(layout.name);
        ASSERT_NE(m_control, nullptr);
        AddRows({u"abcdef.txt"_s, u"ab.txt"_s});
        if (layout.cls == ControlClass::Listbox)
            ListLinesOf(Window()).AppendLines({u"x"_s, u"y"_s});
        QCoreApplication::processEvents();
    }

    QWidget* Control() const { return m_control; }

    // What the user does to change the control: a click on a box or on a
    // line of the table, a key typed into a field, the next item of a popup.
    void Act()
    {
        const ControlLayout& layout = GetParam();
        m_control->setFocus();
        switch (layout.cls) {
        case ControlClass::CheckBox:
            QTest::mouseClick(m_control, Qt::LeftButton, {}, QPoint(5, m_control->height() / 2));
            break;
        case ControlClass::TextField:
        case ControlClass::TextArea: QTest::keyClicks(m_control, u"1"_s); break;
        case ControlClass::PopupMenu: QTest::keyClick(m_control, Qt::Key_Down); break;
        case ControlClass::Listbox: {
            auto* list = static_cast<ListboxView*>(m_control);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(1, 1)).center());
            break;
        }
        default: FAIL() << "no act for " << NameOf(layout.name);
        }
    }

private:
    QWidget* m_control = nullptr;
};

// The rule controls, the box "Only change selected items" and the List
// table: whatever the user does to one of them runs its handler, which
// recomputes the "Rename" column.
class PreviewEvents : public UserActs
{
};

TEST_P(PreviewEvents, RunTheirHandlerOnTheUsersOwnAct)
{
    const QStringList stale{u"stale"_s, u"stale"_s};
    Window().Items().SetRenames(stale);
    Act();
    EXPECT_NE(Renames(), stale);
}

// All of them but a choice of the rule table: the Build template picker only
// chooses what "Add" inserts.
std::vector<ControlLayout> PreviewControls()
{
    std::vector<ControlLayout> controls;
    for (const ControlLayout& layout : SetByTheUser()) {
        const RuleControl* rule = RuleRow(layout.name);
        if (rule == nullptr || rule->role != ControlRole::Choice)
            controls.push_back(layout);
    }
    return controls;
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PreviewEvents, ::testing::ValuesIn(PreviewControls()), CaseNameOf);

// Which controls of the window are enabled and which hidden.
std::vector<std::pair<bool, bool>> EnablingOf(const MainWindow& window)
{
    std::vector<std::pair<bool, bool>> state;
    for (const ControlLayout& layout : MainWindowLayout::Controls()) {
        const QWidget* control = window.Control(layout.name);
        state.emplace_back(control->isEnabled(), control->isHidden());
    }
    return state;
}

// A rule's own check box settles the enabling before the preview follows;
// no other control does, not even the boxes that follow a rule's box.
class EnablingEvents : public UserActs
{
protected:
    // Whether the settled enabling differs with the box on and with it off.
    bool OthersFollow()
    {
        auto* box = qobject_cast<QCheckBox*>(Control());
        if (box == nullptr)
            return false;
        auto settledWith = [&](bool on) {
            {
                const QSignalBlocker quiet(box);
                box->setChecked(on);
            }
            Window().OptionsStatus();
            return EnablingOf(Window());
        };
        const auto on = settledWith(true);
        return settledWith(false) != on;
    }
};

TEST_P(EnablingEvents, SettleOnlyOnTheUsersActOnABoxThatOthersFollow)
{
    const bool followed = OthersFollow();
    // Every control enabled, as the layout makes them: a settled enabling
    // disables the fields of the rules that are off.
    for (const ControlLayout& layout : MainWindowLayout::Controls())
        Window().Control(layout.name)->setEnabled(true);
    Act();
    const auto afterAct = EnablingOf(Window());
    Window().OptionsStatus();
    EXPECT_EQ(afterAct == EnablingOf(Window()), followed);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, EnablingEvents, ::testing::ValuesIn(SetByTheUser()), CaseNameOf);

// A contextual click in free text asks for the Edit menu there, at the
// click's place; in any other control it asks for nothing.
class ContextClicks : public UserActs
{
};

TEST_P(ContextClicks, AskForTheEditMenuOnlyInFreeText)
{
    const RuleControl* rule = RuleRow(GetParam().name);
    const bool freeText = rule != nullptr && rule->freeText;
    QSignalSpy asked(&Window(), &MainWindow::EditMenuAsked);
    auto* area = qobject_cast<QAbstractScrollArea*>(Control());
    QWidget* target = area != nullptr ? area->viewport() : Control();
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &click);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.count(), freeText ? 1 : 0);
    if (freeText) {
        EXPECT_EQ(asked[0][0].value<QWidget*>(), Control());
        EXPECT_EQ(asked[0][1].value<QPoint>(), at);
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ContextClicks, ::testing::ValuesIn(SetByTheUser()), CaseNameOf);

} // namespace
