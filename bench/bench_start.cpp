// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from starting the built program to its main window on the
// screen, with an empty list and with 100,000 files named on its command
// line. Each launch runs the real executable in a home of its own (past its
// first run, so no notice) on the offscreen platform; the program's start
// probe (TESSIVAR_START_PROBE) writes the moment its window is first on the
// screen, its first frame painted with its rows listed, and the number of
// rows, and then quits.
//
// 100,000 arguments must fit the system's limit on a command line (ARG_MAX,
// 2 MiB here, which counts every argument's bytes, its end and its pointer):
// the files are named by six characters, f00000 to f99999, and the program
// runs in their folder with the bare names as arguments, 1.5 MB in all.
#include "common/Files.h"
#include "common/Setup.h"
#include "common/Timing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kLaunches = 11;
constexpr int kCommandLineLaunches = 5;
constexpr int kCommandLineFiles = 100000;
constexpr int kTimeoutMs = 120000;

struct Launched
{
    qint64 ms = 0; // from the start of the launch to its window shown
    int rows = 0;
};

std::optional<Launched> OneLaunch(const QString& program, const QTemporaryDir& home,
                                  const QStringList& arguments = {}, const QString& folder = {})
{
    QProcess process;
    process.setProcessEnvironment(Bench::ProbedLaunchEnvironment(home));
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    process.start(program, arguments);
    if (!process.waitForFinished(kTimeoutMs) || process.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> out = process.readAllStandardOutput().trimmed().split(' ');
    if (out.size() != 3 || out[0] != "shown")
        return std::nullopt;
    bool msOk = false;
    bool rowsOk = false;
    const qint64 shown = out[1].toLongLong(&msOk);
    const int rows = out[2].toInt(&rowsOk);
    if (!msOk || !rowsOk)
        return std::nullopt;
    return Launched{shown - started, rows};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tessivar-rename");
    QTemporaryDir home;
    if (!Bench::MakeLaunchHome(home))
        return 2;

    // One launch first, untimed: it warms the file cache and writes the
    // rule set and the window's place as every later launch finds them.
    if (!OneLaunch(program, home)) {
        Bench::PrintLine(QStringLiteral("the program did not start: ") + program);
        return 1;
    }
    std::vector<qint64> times;
    for (int i = 0; i < kLaunches; ++i) {
        const std::optional<Launched> launched = OneLaunch(program, home);
        if (!launched) {
            Bench::PrintLine(QStringLiteral("a launch failed"));
            return 1;
        }
        times.push_back(launched->ms);
    }
    std::sort(times.begin(), times.end());
    Bench::PrintLine(QStringLiteral("Start-up to the main window shown, empty list, %1 launches (offscreen):")
                         .arg(kLaunches));
    Bench::PrintLine(QStringLiteral("  fastest %1 ms, median %2 ms, slowest %3 ms")
                         .arg(times.front())
                         .arg(times[times.size() / 2])
                         .arg(times.back()));
    Bench::PrintFigure(QStringLiteral("P5_start_ms"), double(times[times.size() / 2]), QStringLiteral("ms"));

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
        const std::optional<Launched> launched = OneLaunch(program, home, names, files.Folder());
        if (!launched || launched->rows != kCommandLineFiles) {
            Bench::PrintLine(launched ? QStringLiteral("a launch listed %1 rows").arg(launched->rows)
                                      : QStringLiteral("a launch with files failed"));
            return 1;
        }
        if (i > 0)
            withFiles.push_back(double(launched->ms));
    }
    std::sort(withFiles.begin(), withFiles.end());
    Bench::PrintLine(QStringLiteral("Start-up to the main window shown with %1 files on the command line, "
                                    "%2 launches: fastest %3 ms, median %4 ms, slowest %5 ms")
                         .arg(kCommandLineFiles)
                         .arg(kCommandLineLaunches)
                         .arg(withFiles.front())
                         .arg(Bench::Median(withFiles))
                         .arg(withFiles.back()));
    Bench::PrintFigure(QStringLiteral("P2_cmdline_100k_ms"), Bench::Median(withFiles), QStringLiteral("ms"));
    return 0;
}
