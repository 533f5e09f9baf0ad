// SPDX-License-Identifier: GPL-3.0-or-later
// The real desktop services against real peers: a private session bus with a
// stand-in file manager, and stand-in programs on PATH.
#include "support/Desktop.h"

#include "common/DesktopPeers.h"
#include "common/FileUrl.h"
#include "common/RawTree.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs SystemDesktop's program lookup, program start and ShowItem, then compares what the peers
// recorded with what was asked for. UseDesktopPeers is called during static initialisation, before
// any test body, and the tests reach the result through Peers(). The bus and the program folder
// are shared by all tests, so SetUp clears the recorded calls and a test that needs a program adds
// it first. The file manager is different: each test that wants one creates its own on the bus,
// and a test without one sees a bus where nobody answers.
const auto* const kPeers = UseDesktopPeers();

using Strings = std::vector<std::string>;

class DesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies use Peers()
        // without checking it again.
        ASSERT_NE(Peers(), nullptr);
        ASSERT_TRUE(m_folder.isValid());
        Peers()->programs.ClearCalls();
    }

    // Creates an empty file in the test's folder and returns its path. It returns a value, so it
    // can use only EXPECT: after a failure the path still comes back, and the test goes on.
    QString MakeFile(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(DesktopTest, FindProgramLooksOnPath)
{
    ASSERT_TRUE(Peers()->programs.Add(QStringLiteral("evince")));
    EXPECT_EQ(SystemDesktop::Instance().FindProgram(QStringLiteral("evince")),
              QDir(Peers()->programs.Folder()).filePath(QStringLiteral("evince")));
    EXPECT_EQ(SystemDesktop::Instance().FindProgram(QStringLiteral("okular")), QString());
    // Looking again after the removal shows that an earlier hit is not remembered.
    Peers()->programs.Remove(QStringLiteral("evince"));
    EXPECT_EQ(SystemDesktop::Instance().FindProgram(QStringLiteral("evince")), QString());
}

// Arguments reach the program as they are: nothing is read by a shell.
TEST_F(DesktopTest, StartProgramHandsOverTheArgumentsUnchanged)
{
    ASSERT_TRUE(Peers()->programs.Add(QStringLiteral("okular")));
    // A shell would create this file from either of the two touch arguments below; its absence at
    // the end shows that neither was run.
    const QString marker = m_folder.filePath(QStringLiteral("touched"));
    const QStringList arguments = {
        QStringLiteral("a b.pdf"),
        QStringLiteral("$HOME"),
        QStringLiteral("x; touch ") + marker,
        QStringLiteral("*"),
        QStringLiteral("'single'"),
        QStringLiteral("\"double\""),
        QStringLiteral("$(touch ") + marker + u')',
        QStringLiteral("-v"),
        QStringLiteral("ünï cödé"),
    };
    const QString program = SystemDesktop::Instance().FindProgram(QStringLiteral("okular"));
    ASSERT_TRUE(SystemDesktop::Instance().StartProgram(program, arguments));

    // The program runs as a process of its own, so its call may be recorded only after
    // StartProgram has returned.
    const auto calls = Peers()->programs.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // A recorded call begins with the program's bare name, though it was started by its full path.
    Strings expected = {"okular"};
    for (const QString& argument : arguments)
        expected.push_back(argument.toStdString());
    EXPECT_EQ(calls[0], expected);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(DesktopTest, StartProgramFailsForAProgramThatCannotRun)
{
    EXPECT_FALSE(SystemDesktop::Instance().StartProgram(QString(), {QStringLiteral("x")}));
    EXPECT_FALSE(SystemDesktop::Instance().StartProgram(m_folder.filePath(QStringLiteral("missing")), {}));
    // A file that exists but has no execute permission, the third way to fail after an empty and a
    // missing path.
    const QString notExecutable = MakeFile(QStringLiteral("plain"));
    EXPECT_FALSE(SystemDesktop::Instance().StartProgram(notExecutable, {}));
}

// name holds the raw bytes of the file name, which need not be UTF-8; encoded is the last part of
// the URI expected for it.
struct UriCase
{
    const char* label;
    const char* name;
    const char* encoded;
};

// GoogleTest finds this by argument lookup and prints the label in place of the struct's raw
// content.
void PrintTo(const UriCase& c, std::ostream* out)
{
    *out << c.label;
}

class ShowItemUriTest : public DesktopTest, public ::testing::WithParamInterface<UriCase>
{
};

// One call per item, with the item's file URI, percent-encoded, and an empty
// startup id.
TEST_P(ShowItemUriTest, SendsOneShowItemsCallWithTheFileUri)
{
    FakeFileManager fileManager(Peers()->bus.Address());
    ASSERT_TRUE(fileManager.IsRegistered());
    // A name is bytes: one that is not valid UTF-8 keeps them in the URI.
    const QByteArray bytes = QFile::encodeName(m_folder.path()) + '/' + GetParam().name;
    // Made from bytes, since the name may not be valid UTF-8; PathBytes::Decode then gives the
    // text form that ShowItem takes.
    ASSERT_TRUE(RawTree::MakeFile(bytes));

    EXPECT_TRUE(SystemDesktop::Instance().ShowItem(PathBytes::Decode(bytes)));

    const auto calls = fileManager.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // Only the name is given in encoded form. The folder's path goes in as it stands, which holds
    // as long as the temporary path has no character that needs encoding.
    const std::string expected = "file://" + QDir(m_folder.path()).absolutePath().toStdString() + "/"
                                 + GetParam().encoded;
    EXPECT_EQ(calls[0].uris, Strings{expected});
    EXPECT_EQ(calls[0].startupId, "");
    // The file manager answered, so no program may have been started as well.
    EXPECT_TRUE(Peers()->programs.Calls().empty());
}

// Encoding works byte by byte: "ü" is two bytes in UTF-8 and becomes %C3%BC, while the lone byte
// E9 becomes %E9. A percent sign in a name must itself become %25, or "100%.txt" would be misread
// when decoded.
INSTANTIATE_TEST_SUITE_P(Names, ShowItemUriTest,
                         ::testing::Values(UriCase{"Plain", "report.pdf", "report.pdf"},
                                           UriCase{"Blank", "my report.pdf", "my%20report.pdf"},
                                           UriCase{"HashAndQuestionMark", "a#b?c.txt", "a%23b%3Fc.txt"},
                                           UriCase{"Percent", "100%.txt", "100%25.txt"},
                                           UriCase{"NonAscii", "ünï.txt", "%C3%BCn%C3%AF.txt"},
                                           UriCase{"Emoji", "\xF0\x9F\x93\xB7.jpg", "%F0%9F%93%B7.jpg"},
                                           UriCase{"NotUtf8", "caf\xe9 100%.txt", "caf%E9%20100%25.txt"},
                                           UriCase{"ValidBesideAnOddByte", "\xc3\xa9\xe9#", "%C3%A9%E9%23"}),
                         [](const ::testing::TestParamInfo<UriCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

TEST_F(DesktopTest, ShowItemCallsComeOnePerItemInOrder)
{
    FakeFileManager fileManager(Peers()->bus.Address());
    ASSERT_TRUE(fileManager.IsRegistered());
    // Deliberately not in alphabetical order, so sorted calls would fail the comparison below.
    const QStringList paths = {MakeFile(QStringLiteral("c.txt")), MakeFile(QStringLiteral("a.txt")),
                               MakeFile(QStringLiteral("b.txt"))};
    for (const QString& path : paths)
        EXPECT_TRUE(SystemDesktop::Instance().ShowItem(path));

    const auto calls = fileManager.Calls();
    ASSERT_EQ(calls.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(calls[std::size_t(i)].uris, Strings{FileUrl(paths[i])});
}

TEST_F(DesktopTest, ShowItemFailsWhenTheFileManagerAnswersWithAnError)
{
    FakeFileManager fileManager(Peers()->bus.Address());
    ASSERT_TRUE(fileManager.IsRegistered());
    fileManager.SetFailing(true);

    EXPECT_FALSE(SystemDesktop::Instance().ShowItem(MakeFile(QStringLiteral("a.txt"))));
    // The request did arrive, and exactly once: an error answer is reported as failure and not
    // tried again.
    EXPECT_EQ(fileManager.Calls().size(), 1u);
}

TEST_F(DesktopTest, ShowItemFailsWhenNoFileManagerIsOnTheBus)
{
    // No FakeFileManager exists in this test, so nobody on the bus can take the call, and no
    // program is started in its place.
    EXPECT_FALSE(SystemDesktop::Instance().ShowItem(MakeFile(QStringLiteral("a.txt"))));
    EXPECT_TRUE(Peers()->programs.Calls().empty());
}

TEST_F(DesktopTest, ShowItemOfNoPathAsksNobody)
{
    // A working file manager is present, so the empty list of calls means that nothing was sent,
    // not that nobody listened.
    FakeFileManager fileManager(Peers()->bus.Address());
    ASSERT_TRUE(fileManager.IsRegistered());
    EXPECT_FALSE(SystemDesktop::Instance().ShowItem(QString()));
    EXPECT_TRUE(fileManager.Calls().empty());
}

} // namespace
