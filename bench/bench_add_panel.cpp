// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a folder of 100,000 files in the Add panel: from the moment the
// panel is told to open it until its list has been painted, against the
// floor of listing that folder with one lstat per file (readdir, then lstat
// by the file's whole path), timed in turn within one run. Between rounds
// the panel goes back to a small folder, so that each round lists anew.
#include "app/addpanel/AddFilesDialog.h"
#include "support/PathBytes.h"

#include "common/Files.h"
#include "common/Setup.h"
#include "common/Timing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

constexpr int FileCount = 100000;
constexpr int Rounds = 7;

// Counts the paintings of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};

// Handles events until the widget has been painted after paints paintings;
// false when that takes longer than a minute.
bool WaitForPaint(const PaintCounter& counter, int paints)
{
    const QDeadlineTimer deadline(60000);
    while (counter.Count() == paints) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::UseOffscreenUnlessSet();
    const Bench::PrivateHome home;
    QApplication app(argc, argv);
    if (!home.IsValid()) {
        std::fprintf(stderr, "cannot make a home folder\n");
        return 1;
    }

    Bench::NumberedFiles files(QStringLiteral("file_"), QStringLiteral(".txt"), FileCount,
                               Bench::FileSizes::Assorted);
    if (!Bench::ReportMade(files, FileCount))
        return 1;
    files.ForgetPaths();
    QTemporaryDir small;
    if (!small.isValid()) {
        std::fprintf(stderr, "cannot make a small folder\n");
        return 1;
    }
    const QString smallFolder = QDir(small.path()).canonicalPath();
    const QString bigFolder = QDir(files.Folder()).canonicalPath();

    AddFilesDialog panel(nullptr, smallFolder);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel)) {
        std::fprintf(stderr, "the panel is not shown\n");
        return 1;
    }
    auto* list = panel.findChild<QTableView*>(QStringLiteral("listView"));
    if (list == nullptr) {
        std::fprintf(stderr, "the panel has no list\n");
        return 1;
    }
    const PaintCounter painted(list->viewport());
    QCoreApplication::processEvents();

    std::vector<double> floors;
    std::vector<double> opens;
    std::vector<double> ratios;
    for (int round = 0; round < Rounds; ++round) {
        const double floorMs = Bench::ListWithLstat(PathBytes::EncodeLossy(bigFolder), FileCount);
        if (floorMs < 0) {
            std::fprintf(stderr, "cannot list %s\n", qPrintable(bigFolder));
            return 1;
        }
        int paints = painted.Count();
        if (!panel.SetFolder(smallFolder) || !WaitForPaint(painted, paints)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(smallFolder));
            return 1;
        }
        paints = painted.Count();
        QElapsedTimer timer;
        timer.start();
        const bool opened = panel.SetFolder(bigFolder);
        const bool shown = opened && WaitForPaint(painted, paints);
        const double openMs = double(timer.nsecsElapsed()) / 1e6;
        if (!shown || list->model()->rowCount() != FileCount) {
            std::fprintf(stderr, "the panel lists %d rows, not %d\n", list->model()->rowCount(), FileCount);
            return 1;
        }
        floors.push_back(floorMs);
        opens.push_back(openMs);
        ratios.push_back(openMs / floorMs);
        std::printf("round %d: listed with lstat in %.1f ms, opened in the panel and shown in %.1f ms\n",
                    round + 1, floorMs, openMs);
    }
    // A click on the Size heading: the listing sorted anew and shown.
    int paints = painted.Count();
    QElapsedTimer sortTimer;
    sortTimer.start();
    list->sortByColumn(1, Qt::AscendingOrder);
    if (!WaitForPaint(painted, paints)) {
        std::fprintf(stderr, "the sorted list is not shown\n");
        return 1;
    }
    std::printf("sorted by size and shown in %.1f ms\n", double(sortTimer.nsecsElapsed()) / 1e6);
    std::printf("a folder of %d files opened in the panel and shown: median %.1f ms; listed with one "
                "lstat per file: median %.1f ms (%d rounds)\n",
                FileCount, Bench::Median(opens), Bench::Median(floors), Rounds);

    Bench::PrintFigure(QStringLiteral("P2_panel_100k_ms"), Bench::Median(opens), QStringLiteral("ms"));
    std::printf("FIGURE P2_panel_ratio %.2f x\n", Bench::Median(ratios));
    return 0;
}
