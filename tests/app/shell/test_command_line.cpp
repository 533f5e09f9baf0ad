// SPDX-License-Identifier: GPL-3.0-or-later
// The command line read from the process's own argument bytes: which words
// the toolkit is shown, and which are documents.
#include "app/shell/CommandLine.h"

#include "common/QStringPrinter.h"
#include "common/RawTree.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <vector>

namespace {

class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_saved = QDir::currentPath();
        m_base = QFile::encodeName(QDir(m_dir.path()).canonicalPath()) + '/';
        ASSERT_EQ(::chdir(m_base.constData()), 0);
    }

    void TearDown() override { QDir::setCurrent(m_saved); }

    // The command line of these words after the program's name.
    std::unique_ptr<CommandLine> Line(const std::vector<QByteArray>& words)
    {
        m_words = words;
        m_words.insert(m_words.begin(), QByteArray("tessivar-rename"));
        std::vector<char*> argv;
        for (QByteArray& word : m_words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        return std::make_unique<CommandLine>(int(m_words.size()), argv.data());
    }

    // What the toolkit is shown after the program's name.
    static std::vector<QByteArray> Shown(CommandLine& line)
    {
        std::vector<QByteArray> shown;
        for (int i = 1; i < line.ToolkitArgc(); ++i)
            shown.emplace_back(line.ToolkitArgv()[i]);
        return shown;
    }

    // The toolkit takes the word at index (after the program's name) as its
    // own, as it does: the words after it move up.
    static void Take(CommandLine& line, int index)
    {
        char** argv = line.ToolkitArgv();
        int& argc = line.ToolkitArgc();
        for (int i = index; i < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }

    QString Doc(const QByteArray& relative) const { return PathBytes::Decode(m_base + relative); }

    QTemporaryDir m_dir;
    QString m_saved;
    QByteArray m_base;
    std::vector<QByteArray> m_words;
};

TEST_F(CommandLineTest, NamesThatAreNotUtf8AreTakenByteForByte)
{
    ASSERT_TRUE(RawTree::MakeFile(m_base + "a\xff"));
    ASSERT_TRUE(RawTree::MakeFile(m_base + "a\xef\xbf\xbd"));
    ASSERT_TRUE(RawTree::MakeFolder(m_base + "d\xe9j\xe0"));
    const auto line = Line({"a\xff", m_base + "d\xe9j\xe0/r\xe9sum\xc3\xa9"});
    EXPECT_EQ(Shown(*line),
              (std::vector<QByteArray>{m_base + "a\xff", m_base + "d\xe9j\xe0/r\xe9sum\xc3\xa9"}));
    EXPECT_EQ(line->TakeDocuments(), (QStringList{Doc("a\xff"), Doc("d\xe9j\xe0/r\xe9sum\xc3\xa9")}));
}

TEST_F(CommandLineTest, ExistingRelativeItemsAreShownToTheToolkitAsAbsolutePaths)
{
    for (const char* name : {"-reverse", "-stylesheet", "x.qss"})
        ASSERT_TRUE(RawTree::MakeFile(m_base + name));
    const auto line = Line({"-reverse", "-stylesheet", "x.qss", "-platform", "offscreen", "/abs"});
    EXPECT_EQ(Shown(*line), (std::vector<QByteArray>{m_base + "-reverse", m_base + "-stylesheet",
                                                     m_base + "x.qss", "-platform", "offscreen", "/abs"}));
    // The toolkit takes "-platform offscreen"; the rest are documents.
    Take(*line, 4);
    Take(*line, 4);
    EXPECT_EQ(line->TakeDocuments(),
              (QStringList{Doc("-reverse"), Doc("-stylesheet"), Doc("x.qss"), QStringLiteral("/abs")}));
}

// The toolkit takes nothing before the first word that starts with "-": a
// relative word there is shown as its absolute path whether it names an item
// or not; after it, only one that names an item is, as any other may be the
// value of an option.
TEST_F(CommandLineTest, BeforeTheFirstOptionEveryRelativeWordIsShownAbsolute)
{
    ASSERT_TRUE(RawTree::MakeFile(m_base + "here"));
    const auto line = Line({"gone", "here", "-platform", "offscreen", "here", "gone"});
    EXPECT_EQ(Shown(*line), (std::vector<QByteArray>{m_base + "gone", m_base + "here", "-platform",
                                                     "offscreen", m_base + "here", "gone"}));
    Take(*line, 3);
    Take(*line, 3);
    EXPECT_EQ(line->TakeDocuments(), (QStringList{Doc("gone"), Doc("here"), Doc("here"), Doc("gone")}));
}

TEST_F(CommandLineTest, EveryWordAfterTwoDashesIsADocumentTheToolkitNeverSees)
{
    ASSERT_TRUE(RawTree::MakeFile(m_base + "x.qss"));
    const auto line = Line({"a", "--", "-stylesheet", "x.qss", "--", "", "-reverse"});
    EXPECT_EQ(Shown(*line), (std::vector<QByteArray>{m_base + "a"}));
    EXPECT_EQ(line->TakeDocuments(),
              (QStringList{Doc("a"), Doc("-stylesheet"), Doc("x.qss"), Doc("--"), Doc("-reverse")}));
}

TEST_F(CommandLineTest, DocumentsKeepTheirNameInTheirResolvedFolder)
{
    ASSERT_TRUE(RawTree::MakeFolder(m_base + "real"));
    ASSERT_TRUE(RawTree::MakeFile(m_base + "real/x"));
    ASSERT_EQ(::symlink("real", (m_base + "linked").constData()), 0);
    ASSERT_EQ(::symlink("x", (m_base + "real/link").constData()), 0);
    const auto line = Line({"linked/x", "./real/../real/link", "linked/", "", "missing/y"});
    EXPECT_EQ(line->TakeDocuments(),
              (QStringList{Doc("real/x"), Doc("real/link"), Doc("linked"), Doc("missing/y")}));
}

// The documents are needed once, at the start: taking them leaves nothing of
// them behind, and the toolkit, which reads its argc and argv for as long as
// it runs, the program's name alone.
TEST_F(CommandLineTest, TakingTheDocumentsLeavesTheToolkitTheProgramsNameAlone)
{
    ASSERT_TRUE(RawTree::MakeFile(m_base + "x"));
    const auto line = Line({"x", "/abs", "--", "y"});
    ASSERT_EQ(line->ToolkitArgc(), 3);
    EXPECT_EQ(line->TakeDocuments(), (QStringList{Doc("x"), QStringLiteral("/abs"), Doc("y")}));
    EXPECT_EQ(line->ToolkitArgc(), 1);
    EXPECT_EQ(QByteArray(line->ToolkitArgv()[0]), QByteArray("tessivar-rename"));
    EXPECT_EQ(line->ToolkitArgv()[1], nullptr);
    EXPECT_TRUE(line->TakeDocuments().isEmpty());
}

TEST_F(CommandLineTest, NoWordsNoDocuments)
{
    const auto line = Line({});
    EXPECT_EQ(line->ToolkitArgc(), 1);
    EXPECT_EQ(line->ToolkitArgv()[1], nullptr);
    EXPECT_TRUE(line->TakeDocuments().isEmpty());
    CommandLine none(0, nullptr);
    EXPECT_EQ(none.ToolkitArgc(), 0);
    EXPECT_TRUE(none.TakeDocuments().isEmpty());
}

} // namespace
