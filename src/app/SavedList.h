// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The saved item list, written when the program quits and read again at the
// next start (MainWindow::LoadList).
namespace Globals {

// Where the saved item list lies: "Tessivar Rename.items" in the Documents
// folder.
QString SaveFileName();

// When keeping the list is on (the preference Save) and the main window
// lists rows, writes their paths in place of the saved list, asking first
// when there are 200 rows or more (not when the session ends); otherwise,
// or on "No", deletes the saved list. A list that cannot be written leaves
// the old one as it was.
void SaveList();

} // namespace Globals
