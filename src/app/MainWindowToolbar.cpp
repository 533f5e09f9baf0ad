// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

void MainWindow::ToolbarStatus()
{
    // The toolbar arrives with the menus; until then there is nothing to enable.
}
