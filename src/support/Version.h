// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Globals {

// "<major>.<minor as two digits> Beta", from the build's version.
QString GetVersionStr();

// The version text for given numbers: 2 and 5 give "2.05 Beta".
QString VersionText(int major, int minor);

} // namespace Globals
