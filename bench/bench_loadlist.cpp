// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the saved item list back at start: 100,000 real files listed in the
// saved list file, loaded with MainWindow::LoadList(0) into a shown window
// until its list holds them all. The lines become rows in one batch, each
// item looked up once; the duplicate check is one look-up in the list's
// index, so the load grows with the number of lines, not with its square.
#include "app/MainWindow.h"
#include "items/ItemListModel.h"
#include "items/SavedItemList.h"
#include "support/SupPrefs.h"

#include "common/Files.h"
#include "common/Setup.h"
#include "common/Timing.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int FileCount = 100000;

} // namespace

int main(int argc, char** argv)
{
    Bench::UseOffscreenUnlessSet();
    const Bench::PrivateHome home;
    if (!home.IsValid()) {
        std::fprintf(stderr, "cannot make a temporary home\n");
        return 1;
    }
    QApplication app(argc, argv);

    const Bench::NumberedFiles files(QStringLiteral("item_"), QStringLiteral(".dat"), FileCount,
                                     Bench::FileSizes::Empty);
    if (!files.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(files.Error()));
        return 1;
    }
    const QStringList& paths = files.Paths();
    Bench::PrintLine(QStringLiteral("created %1 files in %2 ms").arg(FileCount).arg(files.MadeMs()));

    SupPrefs::PutPref(QStringLiteral("Save"), QStringLiteral("True"));
    if (!SavedItemList::Write(SavedItemList::FileName(), paths)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(SavedItemList::FileName()));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const int lines = int(SavedItemList::ItemLines(SavedItemList::FileName()).size());
    Bench::PrintLine(
        QStringLiteral("the file alone: %1 item lines read in %2 ms").arg(lines).arg(timer.elapsed()));

    MainWindow window{AppServices{}};
    window.show();
    QCoreApplication::processEvents();
    bool complete = true;
    const double loadMs = Bench::MedianMs(3, [&] {
        window.LoadList(0);
        complete = complete && window.Items().Count() == FileCount;
    });
    if (!complete) {
        std::fprintf(stderr, "the window lists %d rows, not %d\n", window.Items().Count(), FileCount);
        return 1;
    }
    timer.restart();
    QCoreApplication::processEvents();
    Bench::PrintLine(QStringLiteral("LoadList(0) of %1 saved paths: %2 ms (median of 3), shown %3 ms later")
                         .arg(FileCount)
                         .arg(loadMs, 0, 'f', 0)
                         .arg(timer.elapsed()));
    Bench::PrintFigure(QStringLiteral("P2_loadlist_100k_ms"), loadMs, QStringLiteral("ms"));
    return 0;
}
