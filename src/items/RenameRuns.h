// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/RunOutcome.h"

#include <QString>
#include <QStringList>

#include <functional>

class FailLog;
class IFileOps;
class ITickClock;
class ItemRenamer;
class IRenameColumn;
class IRunRows;
class IRunView;
struct RunState;
struct UndoStep;

// The renaming run, its undo and the reset of the "Rename" column, over the
// rows of the item list. Items are renamed only by ItemRenamer: nothing on
// disk is replaced (where the file system cannot refuse to, a name is checked
// free just before), and an item never leaves its folder.
class RenameRuns
{
public:
    // The runs share state with the window they run in.
    RenameRuns(IRunRows& rows, IRunView& view, FailLog& log, RunState& state);
    // With the file-system calls of ops in place of the system's.
    RenameRuns(IRunRows& rows, IRunView& view, FailLog& log, RunState& state, IFileOps& ops);
    // And with ticks as the clock that tells how long an opened folder is
    // trusted to be still at its path.
    RenameRuns(IRunRows& rows, IRunView& view, FailLog& log, RunState& state, IFileOps& ops,
               const ITickClock& ticks);

    // Gives each row's item (every row, or the selected ones) its "Rename"
    // cell as its name, unless two rows would get the same path. Records every
    // rename in the state's undo record and, with logging, writes every
    // failure in a fail log of its own. The view is told of a refusal and of
    // failures as they are known; the outcome says what happened.
    RunOutcome DoItems(bool onlySelected, bool logging);

    // Gives the items of the undo record their old names back, the last
    // renamed first, taking each step out of the record once it is handled:
    // a stopped undo leaves the steps not yet undone. Logs and tells as
    // DoItems does.
    RunOutcome UndoItems(bool logging);

    // Every row's "Rename" cell := its "Original name" cell.
    void ResetItems(IRenameColumn& column) const;

    // The stop command of the run and the undo: they stop after the current
    // item.
    void AbortRenaming();

private:
    class UnderWay;
    struct Kind;
    static const Kind Renaming;
    static const Kind Undoing;

    RunOutcome Bracket(const Kind& kind, bool logging, const std::function<void(bool& errors)>& steps);
    bool HasDuplicateRenames() const;
    void ReserveRecord(bool onlySelected) const;
    void RenameRows(bool onlySelected, bool& errors);
    void RenameRow(int row, ItemRenamer& renamer, bool& errors);
    void UndoRecord(bool& errors);
    void UndoOne(const UndoStep& step, ItemRenamer& renamer, bool& errors);
    void LogFailure(const QString& path, const QStringList& leftBehind, const QString& reason = {});
    // The fail log's line of an unexpected failure, what, that stopped the
    // run where m_at says.
    void LogStop(const Kind& kind, const QString& what);

    IRunRows& m_rows;
    IRunView& m_view;
    FailLog& m_log;
    RunState& m_state;
    IFileOps& m_ops;
    const ITickClock& m_ticks;
    // The item the run or the undo is at: its path ("" between two items)
    // and whether it has been renamed already.
    struct At
    {
        QString path;
        bool renamed = false;
    };
    At m_at;
};
