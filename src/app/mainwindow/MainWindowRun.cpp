// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/MainWindow.h"

#include "app/shell/Prefs.h"
#include "app/widgets/BusyCursor.h"
#include "app/windows/MessageBoxes.h"
#include "items/ItemListModel.h"
#include "items/RunOutcome.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QTableView>

namespace {

// How often a run hands the event loop a turn, at the most.
constexpr qint64 EventsEveryMs = 10;

// For the length of a run or an undo, the list's changed cells are told
// before each turn of the event loop (ProcessEvents) and at the end, not one
// by one.
class HeldNotices
{
public:
    explicit HeldNotices(ItemListModel& items)
        : m_items(items)
    {
        m_items.HoldChangeNotices();
    }
    ~HeldNotices() { m_items.ReleaseChangeNotices(); }
    HeldNotices(const HeldNotices&) = delete;
    HeldNotices& operator=(const HeldNotices&) = delete;

private:
    ItemListModel& m_items;
};

} // namespace

void MainWindow::DoItems(bool onlySelected)
{
    RunWhole([this, onlySelected] { return Runs().DoItems(onlySelected, Prefs::Logging.Get()); });
}

void MainWindow::AbortRenaming()
{
    Runs().AbortRenaming();
}

void MainWindow::UndoItems()
{
    RunWhole([this] { return Runs().UndoItems(Prefs::Logging.Get()); });
}

void MainWindow::RunWhole(const std::function<RunOutcome()>& run)
{
    RunOutcome outcome;
    {
        const BusyCursor busy;
        const HeldNotices held(*m_items);
        m_eventsHandled.invalidate();
        outcome = run();
    }
    // One refused or with nothing to do ends in silence: it never took the
    // commands.
    if (!outcome.Ran())
        return;
    TellRunEnded();
    // The run has written its record and its rows: what the quit saves is
    // what the run left.
    if (m_sessionEnding)
        QuitSoon();
}

// A run or an undo ends in silence unless it asks a question. Qt gives a
// program no way to speak to a screen reader but through a control, and the
// one that says where the list stands is the count line: it is told as
// changed, even when the count stayed as it was.
void MainWindow::TellRunEnded()
{
    QAccessibleEvent ended(Control(u"stCount"), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ended);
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

// A step of a run takes microseconds and a turn of the event loop some
// more. The events are handled after a run's first step and then once
// EventsEveryMs have passed since their last turn: the list is still painted
// more often than a screen shows pictures, and a stop waits that long at the
// most before the run stops at its next step.
void MainWindow::ProcessEvents()
{
    if (m_eventsHandled.isValid() && !m_eventsHandled.hasExpired(EventsEveryMs))
        return;
    m_items->TellHeldChanges();
    QCoreApplication::processEvents();
    m_eventsHandled.start();
}

void MainWindow::TellOutcome(const RunOutcome& outcome)
{
    if (!outcome.ToTell())
        return;
    m_items->TellHeldChanges();
    if (outcome.end == RunEnd::Duplicates) {
        Globals::ErrorMsg(QStringLiteral("The rename column has duplicate entries, this must be corrected."));
        return;
    }
    const bool renaming = outcome.kind == RunKind::Renaming;
    const QString errors = renaming ? QStringLiteral("There were errors during the renaming.")
                                    : QStringLiteral("There were errors during the undoing.");
    if (!outcome.logged) {
        Globals::ErrorMsg(errors);
        return;
    }
    const QString offer = renaming ? QStringLiteral(" Do you want to view the fail log?")
                                   : QStringLiteral(" Do you want to view the error log?");
    if (Globals::AskUser(errors + offer) && !m_failLog.LogView())
        Globals::ErrorMsg(QStringLiteral("Unable to open the fail log."));
}

RenameRuns& MainWindow::Runs()
{
    if (!m_runs) {
        m_runRows = std::make_unique<ModelRunRows>(
            *m_items, Control<QTableView>(u"Listbox1")->selectionModel(), &m_rowIcons);
        m_runs = std::make_unique<RenameRuns>(*m_runRows, *this, m_failLog, m_runState, m_services.fileOps);
    }
    return *m_runs;
}
