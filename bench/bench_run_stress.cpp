// SPDX-License-Identifier: GPL-3.0-or-later
// Many randomized renaming runs and undos on real temporary folders, each
// checked against a model of the disk. Nothing may be lost.
//   bench_run_stress [--trials N] [--seed S]
#include "common/RunTrial.h"
#include "common/Setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    long long trials = 10000;
    unsigned long long seed = 20240309;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--trials") == 0)
            trials = std::stoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::stoull(argv[i + 1]);
    }

    // The trials set the preference "Logging": keep them away from the
    // user's own preferences.
    const Bench::PrivateHome home;
    if (!home.IsValid())
        return 2;
    QCoreApplication app(argc, argv);

    QElapsedTimer timer;
    timer.start();
    long long items = 0;
    long long renamed = 0;
    long long lost = 0;
    long long mismatched = 0;
    long long fromEngine = 0;
    long long refused = 0;
    for (long long trial = 0; trial < trials; ++trial) {
        const TrialResult result = RunRandomTrial(seed + quint64(trial));
        items += result.items;
        renamed += result.renamed;
        lost += result.lost;
        fromEngine += result.fromEngine ? 1 : 0;
        refused += result.refused ? 1 : 0;
        if (!result.problems.isEmpty()) {
            ++mismatched;
            if (mismatched <= 5)
                std::printf("trial %lld (seed %llu):\n  %s\n", trial, seed + quint64(trial),
                            qPrintable(result.problems.mid(0, 10).join(QStringLiteral("\n  "))));
        }
    }

    std::printf("Randomized runs and undos: %lld trials from seed %llu in %.1f s\n", trials, seed,
                double(timer.elapsed()) / 1000.0);
    std::printf("  %lld items made, %lld renamed by the runs\n", items, renamed);
    std::printf("  %lld trials took their names from random rules of the rename engine\n", fromEngine);
    std::printf("  %lld trials refused by the duplicate check\n", refused);
    std::printf("  %lld trials differed from the model, %lld items lost, doubled or moved\n", mismatched, lost);
    std::printf("FIGURE R1_trials %lld trials\n", trials);
    std::printf("FIGURE R1_lost %lld items\n", lost);
    return lost == 0 && mismatched == 0 ? 0 : 1;
}
