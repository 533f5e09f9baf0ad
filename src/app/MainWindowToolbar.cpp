// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar: its making, the commands of its items and of its two
// drop-down menus, bound as they are made, and its enabling. Each command
// makes one call and no refresh of its own; the enabling changes only when
// ToolbarStatus runs.
#include "app/MainWindow.h"

#include "app/CommandStates.h"
#include "app/CopyKinds.h"
#include "app/ListboxView.h"
#include "app/PrefsWindow.h"
#include "app/Toolbar1.h"
#include "app/WiringFault.h"
#include "support/Text.h"

#include <QMenu>

#include <algorithm>

namespace {

using Command = void (*)(MainWindow&);

// Every item of the toolbar but the separators: the state it shows and the
// command a click on it runs. A drop-down item has no command of its own:
// a click only opens its menu, whose entries are below.
struct ToolItem
{
    QAction* Toolbar1::*item;
    bool CommandStates::*enabled;
    Command command;
};

// clang-format off
constexpr ToolItem kToolItems[] = {
    {&Toolbar1::btnAdd, &CommandStates::add, [](MainWindow& w) { w.AddItems(); }},
    {&Toolbar1::btnRemove, &CommandStates::remove, [](MainWindow& w) { w.RemoveItems(); }},
    {&Toolbar1::btnRename, &CommandStates::rename, nullptr},
    {&Toolbar1::btnStop, &CommandStates::stop, [](MainWindow& w) { w.AbortRenaming(); }},
    {&Toolbar1::btnPreview, &CommandStates::preview, [](MainWindow& w) { w.UpdateRenameCol(); }},
    {&Toolbar1::btnReset, &CommandStates::reset, [](MainWindow& w) { w.ResetItems(); }},
    {&Toolbar1::btnUndo, &CommandStates::undo, [](MainWindow& w) { w.UndoItems(); }},
    {&Toolbar1::btnGoTo, &CommandStates::goTo, [](MainWindow& w) { w.OpenInFinder(); }},
    {&Toolbar1::btnOpen, &CommandStates::open, [](MainWindow& w) { w.OpenItems(); }},
    {&Toolbar1::btnCopy, &CommandStates::copy, nullptr},
    {&Toolbar1::btnClearOptions, &CommandStates::clearOpts, [](MainWindow& w) { w.ClearOptions(); }},
    {&Toolbar1::btnPrefs, &CommandStates::preferences, [](MainWindow&) { PrefsWindow::Shared()->ShowModal(); }},
    {&Toolbar1::btnQuit, &CommandStates::quit, [](MainWindow& w) { w.DoQuit(); }},
};

// The entries of the drop-down items' menus, in menu order, with the command
// each runs.
struct MenuEntry
{
    QAction* Toolbar1::*item;
    QStringView text;
    Command command;
};

constexpr MenuEntry kMenuEntries[] = {
    {&Toolbar1::btnRename, u"Rename all", [](MainWindow& w) { w.DoItems(false); }},
    {&Toolbar1::btnRename, u"Rename selected", [](MainWindow& w) { w.DoItems(true); }},
    {&Toolbar1::btnCopy, u"Complete (folder, filename, extension)", [](MainWindow& w) { w.CopyToClip(CopyKind::Complete); }},
    {&Toolbar1::btnCopy, u"Filename only", [](MainWindow& w) { w.CopyToClip(CopyKind::Filename); }},
    {&Toolbar1::btnCopy, u"Extension only", [](MainWindow& w) { w.CopyToClip(CopyKind::Extension); }},
    {&Toolbar1::btnCopy, u"Filename and extension", [](MainWindow& w) { w.CopyToClip(CopyKind::FilenameExtension); }},
    {&Toolbar1::btnCopy, u"Folder only", [](MainWindow& w) { w.CopyToClip(CopyKind::Folder); }},
};
// clang-format on

} // namespace

void MainWindow::CreateToolbar()
{
    auto* toolbar = new Toolbar1(this);
    toolbar->setObjectName(QStringLiteral("Toolbar11"));
    toolbar->setWindowTitle(QStringLiteral("Toolbar"));
    m_controls.insert(u"Toolbar11", toolbar);
    // The window's toolbar strip above the content area: the content
    // coordinates of every control stay as laid out.
    addToolBar(Qt::TopToolBarArea, toolbar);
    for (const ToolItem& row : kToolItems) {
        if (row.command != nullptr)
            m_toolCommands.insert(Text::FoldKey((toolbar->*row.item)->objectName()), row.command);
    }
    for (const QAction* item : toolbar->actions()) {
        const bool listed = std::any_of(std::begin(kToolItems), std::end(kToolItems),
                                        [&](const ToolItem& row) { return toolbar->*row.item == item; });
        if (!item->isSeparator() && !listed)
            WiringFault(item->objectName(), "the toolbar item has no command and no state");
    }
    connect(toolbar, &Toolbar1::Action, this, &MainWindow::Toolbar11_Action);
    connect(toolbar, &Toolbar1::DropDownMenuAction, this, &MainWindow::Toolbar11_DropDownMenuAction);
    Toolbar11_Open();
}

void MainWindow::Toolbar11_Open()
{
    auto* toolbar = Control<Toolbar1>(u"Toolbar11");
    for (const ToolItem& row : kToolItems) {
        if (row.command != nullptr)
            continue;
        QAction* item = toolbar->*row.item;
        auto* menu = new QMenu(toolbar);
        QHash<QString, Command>& entries = m_toolEntries[Text::FoldKey(item->objectName())];
        for (const MenuEntry& entry : kMenuEntries) {
            if (entry.item != row.item)
                continue;
            menu->addAction(entry.text.toString());
            entries.insert(Text::FoldKey(entry.text), entry.command);
        }
        if (entries.isEmpty())
            WiringFault(item->objectName(), "the drop-down item has no entries");
        toolbar->SetDropDownMenu(item, menu);
    }
}

void MainWindow::Toolbar11_Action(QAction* item)
{
    if (const Command command = m_toolCommands.value(Text::FoldKey(item->objectName())))
        command(*this);
}

void MainWindow::Toolbar11_DropDownMenuAction(QAction* item, QAction* entry)
{
    const auto entries = m_toolEntries.constFind(Text::FoldKey(item->objectName()));
    if (entries == m_toolEntries.cend())
        return;
    if (const Command command = entries->value(Text::FoldKey(entry->text())))
        command(*this);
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
        for (const ToolItem& row : kToolItems)
            disabled = disabled
                       || (toolbar->widgetForAction(toolbar->*row.item) == focus && !(states.*row.enabled));
        if (disabled)
            ItemList()->setFocus(Qt::OtherFocusReason);
    }
    for (const ToolItem& row : kToolItems)
        (toolbar->*row.item)->setEnabled(states.*row.enabled);
    panel->setEnabled(states.rulePanel);
}
