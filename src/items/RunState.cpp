// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/RunState.h"

namespace Globals {

bool Working = false;
bool Aborted = false;
QString UndoFileNames;

} // namespace Globals
