// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "app/BusyCursor.h"
#include "app/MessageBoxes.h"

#include <QCoreApplication>
#include <QTableView>

// Passes the window's run, log and message calls on to the objects that do the work. Renaming,
// undoing, aborting and resetting go through Runs(), which builds the run objects at the first
// call and returns the same ones afterwards. DoItems and UndoItems hold two guards for the whole
// call, released in reverse order on every way out.
void MainWindow::DoItems(bool onlySelected)
{
    const RunUnderWay run(*this);
    const BusyCursor busy;
    Runs().DoItems(onlySelected);
}

void MainWindow::AbortRenaming()
{
    Runs().AbortRenaming();
}

void MainWindow::UndoItems()
{
    const RunUnderWay run(*this);
    const BusyCursor busy;
    Runs().UndoItems();
}

void MainWindow::ResetItems()
{
    RenameRuns& runs = Runs(); // makes the run rows on first use
    runs.ResetItems(*m_runRows);
}

void MainWindow::LogOpen()
{
    m_failLog.LogOpen();
}

void MainWindow::Log(const QString& text)
{
    m_failLog.Log(text);
}

void MainWindow::LogClose()
{
    m_failLog.LogClose();
}

void MainWindow::LogView()
{
    m_failLog.LogView();
}

void MainWindow::DeleteLogFile()
{
    m_failLog.DeleteLogFiles();
}

void MainWindow::SetHorizontalScrollBar(bool on)
{
    Control<QTableView>(u"Listbox1")
        ->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Delivers the waiting events and returns, so a click on the stop button can reach AbortRenaming
// while the caller is still at work.
void MainWindow::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void MainWindow::ErrorMsg(const QString& text)
{
    Globals::ErrorMsg(text);
}

bool MainWindow::AskUser(const QString& text)
{
    return Globals::AskUser(text);
}

RenameRuns& MainWindow::Runs()
{
    if (!m_runs) {
        // The rows come first because RenameRuns is built on them. Listbox1 needs its model by
        // now: a view without one has no selection model.
        m_runRows = std::make_unique<ModelRunRows>(
            *m_items, Control<QTableView>(u"Listbox1")->selectionModel(), &m_rowIcons);
        m_runs = std::make_unique<RenameRuns>(*m_runRows, *this, m_failLog, m_runState, m_services.fileOps);
    }
    return *m_runs;
}
