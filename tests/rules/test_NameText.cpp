// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/NameText.h"

#include "RulesFakes.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// Checks the editable text NameText, first with fixed edits whose results are written out, then
// with random edits mirrored on a QString. Offsets and counts are UTF-16 units, not characters.
// Within a test one object is carried through the edits, so an expectation depends on the edits
// above it, and a new edit belongs at the end or changes what follows.
TEST(NameTextEdits, ChangeThePlacesAsked)
{
    NameText text;
    EXPECT_EQ(text.Size(), 0);
    EXPECT_EQ(text.ToString(), QString());
    text.Assign(u"abcdef.txt");
    text.Replace(0, 3, u"XY");
    EXPECT_EQ(text.ToString(), QStringLiteral("XYdef.txt"));
    text.Replace(2, 1, u"123");
    EXPECT_EQ(text.ToString(), QStringLiteral("XY123ef.txt"));
    text.Insert(0, u"<");
    text.Append(u">");
    EXPECT_EQ(text.ToString(), QStringLiteral("<XY123ef.txt>"));
    text.Erase(1, 5);
    EXPECT_EQ(text.ToString(), QStringLiteral("<ef.txt>"));
    // Open makes a gap of two units at offset 3 and gives the place to write them; the gap is
    // filled before the text is read again.
    std::fill_n(text.Open(3, 2), 2, u'-');
    EXPECT_EQ(text.ToString(), QStringLiteral("<ef--.txt>"));
    text.Truncate(3);
    EXPECT_EQ(text.ToString(), QStringLiteral("<ef"));
    // A length past the end leaves the three units alone.
    text.Truncate(9);
    EXPECT_EQ(text.ToString(), QStringLiteral("<ef"));
    text.Assign(u"🎉");
    EXPECT_EQ(text.ToString(), QStringLiteral("🎉"));
}

TEST(NameTextEdits, SwapTradesTexts)
{
    NameText a;
    NameText b;
    a.Assign(u"first");
    b.Assign(u"second one");
    a.Swap(b);
    EXPECT_EQ(a.ToString(), QStringLiteral("second one"));
    EXPECT_EQ(b.ToString(), QStringLiteral("first"));
}

// Random edits, long enough to make the text grow several times, against
// the same edits on a QString.
TEST(NameTextEdits, RandomEditsAsOnAQString)
{
    QRandomGenerator random(3);
    NameText text;
    QString expected;
    const QStringList pieces = {QString(), QStringLiteral("a"), QStringLiteral("bc"), QStringLiteral("🎉"),
                                QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz")};
    for (int round = 0; round < 20000; ++round) {
        const QString piece = pieces[random.bounded(qsizetype(pieces.size()))];
        // May equal the size, so edits at the very end are tried too; the count below is bounded
        // by what remains.
        const qsizetype from = random.bounded(expected.size() + 1);
        const qsizetype count = random.bounded(expected.size() - from + 1);
        switch (random.bounded(6)) {
        case 0:
            text.Append(piece);
            expected.append(piece);
            break;
        case 1:
            text.Insert(from, piece);
            expected.insert(from, piece);
            break;
        case 2:
            text.Replace(from, count, piece);
            expected.replace(from, count, piece);
            break;
        case 3:
            text.Erase(from, count);
            expected.remove(from, count);
            break;
        case 4:
            text.Truncate(from);
            expected.truncate(from);
            break;
        default:
            // Clearing only past 300 units leaves the text room to grow between clears.
            if (expected.size() > 300) {
                text.Clear();
                expected.clear();
            }
            break;
        }
        ASSERT_EQ(text.ToString(), expected) << "round " << round;
    }
}

} // namespace
