// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileStatus.h"

#include "common/CaseName.h"
#include "common/OtherUser.h"
#include "common/QStringPrinter.h"
#include "common/RawTree.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Entry = FileStatus::Entry;

constexpr qint64 kFileTime = 1700000000123; // ms since the epoch
constexpr qint64 kLinkTime = 1600000000456;

// Sets the modification time of the item at path, a link itself and not its
// target.
bool SetTime(const QByteArray& path, qint64 ms)
{
    const timespec when{time_t(ms / 1000), long(ms % 1000) * 1000000};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// A folder laid out with one item of each kind, names that are not valid
// UTF-8 among them:
//   dir/  file.txt (1,536 bytes)  toDir -> dir  toFile -> file.txt
//   dangling -> gone  d\xe9j\xe0/  caf\xe9 (3 bytes)  ?/  .hidden  .hiddenDir/
class FileStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_base = QFile::encodeName(QDir(m_dir.path()).canonicalPath()) + '/';
        ASSERT_TRUE(RawTree::MakeFolder(m_base + "dir"));
        ASSERT_TRUE(RawTree::MakeFile(m_base + "file.txt", QByteArray(1536, 'x')));
        ASSERT_TRUE(SetTime(m_base + "file.txt", kFileTime));
        ASSERT_EQ(::symlink("dir", (m_base + "toDir").constData()), 0);
        ASSERT_EQ(::symlink("file.txt", (m_base + "toFile").constData()), 0);
        ASSERT_EQ(::symlink("gone", (m_base + "dangling").constData()), 0);
        ASSERT_TRUE(SetTime(m_base + "dangling", kLinkTime));
        ASSERT_TRUE(RawTree::MakeFolder(m_base + "d\xe9j\xe0"));
        ASSERT_TRUE(RawTree::MakeFile(m_base + "caf\xe9", "abc"));
        ASSERT_TRUE(RawTree::MakeFolder(m_base + "?"));
        ASSERT_TRUE(RawTree::MakeFile(m_base + ".hidden"));
        ASSERT_TRUE(RawTree::MakeFolder(m_base + ".hiddenDir"));
    }

    // The toolkit cannot remove what it cannot name.
    void TearDown() override
    {
        ::unlink((m_base + "caf\xe9").constData());
        ::rmdir((m_base + "d\xe9j\xe0").constData());
    }

    QString Folder() const { return PathBytes::Decode(m_base.chopped(1)); }
    QString Path(const QByteArray& name) const { return PathBytes::Decode(m_base + name); }

    // The listing by the bytes of each name; "none" when there is none.
    static std::map<QByteArray, Entry> ByName(const std::optional<std::vector<Entry>>& entries)
    {
        std::map<QByteArray, Entry> named;
        if (!entries)
            return {{"none", {}}};
        for (const Entry& entry : *entries)
            named[PathBytes::Encode(entry.name).value_or("?unencodable")] = entry;
        return named;
    }

    static std::string Names(const std::map<QByteArray, Entry>& named)
    {
        std::string names;
        for (const auto& [name, entry] : named)
            names += name.toStdString() + (entry.folder ? "/ " : " ");
        return names;
    }

    QTemporaryDir m_dir;
    QByteArray m_base;
};

struct FolderCase
{
    std::string name;
    QString relative; // the path below the test's folder
    bool folder;
};

class IsFolderTest : public FileStatusTest, public ::testing::WithParamInterface<FolderCase>
{
};

TEST_P(IsFolderTest, TellsWhatThePathsBytesName)
{
    EXPECT_EQ(FileStatus::IsFolder(Folder() + u'/' + GetParam().relative), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsFolderTest,
    testing::Values(FolderCase{"Folder", QStringLiteral("dir"), true},
                    FolderCase{"FolderWithItsSlash", QStringLiteral("dir/"), true},
                    FolderCase{"File", QStringLiteral("file.txt"), false},
                    FolderCase{"LinkToAFolder", QStringLiteral("toDir"), true},
                    FolderCase{"LinkToAFile", QStringLiteral("toFile"), false},
                    FolderCase{"DanglingLink", QStringLiteral("dangling"), false},
                    FolderCase{"Missing", QStringLiteral("missing"), false},
                    FolderCase{"FolderNotUtf8", PathBytes::Decode("d\xe9j\xe0"), true},
                    // The same name shown with marks names another item.
                    FolderCase{"FolderNotUtf8AsShown", QStringLiteral("d\uFFFDj\uFFFD"), false},
                    // A lone surrogate that stands for no byte names nothing,
                    // not the folder "?" it would be written as.
                    FolderCase{"TextThatNamesNoBytes", QString(QChar(0xD800)), false},
                    // A NUL would end the path at "dir".
                    FolderCase{"Nul", QStringLiteral("dir") + QChar(0) + QStringLiteral("x"), false}),
    CaseName<FolderCase>);

TEST_F(FileStatusTest, NothingIsNoFolder)
{
    EXPECT_FALSE(FileStatus::IsFolder(QString()));
}

TEST_F(FileStatusTest, ListsEveryItemByItsBytesWithItsKindSizeAndDate)
{
    const std::map<QByteArray, Entry> named = ByName(FileStatus::List(Folder()));

    EXPECT_EQ(Names(named), "?/ caf\xe9 dangling dir/ d\xe9j\xe0/ file.txt toDir/ toFile ");
    EXPECT_EQ(named.at("file.txt").size, 1536);
    EXPECT_EQ(named.at("file.txt").modified, kFileTime);
    EXPECT_EQ(named.at("caf\xe9").size, 3);
    // A link tells its target's size and date, a dangling one its own.
    EXPECT_EQ(named.at("toFile").size, 1536);
    EXPECT_EQ(named.at("toFile").modified, kFileTime);
    EXPECT_EQ(named.at("dangling").modified, kLinkTime);
}

TEST_F(FileStatusTest, HiddenItemsOnlyWhenAskedAndNeverTheFolderItselfOrItsParent)
{
    const std::map<QByteArray, Entry> named = ByName(FileStatus::List(Folder(), {.hidden = true}));

    EXPECT_EQ(Names(named),
              ".hidden .hiddenDir/ ?/ caf\xe9 dangling dir/ d\xe9j\xe0/ file.txt toDir/ toFile ");
}

TEST_F(FileStatusTest, FoldersOnlyListsWhatLeadsToAFolder)
{
    for (const bool hidden : {false, true}) {
        const std::map<QByteArray, Entry> named = ByName(
            FileStatus::List(Folder(), {.hidden = hidden, .foldersOnly = true}));
        EXPECT_EQ(Names(named), std::string(hidden ? ".hiddenDir/ " : "") + "?/ dir/ d\xe9j\xe0/ toDir/ ");
    }
}

TEST_F(FileStatusTest, TheRootIsListed)
{
    const std::map<QByteArray, Entry> named = ByName(FileStatus::List(QStringLiteral("/")));
    ASSERT_TRUE(named.contains("tmp")) << Names(named);
    EXPECT_TRUE(named.at("tmp").folder);
}

struct UnreadableCase
{
    std::string name;
    QString relative;
};

class UnreadableTest : public FileStatusTest, public ::testing::WithParamInterface<UnreadableCase>
{
};

TEST_P(UnreadableTest, GivesNoListing)
{
    EXPECT_EQ(FileStatus::List(Folder() + u'/' + GetParam().relative), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableTest,
                         testing::Values(UnreadableCase{"Missing", QStringLiteral("missing")},
                                         UnreadableCase{"File", QStringLiteral("file.txt")},
                                         UnreadableCase{"DanglingLink", QStringLiteral("dangling")},
                                         UnreadableCase{"TextThatNamesNoBytes", QString(QChar(0xD800))},
                                         UnreadableCase{"Nul", QStringLiteral("dir") + QChar(0)}),
                         CaseName<UnreadableCase>);

TEST_F(FileStatusTest, ALinkToAFolderIsListedAsThatFolder)
{
    ASSERT_TRUE(RawTree::MakeFile(m_base + "dir/inside"));
    const std::map<QByteArray, Entry> named = ByName(FileStatus::List(Path("toDir")));
    EXPECT_EQ(Names(named), "inside ");
}

// As another user: a folder that may not be read gives no listing; one that
// may be read but not entered gives its names and the kinds its listing
// tells, without sizes or dates.
TEST_F(FileStatusTest, WhatTheUserMayNotReadOrEnter)
{
    ASSERT_TRUE(RawTree::MakeFolder(m_base + "locked"));
    ASSERT_TRUE(RawTree::MakeFolder(m_base + "listOnly"));
    ASSERT_TRUE(RawTree::MakeFolder(m_base + "listOnly/sub"));
    ASSERT_TRUE(RawTree::MakeFile(m_base + "listOnly/note", "abc"));
    ASSERT_TRUE(OtherUser::Own(m_dir.path()));
    ASSERT_EQ(::chmod((m_base + "locked").constData(), 0), 0);
    ASSERT_EQ(::chmod((m_base + "listOnly").constData(), 0444), 0);
    const QString locked = Path("locked");
    const QString listOnly = Path("listOnly");

    const std::optional<QByteArray> seen = OtherUser::Run([&] {
        QByteArray report = FileStatus::List(locked) ? "listed" : "none";
        const std::optional<std::vector<Entry>> entries = FileStatus::List(listOnly);
        for (const Entry& entry : entries.value_or(std::vector<Entry>{})) {
            report += ' ' + PathBytes::EncodeLossy(entry.name) + (entry.folder ? "/" : "");
            report += entry.size == 0 && entry.modified == Entry::NoDate ? "" : "(dated)";
        }
        return report;
    });

    ::chmod((m_base + "locked").constData(), 0755);
    ::chmod((m_base + "listOnly").constData(), 0755);
    ASSERT_TRUE(seen);
    QList<QByteArray> words = seen->split(' ');
    std::sort(words.begin() + 1, words.end());
    EXPECT_EQ(words.join(' '), "none note sub/");
}

} // namespace
