// SPDX-License-Identifier: GPL-3.0-or-later
// Adding 100,000 files to the item list: one MainWindow::AddItem per path,
// into the shown window's list, the count refreshed after each; and all at
// once as a drop brings them, against the floor of listing their folder with
// one lstat per file (readdir, then lstat by the file's whole path, as the
// program looks its items up), timed in turn within one run. For
// comparison, the rows made first and appended to a model in one insertion,
// and appended one by one.
#include "app/mainwindow/MainWindow.h"
#include "items/ItemIcons.h"
#include "items/ItemListModel.h"
#include "items/ItemRowFactory.h"
#include "support/PathBytes.h"

#include "common/Files.h"
#include "common/Memory.h"
#include "common/Setup.h"
#include "common/Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileIconProvider>

#include <cstdio>
#include <vector>

namespace {

constexpr int FileCount = 100000;
constexpr int DropRounds = 5;

} // namespace

int main(int argc, char** argv)
{
    Bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);

    Bench::NumberedFiles files(QStringLiteral("file_"), QStringLiteral(".txt"), FileCount,
                               Bench::FileSizes::Assorted);
    if (!Bench::ReportMade(files, FileCount))
        return 1;
    QElapsedTimer timer;

    // The memory first, so that the peak is the window's alone: its rows,
    // added one by one, without the benchmark's own list of their paths,
    // which the program never holds once a drop is over.
    files.ForgetPaths();
    double peakMb = 0;
    {
        MainWindow window{AppServices{}};
        window.show();
        QCoreApplication::processEvents();
        const double beforeMb = Bench::ResidentMb();
        for (int i = 0; i < FileCount; ++i)
            window.AddItem(files.PathOf(i));
        QCoreApplication::processEvents();
        peakMb = Bench::PeakResidentMb();
        std::printf("resident memory: %.1f MB with the window shown, %.1f MB with %d rows listed, "
                    "at most %.1f MB\n",
                    beforeMb, Bench::ResidentMb(), window.Items().Count(), peakMb);
    }

    QStringList paths;
    paths.reserve(FileCount);
    for (int i = 0; i < FileCount; ++i)
        paths.append(files.PathOf(i));
    double addMs = 0;
    {
        MainWindow window{AppServices{}};
        window.show();
        QCoreApplication::processEvents();
        timer.start();
        for (const QString& path : std::as_const(paths))
            window.AddItem(path);
        addMs = double(timer.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
        const ItemListModel& model = window.Items();
        if (model.Count() != FileCount) {
            std::fprintf(stderr, "the window lists %d rows, not %d\n", model.Count(), FileCount);
            return 1;
        }
        std::printf("through the window: %.0f ms, shown after %lld ms\n", addMs, timer.elapsed());
        std::printf("second row: %s | %s | %s | %s\n", qPrintable(model.Row(1).originalName),
                    qPrintable(ItemListModel::SizeText(model.Row(1))),
                    qPrintable(model.ModifiedText(model.Row(1))), qPrintable(model.Row(1).folder));
    }

    QFileIconProvider provider;
    {
        ItemListModel model;
        ItemIcons icons(model);
        icons.SetProvider(&provider);
        ItemRowFactory factory(&icons);

        timer.restart();
        std::vector<ItemRow> rows;
        rows.reserve(size_t(paths.size()));
        for (const QString& path : std::as_const(paths)) {
            if (std::optional<ItemRow> row = factory.Make(path))
                rows.push_back(std::move(*row));
        }
        const qint64 madeMs = timer.elapsed();
        const int added = model.AppendRows(std::move(rows));
        if (added != FileCount) {
            std::fprintf(stderr, "the model holds %d rows, not %d\n", model.Count(), FileCount);
            return 1;
        }
        std::printf("model alone: rows made in %lld ms, all appended after %.0f ms\n", madeMs,
                    double(timer.nsecsElapsed()) / 1e6);

        ItemListModel single;
        ItemIcons singleIcons(single);
        singleIcons.SetProvider(&provider);
        ItemRowFactory singleFactory(&singleIcons);
        timer.restart();
        for (const QString& path : std::as_const(paths)) {
            if (std::optional<ItemRow> row = singleFactory.Make(path))
                single.AppendRow(std::move(*row));
        }
        std::printf("model alone, one by one: %lld ms\n", timer.elapsed());
    }

    // A drop into a fresh window, against the floor, in turn.
    std::vector<double> floors;
    std::vector<double> drops;
    std::vector<double> ratios;
    for (int round = 0; round < DropRounds; ++round) {
        const double floorMs = Bench::ListWithLstat(PathBytes::EncodeLossy(files.Folder()), FileCount);
        if (floorMs < 0) {
            std::fprintf(stderr, "cannot list %s\n", qPrintable(files.Folder()));
            return 1;
        }
        MainWindow window{AppServices{}};
        window.show();
        QCoreApplication::processEvents();
        timer.restart();
        window.Listbox1_DropObject(paths);
        QCoreApplication::processEvents();
        const double dropMs = double(timer.nsecsElapsed()) / 1e6;
        if (window.Items().Count() != FileCount) {
            std::fprintf(stderr, "the drop listed %d rows, not %d\n", window.Items().Count(), FileCount);
            return 1;
        }
        floors.push_back(floorMs);
        drops.push_back(dropMs);
        ratios.push_back(dropMs / floorMs);
    }
    std::printf("a drop of %d files, shown: median %.0f ms; their folder listed with one lstat per "
                "file: median %.0f ms (%d rounds)\n",
                FileCount, Bench::Median(drops), Bench::Median(floors), DropRounds);

    std::printf("FIGURE P2_add_100k_ms %.0f ms\n", addMs);
    std::printf("FIGURE P2_add_ratio %.2f x\n", Bench::Median(ratios));
    std::printf("FIGURE P4_rss_100k_mb %.1f MB\n", peakMb);
    return 0;
}
