// SPDX-License-Identifier: GPL-3.0-or-later
// The renaming run and its undo over 10,000 and over 100,000 files of one
// folder, as the user waits for them: started from the shown main window,
// whose item list holds the folder's files with the view attached and
// painting, until the window has handled what the run left to draw. Against a
// bare loop of the same renames as plain C calls.
#include "app/mainwindow/MainWindow.h"
#include "items/ItemListModel.h"
#include "items/RunState.h"
#include "support/Desktop.h"
#include "support/SupPrefs.h"

#include "common/Files.h"
#include "common/Setup.h"
#include "common/Timing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStorageInfo>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdio.h>

namespace {

// Counts the paintings of a widget.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A message box would wait for an answer that never comes: any window that
// the run opens is counted and closed.
class ModalGuard
{
public:
    ModalGuard()
    {
        m_timer.setInterval(200);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++opened;
                modal->close();
            }
        });
        m_timer.start();
    }

    int opened = 0;

private:
    QTimer m_timer;
};

// The names of the files, as the bare loop hands them to the system.
struct BareNames
{
    std::vector<std::string> texts;
    std::vector<const char*> from;
    std::vector<const char*> to;
};

// The bare loop's renames, for each k from path from(k) to path to(k) in
// that order, their names made ready for the system beforehand.
BareNames MakeBareNames(int items, const std::function<QString(int)>& from,
                        const std::function<QString(int)>& to)
{
    BareNames names;
    names.texts.reserve(size_t(2 * items));
    for (int k = 0; k < items; ++k) {
        names.texts.push_back(QFile::encodeName(from(k)).toStdString());
        names.texts.push_back(QFile::encodeName(to(k)).toStdString());
    }
    for (size_t k = 0; k < names.texts.size(); k += 2) {
        names.from.push_back(names.texts[k].c_str());
        names.to.push_back(names.texts[k + 1].c_str());
    }
    return names;
}

// The bare loop's time in milliseconds; how many renames failed in failed.
double BareLoop(const BareNames& names, int& failed)
{
    const size_t count = names.from.size();
    const char* const* from = names.from.data();
    const char* const* to = names.to.data();
    QElapsedTimer timer;
    timer.start();
    for (size_t i = 0; i < count; ++i) {
        if (renameat2(AT_FDCWD, from[i], AT_FDCWD, to[i], RENAME_NOREPLACE) != 0)
            ++failed;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Medians
{
    double run = 0;
    double undo = 0;
    double bare = 0;
    double bareUndo = 0; // the undo's renames, the last first
    int paints = 0;      // of the list's view during the last run
};

// The name of file i: the name it is made with (stem "f"), and the name the
// run gives it (stem "g"), as Bench::NumberedFiles spells them.
QString FileName(const char* stem, int i)
{
    return QString::fromLatin1(stem) + QStringLiteral("%1.txt").arg(i, 6, 10, QChar(u'0'));
}

// Whether the rows name, in their order, the folder's files of stem 0, 1
// ..., and the folder holds those files and no other.
bool AllThere(const MainWindow& window, const QString& folder, int items, const char* stem)
{
    const ItemListModel& model = window.Items();
    QStringList onDisk = QDir(folder).entryList(QDir::Files);
    onDisk.sort();
    if (model.Count() != items || onDisk.size() != items)
        return false;
    for (int i = 0; i < items; ++i) {
        const QString name = FileName(stem, i);
        if (onDisk[i] != name || model.Row(i).originalName != name || model.Row(i).folder != folder)
            return false;
    }
    return true;
}

// Lists items new files in the window, then renames them back and forth,
// rounds times, through the run and the undo and through the bare loop;
// nothing when a step did not go through as it should.
std::optional<Medians> Measure(MainWindow& window, int items, int rounds)
{
    const Bench::NumberedFiles files(QStringLiteral("f"), QStringLiteral(".txt"), items,
                                     Bench::FileSizes::Empty);
    if (!files.Error().isEmpty()) {
        std::printf("%s\n", qPrintable(files.Error()));
        return std::nullopt;
    }
    const QString folder = files.Folder();
    const auto oldPath = [&](int i) { return folder + u'/' + FileName("f", i); };
    const auto newPath = [&](int i) { return folder + u'/' + FileName("g", i); };

    // The files listed as the Add command lists them, their new names in
    // the "Rename" column.
    window.Items().Clear();
    window.AddItemBatch(files.Paths());
    QStringList renames;
    renames.reserve(items);
    for (int i = 0; i < items; ++i)
        renames.append(FileName("g", i));
    window.Items().SetRenames(renames);
    QApplication::processEvents();
    if (!AllThere(window, folder, items, "f"))
        return std::nullopt;

    const BareNames forward = MakeBareNames(items, oldPath, newPath);
    const BareNames backward = MakeBareNames(
        items, [&](int k) { return newPath(items - 1 - k); }, [&](int k) { return oldPath(items - 1 - k); });

    PaintCounter paints(window.Control<QTableView>(u"Listbox1")->viewport());
    const ModalGuard guard;
    int bareFailed = 0;
    int runPaints = 0;
    std::vector<double> run;
    std::vector<double> undo;
    std::vector<double> bare;
    std::vector<double> bareUndo;
    for (int round = 0; round < rounds; ++round) {
        paints.count = 0;
        QElapsedTimer timer;
        timer.start();
        window.DoItems(false);
        QApplication::processEvents();
        run.push_back(double(timer.nsecsElapsed()) / 1e6);
        runPaints = paints.count;
        window.DeleteLogFile();
        if (window.RunStatus().undo.size() != size_t(items) || !AllThere(window, folder, items, "g")) {
            std::printf("the run did not rename the files\n");
            return std::nullopt;
        }

        timer.restart();
        window.UndoItems();
        QApplication::processEvents();
        undo.push_back(double(timer.nsecsElapsed()) / 1e6);
        window.DeleteLogFile();
        if (!AllThere(window, folder, items, "f")) {
            std::printf("the undo did not give the files their names back\n");
            return std::nullopt;
        }

        bare.push_back(BareLoop(forward, bareFailed));
        bareUndo.push_back(BareLoop(backward, bareFailed));
    }
    window.Items().Clear();
    if (guard.opened != 0 || bareFailed != 0) {
        std::printf("the runs did not go through: %d messages, %d bare renames failed\n", guard.opened,
                    bareFailed);
        return std::nullopt;
    }
    return Medians{Bench::Median(run), Bench::Median(undo), Bench::Median(bare), Bench::Median(bareUndo),
                   runPaints};
}

// Measures and reports; nothing when the runs did not go through.
std::optional<Medians> MeasureAndReport(MainWindow& window, int items, int rounds)
{
    const std::optional<Medians> m = Measure(window, items, rounds);
    if (!m)
        return std::nullopt;
    std::printf("Renaming %d files in one folder, median of %d rounds\n", items, rounds);
    std::printf("  through the shown main window (%s), its list painted %d times in a run\n",
                qPrintable(QGuiApplication::platformName()), m->paints);
    std::printf("  run (rows, cells, undo record, fail log, events): %.1f ms\n", m->run);
    std::printf("  undo:                                              %.1f ms\n", m->undo);
    std::printf("  bare renameat2 loop:                               %.1f ms\n", m->bare);
    std::printf("  bare renameat2 loop, the last first:               %.1f ms\n", m->bareUndo);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    const Bench::PrivateHome home;
    if (!home.IsValid())
        return 2;
    Bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    SupPrefs::PutPref(QStringLiteral("Logging"), QStringLiteral("True"));
    std::printf("Folders made in %s (%s)\n", qPrintable(QDir::tempPath()),
                QStorageInfo(QDir::tempPath()).fileSystemType().constData());

    MainWindow window{AppServices{}};
    window.show();
    QApplication::processEvents();

    const std::optional<Medians> small = MeasureAndReport(window, 10000, 5);
    const std::optional<Medians> many = small ? MeasureAndReport(window, 100000, 3) : std::nullopt;
    if (!many)
        return 1;

    std::printf("FIGURE P3_run_10k_ms %.1f ms\n", small->run);
    std::printf("FIGURE P3_bare_10k_ms %.1f ms\n", small->bare);
    std::printf("FIGURE P3_ratio %.2f ratio\n", small->run / small->bare);
    std::printf("FIGURE P3_undo_10k_ms %.1f ms\n", small->undo);
    std::printf("FIGURE P3_undo_ratio %.2f ratio\n", small->undo / small->bareUndo);
    std::printf("FIGURE P3_ratio_100k %.2f ratio\n", many->run / many->bare);
    return 0;
}
