// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/addpanel/AddPanel.h"
#include "app/windows/FileDialogs.h"
#include "items/SystemFileOps.h"
#include "support/Clock.h"
#include "support/Desktop.h"

// The platform services the main window and the windows it opens work
// through: the desktop (the file manager, the default applications, the web
// and mail links, the PDF viewer), the rule-set file dialogs, the Add panel,
// the file-system calls of the renaming run and the undo, and the clock of
// the Build tokens' dates and the fail log's header. Each is the system's
// unless named otherwise: App hands the system's to the window; a test names
// the doubles it plays.
struct AppServices
{
    IDesktop& desktop = SystemDesktop::Instance();
    IFileDialogs& fileDialogs = QtFileDialogs::Instance();
    IAddPanel& addPanel = DialogAddPanel::Instance();
    IFileOps& fileOps = SystemFileOps::Instance();
    const IClock& clock = SystemClock::Instance();
};
