// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PathBytes.h"

#include "common/CaseName.h"
#include "common/QStringPrinter.h"
#include "support/LoneUnit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Escaped(quint8 byte)
{
    return Lone(char16_t(0xDC00 + byte));
}

struct DecodeCase
{
    const char* name;
    QByteArray bytes;
    QString text;
};

void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class PathBytesDecode : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(PathBytesDecode, GivesTheTextAndBackTheSameBytes)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(PathBytes::Decode(c.bytes), c.text);
    EXPECT_EQ(PathBytes::Encode(c.text), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathBytesDecode,
    testing::Values(
        DecodeCase{"Empty", QByteArray(), QString()},
        DecodeCase{"Ascii", "notes.txt", QStringLiteral("notes.txt")},
        DecodeCase{"ValidMultiByte", "caf\xc3\xa9", QStringLiteral("café")},
        DecodeCase{"Emoji", "\xf0\x9f\x98\x80.png", QStringLiteral("😀.png")},
        DecodeCase{"LatinOneAtEnd", "caf\xe9", QStringLiteral("caf") + Escaped(0xe9)},
        DecodeCase{"InvalidAtStart",
                   "\xff"
                   "abc",
                   Escaped(0xff) + QStringLiteral("abc")},
        DecodeCase{"InvalidInMiddle", "a\x80z", QStringLiteral("a") + Escaped(0x80) + QStringLiteral("z")},
        DecodeCase{"InFolderPart", "/tmp/d\xe9j\xe0/x",
                   QStringLiteral("/tmp/d") + Escaped(0xe9) + QStringLiteral("j") + Escaped(0xe0)
                       + QStringLiteral("/x")},
        DecodeCase{"ValidBesideInvalid", "\xc3\xa9\xe9", QStringLiteral("é") + Escaped(0xe9)},
        DecodeCase{"CutSequence", "ab\xe2\x82", QStringLiteral("ab") + Escaped(0xe2) + Escaped(0x82)},
        DecodeCase{"Overlong", "\xc0\xaf", Escaped(0xc0) + Escaped(0xaf)},
        DecodeCase{"EncodedSurrogate", "\xed\xb2\x80", Escaped(0xed) + Escaped(0xb2) + Escaped(0x80)},
        DecodeCase{"BeyondUnicode", "\xf4\x90\x80\x80",
                   Escaped(0xf4) + Escaped(0x90) + Escaped(0x80) + Escaped(0x80)},
        DecodeCase{"PairWhoseLowHalfLooksEscaped", "\xf0\x90\x82\x80", QStringLiteral("\U00010080")},
        // U+FEFF is a character of a name, wherever it stands.
        DecodeCase{"LeadingFeff",
                   "\xef\xbb\xbf"
                   "a",
                   QStringLiteral("\uFEFFa")},
        DecodeCase{"FeffAlone", "\xef\xbb\xbf", QStringLiteral("\uFEFF")},
        DecodeCase{"TwoFeffs", "\xef\xbb\xbf\xef\xbb\xbf", QStringLiteral("\uFEFF\uFEFF")},
        DecodeCase{"FeffAfterAnEscapedByte",
                   "\xff\xef\xbb\xbf"
                   "a",
                   Escaped(0xff) + QStringLiteral("\uFEFFa")}),
    CaseName<DecodeCase>);

TEST(PathBytes, EveryTwoByteSequenceComesBackWhole)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const QByteArray bytes{char(first), char(second)};
            ASSERT_EQ(PathBytes::Encode(PathBytes::Decode(bytes)), bytes) << first << ' ' << second;
        }
    }
}

TEST(PathBytes, RandomBytesComeBackWhole)
{
    QRandomGenerator random(20261217);
    for (int trial = 0; trial < 20000; ++trial) {
        QByteArray bytes(random.bounded(1, 12), Qt::Uninitialized);
        for (char& b : bytes) {
            // Mostly bytes that take part in multi-byte sequences.
            b = char(random.bounded(2) ? random.bounded(0x80, 0x100) : random.bounded(0x20, 0x80));
        }
        ASSERT_EQ(PathBytes::Encode(PathBytes::Decode(bytes)), bytes) << bytes.toHex().constData();
    }
}

TEST(PathBytes, ValidUtf8DecodesAsQtDoes)
{
    const QString text = QStringLiteral("Привет 😀 e\u0301 日本語");
    EXPECT_EQ(PathBytes::Decode(text.toUtf8()), text);
}

struct UnencodableCase
{
    const char* name;
    QString text;
};

class PathBytesUnencodable : public testing::TestWithParam<UnencodableCase>
{
};

TEST_P(PathBytesUnencodable, HasNoBytesAndALossyForm)
{
    EXPECT_FALSE(PathBytes::Encode(GetParam().text).has_value());
    EXPECT_FALSE(PathBytes::EncodeLossy(GetParam().text).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PathBytesUnencodable,
                         testing::Values(UnencodableCase{"LoneHigh", QStringLiteral("a") + Lone(0xD800)},
                                         UnencodableCase{"LowBelowTheEscapes", Lone(0xDC41)},
                                         UnencodableCase{"LowAboveTheEscapes",
                                                         Lone(0xDD00) + QStringLiteral("b")},
                                         UnencodableCase{"BesideAnEscape", Escaped(0xe9) + Lone(0xD801)}),
                         CaseName<UnencodableCase>);

TEST(PathBytes, LossyKeepsEscapesAndMarksTheRest)
{
    EXPECT_EQ(PathBytes::EncodeLossy(Escaped(0xe9) + Lone(0xD801) + QStringLiteral("x")),
              QByteArray("\xe9?x"));
}

TEST(PathBytes, DisplayMarksEscapedBytesOnly)
{
    EXPECT_EQ(PathBytes::Display(QStringLiteral("caf") + Escaped(0xe9)), QStringLiteral("caf\uFFFD"));
    EXPECT_EQ(PathBytes::Display(QStringLiteral("\U00010080")), QStringLiteral("\U00010080"));
    EXPECT_TRUE(PathBytes::HasEscapedBytes(QStringLiteral("a") + Escaped(0x80)));
    EXPECT_FALSE(PathBytes::HasEscapedBytes(QStringLiteral("\U00010080 é")));
}

} // namespace

// Links, "." and ".." are followed as the system follows them, through
// names that are not valid UTF-8 too.
TEST(PathBytes, ResolvedFollowsLinksToTheExactBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray base = QFile::encodeName(dir.path()) + '/';
    ASSERT_EQ(::mkdir(base + "d\xe9j\xe0", 0700), 0);
    ASSERT_EQ(::symlink("d\xe9j\xe0", base + "link\xff"), 0);

    EXPECT_EQ(PathBytes::Resolved(PathBytes::Decode(base + "link\xff/./../link\xff")),
              PathBytes::Decode(base + "d\xe9j\xe0"));
    EXPECT_EQ(PathBytes::Resolved(PathBytes::Decode(base + "gone/..")), std::nullopt);
}
