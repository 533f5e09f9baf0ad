// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar's commands and their enabling. Each command's handler is bound
// to its item from the table below; the enabling, the one computation the
// toolbar applies too, is applied afresh before a menu opens and before a
// shortcut acts, so that a disabled item's shortcut does nothing.
#include "app/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/CommandStates.h"
#include "app/CopyKinds.h"
#include "app/Help.h"
#include "app/MenuBar1.h"
#include "app/PrefsWindow.h"
#include "app/Product.h"
#include "app/WiringFault.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QUrl>

namespace {

// Every menu item the window binds or enables: the handler a choice of it
// runs, none when it is no command of the window's, and the state it shows,
// none when it stays enabled. Quit is the application's own, which the
// window binds to the bar's Quit; Edit > Undo stays enabled during a run,
// when it does nothing.
struct MenuCommand
{
    QStringView item;
    bool (MainWindow::*handler)() = nullptr;
    bool CommandStates::*enabled = nullptr;
};

// clang-format off
constexpr MenuCommand kMenuCommands[] = {
    {u"HelpPreferences", &MainWindow::_HelpPreferences_Action, &CommandStates::preferences},
    {u"HelpHelp", &MainWindow::_HelpHelp_Action},
    {u"HelpAbout", &MainWindow::_HelpAbout_Action},
    {u"HelpWebsite", &MainWindow::_HelpWebsite_Action},
    {u"FileGoTo", &MainWindow::_FileGoTo_Action, &CommandStates::goTo},
    {u"FileRemove", &MainWindow::_FileRemove_Action, &CommandStates::remove},
    {u"FileAdd", &MainWindow::_FileAdd_Action, &CommandStates::add},
    {u"FileOpen", &MainWindow::_FileOpen_Action, &CommandStates::open},
    {u"FileClearalloptions", &MainWindow::_FileClearalloptions_Action, &CommandStates::options},
    {u"FileLoadoptions", &MainWindow::_FileLoadoptions_Action, &CommandStates::options},
    {u"FileSaveoptionsas", &MainWindow::_FileSaveoptionsas_Action, &CommandStates::options},
    {u"FileRenameselected", &MainWindow::_FileRenameselected_Action, &CommandStates::rename},
    {u"FileRename", &MainWindow::_FileRename_Action, &CommandStates::rename},
    {u"CopyComplete", &MainWindow::_CopyComplete_Action, &CommandStates::copy},
    {u"CopyExt", &MainWindow::_CopyExt_Action, &CommandStates::copy},
    {u"CopyFilename", &MainWindow::_CopyFilename_Action, &CommandStates::copy},
    {u"CopyFilenameExt", &MainWindow::_CopyFilenameExt_Action, &CommandStates::copy},
    {u"CopyFolder", &MainWindow::_CopyFolder_Action, &CommandStates::copy},
    {u"FileStop", &MainWindow::_FileStop_Action, &CommandStates::stop},
    {u"EditUndo", &MainWindow::_EditUndo_Action},
    {u"FileReset", &MainWindow::_FileReset_Action, &CommandStates::reset},
    {u"FileUndo", &MainWindow::_FileUndo_Action, &CommandStates::undo},
    {u"FileCopy", nullptr, &CommandStates::copy},
    {u"FileQuit", nullptr, &CommandStates::quit},
};
// clang-format on

// The item of the bar named name; a name the bar does not hold is a fault
// of the tables, not of the user.
QAction* ItemOf(const MenuBar1* bar, QStringView name)
{
    QAction* item = bar->FindItem(name);
    if (item == nullptr)
        WiringFault(name, "the menu bar has no such item");
    return item;
}

// The menus whose opening recomputes the enabling.
constexpr QStringView kMenus[] = {u"FileMenu", u"FileCopy", u"EditMenu", u"HelpMenu"};

// Runs the window's menu enabling before each shortcut of the window is
// matched: the desktop offers a key to the focused widget first
// (ShortcutOverride) and matches it to the enabled actions' shortcuts after.
// A focused list keeps the keys it handles itself (select all, copy the
// current cell); the Edit menu's commands are for text fields.
class ShortcutEnabler final : public QObject
{
public:
    explicit ShortcutEnabler(MainWindow* window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != m_window)
            return false;
        m_window->HandleMenuStatus();
        auto* key = static_cast<QKeyEvent*>(event);
        if (qobject_cast<QAbstractItemView*>(widget) != nullptr
            && (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy))) {
            key->accept();
            return true;
        }
        return false;
    }

private:
    MainWindow* m_window;
};

} // namespace

void MainWindow::AddMenuHandlers()
{
    auto* bar = qobject_cast<MenuBar1*>(menuBar());
    for (const MenuCommand& command : kMenuCommands) {
        QAction* item = ItemOf(bar, command.item);
        if (command.handler != nullptr)
            connect(item, &QAction::triggered, this, [this, call = command.handler] { (this->*call)(); });
    }
    connect(bar, &MenuBar1::Quit, this, &MainWindow::QuitAsked);
    for (QStringView name : kMenus)
        connect(ItemOf(bar, name)->menu(), &QMenu::aboutToShow, this, &MainWindow::HandleMenuStatus);
    new ShortcutEnabler(this);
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

void MainWindow::HandleMenuStatus()
{
    const CommandStates states = CommandStatus();
    const auto* bar = qobject_cast<MenuBar1*>(menuBar());
    for (const MenuCommand& command : kMenuCommands) {
        if (command.enabled != nullptr)
            ItemOf(bar, command.item)->setEnabled(states.*command.enabled);
    }
}

bool MainWindow::_HelpPreferences_Action()
{
    PrefsWindow::Shared()->ShowModal();
    return true;
}

bool MainWindow::_HelpHelp_Action()
{
    Globals::DoHelp(m_services.desktop);
    return true;
}

bool MainWindow::_HelpAbout_Action()
{
    AboutWindow::Shared(m_services.desktop)->ShowModal();
    return true;
}

bool MainWindow::_HelpWebsite_Action()
{
    m_services.desktop.OpenUrl(QUrl(Product::WebSite()));
    return true;
}

bool MainWindow::_FileGoTo_Action()
{
    OpenInFinder();
    return true;
}

bool MainWindow::_FileRemove_Action()
{
    RemoveItems();
    return true;
}

bool MainWindow::_FileAdd_Action()
{
    AddItems();
    return true;
}

bool MainWindow::_FileOpen_Action()
{
    OpenItems();
    return true;
}

bool MainWindow::_FileClearalloptions_Action()
{
    ClearOptions();
    return true;
}

bool MainWindow::_FileLoadoptions_Action()
{
    LoadOptions(true);
    return true;
}

bool MainWindow::_FileSaveoptionsas_Action()
{
    SaveOptions(true);
    return true;
}

bool MainWindow::_FileRenameselected_Action()
{
    DoItems(true);
    return true;
}

bool MainWindow::_FileRename_Action()
{
    DoItems(false);
    return true;
}

bool MainWindow::_CopyComplete_Action()
{
    CopyToClip(CopyKind::Complete);
    return true;
}

bool MainWindow::_CopyExt_Action()
{
    CopyToClip(CopyKind::Extension);
    return true;
}

bool MainWindow::_CopyFilename_Action()
{
    CopyToClip(CopyKind::Filename);
    return true;
}

bool MainWindow::_CopyFilenameExt_Action()
{
    CopyToClip(CopyKind::FilenameExtension);
    return true;
}

bool MainWindow::_CopyFolder_Action()
{
    CopyToClip(CopyKind::Folder);
    return true;
}

bool MainWindow::_FileStop_Action()
{
    AbortRenaming();
    return true;
}

bool MainWindow::_EditUndo_Action()
{
    UndoItems();
    return true;
}

bool MainWindow::_FileReset_Action()
{
    ResetItems();
    return true;
}

bool MainWindow::_FileUndo_Action()
{
    UndoItems();
    return true;
}
