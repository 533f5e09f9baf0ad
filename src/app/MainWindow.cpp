// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Tessivar Rename"));
    resize(572, 556);
}
