// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/WiringFault.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>

// Logs what could not be bound and why as a fatal message, then aborts.
void WiringFault(QStringView what, const char* fault)
{
    qFatal("The main window cannot bind %s: %s", qUtf8Printable(what.toString()), fault);
    std::abort();
}
