// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke in a rule field with 100,000 rows in the item list, and then
// with 1,000,000: the time from the field's new text until the model holds
// every new "Rename" cell and the shown window has handled its pending
// repaint. Then one edit of the Build template over 100,000 rows that are
// real files, timed the same way.
#include "app/mainwindow/MainWindow.h"
#include "items/ItemListModel.h"

#include "common/Files.h"
#include "common/Setup.h"
#include "common/Timing.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kManyRows = 1000000;
constexpr int kKeystrokes = 20;
constexpr int kManyKeystrokes = 7;
constexpr int kBuildEdits = 7;

ItemRow MakeRow(const QString& name, const QString& folder)
{
    ItemRow row;
    row.originalName = name;
    row.rename = name;
    row.folder = folder;
    return row;
}

void PrintTimes(const std::vector<double>& times, double median)
{
    const auto [fastest, slowest] = std::minmax_element(times.begin(), times.end());
    std::printf("  fastest %.1f ms, median %.1f ms, slowest %.1f ms\n", *fastest, median, *slowest);
}

// The median time of one keystroke in the prefix field over rowCount
// listed rows, typed letter by letter into an empty field; -1 when a cell
// comes out wrong.
double KeystrokeMs(MainWindow& window, int rowCount, int keystrokes)
{
    std::vector<ItemRow> rows;
    rows.reserve(size_t(rowCount));
    const QString folder = QStringLiteral("/home/ann/Pictures/holiday");
    for (int i = 0; i < rowCount; ++i)
        rows.push_back(MakeRow(QStringLiteral("IMG_%1.JPG").arg(i, 7, 10, QLatin1Char('0')), folder));
    window.Items().Clear();
    window.Items().AppendRows(std::move(rows));
    window.findChild<QTabWidget*>(QStringLiteral("TabPanel1"))->setCurrentIndex(1);
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("edAddPrefix"));
    field->setText(QString());
    window.findChild<QCheckBox*>(QStringLiteral("cbAddPrefix"))->setChecked(true);
    QApplication::processEvents();

    std::vector<double> times;
    QString typed;
    for (int k = 0; k < keystrokes; ++k) {
        typed.append(QLatin1Char(char('a' + k % 26)));
        QElapsedTimer timer;
        timer.start();
        field->setText(typed);
        QApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        const QString expected = typed + window.Items().Row(rowCount - 1).originalName;
        if (window.Items().Row(rowCount - 1).rename != expected) {
            std::fprintf(stderr, "the last row was not recomputed\n");
            return -1;
        }
    }
    const double median = Bench::Median(times);
    std::printf("keystroke in edAddPrefix, %d rows, %d keystrokes\n", rowCount, keystrokes);
    PrintTimes(times, median);
    window.findChild<QCheckBox*>(QStringLiteral("cbAddPrefix"))->setChecked(false);
    return median;
}

// The median time of one edit of the Build template, from its new text until
// the model holds every cell, over rows that are real files; -1 when the
// files cannot be made or a cell comes out wrong.
double BuildEditMs(MainWindow& window)
{
    const Bench::NumberedFiles files(QStringLiteral("IMG_"), QStringLiteral(".JPG"), kRows,
                                     Bench::FileSizes::Empty);
    if (!files.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", files.Error().toUtf8().constData());
        return -1;
    }
    std::vector<ItemRow> rows;
    rows.reserve(kRows);
    for (const QString& path : files.Paths())
        rows.push_back(MakeRow(QFileInfo(path).fileName(), files.Folder()));
    window.Items().Clear();
    window.Items().AppendRows(std::move(rows));
    // The template alone makes the names.
    window.findChild<QTabWidget*>(QStringLiteral("TabPanel1"))->setCurrentIndex(5);
    window.findChild<QCheckBox*>(QStringLiteral("cbBuild"))->setChecked(true);
    QApplication::processEvents();

    auto* area = window.findChild<QPlainTextEdit*>(QStringLiteral("edBuild"));
    const QString pattern = QStringLiteral("<FILENAME ONLY>-<DAY NUMBER>");
    std::vector<double> times;
    for (int k = 0; k < kBuildEdits; ++k) {
        area->setPlainText(QString());
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        area->setPlainText(pattern);
        QApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        const QString expected = QStringLiteral("IMG_%1-%2")
                                     .arg(kRows - 1, 6, 10, QLatin1Char('0'))
                                     .arg(QDate::currentDate().day());
        if (window.Items().Row(kRows - 1).rename != expected) {
            std::fprintf(stderr, "the last row was built as \"%s\"\n",
                         window.Items().Row(kRows - 1).rename.toUtf8().constData());
            return -1;
        }
    }
    const double median = Bench::Median(times);
    std::printf("edit of edBuild to \"%s\", %d rows of files, %d edits\n", pattern.toUtf8().constData(),
                kRows, kBuildEdits);
    PrintTimes(times, median);
    return median;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);

    MainWindow window{AppServices{}};
    window.show();
    QApplication::processEvents();

    const double keystroke = KeystrokeMs(window, kRows, kKeystrokes);
    if (keystroke < 0)
        return 1;
    std::printf("FIGURE P1_window_keystroke_ms %.1f ms\n", keystroke);
    const double many = KeystrokeMs(window, kManyRows, kManyKeystrokes);
    if (many < 0)
        return 1;
    std::printf("FIGURE P1_window_keystroke_1m_ms %.1f ms\n", many);
    std::fflush(stdout);

    const double build = BuildEditMs(window);
    if (build < 0)
        return 1;
    std::printf("FIGURE P1_window_build_ms %.1f ms\n", build);
    return 0;
}
