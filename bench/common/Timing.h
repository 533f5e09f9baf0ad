// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace Bench {

// The median wall-clock time of work in milliseconds, over runs timed runs
// that follow one untimed run (which warms caches and allocators).
double MedianMs(int runs, const std::function<void()>& work);

// One figure line as the benchmarks report them: "FIGURE <id> <value> <unit>".
void PrintFigure(const QString& id, double value, const QString& unit);

// A line of the human-readable report.
void PrintLine(const QString& text);

} // namespace Bench
