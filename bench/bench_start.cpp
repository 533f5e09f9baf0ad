// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from starting the built program to its main window's first frame
// painted, with an empty list, against the same for a bare Qt Widgets window
// that the benchmark builds (bare-window), the two taking turns; and with
// 100,000 files named on its command line, to the first frame that shows
// them. Each launch runs the real executable in a home of its own (past its
// first run, so no notice) on the offscreen platform; the program's start
// probe (TESSIVAR_START_PROBE) writes the moment its first frame, its rows
// in it, has been painted, and the number of rows, and then quits.
//
// The empty bare window draws no text; the same window showing one line of
// text is reported beside it, as the least that any window showing words
// takes.
//
// 100,000 arguments must fit the system's limit on a command line (ARG_MAX,
// 2 MiB here, which counts every argument's bytes, its end and its pointer):
// the files are named by six characters, f00000 to f99999, and the program
// runs in their folder with the bare names as arguments, 1.5 MB in all.
#include "common/Files.h"
#include "common/Launch.h"
#include "common/Setup.h"
#include "common/Timing.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kLaunches = 11;
constexpr int kCommandLineLaunches = 5;
constexpr int kCommandLineFiles = 100000;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const QString program = folder + QStringLiteral("/tessivar-rename");
    const QString bare = folder + QStringLiteral("/bare-window");
    QTemporaryDir home;
    if (!Bench::MakeLaunchHome(home))
        return 2;
    const QProcessEnvironment environment = Bench::ProbedLaunchEnvironment(home);

    // One launch of each first, untimed: it warms the file cache, and the
    // program's writes the rule set and the window's place as every later
    // launch finds them.
    if (!Bench::LaunchUntilShown(program, environment) || !Bench::LaunchUntilShown(bare, environment)) {
        Bench::PrintLine(QStringLiteral("a program did not start: ") + program + QStringLiteral(", ") + bare);
        return 1;
    }
    // The two take turns, so that a change in the machine's load meets both.
    std::vector<double> times;
    std::vector<double> bareTimes;
    std::vector<double> textTimes;
    for (int i = 0; i < kLaunches; ++i) {
        const std::optional<Bench::Shown> launched = Bench::LaunchUntilShown(program, environment);
        const std::optional<Bench::Shown> bareLaunched = Bench::LaunchUntilShown(bare, environment);
        const std::optional<Bench::Shown> textLaunched = Bench::LaunchUntilShown(bare, environment,
                                                                                 {QStringLiteral("--text")});
        if (!launched || !bareLaunched || !textLaunched) {
            Bench::PrintLine(QStringLiteral("a launch failed"));
            return 1;
        }
        times.push_back(double(launched->ms));
        bareTimes.push_back(double(bareLaunched->ms));
        textTimes.push_back(double(textLaunched->ms));
    }
    std::sort(times.begin(), times.end());
    const double median = Bench::Median(times);
    const double bareMedian = Bench::Median(bareTimes);
    Bench::PrintLine(
        QStringLiteral("Start-up to the first frame painted, empty list, %1 launches each (offscreen):")
            .arg(kLaunches));
    Bench::PrintLine(QStringLiteral("  the program: fastest %1 ms, median %2 ms, slowest %3 ms")
                         .arg(times.front())
                         .arg(median)
                         .arg(times.back()));
    Bench::PrintLine(QStringLiteral("  a bare Qt Widgets window: median %1 ms").arg(bareMedian));
    const double textMedian = Bench::Median(textTimes);
    Bench::PrintLine(
        QStringLiteral("  the same showing one line of text: median %1 ms (%2 x the bare window)")
            .arg(textMedian)
            .arg(textMedian / std::max(bareMedian, 1.0), 0, 'f', 2));
    Bench::PrintFigure(QStringLiteral("P5_start_ms"), median, QStringLiteral("ms"));
    Bench::PrintFigure(QStringLiteral("P5_start_ratio"), median / std::max(bareMedian, 1.0),
                       QStringLiteral("x"), 2);

    const Bench::NumberedFiles files(QStringLiteral("f"), QString(), kCommandLineFiles,
                                     Bench::FileSizes::Assorted, 5);
    if (!files.Error().isEmpty()) {
        Bench::PrintLine(files.Error());
        return 1;
    }
    QStringList names;
    names.reserve(kCommandLineFiles);
    for (const QString& path : files.Paths())
        names.append(path.mid(path.lastIndexOf(u'/') + 1));
    std::vector<double> withFiles;
    // The first launch, untimed, warms the file cache as the first above.
    for (int i = 0; i <= kCommandLineLaunches; ++i) {
        const std::optional<Bench::Shown> launched = Bench::LaunchUntilShown(program, environment, names,
                                                                             files.Folder());
        if (!launched || launched->rows != kCommandLineFiles) {
            Bench::PrintLine(launched ? QStringLiteral("a launch listed %1 rows").arg(launched->rows)
                                      : QStringLiteral("a launch with files failed"));
            return 1;
        }
        if (i > 0)
            withFiles.push_back(double(launched->ms));
    }
    std::sort(withFiles.begin(), withFiles.end());
    Bench::PrintLine(QStringLiteral("Start-up to the first frame that shows %1 files named on the command "
                                    "line, %2 launches: fastest %3 ms, median %4 ms, slowest %5 ms")
                         .arg(kCommandLineFiles)
                         .arg(kCommandLineLaunches)
                         .arg(withFiles.front())
                         .arg(Bench::Median(withFiles))
                         .arg(withFiles.back()));
    Bench::PrintFigure(QStringLiteral("P2_cmdline_100k_ms"), Bench::Median(withFiles), QStringLiteral("ms"));
    return 0;
}
