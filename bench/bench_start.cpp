// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from starting the built program to its main window on the
// screen with an empty list. Each launch runs the real executable in a home
// of its own (past its first run, so no notice) on the offscreen platform;
// the program's start probe (TESSIVAR_START_PROBE) writes the moment its
// window is first exposed and then quits.
#include "common/Timing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kLaunches = 11;
constexpr int kTimeoutMs = 30000;

// Milliseconds from the start of one launch to its window shown.
std::optional<qint64> OneLaunch(const QString& program, const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSIVAR_START_PROBE"), QStringLiteral("1"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    QProcess process;
    process.setProcessEnvironment(environment);
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    process.start(program, {});
    if (!process.waitForFinished(kTimeoutMs) || process.exitCode() != 0)
        return std::nullopt;
    const QByteArray out = process.readAllStandardOutput().trimmed();
    if (!out.startsWith("shown "))
        return std::nullopt;
    bool ok = false;
    const qint64 shown = out.mid(6).toLongLong(&ok);
    return ok ? std::optional<qint64>(shown - started) : std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tessivar-rename");
    QTemporaryDir home;
    if (!home.isValid() || !QDir().mkpath(home.filePath(QStringLiteral(".config")))
        || !QDir().mkdir(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return 2;
    QFile prefs(home.filePath(QStringLiteral(".config/tessivar-rename.prefs")));
    if (!prefs.open(QIODevice::WriteOnly))
        return 2;
    prefs.write("ShowNotice=False\nSave=False\n");
    prefs.close();

    // One launch first, untimed: it warms the file cache and writes the
    // rule set and the window's place as every later launch finds them.
    if (!OneLaunch(program, home)) {
        Bench::PrintLine(QStringLiteral("the program did not start: ") + program);
        return 1;
    }
    std::vector<qint64> times;
    for (int i = 0; i < kLaunches; ++i) {
        const std::optional<qint64> ms = OneLaunch(program, home);
        if (!ms) {
            Bench::PrintLine(QStringLiteral("a launch failed"));
            return 1;
        }
        times.push_back(*ms);
    }
    std::sort(times.begin(), times.end());
    Bench::PrintLine(QStringLiteral("Start-up to the main window shown, empty list, %1 launches (offscreen):")
                         .arg(kLaunches));
    Bench::PrintLine(QStringLiteral("  fastest %1 ms, median %2 ms, slowest %3 ms")
                         .arg(times.front())
                         .arg(times[times.size() / 2])
                         .arg(times.back()));
    Bench::PrintFigure(QStringLiteral("P5_start_ms"), double(times[times.size() / 2]), QStringLiteral("ms"));
    return 0;
}
