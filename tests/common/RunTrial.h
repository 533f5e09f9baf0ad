// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FuseVolume.h"

#include <QStringList>

// One randomized renaming run and its undo on a real temporary folder, checked
// against a model of what must happen: random files, folders and symbolic
// links in two folders, new names from random rules of the rename engine or
// drawn to swap and cycle among the items, take names already on disk, be
// invalid or empty; a stop at a random point, an item made at a target name
// while the run goes on, an item another program replaces before its row or
// its undo step comes. After a run without failures, the undo must give
// every item its old name back.
struct TrialResult
{
    int items = 0;           // items on disk at the start
    int lost = 0;            // items missing, doubled or out of their folder after a step
    int renamed = 0;         // renames the run made
    bool fromEngine = false; // the new names came from random rules
    bool refused = false;    // the duplicate check refused the run
    int lies = 0;            // calls that went through and reported an error
    QStringList problems;    // every difference from the model, readable
};

// The trial's folders are made in folder ("": the temporary folder), on a
// file system that behaves as traits say: items are made with the names it
// takes, and a new name it refuses must fail its row. Another program may
// replace an item that a row or a step of the undo is still to rename. With
// lying, the file system reports an error for some of the calls that went
// through, with or without the no-replace flag and hard links: the run and
// the undo must end as if it had answered truly.
TrialResult RunRandomTrial(quint64 seed, const QString& folder = {}, const VolumeTraits& traits = {},
                           bool lying = false);
