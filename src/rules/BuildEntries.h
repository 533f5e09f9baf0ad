// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The Build template picker's 26 entries, in picker order.
const QStringList& BuildEntries();
