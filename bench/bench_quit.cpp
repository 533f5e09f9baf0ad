// SPDX-License-Identifier: GPL-3.0-or-later
// Quitting: from the main window on the screen to the end of the process,
// with a saved rule set and preferences, against the same for a bare Qt
// Widgets window that the benchmark builds (bare-window). Each launch runs
// in a home of its own past the first run, on the offscreen platform. The
// program's start probe (TESSIVAR_START_PROBE) writes the moment its window
// is first exposed and then quits as the Quit command does, through the
// closing step that saves; the bare window reports and quits the same way.
// The benchmark takes the moment the process has ended.
#include "common/Setup.h"
#include "common/Timing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kLaunches = 11;
constexpr int kTimeoutMs = 60000;

// From the window shown to the process gone, in milliseconds.
std::optional<double> ShownToExit(const QString& program, const QTemporaryDir& home)
{
    QProcess process;
    process.setProcessEnvironment(Bench::ProbedLaunchEnvironment(home));
    process.start(program, {});
    if (!process.waitForFinished(kTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    const qint64 ended = QDateTime::currentMSecsSinceEpoch();
    const QList<QByteArray> out = process.readAllStandardOutput().trimmed().split(' ');
    bool ok = false;
    const qint64 shown = out.size() == 3 && out[0] == "shown" ? out[1].toLongLong(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return double(ended - shown);
}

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

    // One launch of each first, untimed: it warms the file cache, and the
    // program's writes the rule set and the preferences that every later
    // launch loads and saves again.
    if (!ShownToExit(program, home) || !ShownToExit(bare, home)) {
        Bench::PrintLine(QStringLiteral("a program did not start: ") + program + QStringLiteral(", ") + bare);
        return 1;
    }
    if (!QFileInfo::exists(home.filePath(QStringLiteral("Documents/Tessivar Rename.vollix")))) {
        Bench::PrintLine(QStringLiteral("the first launch saved no rule set"));
        return 1;
    }
    // The two take turns, so that a change in the machine's load meets both.
    std::vector<double> quits;
    std::vector<double> bareQuits;
    for (int i = 0; i < kLaunches; ++i) {
        const std::optional<double> quit = ShownToExit(program, home);
        const std::optional<double> bareQuit = ShownToExit(bare, home);
        if (!quit || !bareQuit) {
            Bench::PrintLine(QStringLiteral("a launch failed"));
            return 1;
        }
        quits.push_back(*quit);
        bareQuits.push_back(*bareQuit);
    }
    const double median = Bench::Median(quits);
    const double bareMedian = Bench::Median(bareQuits);
    Bench::PrintLine(
        QStringLiteral("Window shown to process exit, %1 launches each (offscreen):").arg(kLaunches));
    Bench::PrintLine(
        QStringLiteral("  the program, saved rule set and preferences: median %1 ms").arg(median));
    Bench::PrintLine(QStringLiteral("  a bare Qt Widgets window: median %1 ms").arg(bareMedian));
    Bench::PrintFigure(QStringLiteral("P5_quit_ratio"), median / std::max(bareMedian, 1.0),
                       QStringLiteral("x"), 2);
    return 0;
}
