// SPDX-License-Identifier: GPL-3.0-or-later
// Adding 100,000 files to the item list, the way a drop or the saved list
// brings them: one MainWindow::AddItem per path, into the shown window's list,
// the count refreshed after each. For comparison, the rows made first and
// appended to a model in one insertion, and appended one by one.
#include "app/MainWindow.h"
#include "items/ItemIcons.h"
#include "items/ItemListModel.h"
#include "items/ItemRowFactory.h"

#include "common/Files.h"
#include "common/Setup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileIconProvider>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FileCount = 100000;

// The process's peak resident memory in MB (VmHWM), or -1.
double PeakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return -1.0;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);

    const Bench::NumberedFiles files(QStringLiteral("file_"), QStringLiteral(".txt"), FileCount,
                                     Bench::FileSizes::Assorted);
    if (!files.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(files.Error()));
        return 1;
    }
    const QStringList& paths = files.Paths();
    std::printf("created %d files in %s in %lld ms\n", FileCount, qPrintable(files.Folder()),
                files.MadeMs());
    QElapsedTimer timer;

    // The window first, so that the peak memory is the window's alone.
    double addMs = 0;
    double peakMb = 0;
    {
        MainWindow window;
        window.show();
        QCoreApplication::processEvents();
        timer.start();
        for (const QString& path : std::as_const(paths))
            window.AddItem(path);
        addMs = double(timer.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
        peakMb = PeakResidentMb();
        const ItemListModel& model = window.Items();
        if (model.Count() != FileCount) {
            std::fprintf(stderr, "the window lists %d rows, not %d\n", model.Count(), FileCount);
            return 1;
        }
        std::printf("through the window: %.0f ms, shown after %lld ms\n", addMs, timer.elapsed());
        std::printf("second row: %s | %s | %s | %s\n", qPrintable(model.Row(1).originalName),
                    qPrintable(ItemListModel::SizeText(model.Row(1))),
                    qPrintable(model.ModifiedText(model.Row(1))),
                    qPrintable(model.Row(1).folder));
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

    std::printf("FIGURE P2_add_100k_ms %.0f ms\n", addMs);
    std::printf("FIGURE P4_rss_100k_mb %.1f MB\n", peakMb);
    return 0;
}
