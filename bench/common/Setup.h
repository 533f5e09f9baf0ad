// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace Bench {

// The offscreen platform, unless the caller names one: the window benchmarks
// run without a display. Call before the application object is made.
void UseOffscreenUnlessSet();

// A home folder of the benchmark's own for as long as it lives, so that the
// preferences, rule sets and saved lists written are never the user's. Make
// it before the application object.
class PrivateHome
{
public:
    PrivateHome();

    bool IsValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// Makes home ready for launches of the built program past its first run: its
// config folder with preferences that show no notice and keep the item list
// or not, and its runtime folder. False when something is missing.
bool MakeLaunchHome(const QTemporaryDir& home, bool keepList = false);

// The environment of a launch of the built program in home, on the offscreen
// platform, with its start probe on (TESSIVAR_START_PROBE): the program
// writes "shown <milliseconds since the epoch> <rows>" once its window's
// first frame, its rows in it, has been painted, and then quits as the Quit
// command does.
QProcessEnvironment ProbedLaunchEnvironment(const QTemporaryDir& home);

} // namespace Bench
