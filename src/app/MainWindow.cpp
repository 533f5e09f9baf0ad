// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "app/LayoutScale.h"
#include "app/ListLinesModel.h"
#include "app/ListboxView.h"
#include "app/MainWindowLayout.h"
#include "app/MenuBar1.h"
#include "app/TextArea.h"
#include "items/ItemListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>

using namespace MainWindowLayout;

namespace {

// The events a control of each class can raise, in the order they are bound,
// with the signal that raises each.
struct EventSignal
{
    const char* event;
    // Usually the control, but a list's Change comes from its selection model, so BindEvents must
    // connect to this object and not to the control.
    QObject* sender;
    QMetaMethod signal;
};

// The event names are the second halves of handler names, which BindEvents joins to the control's
// name. An empty list leaves the control unbound.
std::vector<EventSignal> EventsOf(QWidget* control, ControlClass cls)
{
    switch (cls) {
    case ControlClass::CheckBox: return {{"Action", control, QMetaMethod::fromSignal(&QCheckBox::toggled)}};
    case ControlClass::PushButton:
        return {{"Action", control, QMetaMethod::fromSignal(&QPushButton::clicked)}};
    case ControlClass::TextField:
        return {{"MouseDown", control, QMetaMethod::fromSignal(&QWidget::customContextMenuRequested)},
                {"TextChange", control, QMetaMethod::fromSignal(&QLineEdit::textChanged)}};
    case ControlClass::TextArea:
        return {{"MouseDown", control, QMetaMethod::fromSignal(&QWidget::customContextMenuRequested)},
                {"TextChange", control, QMetaMethod::fromSignal(&TextArea::TextChange)}};
    case ControlClass::PopupMenu:
        return {{"Change", control, QMetaMethod::fromSignal(&QComboBox::currentIndexChanged)}};
    // The list must have its model by now: setting a model gives the view a new selection model,
    // and a connection made earlier would stay with the old one.
    case ControlClass::Listbox:
        // A list's Change is a change of its selection; its MouseDown is
        // bound to the contextual click alone.
        return {{"Change", static_cast<QTableView*>(control)->selectionModel(),
                 QMetaMethod::fromSignal(&QItemSelectionModel::selectionChanged)},
                {"MouseDown", control, QMetaMethod::fromSignal(&QWidget::customContextMenuRequested)},
                {"DropObject", control, QMetaMethod::fromSignal(&ListboxView::DropObject)},
                {"DoubleClick", control, QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked)}};
    case ControlClass::StaticText:
    case ControlClass::TabPanel: return {};
    }
    return {};
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_scale(LayoutScale::Factor())
    , m_items(new ItemListModel(this))
    , m_listLines(new ListLinesModel(this))
{
    // The order matters: CreateControls parents its widgets to the content area that Layout makes,
    // and AddMenuHandlers needs both the menu bar set there and the finished Listbox1.
    Layout();
    CreateControls();
    Listbox1_Open();
    AddMenuHandlers();
    // Lines dragged to another place go to other items: the move is a change
    // of the List table like any other.
    connect(m_listLines, &QAbstractItemModel::rowsMoved, this, &MainWindow::lbList_Change);
}

MainWindow::~MainWindow() = default;

void MainWindow::Layout()
{
    // The content area is the central widget: a toolbar or menu bar added
    // later takes its own room above it, and the controls' places, which are
    // content coordinates, still hold.
    setMenuBar(MenuBar1::Shared());
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("Content"));
    // PlaceWindowControls measures growth from this same size, so at the minimum every control
    // stands exactly at its scaled layout place.
    m_content->setMinimumSize(ContentMinimum());
    m_content->setMaximumSize(32000, 32000);
    setCentralWidget(m_content);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(minimumSizeHint());
}

void MainWindow::CreateControls()
{
    QTabWidget* panel = nullptr;
    // Pointers to these entries are kept for tab ordering and placing, so the table must outlive
    // the window. It must also list the tab panel before any control on its pages, whose parents
    // are looked up in the panel.
    for (const ControlLayout& layout : Controls()) {
        QWidget* parent = m_content;
        // Pages count from 1 in the layout but from 0 in the panel, so page 2 is widget(1). Page 0
        // is the content area itself.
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
    CreateToolbar();
    m_pageStack = panel->findChild<QStackedWidget*>();
    m_content->installEventFilter(this);
    m_pageStack->installEventFilter(this);
    SetTabOrders();
    // The first placing is done by hand, since the filters act only on later changes. This call
    // comes first because PlacePageControls reads the panel's size, which is set here.
    PlaceWindowControls();
    PlacePageControls();
}

void MainWindow::BindEvents(QWidget* control, const ControlLayout& layout)
{
    const QMetaObject* meta = metaObject();
    for (const EventSignal& source : EventsOf(control, layout.cls)) {
        // The binding is by name: a control "lbList" with the event "Change" looks for a method
        // "lbList_Change". Renaming either side drops the connection without an error, as a
        // missing handler is simply skipped.
        const QByteArray handler = layout.name.toString().toLatin1() + '_' + QByteArray(source.event);
        QMetaMethod slot;
        // Starting at methodOffset leaves out inherited methods. Only methods known to the
        // meta-object, such as slots, can be found.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).name() == handler) {
                slot = meta->method(i);
                break;
            }
        }
        if (!slot.isValid())
            continue;
        // The signal is raised only under this policy. Setting it just where a handler exists lets
        // other text fields keep their standard context menu.
        if (qstrcmp(source.event, "MouseDown") == 0)
            control->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(source.sender, source.signal, this, slot);
    }
}

void MainWindow::SetTabOrders()
{
    // Within each container the focus follows the laid-out tab order; equal
    // numbers keep their creation order.
    auto chain = [](std::vector<PlacedControl> controls) {
        // This sorts a copy, so the member lists stay in creation order. Page 1 with order 9 comes
        // before page 2 with order 1.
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
            // Where the page changes, the parents differ and no link is made, so each page gets a
            // chain of its own.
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

// Only watches, and passes the event on. Resizing the content area places the panel, which in turn
// resizes the page stack and brings the page controls along. Moves count too, because the stack's
// position enters into their origin.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool geometry = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (geometry && watched == m_content)
        PlaceWindowControls();
    else if (geometry && watched == m_pageStack)
        PlacePageControls();
    return QMainWindow::eventFilter(watched, event);
}

QSize MainWindow::ContentMinimum() const
{
    return LayoutScale::Scaled(kContentSize, m_scale);
}

void MainWindow::PlaceWindowControls()
{
    const QSize growth = m_content->size() - ContentMinimum();
    for (const PlacedControl& placed : m_windowControls) {
        // Starts from the layout each time, not from the present geometry, so rounding does not
        // build up over many resizes.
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
    // With the panel laid out at (20, 60) and the stack at (2, 30) inside it, the origin is (22,
    // 90), and a control laid out at (100, 120) lands at (78, 30) on its page. The panel's
    // laid-out corner is used, not its present one, so a panel that moves carries its controls
    // along unchanged.
    const QPoint origin = panelRect.topLeft() + m_pageStack->pos();
    const QSize growth = panel->size() - panelRect.size();
    for (const PlacedControl& placed : m_pageControls) {
        const QRect base = LayoutScale::Scaled(placed.layout->rect, m_scale).translated(-origin);
        placed.widget->setGeometry(Anchored(base, placed.layout->anchors, growth));
    }
}
