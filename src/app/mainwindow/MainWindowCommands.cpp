// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the menus and the toolbar: the one table that says, for
// each, the menu bar's item and the toolbar's item that offer it, the state
// that enables it and the one call it makes; and which commands can be used,
// the one computation that enables them all.
#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/CommandStates.h"
#include "app/mainwindow/CopyKinds.h"
#include "app/mainwindow/MenuBar1.h"
#include "app/mainwindow/Toolbar1.h"
#include "app/mainwindow/WiringFault.h"
#include "app/shell/Product.h"
#include "app/windows/AboutWindow.h"
#include "app/windows/Help.h"
#include "app/windows/PrefsWindow.h"
#include "items/ItemListModel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QShortcut>
#include <QTableView>
#include <QUrl>

#include <algorithm>

// A command and the items that offer it. The menu bar and the toolbar make
// their items, with the captions, names and shortcuts they show; the table
// binds each item to its command. A toolbar item runs the command itself,
// or, where the command is an entry of a toolbar item's drop-down menu, that
// menu offers the menu bar's own item, unless the entry has a caption of its
// own.
struct MainWindow::Command
{
    QStringView menuItem;                     // "" when no menu offers it
    QAction* Toolbar1::*toolItem;             // nullptr when no toolbar item runs it
    QAction* Toolbar1::*entryOf;              // the drop-down item whose menu offers it, or nullptr
    bool CommandStates::*enabled;             // nullptr when it stays enabled
    void (*call)(MainWindow&);                // nullptr: the item opens a menu or is the bar's own
    QStringView entryCaption = QStringView(); // the drop-down menu's caption, where it differs
};

// The File menu's Quit is the application's own, which the menu bar raises
// itself; the toolbar's Quit is the quit routine. The toolbar's Clear Opts
// asks for rows although it clears the rules, while the File menu's Clear
// all options does not: two commands. Edit > Undo stays enabled during a
// run, when it does nothing.
// clang-format off
const MainWindow::Command MainWindow::kCommands[] = {
    {u"FileQuit", nullptr, nullptr, &CommandStates::quit, nullptr},
    {{}, &Toolbar1::btnQuit, nullptr, &CommandStates::quit, [](MainWindow& w) { w.DoQuit(); }},
    {u"FileAdd", &Toolbar1::btnAdd, nullptr, &CommandStates::add, [](MainWindow& w) { w.AddItems(); }},
    {u"FileRemove", &Toolbar1::btnRemove, nullptr, &CommandStates::remove, [](MainWindow& w) { w.RemoveItems(); }},
    {{}, &Toolbar1::btnRename, nullptr, &CommandStates::rename, nullptr},
    {u"FileRename", nullptr, &Toolbar1::btnRename, &CommandStates::rename, [](MainWindow& w) { w.DoItems(false); }},
    {u"FileRenameselected", nullptr, &Toolbar1::btnRename, &CommandStates::rename, [](MainWindow& w) { w.DoItems(true); }},
    {u"FileStop", &Toolbar1::btnStop, nullptr, &CommandStates::stop, [](MainWindow& w) { w.AbortRenaming(); }},
    {{}, &Toolbar1::btnPreview, nullptr, &CommandStates::preview, [](MainWindow& w) { w.UpdateRenameCol(); }},
    {u"FileReset", &Toolbar1::btnReset, nullptr, &CommandStates::reset, [](MainWindow& w) { w.ResetItems(); }},
    {u"FileUndo", &Toolbar1::btnUndo, nullptr, &CommandStates::undo, [](MainWindow& w) { w.UndoItems(); }},
    {u"FileOpen", &Toolbar1::btnOpen, nullptr, &CommandStates::open, [](MainWindow& w) { w.OpenItems(); }},
    {u"FileGoTo", &Toolbar1::btnGoTo, nullptr, &CommandStates::goTo, [](MainWindow& w) { w.OpenInFinder(); }},
    {u"FileCopy", &Toolbar1::btnCopy, nullptr, &CommandStates::copy, nullptr},
    {u"CopyComplete", nullptr, &Toolbar1::btnCopy, &CommandStates::copy, [](MainWindow& w) { w.CopyToClip(CopyKind::Complete); },
     u"Complete (folder, filename, extension)"},
    {u"CopyFilename", nullptr, &Toolbar1::btnCopy, &CommandStates::copy, [](MainWindow& w) { w.CopyToClip(CopyKind::Filename); }},
    {u"CopyExt", nullptr, &Toolbar1::btnCopy, &CommandStates::copy, [](MainWindow& w) { w.CopyToClip(CopyKind::Extension); }},
    {u"CopyFilenameExt", nullptr, &Toolbar1::btnCopy, &CommandStates::copy, [](MainWindow& w) { w.CopyToClip(CopyKind::FilenameExtension); }},
    {u"CopyFolder", nullptr, &Toolbar1::btnCopy, &CommandStates::copy, [](MainWindow& w) { w.CopyToClip(CopyKind::Folder); }},
    {u"FileLoadoptions", nullptr, nullptr, &CommandStates::options, [](MainWindow& w) { w.LoadOptions(true); }},
    {u"FileSaveoptionsas", nullptr, nullptr, &CommandStates::options, [](MainWindow& w) { w.SaveOptions(true); }},
    {u"FileClearalloptions", nullptr, nullptr, &CommandStates::options, [](MainWindow& w) { w.ClearOptions(); }},
    {{}, &Toolbar1::btnClearOptions, nullptr, &CommandStates::clearOpts, [](MainWindow& w) { w.ClearOptions(); }},
    {u"EditUndo", nullptr, nullptr, nullptr, [](MainWindow& w) { w.UndoItems(); }},
    {u"HelpHelp", nullptr, nullptr, nullptr, [](MainWindow& w) { Globals::DoHelp(w.m_services.desktop); }},
    {u"HelpWebsite", nullptr, nullptr, nullptr, [](MainWindow& w) { w.m_services.desktop.OpenUrl(QUrl(Product::WebSite())); }},
    {u"HelpAbout", nullptr, nullptr, nullptr, [](MainWindow& w) { AboutWindow::Shared(w.m_services.desktop)->ShowModal(); }},
    {u"HelpPreferences", &Toolbar1::btnPrefs, nullptr, &CommandStates::preferences, [](MainWindow&) { PrefsWindow::Shared()->ShowModal(); }},
};
// clang-format on

namespace {

// The item of the bar named name; a name the bar does not hold is a fault
// of the table, not of the user.
QAction* ItemOf(const MenuBar1* bar, QStringView name)
{
    QAction* item = bar->FindItem(name);
    if (item == nullptr)
        WiringFault(name, "the menu bar has no such item");
    return item;
}

// The menu of the drop-down item, made at its first entry.
QMenu* DropDownMenu(Toolbar1* toolbar, QAction* item)
{
    if (QMenu* menu = item->menu())
        return menu;
    auto* menu = new QMenu(toolbar);
    toolbar->SetDropDownMenu(item, menu);
    return menu;
}

// The menus whose opening recomputes the enabling.
constexpr QStringView kMenus[] = {u"FileMenu", u"FileCopy", u"EditMenu", u"HelpMenu"};

} // namespace

void MainWindow::BindCommands()
{
    auto* bar = qobject_cast<MenuBar1*>(menuBar());
    auto* toolbar = Control<Toolbar1>(u"Toolbar11");
    for (const Command& command : kCommands) {
        QAction* menuItem = command.menuItem.isEmpty() ? nullptr : ItemOf(bar, command.menuItem);
        if (menuItem != nullptr)
            BindItem(menuItem, command, true);
        if (command.toolItem != nullptr)
            BindItem(toolbar->*command.toolItem, command, false);
        if (command.entryOf == nullptr)
            continue;
        QMenu* menu = DropDownMenu(toolbar, toolbar->*command.entryOf);
        if (command.entryCaption.isEmpty()) {
            menu->addAction(menuItem);
            continue;
        }
        auto* entry = new QAction(command.entryCaption.toString(), menu);
        menu->addAction(entry);
        BindItem(entry, command, false);
    }
    for (const QAction* item : toolbar->actions()) {
        if (item->isSeparator())
            continue;
        const auto* row = std::find_if(
            std::begin(kCommands), std::end(kCommands), [&](const Command& command) {
                return command.toolItem != nullptr && toolbar->*command.toolItem == item;
            });
        if (row == std::end(kCommands))
            WiringFault(item->objectName(), "the toolbar item has no command");
        if (row->call == nullptr && item->menu() == nullptr)
            WiringFault(item->objectName(), "the drop-down item has no entries");
    }
    connect(bar, &MenuBar1::Quit, this, &MainWindow::QuitAsked);
    for (QStringView name : kMenus)
        connect(ItemOf(bar, name)->menu(), &QMenu::aboutToShow, this, &MainWindow::HandleMenuStatus);
    // The desktop's key for taking the selected rows out, while the item
    // list has the focus: the "Remove from list" command, when it is enabled.
    QAction* remove = ItemOf(bar, u"FileRemove");
    auto* deleteKey = new QShortcut(QKeySequence::Delete, Control(u"Listbox1"), nullptr, nullptr,
                                    Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, remove, [remove] {
        if (remove->isEnabled())
            remove->trigger();
    });
}

void MainWindow::BindItem(QAction* item, const Command& command, bool onMenus)
{
    if (command.call != nullptr)
        connect(item, &QAction::triggered, this, [this, call = command.call] { call(*this); });
    if (command.enabled != nullptr)
        m_commandItems.push_back({item, command.enabled, onMenus});
}

void MainWindow::HandleMenuStatus()
{
    EnableCommands(CommandStatus(), true);
}

void MainWindow::EnableCommands(const CommandStates& states, bool menusOnly)
{
    for (const CommandItem& bound : m_commandItems) {
        if (!bound.item.isNull() && (bound.onMenus || !menusOnly))
            bound.item->setEnabled(states.*bound.enabled);
    }
}

bool MainWindow::RunWorking() const
{
    return m_runState.Working();
}

bool MainWindow::CanUndo() const
{
    return !m_runState.undo.empty();
}

int MainWindow::ListIndex() const
{
    // The selection's ranges give the first selected row at once; the
    // selected rows themselves are never listed.
    const QItemSelectionModel* selection = Control<QTableView>(u"Listbox1")->selectionModel();
    int first = -1;
    for (const QItemSelectionRange& range : selection->selection()) {
        if (range.isValid() && (first < 0 || range.top() < first))
            first = range.top();
    }
    return first;
}

CommandStates MainWindow::CommandStatus() const
{
    const bool idle = !RunWorking();
    const bool rows = m_items->Count() > 0;
    // A row is selected exactly when there is a current row, so the one look
    // serves both the selected rows and the current one.
    const bool selected = ListIndex() >= 0;
    return {
        .add = idle,
        .remove = selected && idle,
        .rename = rows && idle,
        .stop = !idle,
        .reset = rows && idle,
        .undo = CanUndo() && idle,
        .open = selected && idle,
        .goTo = selected && idle,
        .copy = rows && idle,
        .preview = rows && idle,
        .clearOpts = rows && idle,
        .options = idle,
        .preferences = idle,
        .quit = idle,
        .rulePanel = idle,
    };
}

void MainWindow::CopyToClip(CopyKind kind)
{
    const ClipParts parts = PartsOf(kind);
    CopyToClip(parts.folder, parts.name, parts.extension);
}
