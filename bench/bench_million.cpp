// SPDX-License-Identifier: GPL-3.0-or-later
// A million rows. The fill: the 1,000,000 files of one folder dropped on the
// shown window's list, as a file manager hands over a folder's files chosen
// all at once, until the list is painted with them, against the floor of
// listing the folder with one lstat per file (readdir, then lstat by the
// file's whole path), the two in turn. The memory: the peak resident memory
// of a process whose shown window lists the million rows, added through
// MainWindow::AddItem one path at a time, so that no list of a million
// paths, the benchmark's or a drop's, is in it.
//
// Each fill runs in a process of its own, this program started again with
// "--fill drop|add <folder> <count>", so that its peak is the window's
// alone. The files live in memory (/dev/shm) where the system has it.
#include "app/mainwindow/MainWindow.h"
#include "items/ItemListModel.h"
#include "support/PathBytes.h"

#include "common/Files.h"
#include "common/Memory.h"
#include "common/Setup.h"
#include "common/Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int FileCount = 1000000;
constexpr int Digits = 7;
constexpr int FillRounds = 3;
constexpr int TimeoutMs = 600000;

QString PathOf(const QString& folder, int i)
{
    return folder + QStringLiteral("/f") + QString::number(i).rightJustified(Digits, u'0');
}

struct Filled
{
    double ms = 0; // from the fill's start to the list painted
    int rows = 0;
    double peakMb = 0;
    double grownMb = 0; // the resident memory the rows added
};

// The child: a window shown, the rows added, the list painted; writes
// "filled <ms> <rows> <peak MB> <MB the rows added>".
int Fill(int argc, char** argv, bool drop, const QString& folder, int count)
{
    Bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    MainWindow window{AppServices{}};
    window.show();
    QCoreApplication::processEvents();
    const double shownMb = Bench::ResidentMb();
    QStringList paths;
    if (drop) {
        paths.reserve(count);
        for (int i = 0; i < count; ++i)
            paths.append(PathOf(folder, i));
    }
    QElapsedTimer timer;
    timer.start();
    if (drop) {
        window.Listbox1_DropObject(paths);
    } else {
        for (int i = 0; i < count; ++i)
            window.AddItem(PathOf(folder, i));
    }
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("filled %.1f %d %.1f %.1f\n", ms, window.Items().Count(), Bench::PeakResidentMb(),
                Bench::ResidentMb() - shownMb);
    return 0;
}

std::optional<Filled> FillInChild(const char* how, const QString& folder, int count)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--fill"), QString::fromLatin1(how), folder, QString::number(count)});
    if (!process.waitForFinished(TimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> out = process.readAllStandardOutput().trimmed().split(' ');
    if (out.size() != 5 || out[0] != "filled")
        return std::nullopt;
    return Filled{out[1].toDouble(), out[2].toInt(), out[3].toDouble(), out[4].toDouble()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--fill")
        return Fill(argc, argv, QByteArray(argv[2]) == "drop", PathBytes::Decode(argv[3]),
                    QByteArray(argv[4]).toInt());

    QCoreApplication app(argc, argv);
    Bench::NumberedFiles files(QStringLiteral("f"), QString(), FileCount, Bench::FileSizes::Empty, Digits,
                               Bench::MemoryFolder());
    if (!Bench::ReportMade(files, FileCount))
        return 1;
    files.ForgetPaths();
    const QString folder = files.Folder();
    Bench::PrintLine(QStringLiteral("file system of the files: ") + Bench::FileSystemOf(folder));

    std::vector<double> floors;
    std::vector<double> fills;
    std::vector<double> ratios;
    double dropPeakMb = 0;
    for (int round = 0; round < FillRounds; ++round) {
        const double floorMs = Bench::ListWithLstat(PathBytes::EncodeLossy(folder), FileCount);
        const std::optional<Filled> filled = FillInChild("drop", folder, FileCount);
        if (floorMs < 0 || !filled || filled->rows != FileCount) {
            std::fprintf(stderr, "the floor or a drop of %d files failed\n", FileCount);
            return 1;
        }
        floors.push_back(floorMs);
        fills.push_back(filled->ms);
        ratios.push_back(filled->ms / floorMs);
        dropPeakMb = filled->peakMb;
        Bench::PrintLine(QStringLiteral("round %1: drop %2 ms, floor %3 ms")
                             .arg(round + 1)
                             .arg(filled->ms, 0, 'f', 0)
                             .arg(floorMs, 0, 'f', 0));
    }
    Bench::PrintLine(QStringLiteral("a drop of %1 files, painted: median %2 ms; their folder listed with one "
                                    "lstat per file: median %3 ms; peak memory of the drop %4 MB")
                         .arg(FileCount)
                         .arg(Bench::Median(fills), 0, 'f', 0)
                         .arg(Bench::Median(floors), 0, 'f', 0)
                         .arg(dropPeakMb, 0, 'f', 1));

    const std::optional<Filled> added = FillInChild("add", folder, FileCount);
    if (!added || added->rows != FileCount) {
        std::fprintf(stderr, "adding %d files one by one failed\n", FileCount);
        return 1;
    }
    Bench::PrintLine(QStringLiteral("%1 files added one by one in %2 ms, peak memory %3 MB, %4 bytes a row")
                         .arg(FileCount)
                         .arg(added->ms, 0, 'f', 0)
                         .arg(added->peakMb, 0, 'f', 1)
                         .arg(added->grownMb * 1024 * 1024 / FileCount, 0, 'f', 0));

    Bench::PrintFigure(QStringLiteral("P2_fill_1m_ratio"), Bench::Median(ratios), QStringLiteral("x"), 2);
    Bench::PrintFigure(QStringLiteral("P4_rss_1m_mb"), added->peakMb, QStringLiteral("MB"));
    return 0;
}
