// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemId.h"

#include <QString>

#include <vector>

// One rename of a renaming run, as its undo takes it back: the item named
// `to` in `folder` gets its name `from` again, provided it is still the item
// the run renamed.
struct UndoStep
{
    QString folder; // the path of the item's folder, without a trailing "/"
    QString from;   // the item's name before the run
    QString to;     // its name after the run
    ItemId id;      // the item the run renamed
    bool isFolder = false;

    friend bool operator==(const UndoStep&, const UndoStep&) = default;
};

// The state a renaming run and an undo share with the window they run in:
// whether one is under way, whether the user asked it to stop, and what the
// last run did.
struct RunState
{
    // A renaming run or an undo is under way: from its start until its end
    // steps are done, also once the user asked it to stop. The one place
    // that knows it.
    bool underWay = false;
    // The user asked the current run to stop. A stopped undo leaves it set
    // until the next run or undo starts.
    bool aborted = false;
    // The undo record of the last renaming run, its steps in run order;
    // empty when there is nothing to undo.
    std::vector<UndoStep> undo;

    // A run or an undo is under way and nobody asked it to stop: commands
    // refuse to act meanwhile. The stop clears it at once, while the run
    // still finishes its current item.
    bool Working() const { return underWay && !aborted; }
};
