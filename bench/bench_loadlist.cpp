// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the saved item list back at start: the built program started with
// the preference Save on and a saved list of 100,000 real files, from the
// start of the launch to its window's first frame that shows the rows, into
// the empty list of a new process. Each launch runs in a home of its own
// (past its first run, so no notice) on the offscreen platform; the
// program's start probe (TESSIVAR_START_PROBE) writes the moment the frame
// has been painted. The program is then ended at once: its quit would ask
// before saving so long a list, and the next launch finds the list as it
// was. The lines become rows in one batch, each item looked up once; the
// duplicate check is one look-up in the list's index, so the load grows
// with the number of lines, not with its square.
#include "items/SavedItemList.h"

#include "common/Files.h"
#include "common/Launch.h"
#include "common/Setup.h"
#include "common/Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int FileCount = 100000;
constexpr int Launches = 5;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tessivar-rename");
    QTemporaryDir home;
    if (!Bench::MakeLaunchHome(home, true) || !QDir().mkpath(home.filePath(QStringLiteral("Documents")))) {
        std::fprintf(stderr, "cannot make a home for the launches\n");
        return 2;
    }
    const Bench::NumberedFiles files(QStringLiteral("item_"), QStringLiteral(".dat"), FileCount,
                                     Bench::FileSizes::Empty);
    if (!files.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(files.Error()));
        return 1;
    }
    Bench::PrintLine(QStringLiteral("created %1 files in %2 ms").arg(FileCount).arg(files.MadeMs()));
    const QString saved = home.filePath(QStringLiteral("Documents/Tessivar Rename.items"));
    if (!SavedItemList::Write(saved, files.Paths()).Saved()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(saved));
        return 1;
    }

    const QProcessEnvironment environment = Bench::ProbedLaunchEnvironment(home);
    std::vector<double> times;
    // The first launch, untimed, warms the file cache.
    for (int i = 0; i <= Launches; ++i) {
        const std::optional<Bench::Shown> launched = Bench::LaunchUntilShown(program, environment, {}, {},
                                                                             Bench::AfterShown::Kill);
        if (!launched || launched->rows != FileCount) {
            std::fprintf(stderr, "a launch listed %d rows, not %d\n", launched ? launched->rows : -1,
                         FileCount);
            return 1;
        }
        if (i > 0)
            times.push_back(double(launched->ms));
    }
    const double median = Bench::Median(times);
    Bench::PrintLine(
        QStringLiteral("Start-up with a saved list of %1 items to the first frame that shows them, "
                       "%2 launches: median %3 ms")
            .arg(FileCount)
            .arg(Launches)
            .arg(median, 0, 'f', 0));
    Bench::PrintFigure(QStringLiteral("P2_loadlist_100k_ms"), median, QStringLiteral("ms"));
    return 0;
}
