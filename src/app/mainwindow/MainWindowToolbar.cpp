// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar, and the enabling of every command of the toolbar and the
// menus. A command makes its one call and no refresh of its own; the enabling
// changes when ToolbarStatus runs, at every change of the list, the
// selection or a run.
#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/CommandStates.h"
#include "app/mainwindow/Toolbar1.h"
#include "app/widgets/ListboxView.h"

void MainWindow::CreateToolbar()
{
    auto* toolbar = new Toolbar1(this);
    toolbar->setObjectName(QStringLiteral("Toolbar11"));
    toolbar->setWindowTitle(QStringLiteral("Toolbar"));
    m_controls.insert(u"Toolbar11", toolbar);
    // The window's toolbar strip above the content area: the content
    // coordinates of every control stay as laid out.
    addToolBar(Qt::TopToolBarArea, toolbar);
}

void MainWindow::ToolbarStatus()
{
    const CommandStates states = CommandStatus();
    auto* toolbar = Control<Toolbar1>(u"Toolbar11");
    QWidget* panel = Control(u"TabPanel1");
    // A run disables the commands and the rule panel. Where one of them has
    // the focus, the focus goes once to the item list before they go grey,
    // rather than from each button to the next as each is disabled under it.
    const QWidget* focus = focusWidget();
    if (!states.rulePanel && focus != nullptr) {
        bool disabled = panel->isAncestorOf(focus);
        for (const CommandItem& bound : m_commandItems)
            disabled = disabled
                       || (toolbar->widgetForAction(bound.item) == focus && !(states.*bound.enabled));
        if (disabled)
            ItemList()->setFocus(Qt::OtherFocusReason);
    }
    EnableCommands(states, false);
    panel->setEnabled(states.rulePanel);
}
