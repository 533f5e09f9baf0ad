// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// A binding of the main window's control events, menu items or toolbar items
// that cannot be made is a fault of the program, not of its use: the window
// does not come up, so that every test that makes it fails at once, rather
// than leave a control or an item without its handler. what names the
// control or item.
[[noreturn]] void WiringFault(QStringView what, const char* fault);
