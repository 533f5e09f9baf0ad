// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar: its making, the commands of its items and of its two
// drop-down menus, and its enabling. Each command makes one call and no
// refresh of its own; the enabling changes only when ToolbarStatus runs.
#include "app/MainWindow.h"

#include "app/PrefsWindow.h"
#include "app/Toolbar1.h"
#include "support/Text.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

#include <functional>

namespace {

struct Command
{
    QStringView key; // an item's name or an entry's text
    std::function<void(MainWindow&)> call;
};

// Item commands, in the order the clicked item's name is compared.
const std::vector<Command>& ItemCommands()
{
    static const std::vector<Command> commands = {
        {u"btnAdd", [](MainWindow& w) { w.AddItems(); }},
        {u"btnRemove", [](MainWindow& w) { w.RemoveItems(); }},
        {u"btnStop", [](MainWindow& w) { w.AbortRenaming(); }},
        {u"btnGoTo", [](MainWindow& w) { w.OpenInFinder(); }},
        {u"btnOpen", [](MainWindow& w) { w.OpenItems(); }},
        {u"btnReset", [](MainWindow& w) { w.ResetItems(); }},
        {u"btnUndo", [](MainWindow& w) { w.UndoItems(); }},
        {u"btnClearOptions", [](MainWindow& w) { w.ClearOptions(); }},
        {u"btnPrefs", [](MainWindow&) { PrefsWindow::Shared()->exec(); }},
        {u"btnQuit", [](MainWindow& w) { w.DoQuit(); }},
        {u"btnPreview", [](MainWindow& w) { w.UpdateRenameCol(); }},
    };
    return commands;
}

// The entries of the Copy menu, with the parts each copies: folder, name
// without extension, extension.
struct CopyEntry
{
    QStringView text;
    bool folder, name, extension;
};

constexpr CopyEntry kCopyEntries[] = {
    {u"Complete (folder, filename, extension)", true, true, true},
    {u"Filename only", false, true, false},
    {u"Extension only", false, false, true},
    {u"Filename and extension", false, true, true},
    {u"Folder only", true, false, false},
};

// The entries of the Rename menu, with whether each renames the selected rows only.
struct RenameEntry
{
    QStringView text;
    bool onlySelected;
};

constexpr RenameEntry kRenameEntries[] = {
    {u"Rename all", false},
    {u"Rename selected", true},
};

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
    connect(toolbar, &Toolbar1::Action, this, &MainWindow::Toolbar11_Action);
    connect(toolbar, &Toolbar1::DropDownMenuAction, this, &MainWindow::Toolbar11_DropDownMenuAction);
    Toolbar11_Open();
}

void MainWindow::Toolbar11_Open()
{
    auto* toolbar = Control<Toolbar1>(u"Toolbar11");

    auto* copyMenu = new QMenu(toolbar);
    for (const CopyEntry& entry : kCopyEntries)
        copyMenu->addAction(entry.text.toString());
    toolbar->SetDropDownMenu(toolbar->btnCopy, copyMenu);

    auto* renameMenu = new QMenu(toolbar);
    for (const RenameEntry& entry : kRenameEntries)
        renameMenu->addAction(entry.text.toString());
    toolbar->SetDropDownMenu(toolbar->btnRename, renameMenu);
}

void MainWindow::Toolbar11_Action(QAction* item)
{
    const QString name = item->objectName();
    for (const Command& command : ItemCommands()) {
        if (Text::SameText(name, command.key)) {
            command.call(*this);
            return;
        }
    }
}

void MainWindow::Toolbar11_DropDownMenuAction(QAction* item, QAction* entry)
{
    const QString name = item->objectName();
    const QString text = entry->text();
    if (Text::SameText(name, u"btnCopy")) {
        for (const CopyEntry& copy : kCopyEntries) {
            if (Text::SameText(text, copy.text)) {
                CopyToClip(copy.folder, copy.name, copy.extension);
                return;
            }
        }
    } else if (Text::SameText(name, u"btnRename")) {
        for (const RenameEntry& rename : kRenameEntries) {
            if (Text::SameText(text, rename.text)) {
                DoItems(rename.onlySelected);
                return;
            }
        }
    }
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

void MainWindow::ToolbarStatus()
{
    const bool working = m_runState.working;
    const auto* list = Control<QTableView>(u"Listbox1");
    const int rows = list->model()->rowCount();
    // A row is selected exactly when there is a current row, so the one look
    // serves both the selected count and the current row.
    const int current = ListIndex();
    const bool selected = current >= 0;

    auto* toolbar = Control<Toolbar1>(u"Toolbar11");
    toolbar->btnAdd->setEnabled(!working);
    toolbar->btnRemove->setEnabled(selected && !working);
    toolbar->btnRename->setEnabled(rows > 0 && !working);
    toolbar->btnClearOptions->setEnabled(rows > 0 && !working);
    toolbar->btnReset->setEnabled(rows > 0 && !working);
    toolbar->btnUndo->setEnabled(!m_runState.undo.empty() && !working);
    toolbar->btnStop->setEnabled(working);
    toolbar->btnOpen->setEnabled(current >= 0 && !working);
    toolbar->btnGoTo->setEnabled(current >= 0 && !working);
    toolbar->btnCopy->setEnabled(rows > 0 && !working);
    toolbar->btnPrefs->setEnabled(!working);
    toolbar->btnPreview->setEnabled(rows > 0 && !working);
    toolbar->btnQuit->setEnabled(!working);
    Control(u"TabPanel1")->setEnabled(!working);
}
