// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The saved item list, written when the program quits and read again at the
// next start (MainWindow::LoadList).
namespace Globals {

// Where the saved item list lies: "Tessivar Rename.items" in the Documents
// folder.
QString SaveFileName();

// Deletes the saved item list, always; then, when keeping the list is on
// (the preference Save) and the main window lists rows, writes their paths
// anew, asking first when there are 200 rows or more.
void SaveList();

} // namespace Globals
