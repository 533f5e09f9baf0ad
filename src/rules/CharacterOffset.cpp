// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/CharacterOffset.h"

#include "support/Text.h"

// Skips position - 1 characters; a position of 1 or less gives 0.
qsizetype CharacterOffset(QStringView s, int position)
{
    return position <= 1 ? 0 : Text::Offset(s, position - 1);
}
