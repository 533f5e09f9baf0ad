// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two runs over the item list.
enum class RunKind {
    Renaming,
    Undoing,
};

// How a renaming run or an undo ended.
enum class RunEnd {
    // Nothing started: an empty list, nothing to undo, or a run or an undo
    // already under way.
    NothingToDo,
    // Refused before anything changed: two rows would get one path.
    Duplicates,
    // Went through every row, or every step of the undo record.
    Done,
    // Ended early: by the stop command, or by an unexpected failure.
    Stopped,
};

// What a renaming run or an undo came to. The core says what happened; the
// window chooses the words.
struct RunOutcome
{
    RunKind kind = RunKind::Renaming;
    RunEnd end = RunEnd::NothingToDo;
    // An item failed, or an unexpected failure ended the run.
    bool failed = false;
    // The failures are in a fail log that can be shown.
    bool logged = false;

    // The run started: it took the commands and could rename items.
    bool Ran() const { return end == RunEnd::Done || end == RunEnd::Stopped; }
    // The user must hear of it: a refusal, or failures.
    bool ToTell() const { return end == RunEnd::Duplicates || failed; }

    friend bool operator==(const RunOutcome&, const RunOutcome&) = default;
};
