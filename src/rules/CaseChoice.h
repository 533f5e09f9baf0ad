// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/NameText.h"

#include <QString>

// The case a Name/Extension case choice asks for: 0 as it is, 1 lower,
// 2 upper, 3 first word capitalised, 4 every word capitalised. A choice
// outside them leaves the case as it is.

// s in the case of choice.
QString ApplyCaseChoice(const QString& s, int choice);

// The UTF-16 units of name from `from` up to `to` in the case of choice, in
// place.
void ApplyCaseChoice(NameText& name, qsizetype from, qsizetype to, int choice);
