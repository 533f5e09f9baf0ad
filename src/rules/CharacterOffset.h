// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// The offset in UTF-16 units of the 1-based character position in s, for
// inserting there.
qsizetype CharacterOffset(QStringView s, int position);
