// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class IDesktop;

namespace Globals {

// Opens the help manual through desktop; when it cannot, says why in the
// error box.
void DoHelp(IDesktop& desktop);

} // namespace Globals
