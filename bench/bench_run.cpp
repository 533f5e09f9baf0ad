// SPDX-License-Identifier: GPL-3.0-or-later
// The renaming run and its undo over 10,000 and over 100,000 files of one
// folder, with the item list model's rows, their cells and icons, the undo
// record, the fail log and the event processing of every row, against a bare
// loop of the same renames in the same run.
#include "common/RunDoubles.h"
#include "common/Setup.h"
#include "common/Timing.h"
#include "items/FailLog.h"
#include "items/ItemIcons.h"
#include "items/ItemListModel.h"
#include "items/ItemRowFactory.h"
#include "items/ModelRunRows.h"
#include "items/RenameRuns.h"
#include "items/RunState.h"
#include "support/Desktop.h"
#include "support/SupPrefs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileIconProvider>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The main window as the run needs it, with the real event processing.
class EventsView final : public IRunView
{
public:
    void ToolbarStatus() override {}
    void SetHorizontalScrollBar(bool) override {}
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void ErrorMsg(const QString&) override { ++errors; }
    bool AskUser(const QString&) override
    {
        ++errors;
        return false;
    }
    void UpdateCount() override {}

    int errors = 0;
};

QString Name(const char* prefix, int i)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1.txt").arg(i, 5, 10, QChar(u'0'));
}

// The same renames as plain system calls, nothing else.
double BareLoop(const QString& folder, int items, const char* from, const char* to)
{
    std::vector<QByteArray> sources;
    std::vector<QByteArray> targets;
    for (int i = 0; i < items; ++i) {
        sources.push_back(QFile::encodeName(folder + u'/' + Name(from, i)));
        targets.push_back(QFile::encodeName(folder + u'/' + Name(to, i)));
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < items; ++i)
        ::syscall(SYS_renameat2, AT_FDCWD, sources[size_t(i)].constData(), AT_FDCWD,
                  targets[size_t(i)].constData(), 1u);
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Medians
{
    double run = 0;
    double undo = 0;
    double bare = 0;
};

// Renames items files of a new folder back and forth, rounds times, through
// the run and the undo and through the bare loop; nothing when a step did not
// go through as it should.
std::optional<Medians> Measure(int items, int rounds)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    for (int i = 0; i < items; ++i) {
        if (!WriteFile(dir.path() + u'/' + Name("f", i), QByteArray::number(i)))
            return std::nullopt;
    }

    // The item list as the window holds it: rows made from disk with their
    // icons, the new names put into the "Rename" column.
    ItemListModel model;
    QFileIconProvider provider;
    ItemIcons icons(model);
    icons.SetProvider(&provider);
    ItemRowFactory factory(&icons);
    std::vector<ItemRow> made;
    QStringList renames;
    for (int i = 0; i < items; ++i) {
        std::optional<ItemRow> row = factory.Make(dir.path() + u'/' + Name("f", i));
        if (!row)
            return std::nullopt;
        made.push_back(std::move(*row));
        renames.append(Name("g", i));
    }
    model.AppendRows(std::move(made));
    model.SetRenames(renames);
    ModelRunRows rows(model, nullptr, &icons);
    EventsView view;
    SystemClock clock;
    FailLog log(clock, SystemDesktop::Instance());
    RunState state;
    RenameRuns runs(rows, view, log, state);

    std::vector<double> run;
    std::vector<double> undo;
    std::vector<double> bare;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        runs.DoItems(false);
        run.push_back(double(timer.nsecsElapsed()) / 1e6);
        log.DeleteLogFiles();
        const QString last = Name("g", items - 1);
        if (!QFile::exists(dir.path() + u'/' + last) || rows.OriginalName(items - 1) != last) {
            std::printf("the run did not rename the files\n");
            return std::nullopt;
        }
        if (!model.ContainsPath(dir.path() + u'/' + last))
            return std::nullopt;

        timer.restart();
        runs.UndoItems();
        undo.push_back(double(timer.nsecsElapsed()) / 1e6);
        log.DeleteLogFiles();

        bare.push_back(BareLoop(dir.path(), items, "f", "g"));
        BareLoop(dir.path(), items, "g", "f");
    }
    const int onDisk = int(QDir(dir.path()).entryList(QDir::Files).size());
    if (view.errors != 0 || onDisk != items || !QFile::exists(dir.path() + u'/' + Name("f", items - 1))) {
        std::printf("the runs did not go through: %d errors, %d files\n", view.errors, onDisk);
        return std::nullopt;
    }
    return Medians{Bench::Median(run), Bench::Median(undo), Bench::Median(bare)};
}

// Measures and reports; nothing when the runs did not go through.
std::optional<Medians> MeasureAndReport(int items, int rounds)
{
    const std::optional<Medians> m = Measure(items, rounds);
    if (!m)
        return std::nullopt;
    std::printf("Renaming %d files in one folder, median of %d rounds\n", items, rounds);
    std::printf("  rows: the item list model (ItemListModel through ModelRunRows, icons refreshed)\n");
    std::printf("  run (rows, cells, undo record, fail log, events): %.1f ms\n", m->run);
    std::printf("  undo:                                              %.1f ms\n", m->undo);
    std::printf("  bare renameat2 loop:                               %.1f ms\n", m->bare);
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

    const std::optional<Medians> small = MeasureAndReport(10000, 5);
    const std::optional<Medians> many = small ? MeasureAndReport(100000, 3) : std::nullopt;
    if (!many)
        return 1;

    std::printf("FIGURE P3_run_10k_ms %.1f ms\n", small->run);
    std::printf("FIGURE P3_bare_10k_ms %.1f ms\n", small->bare);
    std::printf("FIGURE P3_ratio %.2f ratio\n", small->run / small->bare);
    std::printf("FIGURE P3_undo_10k_ms %.1f ms\n", small->undo);
    std::printf("FIGURE P3_ratio_100k %.2f ratio\n", many->run / many->bare);
    return 0;
}
