// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/TabPanelView.h"

#include "app/widgets/AccessibleInterfaces.h"

#include <QAccessible>

TabPanelBar::TabPanelBar(QWidget* parent)
    : QTabBar(parent)
{
    AccessibleInterfaces::Install();
    connect(this, &QTabBar::currentChanged, this, &TabPanelBar::TellSelection);
}

// The bar tells clients of the tab it selects itself; the tab it left is
// told here.
void TabPanelBar::TellSelection(int index)
{
    if (m_selected >= 0 && m_selected < count()) {
        QAccessibleEvent left(this, QAccessible::SelectionRemove);
        left.setChild(m_selected);
        QAccessible::updateAccessibility(&left);
    }
    m_selected = index;
}

TabPanelView::TabPanelView(QWidget* parent)
    : QTabWidget(parent)
{
    setTabBar(new TabPanelBar(this));
}
