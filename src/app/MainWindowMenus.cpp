// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar's commands and their enabling. A command is bound to its item
// by the item's name; the enabling is computed afresh before a menu opens and
// before a shortcut acts, so that a disabled item's shortcut does nothing.
#include "app/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/Help.h"
#include "app/MenuBar1.h"
#include "app/PrefsWindow.h"
#include "app/Product.h"
#include "support/Desktop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTableView>
#include <QUrl>

namespace {

struct Handler
{
    QStringView item;
    bool (MainWindow::*handler)();
};

constexpr Handler kHandlers[] = {
    {u"HelpPreferences", &MainWindow::_HelpPreferences_Action},
    {u"HelpHelp", &MainWindow::_HelpHelp_Action},
    {u"HelpAbout", &MainWindow::_HelpAbout_Action},
    {u"HelpWebsite", &MainWindow::_HelpWebsite_Action},
    {u"FileGoTo", &MainWindow::_FileGoTo_Action},
    {u"FileRemove", &MainWindow::_FileRemove_Action},
    {u"FileAdd", &MainWindow::_FileAdd_Action},
    {u"FileOpen", &MainWindow::_FileOpen_Action},
    {u"FileClearalloptions", &MainWindow::_FileClearalloptions_Action},
    {u"FileLoadoptions", &MainWindow::_FileLoadoptions_Action},
    {u"FileSaveoptionsas", &MainWindow::_FileSaveoptionsas_Action},
    {u"FileRenameselected", &MainWindow::_FileRenameselected_Action},
    {u"FileRename", &MainWindow::_FileRename_Action},
    {u"CopyComplete", &MainWindow::_CopyComplete_Action},
    {u"CopyExt", &MainWindow::_CopyExt_Action},
    {u"CopyFilename", &MainWindow::_CopyFilename_Action},
    {u"CopyFilenameExt", &MainWindow::_CopyFilenameExt_Action},
    {u"CopyFolder", &MainWindow::_CopyFolder_Action},
    {u"FileStop", &MainWindow::_FileStop_Action},
    {u"EditUndo", &MainWindow::_EditUndo_Action},
    {u"FileReset", &MainWindow::_FileReset_Action},
    {u"FileUndo", &MainWindow::_FileUndo_Action},
};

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
    for (const Handler& handler : kHandlers) {
        connect(bar->FindItem(handler.item), &QAction::triggered, this,
                [this, call = handler.handler] { (this->*call)(); });
    }
    for (QStringView name : kMenus)
        connect(bar->FindMenu(name), &QMenu::aboutToShow, this, &MainWindow::HandleMenuStatus);
    new ShortcutEnabler(this);
    // The desktop's key for taking the selected rows out, while the item
    // list has the focus: the "Remove from list" command, when it is enabled.
    QAction* remove = bar->FindItem(u"FileRemove");
    auto* deleteKey = new QShortcut(QKeySequence::Delete, Control(u"Listbox1"), nullptr, nullptr,
                                    Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, remove, [remove] {
        if (remove->isEnabled())
            remove->trigger();
    });
}

void MainWindow::HandleMenuStatus()
{
    const bool working = m_runState.working;
    const auto* list = Control<QTableView>(u"Listbox1");
    const int rows = list->model()->rowCount();
    // A row is selected exactly when there is a current row.
    const int current = ListIndex();
    const bool selected = current >= 0;
    const bool undo = !m_runState.undo.empty();

    const std::pair<QStringView, bool> states[] = {
        {u"FileAdd", !working},
        {u"FileRemove", selected && !working},
        {u"FileRename", rows > 0 && !working},
        {u"FileRenameselected", rows > 0 && !working},
        {u"FileStop", working},
        {u"FileReset", rows > 0 && !working},
        {u"FileUndo", undo && !working},
        {u"FileOpen", current >= 0 && !working},
        {u"FileGoTo", current >= 0 && !working},
        {u"FileCopy", rows > 0 && !working},
        {u"CopyComplete", rows > 0 && !working},
        {u"CopyFilename", rows > 0 && !working},
        {u"CopyExt", rows > 0 && !working},
        {u"CopyFilenameExt", rows > 0 && !working},
        {u"CopyFolder", rows > 0 && !working},
        {u"FileLoadoptions", !working},
        {u"FileSaveoptionsas", !working},
        {u"FileClearalloptions", !working},
        {u"FileQuit", !working},
        {u"HelpPreferences", !working},
    };
    const auto* bar = qobject_cast<MenuBar1*>(menuBar());
    for (const auto& [name, enabled] : states)
        bar->FindItem(name)->setEnabled(enabled);
}

bool MainWindow::_HelpPreferences_Action()
{
    PrefsWindow::Shared()->exec();
    return true;
}

bool MainWindow::_HelpHelp_Action()
{
    Globals::DoHelp();
    return true;
}

bool MainWindow::_HelpAbout_Action()
{
    AboutWindow::Shared()->exec();
    return true;
}

bool MainWindow::_HelpWebsite_Action()
{
    Desktop().OpenUrl(QUrl(Product::WebSite()));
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
    CopyToClip(true, true, true);
    return true;
}

bool MainWindow::_CopyExt_Action()
{
    CopyToClip(false, false, true);
    return true;
}

bool MainWindow::_CopyFilename_Action()
{
    CopyToClip(false, true, false);
    return true;
}

bool MainWindow::_CopyFilenameExt_Action()
{
    CopyToClip(false, true, true);
    return true;
}

bool MainWindow::_CopyFolder_Action()
{
    CopyToClip(true, false, false);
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
