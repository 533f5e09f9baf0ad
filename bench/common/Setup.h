// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

} // namespace Bench
