// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace Bench {

// The middle of the values (at least one), or the mean of the two middle
// ones when their count is even.
double Median(std::vector<double> values);

// The median wall-clock time of work in milliseconds, over runs timed runs
// that follow one untimed run (which warms caches and allocators).
double MedianMs(int runs, const std::function<void()>& work);

// One figure line as the benchmarks report them: "FIGURE <id> <value> <unit>",
// the value with decimals digits after the point.
void PrintFigure(const QString& id, double value, const QString& unit, int decimals = 1);

// A line of the human-readable report.
void PrintLine(const QString& text);

} // namespace Bench
