// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// One randomized renaming run and its undo on a real temporary folder, checked
// against a model of what must happen: random files, folders and symbolic
// links in two folders, new names from random rules of the rename engine or
// drawn to swap and cycle among the items, take names already on disk, be
// invalid or empty; a stop at a random point, an item made at a target name
// while the run goes on.
struct TrialResult
{
    int items = 0;        // items on disk at the start
    int lost = 0;         // items missing, doubled or out of their folder after a step
    int renamed = 0;      // renames the run made
    bool fromEngine = false; // the new names came from random rules
    bool refused = false;    // the duplicate check refused the run
    QStringList problems; // every difference from the model, readable
};

TrialResult RunRandomTrial(quint64 seed);
