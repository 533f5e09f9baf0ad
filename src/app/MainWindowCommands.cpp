// SPDX-License-Identifier: GPL-3.0-or-later
// Which commands of the toolbar and the menus can be used: one computation
// from the item list and the run state, which the toolbar and the menu bar
// both apply; and the Copy commands they both offer.
#include "app/MainWindow.h"

#include "app/CommandStates.h"
#include "app/CopyKinds.h"
#include "items/ItemListModel.h"

#include <QItemSelectionModel>
#include <QTableView>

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
