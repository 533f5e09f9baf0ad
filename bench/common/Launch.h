// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace Bench {

// A launch of a program with the start probe's report ("shown <milliseconds
// since the epoch> <rows>", written once its window's first frame has been
// painted): the built program with TESSIVAR_START_PROBE, or the bare window.
struct Shown
{
    qint64 ms = 0; // from the start of the launch to the report
    int rows = 0;
};

enum class AfterShown {
    Quits, // the program quits by itself, with exit status 0
    Kill,  // the program is ended at once: its quit would stop to ask
};

// Starts program with arguments in folder ("": the current folder) and waits
// for its report; nothing when it gave none or, for Quits, did not end well.
std::optional<Shown> LaunchUntilShown(const QString& program, const QProcessEnvironment& environment,
                                      const QStringList& arguments = {}, const QString& folder = {},
                                      AfterShown after = AfterShown::Quits);

} // namespace Bench
