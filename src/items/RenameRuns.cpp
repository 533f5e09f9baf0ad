// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/RenameRuns.h"

#include "items/FailLog.h"
#include "items/ItemRenamer.h"
#include "items/RunRows.h"
#include "items/RunState.h"
#include "items/RunView.h"
#include "items/SystemFileOps.h"
#include "support/Clock.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <exception>

namespace {

// What the fail log says under an item that was refused for a reason of its
// own, rather than for an error of the file system.
const char16_t NotTheListedItem[] =
    u"Not renamed: another item has taken the place of the listed one since it was listed.";
const char16_t NotTheRenamedItem[] =
    u"Not renamed back: another item has taken the place of the one that was renamed.";

// The item that lookup found, as a rename of it left it.
FoundItem Renamed(FoundItem item, const RenameOutcome& outcome)
{
    item.id = outcome.id;
    return item;
}

// A folder's own path ends with "/".
QString ItemPath(const QString& path, bool isFolder)
{
    return isFolder ? path + u'/' : path;
}

// What the exception being handled says of itself.
QString WhatFailed()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace

// Marks a run under way in the state for as long as it lives. Whatever
// happens inside, the mark never stays once the run is left.
class RenameRuns::UnderWay
{
public:
    explicit UnderWay(RunState& state)
        : m_state(state)
    {
        m_state.underWay = true;
    }
    ~UnderWay() { m_state.underWay = false; }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;

private:
    RunState& m_state;
};

RenameRuns::RenameRuns(IRunRows& rows, IRunView& view, FailLog& log, RunState& state)
    : RenameRuns(rows, view, log, state, SystemFileOps::Instance())
{
}

RenameRuns::RenameRuns(IRunRows& rows, IRunView& view, FailLog& log, RunState& state, IFileOps& ops)
    : RenameRuns(rows, view, log, state, ops, SteadyClock::Instance())
{
}

RenameRuns::RenameRuns(IRunRows& rows, IRunView& view, FailLog& log, RunState& state, IFileOps& ops,
                       const ITickClock& ticks)
    : m_rows(rows)
    , m_view(view)
    , m_log(log)
    , m_state(state)
    , m_ops(ops)
    , m_ticks(ticks)
{
}

// What sets the renaming run and the undo apart at their start and end.
struct RenameRuns::Kind
{
    RunKind kind;
    // What the fail log says when an unexpected failure (%1: its own words)
    // stops the run: under the item it was at, before and after that item
    // was renamed, or on a line of its own between two items.
    const char16_t* stoppedBefore;
    const char16_t* stoppedAfter;
    const char16_t* stopped;
};

const RenameRuns::Kind RenameRuns::Renaming{
    .kind = RunKind::Renaming,
    .stoppedBefore = u"Not renamed: the renaming stopped here on an unexpected failure (%1).",
    .stoppedAfter = u"Renamed, then the renaming stopped here on an unexpected failure (%1).",
    .stopped = u"The renaming stopped on an unexpected failure (%1).",
};
const RenameRuns::Kind RenameRuns::Undoing{
    .kind = RunKind::Undoing,
    .stoppedBefore = u"Not renamed back: the undoing stopped here on an unexpected failure (%1).",
    .stoppedAfter = u"Renamed back, then the undoing stopped here on an unexpected failure (%1).",
    .stopped = u"The undoing stopped on an unexpected failure (%1).",
};

RunOutcome RenameRuns::DoItems(bool onlySelected, bool logging)
{
    // A run under way is still under way once the user asked it to stop,
    // until it has finished its current item: a second one started from the
    // event processing in that moment would interleave with it.
    if (m_state.underWay)
        return {.kind = RunKind::Renaming};
    if (m_rows.Count() == 0)
        return {.kind = RunKind::Renaming};
    if (HasDuplicateRenames()) {
        const RunOutcome refused{.kind = RunKind::Renaming, .end = RunEnd::Duplicates};
        m_view.TellOutcome(refused);
        return refused;
    }
    return Bracket(Renaming, logging, [&](bool& errors) { RenameRows(onlySelected, errors); });
}

RunOutcome RenameRuns::UndoItems(bool logging)
{
    if (m_state.underWay || m_state.undo.empty())
        return {.kind = RunKind::Undoing};
    return Bracket(Undoing, logging, [&](bool& errors) { UndoRecord(errors); });
}

// The start and the end that the run and the undo share. A failure outside
// a rename itself (the list, the icon) stops the loop, counts as an error
// and leaves its line in the fail log; the end steps run in every case.
RunOutcome RenameRuns::Bracket(const Kind& kind, bool logging, const std::function<void(bool& errors)>& steps)
{
    m_state.aborted = false;
    const UnderWay underWay(m_state);
    // The renaming run hides the list's horizontal scroll bar meanwhile,
    // clears the stop at its end and shows the count.
    const bool renaming = kind.kind == RunKind::Renaming;
    RunOutcome outcome{.kind = kind.kind, .end = RunEnd::Done};
    bool errors = false;
    m_at = {};
    try {
        m_view.ToolbarStatus();
        if (renaming)
            m_view.SetHorizontalScrollBar(false);
        m_log.SetLogging(logging);
        m_log.LogOpen();
        steps(errors);
        if (m_state.aborted)
            outcome.end = RunEnd::Stopped;
    } catch (...) {
        errors = true;
        outcome.end = RunEnd::Stopped;
        LogStop(kind, WhatFailed());
    }

    m_log.LogClose();
    outcome.failed = errors;
    outcome.logged = errors && m_log.Logging();
    if (outcome.ToTell())
        m_view.TellOutcome(outcome);
    if (renaming)
        m_view.SetHorizontalScrollBar(true);
    m_state.underWay = false;
    if (renaming)
        m_state.aborted = false;
    m_view.ToolbarStatus();
    if (renaming)
        m_view.UpdateCount();
    return outcome;
}

void RenameRuns::ResetItems(IRenameColumn& column) const
{
    const int count = m_rows.Count();
    if (count == 0)
        return;
    QStringList names;
    names.reserve(count);
    for (int row = 0; row < count; ++row)
        names.append(m_rows.OriginalName(row));
    column.SetRenames(names);
}

void RenameRuns::AbortRenaming()
{
    m_state.aborted = true;
}

// Every row takes part, selected or not, and so do empty names: two rows of a
// folder would otherwise get one path. Two rows collide when their texts
// Folder + "/" + Rename fold to one text, letter case ignored. Such a text is
// cut at its last "/": the part before it is the same for the many rows of
// one folder and is folded once, and each row's last part goes into the set
// of its folder.
bool RenameRuns::HasDuplicateRenames() const
{
    const int count = m_rows.Count();
    QHash<QString, QSet<QString>> names; // a folded folder part -> the folded last parts
    QString folder;                      // the folder part of the row before
    QSet<QString>* inFolder = nullptr;
    for (int row = 0; row < count; ++row) {
        const QString rename = m_rows.Rename(row);
        const qsizetype slash = rename.lastIndexOf(u'/');
        const QString head = slash < 0 ? m_rows.Folder(row) : m_rows.Folder(row) + u'/' + rename.first(slash);
        if (inFolder == nullptr || head != folder) {
            folder = head;
            const bool first = names.isEmpty();
            inFolder = &names[Text::FoldKey(head)];
            // Most lists hold the items of one folder.
            if (first)
                inFolder->reserve(count - row);
        }
        const qsizetype known = inFolder->size();
        inFolder->insert(
            Text::FoldKey(slash < 0 ? QStringView(rename) : QStringView(rename).sliced(slash + 1)));
        if (inFolder->size() == known)
            return true;
    }
    return false;
}

// Room for the undo record of every row taking part: the record is not
// copied again and again as it grows.
void RenameRuns::ReserveRecord(bool onlySelected) const
{
    size_t steps = 0;
    const int count = m_rows.Count();
    for (int row = 0; row < count; ++row) {
        if (!onlySelected || m_rows.Selected(row))
            ++steps;
    }
    m_state.undo.reserve(steps);
}

void RenameRuns::RenameRows(bool onlySelected, bool& errors)
{
    m_state.undo.clear();
    ReserveRecord(onlySelected);
    ItemRenamer renamer(m_ops, m_ticks);
    // The user keeps working while the events are handled: the count is read
    // afresh for every row.
    for (int row = 0; row < m_rows.Count(); ++row) {
        if (!onlySelected || m_rows.Selected(row)) {
            RenameRow(row, renamer, errors);
            m_at = {};
        }
        m_view.ProcessEvents();
        if (m_state.aborted)
            break;
    }
    // The room of rows passed over, failed or not reached is given back.
    std::vector<UndoStep>& record = m_state.undo;
    if (record.capacity() - record.size() > record.size() / 4)
        record.shrink_to_fit();
}

// The item is looked up once: the rename, the row's item number and its icon
// all take what that lookup found.
void RenameRuns::RenameRow(int row, ItemRenamer& renamer, bool& errors)
{
    // An empty name names no item: the path would be its folder's own.
    const QString name = m_rows.OriginalName(row);
    if (name.isEmpty())
        return;
    const QString path = SupMisc::MakeFullFolderAndName(m_rows.Folder(row), name);
    m_at.path = path;
    const FoundItem item = renamer.LookUp(path);
    if (item.Missing())
        return;
    m_at.path = ItemPath(path, item.isFolder);
    const QString newName = m_rows.Rename(row);
    if (newName.isEmpty())
        return;
    if (!item.Found()) {
        errors = true;
        LogFailure(path, {});
        return;
    }
    // What the path names now may not be what the row was made with: the
    // run itself moves folders, and other programs work meanwhile.
    const std::optional<ItemId> id = m_rows.Id(row);
    if (id && !renamer.IsItem(item, *id)) {
        errors = true;
        LogFailure(ItemPath(path, item.isFolder), {}, QString::fromUtf16(NotTheListedItem));
        return;
    }

    const RenameOutcome outcome = renamer.Rename(item, newName);
    if (!outcome.Ok()) {
        errors = true;
        LogFailure(ItemPath(path, item.isFolder), outcome.leftBehind, outcome.reason);
        return;
    }
    m_at.renamed = true;
    // The record comes first: once the item has its new name, the undo must
    // know of it whatever happens to the row. Both know the item as it was
    // found at its new name.
    m_state.undo.push_back({m_rows.Folder(row), name, newName, outcome.id, item.isFolder});
    m_rows.SetOriginalName(row, newName, Renamed(item, outcome));
    // The rows of items inside a renamed folder find them where they are
    // now, later rows of this run among them.
    if (item.OnPaths())
        m_rows.FolderMoved(path, outcome.newPath);
    m_rows.RefreshIcon(row, item);
}

// The last rename is undone first, as every undo does: a run that renamed b
// to c and then a to b gives b back before it needs the name a, and a file
// renamed inside a folder that was renamed afterwards is found again once the
// folder has its old name. The events are handled after each step, as
// after each row of the run.
//
// A step leaves the record once it is handled, undone or failed: an undo
// that is stopped, or ends early, leaves the steps not yet undone in the
// record, and the next Undo goes on where it stopped. Nothing else changes
// the record while the undo runs: a renaming run cannot start meanwhile. An
// emptied record keeps its room, which the next run fills again without
// asking the system for fresh memory.
void RenameRuns::UndoRecord(bool& errors)
{
    ItemRenamer renamer(m_ops, m_ticks);
    std::vector<UndoStep>& record = m_state.undo;
    while (!record.empty()) {
        UndoOne(record.back(), renamer, errors);
        m_at = {};
        record.pop_back();
        m_view.ProcessEvents();
        if (m_state.aborted)
            break;
    }
}

void RenameRuns::UndoOne(const UndoStep& step, ItemRenamer& renamer, bool& errors)
{
    const QString newPath = SupMisc::MakeFullFolderAndName(step.folder, step.to);
    m_at.path = ItemPath(newPath, step.isFolder);
    const FoundItem item = renamer.LookUp(ItemPath(newPath, step.isFolder));
    if (item.Missing())
        return;
    if (!item.Found()) {
        errors = true;
        LogFailure(ItemPath(newPath, step.isFolder), {});
        return;
    }
    if (!renamer.IsItem(item, step.id)) {
        errors = true;
        LogFailure(ItemPath(newPath, step.isFolder), {}, QString::fromUtf16(NotTheRenamedItem));
        return;
    }
    const RenameOutcome outcome = renamer.Rename(item, step.from);
    if (!outcome.Ok()) {
        errors = true;
        LogFailure(ItemPath(newPath, step.isFolder), outcome.leftBehind, outcome.reason);
        return;
    }
    m_at.renamed = true;
    // The rows are found by their paths, through the list's index, wherever
    // the user put them meanwhile; a row in other letter case names another
    // item. Each takes its old name's picture back with it.
    const FoundItem renamed = Renamed(item, outcome);
    for (const int row : m_rows.RowsAt(step.folder, step.to)) {
        m_rows.SetOriginalName(row, step.from, renamed);
        m_rows.RefreshIcon(row, item);
    }
    if (item.OnPaths())
        m_rows.FolderMoved(newPath, SupMisc::MakeFullFolderAndName(step.folder, step.from));
}

// The item's path with the reason it was refused, when it has one; then
// every other name it was left under.
void RenameRuns::LogFailure(const QString& path, const QStringList& leftBehind, const QString& reason)
{
    if (reason.isEmpty())
        m_log.Log(path);
    else
        m_log.Log(path, reason);
    for (const QString& other : leftBehind)
        m_log.Log(other);
}

// Whatever failed, the log may fail too: the end steps must run all the
// same.
void RenameRuns::LogStop(const Kind& kind, const QString& what)
{
    try {
        if (m_at.path.isEmpty()) {
            m_log.Log(QString::fromUtf16(kind.stopped).arg(what));
            return;
        }
        m_log.Log(m_at.path,
                  QString::fromUtf16(m_at.renamed ? kind.stoppedAfter : kind.stoppedBefore).arg(what));
    } catch (...) {
    }
}
