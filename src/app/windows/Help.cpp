// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/Help.h"

#include "app/windows/MessageBoxes.h"
#include "support/SupShell.h"

namespace Globals {

// An empty reply from OpenHelpManual means success; other text goes to ErrorBox, which blocks
// until closed.
void DoHelp(IDesktop& desktop)
{
    const QString message = SupShell::OpenHelpManual(desktop);
    if (!message.isEmpty())
        ErrorBox(message);
}

} // namespace Globals
