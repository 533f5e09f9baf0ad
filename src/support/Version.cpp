// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Version.h"

namespace Globals {

QString GetVersionStr()
{
    return VersionText(TESSIVAR_VERSION_MAJOR, TESSIVAR_VERSION_MINOR);
}

QString VersionText(int major, int minor)
{
    // The width 2 only pads, never cuts: major 2 with minor 123 gives "2.123 Beta".
    return QStringLiteral("%1.%2 Beta").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

} // namespace Globals
