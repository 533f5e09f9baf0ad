// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/AccessibleInterfaces.h"

#include "app/widgets/TabPanelView.h"
#include "app/windows/DialogParts.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

// One tab of a tab bar, known by its place in the bar.
class TabFace final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabFace(QTabBar* bar, int index)
        : m_bar(bar)
        , m_index(index)
    {
    }

    // The face stands for a place, not for a particular tab: with three tabs, index 3 is invalid
    // until a fourth is added, and after a removal the same face describes whichever tab moved
    // into its place.
    bool isValid() const override { return m_bar != nullptr && m_index < m_bar->count(); }
    // A tab is no QObject of its own, so its face is registered by id in TabBarFace::child.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // Starting from the bar's state lets a hidden or disabled bar make its tabs so too; the
        // lines below only add the tab's own reasons.
        state = parent()->state();
        const bool selected = m_index == m_bar->currentIndex();
        state.focusable = true;
        // Keyboard focus lies on the bar as a whole, so only the selected tab can report it.
        state.focused = selected && m_bar->hasFocus();
        state.selectable = true;
        state.selected = selected;
        state.invisible = state.invisible || !m_bar->isTabVisible(m_index);
        state.disabled = state.disabled || !m_bar->isTabEnabled(m_index);
        return state;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        // tabRect counts from the bar's corner, while accessibility clients expect screen
        // coordinates.
        return {m_bar->mapToGlobal(tab.topLeft()), tab.size()};
    }

    QString text(QAccessible::Text which) const override
    {
        if (!isValid())
            return {};
        switch (which) {
        case QAccessible::Name: {
            const QString name = m_bar->accessibleTabName(m_index);
            // The caption's shortcut marker is not to be read out: "&Files" gives "Files".
            return name.isEmpty() ? QString(m_bar->tabText(m_index)).remove(u'&') : name;
        }
        case QAccessible::Description: return m_bar->tabToolTip(m_index);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the conversion to void*, because the action base lies at another
        // address than the first base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (isValid() && action == pressAction())
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const { return m_index; }
    const QTabBar* Bar() const { return m_bar; }

private:
    // Becomes null when the bar is destroyed, which isValid relies on if a client still holds the
    // face.
    QPointer<QTabBar> m_bar;
    int m_index;
};

// A tab bar read under its own accessible name, not under the caption of the
// tab selected when it was first read; its children are its tabs, then the
// buttons that scroll them.
class TabBarFace final : public QAccessibleWidget
{
public:
    explicit TabBarFace(QTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }

    ~TabBarFace() override
    {
        // The tab faces have no object whose end would remove them from the toolkit's cache, so
        // they are deleted here by id.
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Bar()->count() + QAccessibleWidget::childCount(); }

    // Tabs come first and the widget's own children after them: with three tabs, index 4 is widget
    // child 1. A tab's face is made when first asked for and the same one is returned from then
    // on.
    QAccessibleInterface* child(int index) const override
    {
        const int tabs = Bar()->count();
        if (index >= tabs)
            return QAccessibleWidget::child(index - tabs);
        if (index < 0)
            return nullptr;
        // A place not yet in the hash gives 0, which is no registered id.
        if (const QAccessible::Id id = m_tabs.value(index))
            return QAccessible::accessibleInterface(id);
        auto* tab = new TabFace(Bar(), index);
        // Registering hands the face to the toolkit's cache; only the id is kept here.
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        // Tabs are told apart first, since the base class looks among child widgets and would not
        // find them.
        if (const auto* tab = dynamic_cast<const TabFace*>(child))
            return tab->Bar() == Bar() ? tab->Index() : -1;
        const int widget = QAccessibleWidget::indexOfChild(child);
        // The reverse of child: widget child 1 behind three tabs gives 4. A miss must stay -1, as
        // adding the count would turn it into the last tab's index.
        return widget < 0 ? -1 : Bar()->count() + widget;
    }

    QAccessibleInterface* focusChild() const override
    {
        if (!Bar()->hasFocus() || Bar()->currentIndex() < 0)
            return nullptr;
        // Focus on the bar is passed on to the selected tab, so that a client announces that tab.
        return child(Bar()->currentIndex());
    }

private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }

    // Ids by tab place, filled from the const child method, hence mutable.
    mutable QHash<int, QAccessible::Id> m_tabs;
};

// A link, named by its text, whose action opens it.
class LinkFace final : public QAccessibleWidget
{
public:
    explicit LinkFace(LinkLabel* link)
        : QAccessibleWidget(link, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text which) const override
    {
        // A name set on the widget wins over the link's text.
        if (which == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Link()->text();
        return QAccessibleWidget::text(which);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Link()->Activate();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    LinkLabel* Link() const { return static_cast<LinkLabel*>(widget()); }
};

// The toolkit asks by class name, going up from the object's own class to its bases, so a subclass
// is served too. The name match is what makes each static_cast valid; null leaves the object to
// other factories.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TabPanelBar::staticMetaObject.className()))
        return new TabBarFace(static_cast<TabPanelBar*>(object));
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()))
        return new LinkFace(static_cast<LinkLabel*>(object));
    return nullptr;
}

} // namespace

namespace AccessibleInterfaces {

void Install()
{
    // A local static is initialised once, so the factory is installed by the first call alone.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace AccessibleInterfaces
