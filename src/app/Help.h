// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Globals {

// Opens the help manual; when it cannot, says why in the error box.
void DoHelp();

} // namespace Globals
