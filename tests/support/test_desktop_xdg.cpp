// SPDX-License-Identifier: GPL-3.0-or-later
// Opening URLs with the real desktop services reaches xdg-open. The platform
// must offer desktop services: under offscreen these tests skip, and CTest
// runs this program again on xcb under a virtual X display.
#include "support/Desktop.h"

#include "common/DesktopPeers.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <ostream>
#include <string>
#include <vector>

namespace {

const auto* const kPeers = UseDesktopPeers();

using Strings = std::vector<std::string>;

class OpenUrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(Peers(), nullptr);
        Peers()->programs.ClearCalls();
    }
};

// url is both the input and the exact argument expected by xdg-open.
struct UrlCase
{
    const char* label;
    const char* url;
};

void PrintTo(const UrlCase& c, std::ostream* out)
{
    *out << c.label;
}

class OpenUrlCaseTest : public OpenUrlTest, public ::testing::WithParamInterface<UrlCase>
{
};

TEST_P(OpenUrlCaseTest, HandsTheUrlToXdgOpen)
{
    if (!PlatformOpensUrls())
        GTEST_SKIP() << "the platform has no desktop services; runs under xvfb";
    const QUrl url = QUrl(QString::fromUtf8(GetParam().url));

    EXPECT_TRUE(SystemDesktop::Instance().OpenUrl(url));

    // xdg-open is a separate process, so its record is waited for.
    const auto calls = Peers()->programs.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Strings{"xdg-open", GetParam().url}));
}

// The escapes must survive: "a%20b.txt" has to arrive with %20, not with a blank.
INSTANTIATE_TEST_SUITE_P(Urls, OpenUrlCaseTest,
                         ::testing::Values(UrlCase{"File", "file:///tmp/manual.pdf"},
                                           UrlCase{"FileWithBlank", "file:///tmp/My%20Documents/a%20b.txt"},
                                           UrlCase{"Folder", "file:///tmp"},
                                           UrlCase{"WebSite", "https://example.org/tessivar?page=1"},
                                           UrlCase{"Mail", "mailto:support@example.org"}),
                         [](const ::testing::TestParamInfo<UrlCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

TEST_F(OpenUrlTest, AnEmptyOrInvalidUrlOpensNothing)
{
    EXPECT_FALSE(SystemDesktop::Instance().OpenUrl(QUrl()));
    // StrictMode keeps QUrl from repairing the text, so the blank in the host leaves the URL
    // invalid.
    EXPECT_FALSE(
        SystemDesktop::Instance().OpenUrl(QUrl(QStringLiteral("http://exa mple.org/"), QUrl::StrictMode)));
    EXPECT_TRUE(Peers()->programs.SettledCalls().empty());
}

TEST_F(OpenUrlTest, FailsWhenTheDefaultApplicationCannotBeStarted)
{
    Peers()->programs.Remove(QStringLiteral("xdg-open"));
    const bool opened = SystemDesktop::Instance().OpenUrl(QUrl(QStringLiteral("file:///tmp")));
    // Added back before the result is checked, so later tests find xdg-open even if this one
    // fails.
    ASSERT_TRUE(Peers()->programs.Add(QStringLiteral("xdg-open")));
    EXPECT_FALSE(opened);
}

} // namespace
