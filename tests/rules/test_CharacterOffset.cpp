// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/CharacterOffset.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Checks how one-based character positions become UTF-16 offsets: the emoji takes two units, so
// position 3 gives 3, while 0 and 5 stop at the ends.
TEST(CharacterOffsetOf, PositionsCountCharacters)
{
    const QString s = QStringLiteral("a😀b");
    EXPECT_EQ(CharacterOffset(s, 0), 0);
    EXPECT_EQ(CharacterOffset(s, 1), 0);
    EXPECT_EQ(CharacterOffset(s, 2), 1);
    EXPECT_EQ(CharacterOffset(s, 3), 3);
    EXPECT_EQ(CharacterOffset(s, 4), 4);
    EXPECT_EQ(CharacterOffset(s, 5), 4);
}

} // namespace
