// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RunTrial.h"

#include <gtest/gtest.h>

namespace {

constexpr quint64 Seed = 20240309;
constexpr int Trials = 300;

// Random runs and undos on real folders: nothing may be lost, doubled, moved
// out of its folder or overwritten, and rows, undo record and fail log must
// say what happened on disk.
TEST(RandomRuns, NothingIsLostAndEverythingIsAccountedFor)
{
    int items = 0;
    int renamed = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        const TrialResult result = RunRandomTrial(Seed + quint64(trial));
        items += result.items;
        renamed += result.renamed;
        EXPECT_EQ(result.lost, 0) << "trial " << trial;
        ASSERT_TRUE(result.problems.isEmpty())
            << "trial " << trial << " (seed " << Seed + quint64(trial) << "):\n"
            << result.problems.mid(0, 20).join(u'\n').toStdString();
    }
    // The trials must exercise the run, not only its refusals.
    EXPECT_GT(renamed, items / 4);
}

} // namespace
