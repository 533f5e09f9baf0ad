// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Version.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Checks the text made from a major and a minor number against a table of expected strings, then
// that the build's own version has the same form.
std::string S(const QString& text)
{
    return text.toStdString();
}

struct VersionCase
{
    int major;
    int minor;
    const char* text;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VersionCase.
void PrintTo(const VersionCase& c, std::ostream* out)
{
    *out << c.major << '.' << c.minor;
}

class VersionTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionTest, MinorHasAtLeastTwoDigits)
{
    EXPECT_EQ(S(Globals::VersionText(GetParam().major, GetParam().minor)), GetParam().text);
}

// The minor is padded, never cut: 5 gives "05", 12 stays as it is, and 123 keeps its three digits.
INSTANTIATE_TEST_SUITE_P(Numbers, VersionTest,
                         ::testing::Values(VersionCase{2, 0, "2.00 Beta"}, VersionCase{2, 5, "2.05 Beta"},
                                           VersionCase{1, 12, "1.12 Beta"}, VersionCase{0, 9, "0.09 Beta"},
                                           VersionCase{10, 10, "10.10 Beta"},
                                           VersionCase{3, 123, "3.123 Beta"}),
                         [](const ::testing::TestParamInfo<VersionCase>& testCase) {
                             // gtest allows no dot in a test name, so {2, 5} becomes Major2Minor5.
                             return "Major" + std::to_string(testCase.param.major) + "Minor"
                                    + std::to_string(testCase.param.minor);
                         });

TEST(VersionStrTest, ComesFromTheBuildsVersion)
{
    EXPECT_EQ(Globals::GetVersionStr(), Globals::VersionText(TESSIVAR_VERSION_MAJOR, TESSIVAR_VERSION_MINOR));
    // The comparison above would still pass if both sides lost the suffix.
    EXPECT_TRUE(Globals::GetVersionStr().endsWith(QStringLiteral(" Beta")));
}

} // namespace
