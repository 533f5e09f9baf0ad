// SPDX-License-Identifier: GPL-3.0-or-later
// The item list: adding and removing rows, the count, the Add panel, the
// list's own events, and the commands that open, reveal and copy items.
#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/MenuBar1.h"
#include "app/widgets/BusyCursor.h"
#include "app/widgets/ListboxView.h"
#include "app/windows/MessageBoxes.h"
#include "items/ClipText.h"
#include "items/ItemListModel.h"
#include "items/ItemOnDisk.h"
#include "items/ModelRunRows.h"
#include "support/Desktop.h"
#include "support/Folders.h"
#include "support/SupMisc.h"
#include "support/SupShell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>

namespace {

// Without a desktop that names its icon theme, the toolkit looks for file
// type pictures only in "hicolor", which has none, and every file shows the
// same blank page. The freedesktop default theme then fills in wherever the
// theme in use has no picture. Themes already read keep their old fallback,
// so the search paths are set anew to have them read again.
void FallBackOnTheDefaultIconTheme()
{
    const QString fallback = QIcon::fallbackThemeName();
    if (!fallback.isEmpty() && fallback != u"hicolor")
        return;
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths());
}

} // namespace

void MainWindow::Listbox1_Open()
{
    ListboxView* list = ItemList();
    list->SetAcceptFileDrop(true);
    // A run reads its rows by number: they keep their places while it works.
    list->SetReorderAllowed([this] { return !m_runState.Working(); });
    // The list sorts when a heading is clicked and at no other time, so the
    // view's own sorting, which sorts at once and on every change, stays off.
    list->setSortingEnabled(false);
    list->horizontalHeader()->setSectionsClickable(true);
    FallBackOnTheDefaultIconTheme();
    m_rowIcons.SetProvider(&m_iconProvider);
}

ListboxView* MainWindow::ItemList() const
{
    return Control<ListboxView>(u"Listbox1");
}

void MainWindow::AddItem(const QString& path)
{
    AddItemBatch({path});
}

int MainWindow::AddItemBatch(const QStringList& paths)
{
    if (m_runState.Working())
        return 0;
    const int before = m_items->Count();
    const int named = m_rowFactory.AppendRows(paths, *m_items);
    if (m_items->Count() > before)
        UpdateCount();
    return named;
}

void MainWindow::AddItems()
{
    if (m_initialPickFolder.isEmpty())
        m_initialPickFolder = Folders::Documents();
    const QStringList chosen = m_services.addPanel.Choose(this, m_initialPickFolder);
    if (chosen.isEmpty())
        return;
    const BusyCursor busy;
    // The panel opens next in the folder of the last item chosen, added or not.
    m_initialPickFolder = SupMisc::HoldingFolder(chosen.last());
    AddItemBatch(chosen);
    ToolbarStatus();
    UpdateCount();
}

void MainWindow::RemoveItems()
{
    if (m_items->Count() == 0)
        return;
    m_items->RemoveRowsAt(SelectedRowNumbers(ItemList()->selectionModel(), *m_items));
    ToolbarStatus();
    UpdateCount();
}

void MainWindow::UpdateCount()
{
    const int count = m_items->Count();
    QString text = SupMisc::Grouped(count) + QStringLiteral(" item");
    if (count != 1)
        text += u's';
    text += QStringLiteral(" in list");
    Control<QLabel>(u"stCount")->setText(text);
}

void MainWindow::OpenItems()
{
    if (m_items->Count() == 0)
        return;
    const QList<int> rows = SelectedRowNumbers(ItemList()->selectionModel(), *m_items);
    // As with showing items in the file manager, a failure is told when one
    // row is selected.
    const bool showErrors = rows.size() == 1;
    for (const int row : rows) {
        const QString path = m_items->PathOf(row);
        if (!LookUpItem(path))
            continue;
        if (!OpenWithApplication(m_services.desktop, path) && showErrors)
            Globals::ErrorBox(QStringLiteral("Unable to open the item."));
    }
}

void MainWindow::OpenInFinder()
{
    const QList<int> rows = SelectedRowNumbers(ItemList()->selectionModel(), *m_items);
    const bool showErrors = rows.size() == 1;
    for (const int row : rows) {
        const QString path = m_items->PathOf(row);
        const std::optional<ItemOnDisk> item = LookUpItem(path);
        if (!item)
            continue;
        const QString message = item->isFolder
                                    ? SupShell::ShowFolderInFinder(m_services.desktop, path, showErrors)
                                    : SupShell::ShowFileInFinder(m_services.desktop, path, showErrors);
        if (!message.isEmpty())
            Globals::ErrorBox(message);
    }
}

void MainWindow::CopyToClip(bool folder, bool name, bool extension)
{
    const QList<int> rows = SelectedRowNumbers(ItemList()->selectionModel(), *m_items);
    if (rows.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(ClipText(*m_items, rows, {folder, name, extension}));
}

QMenu* MainWindow::FileMenu()
{
    return qobject_cast<MenuBar1*>(menuBar())->FindMenu(u"FileMenu");
}

void MainWindow::Listbox1_Change()
{
    ToolbarStatus();
}

void MainWindow::Listbox1_MouseDown(const QPoint& pos)
{
    FileMenu()->popup(ItemList()->viewport()->mapToGlobal(pos));
}

void MainWindow::Listbox1_DropObject(const QStringList& paths)
{
    const BusyCursor busy;
    AddItemBatch(paths);
    ToolbarStatus();
    UpdateCount();
}

void MainWindow::Listbox1_DoubleClick()
{
    OpenInFinder();
}

void MainWindow::Listbox1_SortColumn(int column)
{
    if (m_runState.Working())
        return;
    // A click on the heading sorted by last turns the order round.
    m_sortOrder = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder;
    m_sortColumn = column;
    m_items->sort(column, m_sortOrder);
}
