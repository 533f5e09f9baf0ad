// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/ContentScroller.h"
#include "app/mainwindow/ListLinesModel.h"
#include "app/mainwindow/MainWindowLayout.h"
#include "app/mainwindow/MenuBar1.h"
#include "app/mainwindow/WiringFault.h"
#include "app/shell/LayoutScale.h"
#include "app/widgets/ListboxView.h"
#include "app/widgets/TextArea.h"
#include "items/ItemListModel.h"
#include "rules/RenameOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QWindow>

#include <algorithm>
#include <variant>
#include <vector>

using namespace MainWindowLayout;

namespace {

// The events of a control that the window may handle. The signal that raises
// each follows from the control's class in the layout table.
enum class Event { Action, TextChange, Change, MouseDown, DropObject, DoubleClick, SortColumn };

// A handler in the form its event calls for: most take nothing; a contextual
// click gives its place, or, to a handler that several controls share, the
// control and the place; a drop gives its paths, a click on a column heading
// the column.
using Plain = void (MainWindow::*)();
using AtPoint = void (MainWindow::*)(const QPoint&);
using AtControlPoint = void (MainWindow::*)(QWidget*, const QPoint&);
using OfPaths = void (MainWindow::*)(const QStringList&);
using OfColumn = void (MainWindow::*)(int);
using Handler = std::variant<Plain, AtPoint, AtControlPoint, OfPaths, OfColumn>;

struct EventHandler
{
    QStringView control;
    Event event;
    Handler handler;
};

using enum Event;

// The control events that the window handles with a handler of its own, the
// control doing something more than a rule control does. A "MouseDown"
// handler gets the contextual click alone.
// clang-format off
constexpr EventHandler kOwnHandlers[] = {
    {u"Listbox1", Change, &MainWindow::Listbox1_Change},
    {u"Listbox1", MouseDown, &MainWindow::Listbox1_MouseDown},
    {u"Listbox1", DropObject, &MainWindow::Listbox1_DropObject},
    {u"Listbox1", DoubleClick, &MainWindow::Listbox1_DoubleClick},
    {u"Listbox1", SortColumn, &MainWindow::Listbox1_SortColumn},
    {u"lbList", Change, &MainWindow::lbList_Change},
    {u"edListPaste", Action, &MainWindow::edListPaste_Action},
    {u"edListClear", Action, &MainWindow::edListClear_Action},
    {u"btnBuildClear", Action, &MainWindow::btnBuildClear_Action},
    {u"btnBuildAdd", Action, &MainWindow::btnBuildAdd_Action},
    {u"btnListRemove", Action, &MainWindow::btnListRemove_Action},
    {u"edBuild", TextChange, &MainWindow::edBuild_TextChange},
};
// clang-format on

// The event that a change of a rule control raises.
Event ChangeEvent(ControlKind kind)
{
    switch (kind) {
    case ControlKind::CheckBox: return Action;
    case ControlKind::Popup: return Change;
    case ControlKind::TextField:
    case ControlKind::TextArea: break;
    }
    return TextChange;
}

bool HasOwnHandler(QStringView control, Event event)
{
    return std::any_of(std::begin(kOwnHandlers), std::end(kOwnHandlers),
                       [&](const EventHandler& own) { return own.control == control && own.event == event; });
}

// Every control event the window handles, with its handler: its own
// handlers, then the rule controls' events as the rule table gives them. A
// change of a switch or a setting recomputes the preview, a switch settling
// the enabling first; a contextual click in free text asks for the Edit menu.
// A handler of the window's own takes the place of the table's. Any other
// event of a control keeps the toolkit's own behaviour. A change the program
// makes to a control raises the same event as the user's, so loading or
// clearing a rule set needs no recompute call of its own.
const std::vector<EventHandler>& EventHandlers()
{
    static const std::vector<EventHandler> handlers = [] {
        std::vector<EventHandler> all(std::begin(kOwnHandlers), std::end(kOwnHandlers));
        for (const RuleControl& rule : RuleControls()) {
            const Event change = ChangeEvent(rule.kind);
            if (rule.role != ControlRole::Choice && !HasOwnHandler(rule.name, change)) {
                const Plain handler = rule.role == ControlRole::Switch ? &MainWindow::RuleSwitched
                                                                       : &MainWindow::UpdateRenameCol;
                all.push_back({rule.name, change, handler});
            }
            if (rule.freeText && !HasOwnHandler(rule.name, MouseDown))
                all.push_back({rule.name, MouseDown, &MainWindow::EditMenuAsked});
        }
        return all;
    }();
    return handlers;
}

template <class Form>
Form HandlerOf(const EventHandler& binding)
{
    const Form* handler = std::get_if<Form>(&binding.handler);
    if (handler == nullptr)
        WiringFault(binding.control, "the handler does not take what the event gives");
    return *handler;
}

template <class Form, class Sender, class Signal>
void Connect(Sender* sender, Signal signal, MainWindow* window, const EventHandler& binding)
{
    QObject::connect(sender, signal, window, HandlerOf<Form>(binding));
}

// Connects the signal that raises the row's event on control, a control of
// class cls, to the row's handler.
void Bind(MainWindow* window, QWidget* control, ControlClass cls, const EventHandler& binding)
{
    using enum ControlClass;
    switch (binding.event) {
    case Action:
        if (cls == CheckBox)
            return Connect<Plain>(static_cast<QCheckBox*>(control), &QCheckBox::toggled, window, binding);
        if (cls == PushButton)
            return Connect<Plain>(static_cast<QPushButton*>(control), &QPushButton::clicked, window, binding);
        break;
    case TextChange:
        if (cls == TextField)
            return Connect<Plain>(static_cast<QLineEdit*>(control), &QLineEdit::textChanged, window, binding);
        if (cls == ControlClass::TextArea)
            return Connect<Plain>(static_cast<::TextArea*>(control), &::TextArea::TextChange, window,
                                  binding);
        break;
    case Change:
        if (cls == PopupMenu)
            return Connect<Plain>(static_cast<QComboBox*>(control), &QComboBox::currentIndexChanged, window,
                                  binding);
        // A list's Change is a change of its selection.
        if (cls == Listbox)
            return Connect<Plain>(static_cast<QTableView*>(control)->selectionModel(),
                                  &QItemSelectionModel::selectionChanged, window, binding);
        break;
    case MouseDown:
        if (cls == TextField || cls == ControlClass::TextArea || cls == Listbox) {
            control->setContextMenuPolicy(Qt::CustomContextMenu);
            if (const auto* shared = std::get_if<AtControlPoint>(&binding.handler)) {
                QObject::connect(control, &QWidget::customContextMenuRequested, window,
                                 [window, control, handler = *shared](const QPoint& pos) {
                                     (window->*handler)(control, pos);
                                 });
                return;
            }
            return Connect<AtPoint>(control, &QWidget::customContextMenuRequested, window, binding);
        }
        break;
    case DropObject:
        if (cls == Listbox)
            return Connect<OfPaths>(static_cast<ListboxView*>(control), &ListboxView::DropObject, window,
                                    binding);
        break;
    case DoubleClick:
        if (cls == Listbox)
            return Connect<Plain>(static_cast<QTableView*>(control), &QAbstractItemView::doubleClicked,
                                  window, binding);
        break;
    case SortColumn:
        if (cls == Listbox)
            return Connect<OfColumn>(static_cast<QTableView*>(control)->horizontalHeader(),
                                     &QHeaderView::sectionClicked, window, binding);
        break;
    }
    WiringFault(binding.control, "the control does not raise the event");
}

} // namespace

MainWindow::MainWindow(const AppServices& services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_scale(LayoutScale::Factor())
    , m_items(new ItemListModel(this))
    , m_listLines(new ListLinesModel(this))
{
    Layout();
    CreateControls();
    Listbox1_Open();
    BindCommands();
    // The window comes at its laid-out size; where a screen is smaller, the
    // opening step fits it in.
    resize(WindowLaidOut() + Chrome());
    // Lines dragged to another place go to other items: the move is a change
    // of the List table like any other.
    connect(m_listLines, &QAbstractItemModel::rowsMoved, this, &MainWindow::lbList_Change);
}

MainWindow::~MainWindow() = default;

void MainWindow::Layout()
{
    // The content area fills the central widget: a toolbar or menu bar added
    // later takes its own room above it, and the controls' places, which are
    // content coordinates, still hold. Smaller than its layout, on a small or
    // scaled screen, the content scrolls in the window, so that no control is
    // ever out of reach.
    setMenuBar(MenuBar1::Shared());
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("Content"));
    m_content->setMaximumSize(32000, 32000);
    auto* scroller = new ContentScroller(m_content, this);
    scroller->setObjectName(QStringLiteral("ContentScroller"));
    setCentralWidget(scroller);
    setWindowTitle(QStringLiteral("Untitled"));
}

void MainWindow::CreateControls()
{
    QTabWidget* panel = nullptr;
    for (const ControlLayout& layout : Controls()) {
        QWidget* parent = m_content;
        if (layout.page > 0)
            parent = panel->widget(layout.page - 1);
        QAbstractItemModel* model = nullptr;
        if (layout.cls == ControlClass::Listbox)
            model = layout.name == u"Listbox1" ? static_cast<QAbstractItemModel*>(m_items)
                                               : static_cast<QAbstractItemModel*>(m_listLines);
        QWidget* control = CreateControl(layout, parent, m_scale, model);
        m_controls.insert(layout.name, control);
        if (layout.cls == ControlClass::TabPanel)
            panel = static_cast<QTabWidget*>(control);
        (layout.page > 0 ? m_pageControls : m_windowControls).push_back({control, &layout});
        BindEvents(control, layout);
    }
    for (const EventHandler& binding : EventHandlers()) {
        if (Control(binding.control) == nullptr)
            WiringFault(binding.control, "the window has no such control");
    }
    TieLabels();
    CreateToolbar();
    m_pageStack = panel->findChild<QStackedWidget*>();
    m_content->installEventFilter(this);
    m_pageStack->installEventFilter(this);
    SetTabOrders();
    m_content->setMinimumSize(ContentSmallest());
    PlaceWindowControls();
    PlacePageControls();
}

void MainWindow::TieLabels()
{
    // A screen reader reads the label as the name of the control it stands
    // for, and a hint as its description.
    QSet<const QWidget*> labelled;
    for (const std::vector<PlacedControl>* placedControls : {&m_windowControls, &m_pageControls}) {
        for (const PlacedControl& placed : *placedControls) {
            const QStringView target = placed.layout->labelFor.isEmpty() ? placed.layout->describes
                                                                         : placed.layout->labelFor;
            if (target.isEmpty())
                continue;
            auto* label = qobject_cast<QLabel*>(placed.widget);
            QWidget* control = Control(target);
            if (label == nullptr || control == nullptr)
                WiringFault(placed.layout->name, "a label must stand for a control of the window");
            if (placed.layout->labelFor.isEmpty()) {
                control->setAccessibleDescription(label->text());
                continue;
            }
            label->setBuddy(control);
            labelled.insert(control);
        }
    }
    // On this desktop a popup's own name is its choice, and what it sets is
    // read from the label tied to it. A popup that stands beside no label
    // gets one that only a screen reader finds.
    for (const PlacedControl& placed : m_pageControls) {
        if (placed.layout->cls != ControlClass::PopupMenu || labelled.contains(placed.widget))
            continue;
        if (placed.layout->accessibleName.isEmpty())
            WiringFault(placed.layout->name, "a popup beside no label must have a name");
        auto* unseen = new QLabel(placed.layout->accessibleName.toString(), placed.widget->parentWidget());
        unseen->setBuddy(placed.widget);
        unseen->hide();
    }
}

void MainWindow::BindEvents(QWidget* control, const ControlLayout& layout)
{
    for (const EventHandler& binding : EventHandlers()) {
        if (binding.control == layout.name)
            Bind(this, control, layout.cls, binding);
    }
}

void MainWindow::SetTabOrders()
{
    // Within each container the focus follows the laid-out tab order; equal
    // numbers keep their creation order.
    auto chain = [](std::vector<PlacedControl> controls) {
        std::stable_sort(controls.begin(), controls.end(),
                         [](const PlacedControl& a, const PlacedControl& b) {
                             if (a.layout->page != b.layout->page)
                                 return a.layout->page < b.layout->page;
                             return a.layout->tabOrder < b.layout->tabOrder;
                         });
        QWidget* previous = nullptr;
        for (const PlacedControl& placed : controls) {
            if (placed.widget->focusPolicy() == Qt::NoFocus)
                continue;
            if (previous != nullptr && previous->parentWidget() == placed.widget->parentWidget())
                QWidget::setTabOrder(previous, placed.widget);
            previous = placed.widget;
        }
    };
    chain(m_windowControls);
    chain(m_pageControls);
}

QWidget* MainWindow::Control(QStringView name) const
{
    return m_controls.value(name, nullptr);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        KeepFrameOnScreen();
    const bool geometry = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (geometry && watched == m_content)
        PlaceWindowControls();
    else if (geometry && watched == m_pageStack)
        PlacePageControls();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    windowHandle()->installEventFilter(this);
}

void MainWindow::KeepFrameOnScreen()
{
    // A desktop may frame the window only once it is shown, with a title bar
    // its placement could not count: placed again for the frame it got, the
    // whole frame stays on the screen. A window the desktop maximized, made
    // full screen or minimized is sized by the desktop.
    const Qt::WindowStates bySystem = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    if (windowHandle()->frameMargins() == m_placedFrame || (windowState() & bySystem) != 0)
        return;
    // A desktop that frames the window where it was put leaves the content
    // there and draws the frame round it: the frame's corner is meant where
    // the window was placed, not a title bar higher, else each start would
    // open higher than the last. A window the desktop or the user moved
    // keeps the corner it has.
    const QPoint corner = windowHandle()->geometry().topLeft() == m_placedContent
                              ? m_placedContent - QPoint(m_placedFrame.left(), m_placedFrame.top())
                              : FramePosition();
    PlaceFrame({corner.x(), corner.y(), centralWidget()->width(), centralWidget()->height()});
}

QSize MainWindow::ContentLaidOut() const
{
    return LayoutScale::Scaled(kContentSize, m_scale);
}

QSize MainWindow::WindowLaidOut() const
{
    const QSize content = ContentLaidOut();
    return {std::max(content.width(), Control(u"Toolbar11")->sizeHint().width()), content.height()};
}

QSize MainWindow::ContentSmallest() const
{
    // The item list gives up its height down to a few rows; the rest keeps
    // its laid-out size.
    const int listHeight = LayoutScale::Scaled(kItemListRect, m_scale).height();
    const int listSmallest = ItemList()->HeightForRows(kListSmallestRows);
    const QSize laidOut = ContentLaidOut();
    return {laidOut.width(), laidOut.height() - std::max(0, listHeight - listSmallest)};
}

WindowPlacement::Window MainWindow::PlacementFacts(QSize chrome) const
{
    const auto* scroller = static_cast<const ContentScroller*>(centralWidget());
    return {.current = centralWidget()->size(),
            .minimum = scroller->minimumSizeHint(),
            .chrome = chrome,
            .whole = ContentSmallest(),
            .scrollBar = scroller->ScrollBarBreadth(),
            .laidOut = WindowLaidOut()};
}

void MainWindow::PlaceWindowControls()
{
    const QSize growth = m_content->size() - ContentLaidOut();
    for (const PlacedControl& placed : m_windowControls) {
        const QRect base = LayoutScale::Scaled(placed.layout->rect, m_scale);
        placed.widget->setGeometry(Anchored(base, placed.layout->anchors, growth));
    }
}

void MainWindow::PlacePageControls()
{
    // The pages' controls are laid out in content coordinates: take away where
    // the panel's pages begin, and follow the panel's growth.
    const QWidget* panel = m_pageStack->parentWidget();
    const QRect panelRect = LayoutScale::Scaled(kTabPanelRect, m_scale);
    const QPoint origin = panelRect.topLeft() + m_pageStack->pos();
    const QSize growth = panel->size() - panelRect.size();
    for (const PlacedControl& placed : m_pageControls) {
        const QRect base = LayoutScale::Scaled(placed.layout->rect, m_scale).translated(-origin);
        placed.widget->setGeometry(Anchored(base, placed.layout->anchors, growth));
    }
}
