// SPDX-License-Identifier: GPL-3.0-or-later
// The shell services with the real desktop services and real peers: a
// stand-in file manager on a private session bus, stand-in viewers and
// xdg-open on PATH. The tests that end in xdg-open need a platform with
// desktop services: under offscreen they skip, and CTest runs this program
// again on xcb under a virtual X display.
#include "support/SupShell.h"

#include "common/DesktopPeers.h"
#include "common/FileUrl.h"
#include "support/Desktop.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Set at namespace scope so that the peers are in place at program start, before a test first uses
// the desktop. The tests reach them through Peers(), and SetUp stops each test if there are none.
const auto* const kPeers = UseDesktopPeers();

using Strings = std::vector<std::string>;

std::string S(const QString& text)
{
    return text.toStdString();
}

// The peers are shared by the whole program, so each test has to begin with an empty call list and
// take away the viewers it installed.
class SupShellPeersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(Peers(), nullptr);
        ASSERT_TRUE(m_folder.isValid());
        // Calls of an earlier test would otherwise be counted in this one.
        Peers()->programs.ClearCalls();
    }

    void TearDown() override
    {
        Folders::SetResources(QString());
        // A viewer left on PATH would be found by the next test, and the tests that expect
        // xdg-open would then see that viewer started instead.
        for (const QString& viewer : m_viewers)
            Peers()->programs.Remove(viewer);
    }

    QString MakeFile(const QString& relative)
    {
        const QString path = m_folder.filePath(relative);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << S(path);
        return path;
    }

    // ASSERT leaves only this helper, not the test that called it. The name is noted after the add
    // has succeeded, so TearDown removes just what was really installed.
    void InstallViewer(const QString& name)
    {
        ASSERT_TRUE(Peers()->programs.Add(name));
        m_viewers << name;
    }

    static void ExpectNoProgramStarted() { EXPECT_TRUE(Peers()->programs.SettledCalls().empty()); }

    QTemporaryDir m_folder;
    QStringList m_viewers;
};

// Names with spaces go through the real bus here, so the URIs have to arrive properly escaped. The
// order "b", folder, "a" is not alphabetical and must be kept.
TEST_F(SupShellPeersTest, EachSelectedItemIsOneShowItemsCallInOrder)
{
    FakeFileManager fileManager(Peers()->bus.Address());
    ASSERT_TRUE(fileManager.IsRegistered());
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("Holiday Photos")));
    const QString first = MakeFile(QStringLiteral("b report.pdf"));
    // The trailing slash is what the caller hands over; the URI expected further down is built
    // without it.
    const QString folder = m_folder.filePath(QStringLiteral("Holiday Photos/"));
    const QString last = MakeFile(QStringLiteral("a.txt"));

    EXPECT_EQ(SupShell::ShowFileInFinder(SystemDesktop::Instance(), first, false), QString());
    EXPECT_EQ(SupShell::ShowFolderInFinder(SystemDesktop::Instance(), folder, false), QString());
    EXPECT_EQ(SupShell::ShowFileInFinder(SystemDesktop::Instance(), last, false), QString());

    const auto calls = fileManager.Calls();
    // Three reveals give three calls, each with a list of one URI, instead of one call that holds
    // all three.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].uris, Strings{FileUrl(first)});
    EXPECT_EQ(calls[1].uris, Strings{FileUrl(m_folder.filePath(QStringLiteral("Holiday Photos")))});
    EXPECT_EQ(calls[2].uris, Strings{FileUrl(last)});
    // The second argument of ShowItems, sent along but left empty.
    for (const auto& call : calls)
        EXPECT_EQ(call.startupId, "");
    // The file manager answered each time, so the fallback through xdg-open must not have run as
    // well.
    ExpectNoProgramStarted();
}

// A working file manager is registered, so the empty call list shows that the file was turned away
// before the bus was used.
TEST_F(SupShellPeersTest, AMissingFileReachesNobody)
{
    FakeFileManager fileManager(Peers()->bus.Address());
    ASSERT_TRUE(fileManager.IsRegistered());

    EXPECT_EQ(S(SupShell::ShowFileInFinder(SystemDesktop::Instance(),
                                           m_folder.filePath(QStringLiteral("gone.txt")), true)),
              "The file does not exist.");
    EXPECT_TRUE(fileManager.Calls().empty());
    ExpectNoProgramStarted();
}

struct FallbackCase
{
    const char* label;
    // False leaves the bus without a file manager; true registers one that answers each request
    // with an error. Both must lead to the same fallback.
    bool fileManagerRegistered;
    // Chooses ShowFolderInFinder on "Photos" instead of ShowFileInFinder on "a b.txt".
    bool folder;
};

void PrintTo(const FallbackCase& c, std::ostream* out)
{
    *out << c.label;
}

class RevealFallbackTest : public SupShellPeersTest, public ::testing::WithParamInterface<FallbackCase>
{
};

// With no file manager to answer, or one that answers with an error, the
// folder that holds the item opens in the default application.
TEST_P(RevealFallbackTest, OpensTheContainingFolderWithXdgOpen)
{
    if (!PlatformOpensUrls())
        GTEST_SKIP() << "the platform has no desktop services; runs under xvfb";
    // Declared outside the condition so that the file manager stays on the bus until the end of
    // the test and its calls can still be counted there.
    std::unique_ptr<FakeFileManager> fileManager;
    if (GetParam().fileManagerRegistered) {
        fileManager = std::make_unique<FakeFileManager>(Peers()->bus.Address());
        ASSERT_TRUE(fileManager->IsRegistered());
        fileManager->SetFailing(true);
    }
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("In Here/Photos")));
    // The folder and the file revealed below both lie directly in here, so all four cases expect
    // the same URL.
    const QString inside = m_folder.filePath(QStringLiteral("In Here"));

    const QString message = GetParam().folder
                                ? SupShell::ShowFolderInFinder(SystemDesktop::Instance(),
                                                               inside + QStringLiteral("/Photos/"), true)
                                : SupShell::ShowFileInFinder(SystemDesktop::Instance(),
                                                             MakeFile(QStringLiteral("In Here/a b.txt")),
                                                             true);

    EXPECT_EQ(message, QString());
    // xdg-open runs as a process of its own and may record its call only after the service has
    // returned, hence the wait.
    const auto calls = Peers()->programs.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Strings{"xdg-open", FileUrl(inside)}));
    if (fileManager) {
        // One failed request is enough: the file manager is asked once and not tried again before
        // the fallback.
        EXPECT_EQ(fileManager->Calls().size(), 1u);
    }
}

// Crosses the two causes of the fallback with the two services.
INSTANTIATE_TEST_SUITE_P(Cases, RevealFallbackTest,
                         ::testing::Values(FallbackCase{"FileNoFileManager", false, false},
                                           FallbackCase{"FileFileManagerFails", true, false},
                                           FallbackCase{"FolderNoFileManager", false, true},
                                           FallbackCase{"FolderFileManagerFails", true, true}),
                         [](const ::testing::TestParamInfo<FallbackCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

// Needs no skip for platforms without desktop services: opening the folder is meant to fail here,
// whatever the cause. No file manager is registered either, so both ways are closed.
TEST_F(SupShellPeersTest, WhenNeitherWayWorksTheFailureIsReported)
{
    Peers()->programs.Remove(QStringLiteral("xdg-open"));
    const QString file = MakeFile(QStringLiteral("a.txt"));
    const QString fileMessage = SupShell::ShowFileInFinder(SystemDesktop::Instance(), file, true);
    const QString folderMessage = SupShell::ShowFolderInFinder(SystemDesktop::Instance(),
                                                               m_folder.path() + u'/', true);
    const QString silent = SupShell::ShowFileInFinder(SystemDesktop::Instance(), file, false);
    ASSERT_TRUE(Peers()->programs.Add(QStringLiteral("xdg-open")));

    EXPECT_EQ(S(fileMessage), "Unable to display file in the file manager.");
    EXPECT_EQ(S(folderMessage), "Unable to display the folder in the file manager.");
    EXPECT_EQ(S(silent), "");
}

TEST_F(SupShellPeersTest, OpenWithPreviewStartsTheFirstViewerOnPath)
{
    // Installed against the order of preference: atril comes before zathura in that order and must
    // win although it was added later.
    InstallViewer(QStringLiteral("zathura"));
    InstallViewer(QStringLiteral("atril"));
    const QString document = MakeFile(QStringLiteral("my manual.pdf"));

    EXPECT_TRUE(SupShell::OpenWithPreview(SystemDesktop::Instance(), document));

    const auto calls = Peers()->programs.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // The space in the name must not split it; the viewer receives the whole path as a single
    // argument.
    EXPECT_EQ(calls[0], (Strings{"atril", S(document)}));
}

TEST_F(SupShellPeersTest, OpenWithPreviewWithoutAViewerUsesXdgOpen)
{
    if (!PlatformOpensUrls())
        GTEST_SKIP() << "the platform has no desktop services; runs under xvfb";
    const QString document = MakeFile(QStringLiteral("my manual.pdf"));

    EXPECT_TRUE(SupShell::OpenWithPreview(SystemDesktop::Instance(), document));

    const auto calls = Peers()->programs.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // xdg-open is given a URL, in which the space is escaped, and not the plain path that a viewer
    // gets.
    EXPECT_EQ(calls[0], (Strings{"xdg-open", FileUrl(document)}));
}

// The manual that the build makes lies in the resources folder beside the
// test programs.
TEST_F(SupShellPeersTest, HelpOpensTheBuiltManual)
{
    // The name is appended directly, so Resources() has to end with a slash. No path is set in
    // this test; it relies on TearDown having cleared what earlier tests set.
    const QString manual = Folders::Resources() + QStringLiteral("manual.pdf");
    ASSERT_TRUE(QFile::exists(manual)) << S(manual);
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF begins with these five bytes, so an empty or wrong file under the manual's name is
    // caught before the viewer is tried.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    InstallViewer(QStringLiteral("evince"));

    EXPECT_EQ(SupShell::OpenHelpManual(SystemDesktop::Instance()), QString());

    const auto calls = Peers()->programs.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // Resources() may give a path with other parts than the viewer receives, so the expected one
    // is made absolute first.
    EXPECT_EQ(calls[0], (Strings{"evince", S(QFileInfo(manual).absoluteFilePath())}));
}

TEST_F(SupShellPeersTest, HelpWithoutTheManualStartsNothing)
{
    // The folder exists but is empty, which leads to the "missing" message and not to "unable to
    // open".
    Folders::SetResources(m_folder.path());
    // With a viewer at hand, the only reason for nothing being started is the missing manual.
    InstallViewer(QStringLiteral("evince"));

    EXPECT_EQ(S(SupShell::OpenHelpManual(SystemDesktop::Instance())),
              "Help manual was not found, it is missing from the resources.");
    ExpectNoProgramStarted();
}

TEST_F(SupShellPeersTest, HelpWithoutAViewerUsesXdgOpen)
{
    if (!PlatformOpensUrls())
        GTEST_SKIP() << "the platform has no desktop services; runs under xvfb";
    // Passed without a trailing slash, and the manual must still be found directly inside the
    // folder.
    Folders::SetResources(m_folder.path());
    const QString manual = MakeFile(QStringLiteral("manual.pdf"));

    EXPECT_EQ(SupShell::OpenHelpManual(SystemDesktop::Instance()), QString());

    const auto calls = Peers()->programs.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // Help falls back just as OpenWithPreview does: with no viewer installed, the manual's URL
    // goes to xdg-open.
    EXPECT_EQ(calls[0], (Strings{"xdg-open", FileUrl(manual)}));
}

} // namespace
