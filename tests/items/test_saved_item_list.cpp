// SPDX-License-Identifier: GPL-3.0-or-later
// The saved item list file: where it lies, what a write leaves on disk, and
// which lines a read gives back as items.
#include "items/ItemRowFactory.h"
#include "items/SavedItemList.h"

#include "common/FileBytes.h"
#include "common/FileSizeLimit.h"
#include "common/FuseVolume.h"
#include "common/OtherUser.h"
#include "common/QStringPrinter.h"
#include "common/RawTree.h"
#include "support/Folders.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// The items a start loads from the list at path: its item lines that give a
// row, each as the path of its row.
QStringList LoadedItems(const QString& path)
{
    // Lines that give no row are left out without a word; the order and repeated lines are kept,
    // so a test can compare the result with the list it wrote.
    QStringList items;
    for (const ItemRow& row : ItemRowFactory().MakeRows(SavedItemList::ItemLines(path)))
        items.append(row.folder + u'/' + row.originalName);
    return items;
}

// Asks about the link itself, so it is true for a dangling one too, where QFileInfo::exists, which
// follows links, says false. A missing path gives false.
bool IsLink(const QString& path)
{
    struct stat item;
    return ::lstat(QFile::encodeName(path).constData(), &item) == 0 && S_ISLNK(item.st_mode);
}

// What a write says: "saved", or the file and the reason it gives.
QString Told(const SaveResult& result)
{
    // failure may be read only when the result is not saved.
    if (result.Saved())
        return u"saved"_s;
    return result.failure->file + u": "_s + result.failure->reason;
}

// Gives each test an empty folder of its own, deleted with its content at the end.
class SavedItemListTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }

    // Returns the full path, so that a test can make a file and keep its path in one step.
    QString MakeFile(const QString& name)
    {
        WriteBytes(Path(name), "x");
        return Path(name);
    }

    // Only a path: nothing is there until a test writes the list or puts something else in its
    // place.
    QString List() const { return Path(u"list.items"_s); }

    QTemporaryDir m_dir;
};

} // namespace

TEST(SavedItemListNameTest, LiesInDocumentsAndItsFolderIsMadeOnWrite)
{
    const QString documents = Folders::Documents();
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_EQ(SavedItemList::FileName(), documents + u"Tessivar Rename.items"_s);

    // With the folder gone, Write has to make it again before it can save.
    QDir(documents).removeRecursively();
    EXPECT_TRUE(SavedItemList::Write(SavedItemList::FileName(), {u"/tmp"_s}).Saved());
    EXPECT_EQ(Bytes(SavedItemList::FileName()), "/tmp\n");
    SavedItemList::Remove(SavedItemList::FileName());
    EXPECT_FALSE(QFileInfo::exists(SavedItemList::FileName()));
}

// The bytes are compared as well as the paths read back: a wrong encoding used both in writing and
// in reading would cancel out and go unseen otherwise.
TEST_F(SavedItemListTest, WritesUtf8LinesThatReadBackAsTheSamePaths)
{
    const QStringList paths{MakeFile(u"plain.txt"_s), MakeFile(u"café résumé.txt"_s),
                            MakeFile(u"日本語.doc"_s), MakeFile(u"emoji 😀.png"_s), MakeFile(u"Ελληνικά"_s)};
    ASSERT_TRUE(SavedItemList::Write(List(), paths).Saved());
    QByteArray expected;
    for (const QString& path : paths)
        expected += path.toUtf8() + '\n';
    EXPECT_EQ(Bytes(List()), expected);
    EXPECT_EQ(LoadedItems(List()), paths);
}

namespace {

// What an earlier version reads of a list's content: every line, its line
// ending removed, that is an absolute path.
QStringList ReadByAnEarlierVersion(const QByteArray& content)
{
    // Stands in for a reader that knows nothing of escapes, to show what it makes of a list that
    // holds some.
    QStringList paths;
    for (QByteArray line : content.split('\n')) {
        // Takes off one "\r" only, as part of the line ending. A name that itself ends in "\r"
        // would lose it here, so such a path must not be written plainly.
        if (line.endsWith('\r'))
            line.chop(1);
        // Escaped lines begin with a backslash, so they are dropped here instead of being taken
        // for other paths. The empty piece after the last line feed goes the same way.
        if (line.startsWith('/'))
            paths.append(PathBytes::Decode(line));
    }
    return paths;
}

} // namespace

TEST_F(SavedItemListTest, PathsWithLineBreaksComeBackAsThemselvesNeverAsOtherItems)
{
    // A folder named "d\n" holding the decoy's own path: its line would split
    // into a path of the folder "d" and the decoy's absolute path.
    const QString decoy = MakeFile(u"decoy"_s);
    // With the test folder /t this is "/t/d\n/t/decoy". Written plainly it would read back as the
    // two paths "/t/d" and "/t/decoy", and the second one exists.
    const QString newline = Path(u"d\n"_s) + decoy;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(newline).path()));
    WriteBytes(newline, "x");
    // "ends" is there too: the name "ends\r" must not lose its "\r".
    MakeFile(u"ends"_s);
    const QString carriage = MakeFile(u"ends\r"_s);
    const QString both = MakeFile(u"a\r\nb"_s);
    // Holds a backslash followed by the letter n and also a real line feed, which reading must
    // keep apart.
    const QString backslashes = MakeFile(u"\\n\\\nx\\"_s);
    // The bytes e9 and ff are not valid UTF-8 here, so the file is made from raw bytes, and the
    // path must come through Decode, Write and reading without losing them.
    const QByteArray legacyBytes = QFile::encodeName(m_dir.path()) + "/caf\xe9\n\xff";
    ASSERT_TRUE(RawTree::MakeFile(legacyBytes));
    const QString legacy = PathBytes::Decode(legacyBytes);
    const QString plain = MakeFile(u"plain"_s);
    const QStringList paths{newline, carriage, plain, both, backslashes, legacy};
    ASSERT_TRUE(SavedItemList::Write(List(), paths).Saved());

    EXPECT_EQ(LoadedItems(List()), paths);
    const QByteArray content = Bytes(List());
    // plain is third in the list, so a line feed stands before it as well as after it.
    EXPECT_TRUE(content.contains('\n' + plain.toUtf8() + '\n')) << "written as ever";
    EXPECT_EQ(content.count('\n'), paths.size()) << "one line each";
    // Of the six paths only plain has no line break, so only its line begins with a slash.
    EXPECT_EQ(ReadByAnEarlierVersion(content), QStringList{plain}) << "the others are skipped";
}

// Nothing may be left behind by a write that cannot work: the missing folder is not made, a folder
// in the list's place stays a folder, and a relative name is refused instead of ending up in the
// current folder.
TEST_F(SavedItemListTest, FailedWritesLeaveNoFile)
{
    EXPECT_EQ(Told(SavedItemList::Write(Path(u"missing/list.items"_s), {u"/tmp"_s})),
              Path(u"missing/list.items: No such file or directory"_s));
    EXPECT_FALSE(QFileInfo::exists(Path(u"missing"_s)));
    ASSERT_TRUE(QDir().mkdir(List()));
    EXPECT_FALSE(SavedItemList::Write(List(), {u"/tmp"_s}).Saved());
    EXPECT_TRUE(QFileInfo(List()).isDir());
    EXPECT_EQ(Told(SavedItemList::Write(u"relative.items"_s, {u"/tmp"_s})),
              u"relative.items: Not an absolute path"_s);
    EXPECT_FALSE(QFileInfo::exists(u"relative.items"_s));
}

// A write that fails says which file and why, and leaves the list of the last
// write whole: a full disk (played by the file-size limit, which binds root
// too) ...
TEST_F(SavedItemListTest, FullDiskLeavesTheListWholeAndSaysWhy)
{
    ASSERT_TRUE(SavedItemList::Write(List(), {u"/the/last/quit"_s}).Saved());
    {
        // Eight bytes are fewer than the new list needs, so its write breaks off partway. The
        // inner block lifts the limit before the checks.
        const FileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(Told(SavedItemList::Write(List(), {u"/a/longer/list/of/this/session"_s})),
                  List() + u": File too large"_s);
    }
    EXPECT_EQ(Bytes(List()), "/the/last/quit\n");
    // Hidden files are listed too, so a temporary file left by the failed write would show.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list.items"_s});
}

// ... a volume with no room left ...
TEST_F(SavedItemListTest, FullVolumeLeavesTheListWholeAndSaysWhy)
{
    const FuseVolume volume(VolumeKind::Exfat, 4);
    // Where exFAT cannot be mounted the test is skipped, unless Faulty() is true; then it fails,
    // so that the trouble does not pass for a mere skip.
    if (!volume.IsMounted()) {
        if (volume.Faulty())
            FAIL() << volume.Reason().toStdString();
        GTEST_SKIP() << "cannot mount exFAT: " << volume.Reason().toStdString();
    }
    const QString list = volume.Path() + u"/list.items"_s;
    // Saved before the volume is filled, so there is an older list to lose.
    ASSERT_TRUE(SavedItemList::Write(list, {u"/the/last/quit"_s}).Saved());
    ASSERT_TRUE(volume.Fill());
    // 2000 lines, 66890 bytes in all, so the write needs far more room than the old list of 15
    // bytes takes up.
    QStringList session;
    for (int i = 0; i < 2000; ++i)
        session.append(u"/a/list/of/this/session/item-%1"_s.arg(i));

    EXPECT_EQ(Told(SavedItemList::Write(list, session)), list + u": No space left on device"_s);
    EXPECT_EQ(Bytes(list), "/the/last/quit\n");
}

// ... and a Documents folder the user may not write to, as a user who is not
// root.
TEST_F(SavedItemListTest, ReadOnlyFolderLeavesTheListWholeAndSaysWhy)
{
    ASSERT_TRUE(SavedItemList::Write(List(), {u"/the/last/quit"_s}).Saved());
    ASSERT_TRUE(OtherUser::Own(m_dir.path()));
    // Without write permission on the folder no new file can be made in it, though the list itself
    // stays readable.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // The text is passed back as bytes, hence toUtf8 here and fromUtf8 below.
    const auto told = OtherUser::Run(
        [this] { return Told(SavedItemList::Write(List(), {u"/this/session"_s})).toUtf8(); });
    // Comes before the check of told, which would end the test at once if it failed and leave a
    // folder its owner cannot empty.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(told);
    EXPECT_EQ(QString::fromUtf8(*told), List() + u": Permission denied"_s);
    EXPECT_EQ(Bytes(List()), "/the/last/quit\n");
}

namespace {

// A path, and the exact bytes its line must have.
struct RoundTripCase
{
    const char* label;
    QString path;
    QByteArray line; // as written, its line ending left out
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// RoundTripCase. Without it, a failure would print raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.label;
}

} // namespace

class SavedPaths : public SavedItemListTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(SavedPaths, AreWrittenAsTheirLineAndReadBackAsThemselves)
{
    // The second path shows that the first line ends where it should: a break that slipped through
    // would move "/next" or add a line.
    ASSERT_TRUE(SavedItemList::Write(List(), {GetParam().path, u"/next"_s}).Saved());
    EXPECT_EQ(Bytes(List()), GetParam().line + "\n/next\n");
    EXPECT_EQ(SavedItemList::ReadLines(List()), (QStringList{GetParam().path, u"/next"_s}));
}

// A path is escaped only if it holds a line break or begins with a backslash. Its line then starts
// with one extra backslash as a mark, and inside it a backslash is doubled and a break becomes \n
// or \r. So "\/x" gets three backslashes: the mark and the doubled one. Other paths keep their
// backslashes single, as in BackslashesAsEver, so their lines look the same as without any
// escaping.
INSTANTIATE_TEST_SUITE_P(
    Paths, SavedPaths,
    ::testing::Values(RoundTripCase{"Plain", u"/a b/c.txt"_s, "/a b/c.txt"},
                      RoundTripCase{"BackslashesAsEver", u"/x\\y\\n\\"_s, "/x\\y\\n\\"},
                      RoundTripCase{"LegacyBytesAsEver", PathBytes::Decode("/caf\xe9"), "/caf\xe9"},
                      RoundTripCase{"LineFeed", u"/a\nb"_s, "\\/a\\nb"},
                      RoundTripCase{"CarriageReturnAtTheEnd", u"/a\r"_s, "\\/a\\r"},
                      RoundTripCase{"WindowsLineBreak", u"/\r\n"_s, "\\/\\r\\n"},
                      RoundTripCase{"BackslashBeforeABreak", u"/a\\\nn\\"_s, "\\/a\\\\\\nn\\\\"},
                      RoundTripCase{"LegacyBytesBesideABreak", PathBytes::Decode("/caf\xe9\n\xff"),
                                    "\\/caf\xe9\\n\xff"},
                      RoundTripCase{"BeginsWithTheEscape", u"\\/x"_s, "\\\\\\/x"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& testCase) {
        return std::string(testCase.param.label);
    });

// Saving no items leaves a file of zero bytes rather than no file.
TEST_F(SavedItemListTest, EmptyListWritesAnEmptyFile)
{
    ASSERT_TRUE(SavedItemList::Write(List(), {}).Saved());
    EXPECT_TRUE(QFileInfo(List()).isFile());
    EXPECT_EQ(Bytes(List()), QByteArray());
}

// --- Reading lines ---------------------------------------------------------

struct LinesCase
{
    const char* label;
    // The raw bytes of the file, line endings included.
    QByteArray content;
    // In the order of the file, with repeated lines kept.
    QStringList expected;
};

void PrintTo(const LinesCase& c, std::ostream* out)
{
    *out << c.label;
}

class ReadLinesTest : public SavedItemListTest, public ::testing::WithParamInterface<LinesCase>
{
};

// ReadLines only splits and unescapes. Whether a line is an item is decided later, when rows are
// made, so a line of three blanks still comes through here.
TEST_P(ReadLinesTest, KeepsLinesAsWrittenAndSkipsEmptyOnes)
{
    WriteBytes(List(), GetParam().content);
    EXPECT_EQ(SavedItemList::ReadLines(List()), GetParam().expected);
}

// A line feed goes with at most one "\r" before it, so "/b\r\r\n" gives "/b\r"; the last line
// loses its "\r" even without a line feed. The line ending goes first, then escapes are read from
// left to right, so in EscapedWithCrLf the doubled backslash gives one backslash and the n after
// it stays a letter. An unknown or cut escape drops its whole line, as does a mark with nothing
// after it, but the next line is still read.
INSTANTIATE_TEST_SUITE_P(
    Content, ReadLinesTest,
    ::testing::Values(
        LinesCase{"Plain", "/a\n/b\n", {u"/a"_s, u"/b"_s}},
        LinesCase{"NoEndAfterLast", "/a\n/b", {u"/a"_s, u"/b"_s}},
        LinesCase{"CrLf", "/a\r\n/b\r\n", {u"/a"_s, u"/b"_s}},
        LinesCase{"BlanksAroundKept", "  /a \t\n\t/b  \n", {u"  /a \t"_s, u"\t/b  "_s}},
        LinesCase{"EmptyAndBlankLines", "\n/a\n\n   \n/b\n\n", {u"/a"_s, u"   "_s, u"/b"_s}},
        LinesCase{"OnlyTheLineEndingGoes", "/a \r\n/b\r\r\n/c\r", {u"/a "_s, u"/b\r"_s, u"/c"_s}},
        LinesCase{"OnlyAnEmptyLine", "\n", {}}, LinesCase{"Nothing", "", {}},
        LinesCase{"SameLineTwice", "/a\n/a\n", {u"/a"_s, u"/a"_s}},
        LinesCase{"Utf8", "/caf\xc3\xa9\n", {u"/café"_s}},
        LinesCase{"NotUtf8", "/a\xff\n\xe9/b\n", {PathBytes::Decode("/a\xff"), PathBytes::Decode("\xe9/b")}},
        LinesCase{"Escaped", "\\/a\\nb\n/c\n", {u"/a\nb"_s, u"/c"_s}},
        LinesCase{"EscapedWithCrLf", "\\/a\\r\\\\n\r\n", {u"/a\r\\n"_s}},
        LinesCase{"EscapedLegacyBytes", "\\/\xe9\\n\xff\n", {PathBytes::Decode("/\xe9\n\xff")}},
        LinesCase{"UnknownEscapeSkipped", "\\/a\\tb\n/c\n", {u"/c"_s}},
        LinesCase{"CutEscapeSkipped", "\\/a\\\n/c\n", {u"/c"_s}},
        LinesCase{"EscapedEmptySkipped", "\\\n/c\n", {u"/c"_s}}),
    [](const ::testing::TestParamInfo<LinesCase>& testCase) { return std::string(testCase.param.label); });

TEST_F(SavedItemListTest, WhatIsNoRegularFileReadsNothing)
{
    EXPECT_EQ(SavedItemList::ReadLines(List()), QStringList()) << "missing";
    EXPECT_EQ(SavedItemList::ReadLines(QString()), QStringList()) << "no name";
    ASSERT_TRUE(QDir().mkdir(List()));
    EXPECT_EQ(SavedItemList::ReadLines(List()), QStringList()) << "a folder";
    const QString pipe = Path(u"pipe.items"_s);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(SavedItemList::ReadLines(pipe), QStringList()) << "a pipe, read without blocking";
}

// --- Which lines are items ---------------------------------------------------

TEST_F(SavedItemListTest, LoadedItemsAreTheItemsThemselves)
{
    const QString file = MakeFile(u"file.txt"_s);
    const QString folder = Path(u"folder"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString link = Path(u"link"_s);
    ASSERT_TRUE(QFile::link(file, link));
    const QString dangling = Path(u"dangling"_s);
    // The target is never made. The link must load all the same, since the item is the link and
    // not what it points to.
    ASSERT_TRUE(QFile::link(Path(u"gone"_s), dangling));
    const QString blankEnd = MakeFile(u"blank end "_s);
    // If the line were trimmed, this file would be loaded in place of "blank end ".
    MakeFile(u"blank end"_s);
    const QString relative = QFileInfo(file).fileName();
    // Makes the relative line name a file that exists from here, so that leaving it out proves it
    // was not looked up.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));

    // moved.txt is not on disk, so its line gives no row. The last line ends in "\r\n" and must
    // still give the same path as the first.
    WriteBytes(List(), (file + u"\n  "_s + folder + u"\n"_s + Path(u"moved.txt"_s) + u"\n"_s + link + u"\n"_s
                        + dangling + u"\n"_s + blankEnd + u"\n"_s + relative + u"\n\n"_s + file + u"\r\n"_s)
                           .toUtf8());
    // A line with blanks before its path is no absolute path; "blank end "
    // is itself, not its sibling "blank end"; a relative line is never looked
    // up in the current folder; the second file line is left to the list to
    // refuse.
    EXPECT_EQ(LoadedItems(List()), (QStringList{file, link, dangling, blankEnd, file}));
    EXPECT_TRUE(IsLink(link));
}

TEST_F(SavedItemListTest, RemoveDeletesTheFileOrTheLinkOnly)
{
    WriteBytes(List(), "/a\n");
    SavedItemList::Remove(List());
    EXPECT_FALSE(QFileInfo::exists(List()));
    SavedItemList::Remove(List()); // nothing there: nothing happens

    const QString target = MakeFile(u"target.items"_s);
    // A link in the list's place: only the link may go, the file it points to must stay.
    ASSERT_TRUE(QFile::link(target, List()));
    SavedItemList::Remove(List());
    EXPECT_FALSE(IsLink(List()));
    EXPECT_TRUE(QFileInfo::exists(target));

    // A folder in the list's place is left alone, even an empty one.
    ASSERT_TRUE(QDir().mkdir(List()));
    SavedItemList::Remove(List());
    EXPECT_TRUE(QFileInfo(List()).isDir());
}
