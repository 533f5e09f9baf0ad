// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The saved item list, written when the program quits (MainWindow::SaveList)
// and read again at the next start (MainWindow::LoadList).
namespace Globals {

// Where the saved item list lies: "Tessivar Rename.items" in the Documents
// folder.
QString SaveFileName();

} // namespace Globals
