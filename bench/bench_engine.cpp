// SPDX-License-Identifier: GPL-3.0-or-later
// The preview computation over 100,000 rows: a rule set of text rules, a
// Build template of clock tokens, and a Build template that looks every item
// up on disk.
#include "common/Names.h"
#include "common/Timing.h"

#include "rules/DiskItemLookup.h"
#include "rules/ItemLookup.h"
#include "rules/RenameEngine.h"
#include "support/Clock.h"
#include "support/SupMisc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int RowCount = 100000;
constexpr int Runs = 7;

// Items as the disk would give them, held in memory, so that a figure
// measures the computation and not the file system.
class MemoryItemLookup final : public IItemLookup
{
public:
    explicit MemoryItemLookup(const std::vector<RenameRow>& rows)
    {
        const QDateTime when = QDateTime::currentDateTime();
        for (const RenameRow& row : rows) {
            const QString path = SupMisc::MakeFullFolderAndName(row.folder, row.originalName);
            m_items.insert(path, ItemFacts{path, when, when});
        }
    }

    std::optional<ItemFacts> Find(const QString& path) const override
    {
        const auto found = m_items.constFind(path);
        if (found == m_items.cend())
            return std::nullopt;
        return *found;
    }

private:
    QHash<QString, ItemFacts> m_items;
};

std::vector<RenameRow> MakeRows(const QStringList& names, const QString& folder)
{
    std::vector<RenameRow> rows;
    rows.reserve(size_t(names.size()));
    for (const QString& name : names)
        rows.push_back(RenameRow{name, folder, false});
    return rows;
}

RenameOptions TextRules()
{
    RenameOptions o;
    o.cbRemoveFirst = true;
    o.edRemoveFirst = QStringLiteral("2");
    o.cbAddPrefix = true;
    o.edAddPrefix = QStringLiteral("new_");
    o.cbReplace1 = true;
    o.edReplace1 = QStringLiteral(" ");
    o.edReplaceWith1 = QStringLiteral("_");
    o.cbFileName = true;
    o.pmFileName = 0;     // "No change"
    o.pmFileNameCase = 1; // "Lower case"
    o.cbNumPos = true;
    o.edNumPos = QStringLiteral("1");
    o.edNumStart = QStringLiteral("1");
    o.edNumInc = QStringLiteral("1");
    o.pmNumPad = 2; // "Right"
    o.edNumPad = QStringLiteral("0");
    return o;
}

RenameOptions BuildRules(const QString& pattern)
{
    RenameOptions o;
    o.cbBuild = true;
    o.edBuild = pattern;
    return o;
}

// Every name as a real empty file in folder; false when one cannot be made.
bool MakeFiles(const QString& folder, const QStringList& names)
{
    for (const QString& name : names) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

double Measure(const RenameEngine& engine, const std::vector<RenameRow>& rows, const RenameOptions& options,
               const QString& what)
{
    const RenameResult sample = engine.Compute(rows, options);
    Bench::PrintLine(
        QStringLiteral("%1: \"%2\" -> \"%3\"").arg(what, rows.front().originalName, sample.names.front()));
    return Bench::MedianMs(Runs, [&] { engine.Compute(rows, options); });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SystemClock clock;
    const QStringList names = Bench::RealisticNames(RowCount);
    Bench::PrintLine(
        QStringLiteral("Rename computation over %1 rows, median of %2 runs").arg(RowCount).arg(Runs));

    const std::vector<RenameRow> rows = MakeRows(names, QStringLiteral("/home/ann/Pictures/Trip"));
    const MemoryItemLookup memory(rows);
    const RenameEngine memoryEngine(clock, memory);

    const double text = Measure(memoryEngine, rows, TextRules(), QStringLiteral("text rules"));
    // "Filename only" is a file entry: it is looked up like every file
    // token, here in memory; the disk's share shows in the third figure.
    const double build = Measure(
        memoryEngine, rows,
        BuildRules(QStringLiteral("<DATE - SHORT FORMAT> <FILENAME ONLY> <TIME - LONG FORMAT>")),
        QStringLiteral("clock tokens"));

    QTemporaryDir folder;
    if (!folder.isValid() || !MakeFiles(folder.path(), names)) {
        Bench::PrintLine(QStringLiteral("cannot create the files in a temporary folder"));
        return 1;
    }
    const std::vector<RenameRow> fileRows = MakeRows(names, folder.path());
    const DiskItemLookup disk;
    const RenameEngine diskEngine(clock, disk);
    const double fileToken = Measure(diskEngine, fileRows,
                                     BuildRules(QStringLiteral("<FILE MODIFIED DATE - SHORT> copy")),
                                     QStringLiteral("file token"));

    // What the computation cannot go below: the clock readings and the
    // lookups in memory of the second rule set, the lookups on disk of the
    // third, each made as the Build step makes them.
    const double readings = Bench::MedianMs(Runs, [&clock] {
        for (int i = 0; i < 2 * RowCount; ++i)
            clock.Now();
    });
    auto rowLookups = [](const IItemLookup& items, const std::vector<RenameRow>& lookedUp) {
        return Bench::MedianMs(Runs, [&items, &lookedUp] {
            const std::unique_ptr<IRowItems> rowItems = items.ForRows();
            for (const RenameRow& row : lookedUp)
                rowItems->Find(row.folder, row.originalName);
        });
    };
    const double inMemory = rowLookups(memory, rows);
    const double onDisk = rowLookups(disk, fileRows);
    const double byPath = Bench::MedianMs(Runs, [&disk, &fileRows] {
        for (const RenameRow& row : fileRows)
            disk.Find(SupMisc::MakeFullFolderAndName(row.folder, row.originalName));
    });
    Bench::PrintLine(QStringLiteral("of which %1 readings of the system clock: %2 ms")
                         .arg(2 * RowCount)
                         .arg(readings, 0, 'f', 1));
    Bench::PrintLine(
        QStringLiteral("of which %1 lookups in memory: %2 ms").arg(RowCount).arg(inMemory, 0, 'f', 1));
    Bench::PrintLine(QStringLiteral("of which %1 lookups on disk: %2 ms (each by its whole path: %3 ms)")
                         .arg(RowCount)
                         .arg(onDisk, 0, 'f', 1)
                         .arg(byPath, 0, 'f', 1));

    Bench::PrintFigure(QStringLiteral("P1_engine_text_ms"), text, QStringLiteral("ms"));
    Bench::PrintFigure(QStringLiteral("P1_engine_build_ms"), build, QStringLiteral("ms"));
    Bench::PrintFigure(QStringLiteral("P1_engine_filetoken_ms"), fileToken, QStringLiteral("ms"));
    return 0;
}
