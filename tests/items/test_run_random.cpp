// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FuseVolume.h"
#include "common/RunTrial.h"

#include <gtest/gtest.h>

namespace {

constexpr quint64 Seed = 20240309;

// Runs the trials from Seed on, and checks that each went as its model says;
// counts in lies the calls that went through and reported an error.
void RunTrials(int trials, const QString& folder = {}, const VolumeTraits& traits = {}, bool lying = false,
               int* lies = nullptr)
{
    int items = 0;
    int renamed = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const TrialResult result = RunRandomTrial(Seed + quint64(trial), folder, traits, lying);
        items += result.items;
        renamed += result.renamed;
        if (lies != nullptr)
            *lies += result.lies;
        EXPECT_EQ(result.lost, 0) << "trial " << trial;
        ASSERT_TRUE(result.problems.isEmpty())
            << "trial " << trial << " (seed " << Seed + quint64(trial) << "):\n"
            << result.problems.mid(0, 20).join(u'\n').toStdString();
    }
    // The trials must exercise the run, not only its refusals.
    EXPECT_GT(renamed, items / 4);
}

// Random runs and undos on real folders: nothing may be lost, doubled, moved
// out of its folder or overwritten, and rows, undo record and fail log must
// say what happened on disk.
TEST(RandomRuns, NothingIsLostAndEverythingIsAccountedFor)
{
    RunTrials(300);
}

// The same on a file system that reports an error for some of the calls
// that went through (a network or FUSE file system losing its connection
// before the reply), with or without the no-replace flag and hard links.
TEST(RandomRuns, WhereCallsThatWentThroughReportAnErrorNothingIsLostEither)
{
    int lies = 0;
    RunTrials(300, {}, {}, true, &lies);
    EXPECT_GT(lies, 300);
}

// The same on exFAT through FUSE: no no-replace flag, no hard links, letter
// case ignored with an inode number for each spelling, names refused.
TEST(RandomRuns, OnExfatNothingIsLostEither)
{
    const FuseVolume volume(VolumeKind::Exfat);
    if (!volume.IsMounted()) {
        if (volume.Faulty())
            FAIL() << volume.Reason().toStdString();
        GTEST_SKIP() << "cannot mount exFAT: " << volume.Reason().toStdString();
    }
    RunTrials(200, volume.Path(), TraitsOf(VolumeKind::Exfat));
}

// The same on sshfs, which numbers items itself and renumbers a file at
// every rename: items are known by their type, size and time there.
TEST(RandomRuns, OnSshfsNothingIsLostEither)
{
    const FuseVolume volume(VolumeKind::Sshfs);
    if (!volume.IsMounted()) {
        if (volume.Faulty())
            FAIL() << volume.Reason().toStdString();
        GTEST_SKIP() << "cannot mount sshfs: " << volume.Reason().toStdString();
    }
    RunTrials(40, volume.Path(), TraitsOf(VolumeKind::Sshfs));
}

} // namespace
