// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QGuiApplication>

// The widget tests run at one fixed font (TestMain); a program they start
// runs at the machine's default font, which this gives.
inline constexpr char kMachineFontProperty[] = "TessivarMachineFont";

inline QFont MachineFont()
{
    return qApp->property(kMachineFontProperty).value<QFont>();
}
