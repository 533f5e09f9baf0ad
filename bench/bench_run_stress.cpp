// SPDX-License-Identifier: GPL-3.0-or-later
// Many randomized renaming runs and undos on real temporary folders, each
// checked against a model of the disk, on the ordinary file system, on the
// ordinary file system played as one that reports an error for some of the
// calls that went through (a network or FUSE file system), on an exFAT
// volume mounted through FUSE, and on a folder mounted through sshfs from an
// SSH server on the loopback address, which the trials reach over the
// network and so take longest. Nothing may be lost.
//   bench_run_stress [--trials N] [--sshfs-trials N] [--seed S]
#include "common/FuseVolume.h"
#include "common/RunTrial.h"
#include "common/Setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Totals
{
    long long items = 0;
    long long renamed = 0;
    long long lost = 0;
    long long mismatched = 0;
    long long fromEngine = 0;
    long long refused = 0;
    long long lies = 0;
};

Totals RunTrials(const char* where, long long trials, unsigned long long seed, const QString& folder,
                 const VolumeTraits& traits, bool lying = false)
{
    QElapsedTimer timer;
    timer.start();
    Totals totals;
    for (long long trial = 0; trial < trials; ++trial) {
        const TrialResult result = RunRandomTrial(seed + quint64(trial), folder, traits, lying);
        totals.items += result.items;
        totals.renamed += result.renamed;
        totals.lost += result.lost;
        totals.fromEngine += result.fromEngine ? 1 : 0;
        totals.refused += result.refused ? 1 : 0;
        totals.lies += result.lies;
        if (!result.problems.isEmpty()) {
            ++totals.mismatched;
            if (totals.mismatched <= 5)
                std::printf("%s trial %lld (seed %llu):\n  %s\n", where, trial, seed + quint64(trial),
                            qPrintable(result.problems.mid(0, 10).join(QStringLiteral("\n  "))));
        }
    }
    std::printf("Randomized runs and undos %s: %lld trials from seed %llu in %.1f s\n", where, trials, seed,
                double(timer.elapsed()) / 1000.0);
    std::printf("  %lld items made, %lld renamed by the runs\n", totals.items, totals.renamed);
    std::printf("  %lld trials took their names from random rules of the rename engine\n", totals.fromEngine);
    std::printf("  %lld trials refused by the duplicate check\n", totals.refused);
    if (lying)
        std::printf("  %lld calls went through and reported an error\n", totals.lies);
    std::printf("  %lld trials differed from the model, %lld items lost, doubled or moved\n",
                totals.mismatched, totals.lost);
    return totals;
}

} // namespace

int main(int argc, char** argv)
{
    long long trials = 10000;
    long long sshfsTrials = 1000;
    unsigned long long seed = 20240309;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--trials") == 0)
            trials = std::stoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--sshfs-trials") == 0)
            sshfsTrials = std::stoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::stoull(argv[i + 1]);
    }

    // The trials run under a home of their own, away from the user's files.
    const Bench::PrivateHome home;
    if (!home.IsValid())
        return 2;
    QCoreApplication app(argc, argv);

    const Totals ordinary = RunTrials("in the temporary folder", trials, seed, {}, {});
    const Totals lying = RunTrials("where calls that went through report an error", trials, seed, {}, {},
                                   true);
    const FuseVolume volume(VolumeKind::Exfat, 64);
    if (!volume.IsMounted()) {
        std::printf("cannot mount an exFAT volume: %s\n", qPrintable(volume.Reason()));
        return 2;
    }
    const Totals fuse = RunTrials("on exFAT through FUSE", trials, seed, volume.Path(),
                                  TraitsOf(VolumeKind::Exfat));
    const FuseVolume sshfs(VolumeKind::Sshfs);
    if (!sshfs.IsMounted()) {
        std::printf("cannot mount sshfs: %s\n", qPrintable(sshfs.Reason()));
        return 2;
    }
    const Totals remote = RunTrials("on sshfs", sshfsTrials, seed, sshfs.Path(), TraitsOf(VolumeKind::Sshfs));

    std::printf("FIGURE R1_trials %lld trials\n", trials);
    std::printf("FIGURE R1_lost %lld items\n", ordinary.lost);
    std::printf("FIGURE R1_lying_trials %lld trials\n", trials);
    std::printf("FIGURE R1_lying_lost %lld items\n", lying.lost);
    std::printf("FIGURE R1_fuse_trials %lld trials\n", trials);
    std::printf("FIGURE R1_fuse_lost %lld items\n", fuse.lost);
    std::printf("FIGURE R1_sshfs_trials %lld trials\n", sshfsTrials);
    std::printf("FIGURE R1_sshfs_lost %lld items\n", remote.lost);
    std::printf("FIGURE R1_sshfs_mismatched %lld trials\n", remote.mismatched);
    const bool clean = ordinary.lost == 0 && ordinary.mismatched == 0 && lying.lost == 0
                       && lying.mismatched == 0 && fuse.lost == 0 && fuse.mismatched == 0 && remote.lost == 0
                       && remote.mismatched == 0;
    return clean ? 0 : 1;
}
