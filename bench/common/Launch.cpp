// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Launch.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>

namespace Bench {
namespace {

constexpr int TimeoutMs = 120000;

// Takes exactly three words. With started at 5000, "shown 5350 12" gives 350 ms and 12 rows.
std::optional<Shown> ReadShown(const QByteArray& line, qint64 started)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 3 || words[0] != "shown")
        return std::nullopt;
    bool msOk = false;
    bool rowsOk = false;
    const qint64 shown = words[1].toLongLong(&msOk);
    const int rows = words[2].toInt(&rowsOk);
    if (!msOk || !rowsOk)
        return std::nullopt;
    return Shown{shown - started, rows};
}

} // namespace

std::optional<Shown> LaunchUntilShown(const QString& program, const QProcessEnvironment& environment,
                                      const QStringList& arguments, const QString& folder, AfterShown after)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // Wall-clock time, since the report comes from another process and counts from the same epoch;
    // read before the start, so that creating the process is measured too.
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    process.start(program, arguments);
    if (after == AfterShown::Quits) {
        if (!process.waitForFinished(TimeoutMs) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return std::nullopt;
        // The report must be the whole output: a further line would stick to the last word and
        // make its number unreadable.
        return ReadShown(process.readAllStandardOutput(), started);
    }
    const QDeadlineTimer deadline(TimeoutMs);
    // One wake-up may bring only part of a line, so this waits on until a whole line is there, the
    // program has ended or the shared deadline has passed.
    while (!process.canReadLine() && !deadline.hasExpired() && process.state() != QProcess::NotRunning)
        process.waitForReadyRead(int(deadline.remainingTime()));
    const std::optional<Shown> shown = ReadShown(process.readLine(), started);
    process.kill();
    // Waits for the killed program to be gone, so that it does not run on into the next launch.
    process.waitForFinished(TimeoutMs);
    return shown;
}

} // namespace Bench
