// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Timing.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace Bench {

// Measures work by the median of repeated runs and prints results to standard output. MedianMs
// collects the times and hands them to Median, which sorts its own copy: for 4, 1, 3, 2 the result
// is (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double MedianMs(int runs, const std::function<void()>& work)
{
    work();
    std::vector<double> times;
    // One run is timed even when runs is 0 or less, as Median needs a value.
    times.reserve(size_t(std::max(runs, 1)));
    for (int i = 0; i < std::max(runs, 1); ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return Median(std::move(times));
}

void PrintFigure(const QString& id, double value, const QString& unit, int decimals)
{
    std::printf("FIGURE %s %.*f %s\n", id.toUtf8().constData(), decimals, value, unit.toUtf8().constData());
    std::fflush(stdout);
}

void PrintLine(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace Bench
