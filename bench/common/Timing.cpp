// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Timing.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Bench {

double MedianMs(int runs, const std::function<void()>& work)
{
    work();
    std::vector<double> times;
    times.reserve(size_t(std::max(runs, 1)));
    for (int i = 0; i < std::max(runs, 1); ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2.0;
}

void PrintFigure(const QString& id, double value, const QString& unit)
{
    std::printf("FIGURE %s %.1f %s\n", id.toUtf8().constData(), value, unit.toUtf8().constData());
    std::fflush(stdout);
}

void PrintLine(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace Bench
