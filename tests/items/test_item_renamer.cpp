// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CaseName.h"
#include "common/DeepTree.h"
#include "common/FileOpsDoubles.h"
#include "common/OtherUser.h"
#include "common/RunTestKit.h"

#include "items/ItemOnDisk.h"
#include "items/ItemRenamer.h"
#include "items/LongPath.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Items made in the test folder, one per line: "file NAME", "folder NAME",
// "link NAME TARGET", "hard NAME EXISTING". A file holds "<NAME>".
bool MakeItems(const QString& root, const QStringList& items)
{
    for (const QString& item : items) {
        const QStringList parts = item.split(u' ');
        const QString path = root + u'/' + parts.value(1);
        const QByteArray encoded = QFile::encodeName(path);
        bool ok = false;
        if (parts[0] == u"file")
            ok = WriteFile(path, u'<' + parts[1].toUtf8() + u'>');
        else if (parts[0] == u"folder")
            ok = QDir().mkdir(path);
        else if (parts[0] == u"link")
            ok = ::symlink(QFile::encodeName(parts[2]).constData(), encoded.constData()) == 0;
        else if (parts[0] == u"hard")
            ok = ::link(QFile::encodeName(root + u'/' + parts[2]).constData(), encoded.constData()) == 0;
        if (!ok)
            return false;
    }
    return true;
}

QString Repeated(const QString& s, int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += s;
    return text;
}

// How the file system under the test takes a rename: as this machine's does,
// refusing the no-replace flag (with either error), or refusing hard links
// as well (as FAT and exFAT do).
enum class Method { Native, FlagRefusedEinval, FlagRefusedEopnotsupp, NoHardLinks };

std::ostream& operator<<(std::ostream& os, Method method)
{
    switch (method) {
    case Method::Native: return os << "Native";
    case Method::FlagRefusedEinval: return os << "FlagRefusedEinval";
    case Method::FlagRefusedEopnotsupp: return os << "FlagRefusedEopnotsupp";
    case Method::NoHardLinks: return os << "NoHardLinks";
    }
    return os;
}

// The file-system calls of each method.
class MethodOps
{
public:
    IFileOps& For(Method method)
    {
        switch (method) {
        case Method::Native: return m_system;
        case Method::FlagRefusedEinval: return m_refusingEinval;
        case Method::FlagRefusedEopnotsupp: return m_refusingEopnotsupp;
        case Method::NoHardLinks: return m_noHardLinks;
        }
        return m_system;
    }

private:
    SystemFileOps m_system;
    FlagRefusingOps m_refusingEinval{EINVAL};
    FlagRefusingOps m_refusingEopnotsupp{EOPNOTSUPP};
    FlagRefusingOps m_noHardLinks{EINVAL, EPERM};
};

const auto AllMethods = ::testing::Values(Method::Native, Method::FlagRefusedEinval,
                                          Method::FlagRefusedEopnotsupp, Method::NoHardLinks);

std::ostream& operator<<(std::ostream& os, FailingOps::Kind kind)
{
    switch (kind) {
    case FailingOps::RenameNoReplaceCall: return os << "RenameNoReplace";
    case FailingOps::RenameCall: return os << "Rename";
    case FailingOps::LinkCall: return os << "Link";
    case FailingOps::UnlinkCall: return os << "Unlink";
    case FailingOps::LstatCall: return os << "Lstat";
    case FailingOps::FindEntryCall: return os << "FindEntry";
    case FailingOps::OpenFolderCall: return os << "OpenFolder";
    }
    return os;
}

const FailingOps::Kind ChangingCalls[] = {FailingOps::RenameNoReplaceCall, FailingOps::RenameCall,
                                          FailingOps::LinkCall, FailingOps::UnlinkCall};

struct RenameCase
{
    const char* label;
    QStringList items;
    QString from;
    QString newName;
    int error;
    // The folder afterwards as FolderMap gives it; empty: unchanged.
    QMap<QString, QString> after;
};

std::ostream& operator<<(std::ostream& os, const RenameCase& c)
{
    return os << c.label;
}

QMap<QString, QString> Map(std::initializer_list<std::pair<QString, QString>> entries)
{
    QMap<QString, QString> map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    return map;
}

QString File(const QString& name)
{
    return QStringLiteral("file:<") + name + u'>';
}

const QString Unicode = QStringLiteral("Ünïcødé 名前 🎉.txt");

const RenameCase RenameCases[] = {
    {"FileRenamed",
     {QStringLiteral("file a")},
     QStringLiteral("a"),
     QStringLiteral("b"),
     0,
     Map({{QStringLiteral("b"), File(QStringLiteral("a"))}})},
    {"FolderRenamedWithItsContent",
     {QStringLiteral("folder d"), QStringLiteral("file d/in")},
     QStringLiteral("d"),
     QStringLiteral("e"),
     0,
     Map({{QStringLiteral("e"), QStringLiteral("folder")},
          {QStringLiteral("e/in"), File(QStringLiteral("d/in"))}})},
    {"SymlinkRenamedItself",
     {QStringLiteral("file t"), QStringLiteral("link l t")},
     QStringLiteral("l"),
     QStringLiteral("m"),
     0,
     Map({{QStringLiteral("t"), File(QStringLiteral("t"))},
          {QStringLiteral("m"), QStringLiteral("link:t")}})},
    {"DanglingSymlinkRenamed",
     {QStringLiteral("link l nowhere")},
     QStringLiteral("l"),
     QStringLiteral("m"),
     0,
     Map({{QStringLiteral("m"), QStringLiteral("link:nowhere")}})},
    {"SymlinkToFolderRenamedItself",
     {QStringLiteral("folder d"), QStringLiteral("link l d")},
     QStringLiteral("l"),
     QStringLiteral("m"),
     0,
     Map({{QStringLiteral("d"), QStringLiteral("folder")}, {QStringLiteral("m"), QStringLiteral("link:d")}})},
    {"UnicodeName",
     {QStringLiteral("file a")},
     QStringLiteral("a"),
     Unicode,
     0,
     Map({{Unicode, File(QStringLiteral("a"))}})},
    {"DottedName",
     {QStringLiteral("file a")},
     QStringLiteral("a"),
     QStringLiteral(".a.b."),
     0,
     Map({{QStringLiteral(".a.b."), File(QStringLiteral("a"))}})},
    {"LongestName",
     {QStringLiteral("file a")},
     QStringLiteral("a"),
     Repeated(QStringLiteral("x"), 255),
     0,
     Map({{Repeated(QStringLiteral("x"), 255), File(QStringLiteral("a"))}})},
    {"LetterCaseOnSensitiveSystem",
     {QStringLiteral("file a.txt")},
     QStringLiteral("a.txt"),
     QStringLiteral("A.txt"),
     0,
     Map({{QStringLiteral("A.txt"), File(QStringLiteral("a.txt"))}})},
    {"SameName", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral("a"), 0, {}},
    {"TooLong",
     {QStringLiteral("file a")},
     QStringLiteral("a"),
     Repeated(QStringLiteral("x"), 256),
     ENAMETOOLONG,
     {}},
    {"TooLongInBytes",
     {QStringLiteral("file a")},
     QStringLiteral("a"),
     Repeated(QStringLiteral("é"), 128),
     ENAMETOOLONG,
     {}},
    {"SlashIsNoPath",
     {QStringLiteral("file a"), QStringLiteral("folder b")},
     QStringLiteral("a"),
     QStringLiteral("b/c"),
     EINVAL,
     {}},
    {"SlashToParent",
     {QStringLiteral("folder s"), QStringLiteral("file s/a")},
     QStringLiteral("s/a"),
     QStringLiteral("../a"),
     EINVAL,
     {}},
    {"Dot", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral("."), EINVAL, {}},
    {"DotDot", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral(".."), EINVAL, {}},
    {"NulIsNoEnd",
     {QStringLiteral("file a")},
     QStringLiteral("a"),
     QStringLiteral("b") + QChar(u'\0') + u'c',
     EINVAL,
     {}},
    {"Empty", {QStringLiteral("file a")}, QStringLiteral("a"), QString(), EINVAL, {}},
    {"LoneSurrogate",
     {QStringLiteral("file a")},
     QStringLiteral("a"),
     QStringLiteral("b") + QChar(0xD800),
     EILSEQ,
     {}},
    {"FileOverFile",
     {QStringLiteral("file a"), QStringLiteral("file b")},
     QStringLiteral("a"),
     QStringLiteral("b"),
     EEXIST,
     {}},
    {"FileOverFolder",
     {QStringLiteral("file a"), QStringLiteral("folder b")},
     QStringLiteral("a"),
     QStringLiteral("b"),
     EEXIST,
     {}},
    {"FolderOverEmptyFolder",
     {QStringLiteral("folder a"), QStringLiteral("folder b")},
     QStringLiteral("a"),
     QStringLiteral("b"),
     EEXIST,
     {}},
    {"FolderOverFile",
     {QStringLiteral("folder a"), QStringLiteral("file b")},
     QStringLiteral("a"),
     QStringLiteral("b"),
     EEXIST,
     {}},
    {"SymlinkOverFile",
     {QStringLiteral("link a b"), QStringLiteral("file b")},
     QStringLiteral("a"),
     QStringLiteral("b"),
     EEXIST,
     {}},
    {"FileOverDanglingSymlink",
     {QStringLiteral("file a"), QStringLiteral("link b nowhere")},
     QStringLiteral("a"),
     QStringLiteral("b"),
     EEXIST,
     {}},
    {"OtherLetterCaseTaken",
     {QStringLiteral("file a.txt"), QStringLiteral("file A.txt")},
     QStringLiteral("a.txt"),
     QStringLiteral("A.txt"),
     EEXIST,
     {}},
    {"HardLinkOfItself",
     {QStringLiteral("file a"), QStringLiteral("hard b a")},
     QStringLiteral("a"),
     QStringLiteral("b"),
     EEXIST,
     {}},
    {"MissingItem", {QStringLiteral("file a")}, QStringLiteral("gone"), QStringLiteral("b"), ENOENT, {}},
    {"MissingItemSameName",
     {QStringLiteral("file a")},
     QStringLiteral("gone"),
     QStringLiteral("gone"),
     ENOENT,
     {}},
};

class SafeRenameTable : public ::testing::TestWithParam<std::tuple<RenameCase, Method>>
{
};

TEST_P(SafeRenameTable, RenamesOrFailsWithoutLoss)
{
    const auto& [c, method] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeItems(dir.path(), c.items));
    const QMap<QString, QString> before = FolderMap(dir.path());

    MethodOps ops;
    const QString path = dir.path() + u'/' + c.from;
    const RenameOutcome outcome = SafeRename(path, c.newName, ops.For(method));

    EXPECT_EQ(outcome.error, c.error) << std::strerror(outcome.error);
    EXPECT_EQ(FolderMap(dir.path()), c.after.isEmpty() ? before : c.after);
    if (c.error == 0) {
        EXPECT_EQ(outcome.newPath, QFileInfo(path).path() + u'/' + c.newName);
    } else {
        EXPECT_TRUE(outcome.newPath.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeRenameTable,
                         ::testing::Combine(::testing::ValuesIn(RenameCases), AllMethods),
                         [](const ::testing::TestParamInfo<std::tuple<RenameCase, Method>>& testCase) {
                             std::ostringstream name;
                             name << std::get<0>(testCase.param) << '_' << std::get<1>(testCase.param);
                             return name.str();
                         });

class SafeRenameTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.path() + u'/' + name; }

    QTemporaryDir dir;
    SystemFileOps system;
};

TEST_F(SafeRenameTest, FolderPathWithTrailingSlash)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("folder d")}));
    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("d/")), QStringLiteral("e"));
    EXPECT_TRUE(outcome.Ok());
    EXPECT_EQ(outcome.newPath, Path(QStringLiteral("e")));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("e"))).isDir());
}

// A folder the renamer has opened is trusted to be at its path for
// FolderCheckMs by the renamer's clock; after that its path is looked at
// again, and a folder that another program moved meanwhile is no longer
// reached through it: the path leads to the folder now there.
TEST_F(SafeRenameTest, AnOpenedFolderIsTrustedForItsTimeOnly)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("folder sub"), QStringLiteral("file sub/a"),
                                       QStringLiteral("file sub/b")}));
    const std::optional<ItemId> listed = ItemIdOf(Path(QStringLiteral("sub/b")));
    ASSERT_TRUE(listed);
    ManualTickClock ticks;
    ItemRenamer renamer(system, ticks);
    ASSERT_TRUE(renamer.LookUp(Path(QStringLiteral("sub/a"))).Found());
    ASSERT_TRUE(QDir().rename(Path(QStringLiteral("sub")), Path(QStringLiteral("moved"))));
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("sub"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("sub/b")), "<new b>"));

    ticks.Advance(ItemRenamer::FolderCheckMs);
    const FoundItem trusted = renamer.LookUp(Path(QStringLiteral("sub/b")));
    ASSERT_TRUE(trusted.Found());
    EXPECT_TRUE(renamer.IsItem(trusted, *listed)) << "reached through the folder opened";

    ticks.Advance(1);
    const FoundItem checked = renamer.LookUp(Path(QStringLiteral("sub/b")));
    ASSERT_TRUE(checked.Found());
    EXPECT_FALSE(renamer.IsItem(checked, *listed)) << "reached through the folder now at the path";
    const RenameOutcome renamed = renamer.Rename(checked, QStringLiteral("c"));
    ASSERT_TRUE(renamed.Ok());
    EXPECT_EQ(FolderMap(dir.path()),
              (QMap<QString, QString>{{QStringLiteral("moved"), QStringLiteral("folder")},
                                      {QStringLiteral("moved/a"), QStringLiteral("file:<sub/a>")},
                                      {QStringLiteral("moved/b"), QStringLiteral("file:<sub/b>")},
                                      {QStringLiteral("sub"), QStringLiteral("folder")},
                                      {QStringLiteral("sub/c"), QStringLiteral("file:<new b>")}}));
}

TEST_F(SafeRenameTest, SameNameLeavesTheItemUntouched)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a")}));
    struct stat before;
    ASSERT_EQ(::lstat(QFile::encodeName(Path(QStringLiteral("a"))).constData(), &before), 0);
    // Until the file system's clock has moved on from the item's change
    // time, so that a change would show in it.
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file clock")}));
    const QByteArray clock = QFile::encodeName(Path(QStringLiteral("clock")));
    struct stat now;
    do {
        ASSERT_EQ(::utimensat(AT_FDCWD, clock.constData(), nullptr, 0), 0);
        ASSERT_EQ(::lstat(clock.constData(), &now), 0);
    } while (now.st_ctim.tv_sec == before.st_ctim.tv_sec && now.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
    EXPECT_TRUE(SafeRename(Path(QStringLiteral("a")), QStringLiteral("a")).Ok());
    struct stat after;
    ASSERT_EQ(::lstat(QFile::encodeName(Path(QStringLiteral("a"))).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
}

TEST_F(SafeRenameTest, PathsThatNameNoItemInAFolder)
{
    EXPECT_EQ(SafeRename(QStringLiteral("relative"), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(SafeRename(QStringLiteral("/"), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(SafeRename(QString(), QStringLiteral("b")).error, EINVAL);
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("folder sub")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    EXPECT_EQ(SafeRename(Path(QStringLiteral("sub/..")), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("sub/.")), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("sub//")), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(FolderMap(dir.path()), before);
}

// Root may rename anything in a folder it can reach, but not below /proc nor
// below a regular file.
TEST_F(SafeRenameTest, FailsWhereEvenRootCannotRename)
{
    EXPECT_NE(SafeRename(QStringLiteral("/proc/self/status"), QStringLiteral("x")).error, 0);
    EXPECT_NE(SafeRename(QStringLiteral("/proc/version"), QStringLiteral("version2")).error, 0);
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/version")));
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file f")}));
    EXPECT_EQ(SafeRename(Path(QStringLiteral("f/x")), QStringLiteral("y")).error, ENOTDIR);
}

// As an unprivileged user: root renames in read-only folders.
TEST_F(SafeRenameTest, ReadOnlyFolder)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("folder ro"), QStringLiteral("file ro/a")}));
    ASSERT_TRUE(OtherUser::Own(dir.path()));
    ASSERT_EQ(::chmod(QFile::encodeName(Path(QStringLiteral("ro"))).constData(), 0555), 0);
    const auto error = OtherUser::Run([&] {
        return QByteArray::number(SafeRename(Path(QStringLiteral("ro/a")), QStringLiteral("b")).error);
    });
    ::chmod(QFile::encodeName(Path(QStringLiteral("ro"))).constData(), 0755);
    EXPECT_EQ(error, QByteArray::number(EACCES));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("ro/a"))));
}

// The case-blind double plays a file system that ignores case, over each
// method; with inode numbers of its own for each spelling or not.
class CaseBlindTest : public SafeRenameTest, public ::testing::WithParamInterface<std::tuple<Method, bool>>
{
protected:
    CaseBlindTest()
        : blind(methods.For(std::get<0>(GetParam())), std::get<1>(GetParam()))
    {
    }
    Method GetMethod() const { return std::get<0>(GetParam()); }

    MethodOps methods;
    CaseBlindOps blind;
};

TEST_P(CaseBlindTest, LetterCaseOfTheItemItselfGoesThroughATemporaryName)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a.txt"), QStringLiteral("folder dir")}));
    EXPECT_EQ(SafeRename(Path(QStringLiteral("a.txt")), QStringLiteral("A.TXT"), blind).error, 0);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("dir")), QStringLiteral("Dir"), blind).error, 0);
    EXPECT_EQ(FolderMap(dir.path()), Map({{QStringLiteral("A.TXT"), File(QStringLiteral("a.txt"))},
                                          {QStringLiteral("Dir"), QStringLiteral("folder")}}));
}

TEST_P(CaseBlindTest, AnotherItemOfThatNameStillBlocks)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a.txt"), QStringLiteral("file b.txt"),
                                       QStringLiteral("folder d"), QStringLiteral("folder e")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    EXPECT_EQ(SafeRename(Path(QStringLiteral("a.txt")), QStringLiteral("B.TXT"), blind).error, EEXIST);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("d")), QStringLiteral("E"), blind).error, EEXIST);
    EXPECT_EQ(FolderMap(dir.path()), before);
}

// The call that takes the item from its temporary name on to the new one,
// counted from 1 among the calls of its kind.
std::pair<FailingOps::Kind, int> SecondStep(Method method)
{
    switch (method) {
    case Method::Native:
        // 1: a.txt -> A.txt, 2: away to the temporary name, 3: on to A.txt.
        return {FailingOps::RenameNoReplaceCall, 3};
    case Method::NoHardLinks:
        // The checked renames: 1 away to the temporary name, 2 on to A.txt.
        return {FailingOps::RenameCall, 2};
    default:
        // The links: 1 away to the temporary name, 2 on to A.txt.
        return {FailingOps::LinkCall, 2};
    }
}

TEST_P(CaseBlindTest, FailedSecondStepPutsTheItemBack)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a.txt")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    const auto [kind, nth] = SecondStep(GetMethod());
    FailingOps ops(blind);
    ops.Fail(kind, EIO, nth);
    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("a.txt")), QStringLiteral("A.txt"), ops);
    EXPECT_EQ(outcome.error, EIO);
    EXPECT_TRUE(outcome.leftBehind.isEmpty());
    EXPECT_EQ(FolderMap(dir.path()), before);
}

// Neither the second step nor the way back: the item stays under the
// temporary name, whole, and the outcome says where.
TEST_P(CaseBlindTest, ItemThatCannotComeBackIsFoundByItsTemporaryName)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a.txt")}));
    const auto [kind, nth] = SecondStep(GetMethod());
    FailingOps ops(blind);
    ops.Fail(kind, EIO, nth).Fail(kind, EIO, nth + 1);
    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("a.txt")), QStringLiteral("A.txt"), ops);
    EXPECT_EQ(outcome.error, EIO);
    ASSERT_EQ(outcome.leftBehind.size(), 1);
    const QString temporary = QFileInfo(outcome.leftBehind[0]).fileName();
    EXPECT_TRUE(temporary.startsWith(QStringLiteral(".tessivar-rename-")));
    EXPECT_EQ(FolderMap(dir.path()), Map({{temporary, File(QStringLiteral("a.txt"))}}));
}

// A change of letter case through the temporary name, with each call of
// every step taking effect and reporting an error in turn.
TEST_P(CaseBlindTest, CallsThatTakeEffectAndReportAnErrorLoseNothing)
{
    for (const FailingOps::Kind kind : ChangingCalls) {
        for (int nth = 1; nth <= 3; ++nth) {
            std::ostringstream trace;
            trace << kind << nth;
            SCOPED_TRACE(trace.str());
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            ASSERT_TRUE(MakeItems(folder.path(), {QStringLiteral("file a.txt")}));
            FailingOps ops(blind);
            ops.Lie(kind, EIO, nth);
            const RenameOutcome outcome = SafeRename(folder.path() + QStringLiteral("/a.txt"),
                                                     QStringLiteral("A.txt"), ops);
            // The call that went through may leave the item under either
            // spelling, whole, and under no other name.
            const QMap<QString, QString> after = FolderMap(folder.path());
            EXPECT_EQ(after.size(), 1);
            EXPECT_EQ(after.first(), File(QStringLiteral("a.txt")));
            if (outcome.Ok()) {
                EXPECT_EQ(after.firstKey(), QStringLiteral("A.txt"));
            }
            EXPECT_TRUE(outcome.leftBehind.isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, CaseBlindTest, ::testing::Combine(AllMethods, ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Method, bool>>& testCase) {
                             std::ostringstream name;
                             name << std::get<0>(testCase.param)
                                  << (std::get<1>(testCase.param) ? "_InodePerSpelling" : "_OneInode");
                             return name.str();
                         });

// ---- calls that take effect and still report an error -------------------------

// What a network or FUSE file system may do: a call of the kind goes
// through, and its answer is an error all the same (a connection lost before
// the reply; NFS answering ENOENT to a REMOVE it repeated).
struct LyingCall
{
    FailingOps::Kind kind;
    int nth; // among the calls of its kind, from 1
    int error;
};

void PrintTo(const LyingCall& call, std::ostream* os)
{
    *os << call.kind << " call " << call.nth << " answers " << std::strerror(call.error);
}

using LyingParam = std::tuple<Method, bool, LyingCall>;

std::string LyingName(const ::testing::TestParamInfo<LyingParam>& testCase)
{
    const auto& [method, folder, call] = testCase.param;
    std::ostringstream name;
    name << method << (folder ? "_Folder_" : "_File_") << call.kind << call.nth << '_'
         << (call.error == EIO ? "EIO" : "ENOENT");
    return name.str();
}

std::vector<LyingCall> LyingCalls()
{
    std::vector<LyingCall> calls;
    for (const FailingOps::Kind kind : ChangingCalls) {
        for (const int nth : {1, 2}) {
            for (const int error : {EIO, ENOENT})
                calls.push_back({kind, nth, error});
        }
    }
    return calls;
}

class LyingCallTable : public SafeRenameTest, public ::testing::WithParamInterface<LyingParam>
{
};

// A call that went through is a step done: the rename ends as it would have
// without the error, and no name is ever taken from the item on the strength
// of an answer alone.
TEST_P(LyingCallTable, RenameEndsAsIfTheCallHadAnsweredTruly)
{
    const auto& [method, folder, call] = GetParam();
    ASSERT_TRUE(
        MakeItems(dir.path(), folder ? QStringList{QStringLiteral("folder a"), QStringLiteral("file a/in")}
                                     : QStringList{QStringLiteral("file a")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    MethodOps methods;
    FailingOps ops(methods.For(method));
    ops.Lie(call.kind, call.error, call.nth);

    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops);

    EXPECT_EQ(outcome.error, 0) << std::strerror(outcome.error);
    EXPECT_TRUE(outcome.leftBehind.isEmpty()) << outcome.leftBehind.join(u' ').toStdString();
    QMap<QString, QString> after;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        after.insert(u'b' + it.key().mid(1), it.value());
    EXPECT_EQ(FolderMap(dir.path()), after);
}

INSTANTIATE_TEST_SUITE_P(Calls, LyingCallTable,
                         ::testing::Combine(AllMethods, ::testing::Bool(), ::testing::ValuesIn(LyingCalls())),
                         LyingName);

// The old name cannot be removed, and the second name is taken back by a
// call that reports an error though it went through: the item is whole
// under its old name, and no other name is told.
TEST_F(SafeRenameTest, RollbackThatReportsAnErrorTellsNoSecondName)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    FlagRefusingOps refusing(EINVAL);
    FailingOps ops(refusing);
    ops.Fail(FailingOps::UnlinkCall, EROFS, 1).Lie(FailingOps::UnlinkCall, EIO, 2);
    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops);
    EXPECT_EQ(outcome.error, EROFS);
    EXPECT_TRUE(outcome.leftBehind.isEmpty());
    EXPECT_EQ(FolderMap(dir.path()), before);
}

// Whether the old name went cannot be told: the second name stays, and is
// told, whatever the old name's fate.
TEST_F(SafeRenameTest, OldNameThatCannotBeLookedAtKeepsTheSecondName)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a")}));
    FlagRefusingOps refusing(EINVAL);
    FailingOps ops(refusing);
    // The first look at a is the lookup of the item.
    ops.Fail(FailingOps::UnlinkCall, EIO, 1).Fail(FailingOps::LstatCall, EIO, 2, "/a");
    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops);
    EXPECT_EQ(outcome.error, EIO);
    EXPECT_EQ(outcome.leftBehind, QStringList{Path(QStringLiteral("b"))});
    EXPECT_EQ(FolderMap(dir.path()), Map({{QStringLiteral("a"), File(QStringLiteral("a"))},
                                          {QStringLiteral("b"), File(QStringLiteral("a"))}}));
}

TEST_F(SafeRenameTest, FailedUnlinkAfterLinkLeavesOneName)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    FlagRefusingOps refusing(EINVAL);
    FailingOps ops(refusing);
    ops.Fail(FailingOps::UnlinkCall, EROFS, 1);
    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops);
    EXPECT_EQ(outcome.error, EROFS);
    EXPECT_TRUE(outcome.leftBehind.isEmpty());
    EXPECT_EQ(FolderMap(dir.path()), before);
}

// The old name cannot be removed, nor can the new one be taken back: the item
// bears both, and the outcome names the second.
TEST_F(SafeRenameTest, FailedUnlinkAndCleanUpNameTheSecondName)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a")}));
    FlagRefusingOps refusing(EINVAL);
    FailingOps ops(refusing);
    ops.Fail(FailingOps::UnlinkCall, EROFS);
    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops);
    EXPECT_EQ(outcome.error, EROFS);
    EXPECT_EQ(outcome.leftBehind, QStringList{Path(QStringLiteral("b"))});
    EXPECT_EQ(FolderMap(dir.path()), Map({{QStringLiteral("a"), File(QStringLiteral("a"))},
                                          {QStringLiteral("b"), File(QStringLiteral("a"))}}));
}

struct LinkErrorCase
{
    const char* label;
    int linkError;
    int error; // of the rename
};

std::ostream& operator<<(std::ostream& os, const LinkErrorCase& c)
{
    return os << c.label;
}

class LinkErrorTable : public SafeRenameTest, public ::testing::WithParamInterface<LinkErrorCase>
{
};

// A file system without the no-replace flag nor hard links (FAT, exFAT) still
// renames, through the checked rename; any other error of the link is the
// rename's own.
TEST_P(LinkErrorTable, RefusedLinksFallBackToTheCheckedRename)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a"), QStringLiteral("file taken")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    FlagRefusingOps ops(EINVAL, GetParam().linkError);
    if (GetParam().error == 0) {
        EXPECT_EQ(SafeRename(Path(QStringLiteral("a")), QStringLiteral("taken"), ops).error, EEXIST);
        EXPECT_EQ(FolderMap(dir.path()), before);
    }
    EXPECT_EQ(SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops).error, GetParam().error);
    if (GetParam().error == 0) {
        EXPECT_EQ(FolderMap(dir.path()), Map({{QStringLiteral("b"), File(QStringLiteral("a"))},
                                              {QStringLiteral("taken"), File(QStringLiteral("taken"))}}));
    } else {
        EXPECT_EQ(FolderMap(dir.path()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkErrorTable,
    ::testing::Values(LinkErrorCase{"NotPermitted", EPERM, 0}, LinkErrorCase{"NotSupported", EOPNOTSUPP, 0},
                      LinkErrorCase{"NoSuchCall", ENOSYS, 0}, LinkErrorCase{"TooManyLinks", EMLINK, 0},
                      LinkErrorCase{"ReadOnly", EROFS, EROFS}, LinkErrorCase{"InputOutput", EIO, EIO}),
    [](const ::testing::TestParamInfo<LinkErrorCase>& testCase) {
        return std::string(testCase.param.label);
    });

// The checked rename renames only when the target is known to be absent: a
// lookup that fails otherwise fails the rename.
TEST_F(SafeRenameTest, CheckedRenameWithAFailedLookupMovesNothing)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a"), QStringLiteral("folder d")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    FlagRefusingOps noLinks(EINVAL, EPERM);
    FailingOps ops(noLinks);
    ops.Fail(FailingOps::LstatCall, EIO, 0, "/b");
    EXPECT_EQ(SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops).error, EIO);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("d")), QStringLiteral("b"), ops).error, EIO);
    EXPECT_EQ(FolderMap(dir.path()), before);
}

// ---- file systems that lose items they rename -----------------------------------

struct MountCase
{
    const char* name;
    const char* type; // as the mount table names the file system
    QString item;     // made as MakeItems makes it, named "a"
    bool refused;
};

std::ostream& operator<<(std::ostream& os, const MountCase& c)
{
    return os << c.name;
}

class MountTable : public SafeRenameTest, public ::testing::WithParamInterface<MountCase>
{
};

// The file system is told by the mount table: nothing on the FUSE FAT
// driver, which empties a folder that is renamed and deletes a file whose
// new name it refuses, is renamed, and the outcome says why; anything else
// is renamed.
TEST_P(MountTable, RefusesEveryRenameWhereTheDriverLosesItems)
{
    const MountCase& c = GetParam();
    ASSERT_TRUE(
        MakeItems(dir.path(), {QStringLiteral("folder target"), QStringLiteral("file target/in"), c.item}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    MountedAsOps ops(system, c.type);

    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops);

    if (c.refused) {
        EXPECT_EQ(outcome.error, EOPNOTSUPP);
        EXPECT_EQ(outcome.reason,
                  QStringLiteral("Not renamed: the driver of this file system (%1) may delete an item, "
                                 "or empty a folder, that it renames.")
                      .arg(QString::fromLatin1(c.type)));
        EXPECT_EQ(FolderMap(dir.path()), before);
    } else {
        EXPECT_EQ(outcome.error, 0);
        EXPECT_TRUE(outcome.reason.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b"))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MountTable,
    ::testing::Values(MountCase{"FolderOnFuseFat", "fuse.fusefat", QStringLiteral("folder a"), true},
                      MountCase{"FileOnFuseFat", "fuse.fusefat", QStringLiteral("file a"), true},
                      MountCase{"LinkToAFolderOnFuseFat", "fuse.fusefat", QStringLiteral("link a target"),
                                true},
                      MountCase{"FileOnTheKernelsFat", "vfat", QStringLiteral("file a"), false},
                      MountCase{"FileOnExfatThroughFuse", "fuse.exfat", QStringLiteral("file a"), false},
                      MountCase{"FolderOnTheKernelsFat", "vfat", QStringLiteral("folder a"), false},
                      MountCase{"FolderOnExfatThroughFuse", "fuse.exfat", QStringLiteral("folder a"), false},
                      MountCase{"FolderOnAnUnknownFileSystem", "", QStringLiteral("folder a"), false}),
    CaseName<MountCase>);

// The mount table gives the type of the file system a folder is on; the
// folder's name or path plays no part.
TEST_F(SafeRenameTest, FileSystemIsToldByTheMountTableNotByThePath)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("folder fuse.fusefat"),
                                       QStringLiteral("folder fusefat"), QStringLiteral("file fusefat/in")}));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &st), 0);
    const QByteArray type = system.FileSystemType(quint64(st.st_dev));
    EXPECT_FALSE(type.isEmpty());
    EXPECT_NE(type, "fuse.fusefat");
    EXPECT_TRUE(system.FileSystemType(~quint64(0)).isEmpty());
    EXPECT_TRUE(SafeRename(Path(QStringLiteral("fusefat")), QStringLiteral("renamed")).Ok());
    EXPECT_TRUE(SafeRename(Path(QStringLiteral("fuse.fusefat")), QStringLiteral("fat")).Ok());
    EXPECT_EQ(ReadText(Path(QStringLiteral("renamed/in"))), QStringLiteral("<fusefat/in>"));
}

struct LookUpCase
{
    const char* label;
    QString path;
    int error; // 0: found
    bool isFolder;
};

std::ostream& operator<<(std::ostream& os, const LookUpCase& c)
{
    return os << c.label;
}

class LookUpTable : public ::testing::TestWithParam<LookUpCase>
{
};

// Only "no such item" is an absence; any other error of the lookup is kept,
// so that the run reports it.
TEST_P(LookUpTable, FindsTheItemItself)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeItems(dir.path(),
                          {QStringLiteral("file f"), QStringLiteral("folder d"), QStringLiteral("link tod d"),
                           QStringLiteral("link dangling nowhere"), QStringLiteral("link loop loop")}));
    const QString path = dir.path() + u'/' + GetParam().path;
    const FoundItem found = LookUpItem(path, SystemFileOps::Instance());
    EXPECT_EQ(found.error, GetParam().error) << std::strerror(found.error);
    EXPECT_EQ(found.Missing(), GetParam().error == ENOENT || GetParam().error == ENOTDIR);
    EXPECT_EQ(found.isFolder, GetParam().isFolder);
    const std::optional<ItemOnDisk> item = LookUpItem(path);
    ASSERT_EQ(item.has_value(), GetParam().error == 0);
    if (item) {
        EXPECT_EQ(item->isFolder, GetParam().isFolder);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookUpTable,
    ::testing::Values(LookUpCase{"File", QStringLiteral("f"), 0, false},
                      LookUpCase{"Folder", QStringLiteral("d"), 0, true},
                      LookUpCase{"FolderWithSlash", QStringLiteral("d/"), 0, true},
                      LookUpCase{"LinkToFolderIsNoFolder", QStringLiteral("tod"), 0, false},
                      LookUpCase{"LinkToFolderWithSlashIsNotIt", QStringLiteral("tod/"), ENOTDIR, false},
                      LookUpCase{"FileWithSlashIsNotIt", QStringLiteral("f/"), ENOTDIR, false},
                      LookUpCase{"DanglingLinkExists", QStringLiteral("dangling"), 0, false},
                      LookUpCase{"Missing", QStringLiteral("missing"), ENOENT, false},
                      LookUpCase{"LetterCaseCounts", QStringLiteral("F"), ENOENT, false},
                      LookUpCase{"BelowAFile", QStringLiteral("f/x"), ENOTDIR, false},
                      LookUpCase{"ThroughALinkLoop", QStringLiteral("loop/x"), ELOOP, false}),
    [](const ::testing::TestParamInfo<LookUpCase>& testCase) { return std::string(testCase.param.label); });

// ---- paths about as long as the system takes in one call -----------------------

// A file whose path is length bytes long, PATH_MAX and more, with a "/" at
// slashAt (0: wherever its folders put them). The system takes a path of
// fewer than PATH_MAX bytes in one call; a longer one is walked a run of
// whole names at a time, each run shorter than PATH_MAX.
struct PathLengthCase
{
    const char* name;
    qsizetype length;
    qsizetype slashAt;
};

std::ostream& operator<<(std::ostream& os, const PathLengthCase& c)
{
    return os << c.name;
}

// Names of at most NAME_MAX bytes, "/" between them, that fill bytes bytes.
QList<QByteArray> NamesFilling(qsizetype bytes, char letter)
{
    const qsizetype count = (bytes + 1 + NAME_MAX) / (NAME_MAX + 1);
    const qsizetype letters = bytes - (count - 1);
    QList<QByteArray> names;
    for (qsizetype i = 0; i < count; ++i)
        names.append(QByteArray(letters / count + (i < letters % count ? 1 : 0), letter));
    return names;
}

class PathLengthTable : public ::testing::TestWithParam<PathLengthCase>
{
};

// The item at the end of such a path is found, its folder opened, and it is
// renamed, whichever way the path is cut into calls.
TEST_P(PathLengthTable, ItemIsFoundAndRenamed)
{
    const PathLengthCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qsizetype base = QFile::encodeName(dir.path()).size();
    QList<QByteArray> names;
    if (c.slashAt > 0) {
        names = NamesFilling(c.slashAt - base - 1, 'p');
        names += NamesFilling(c.length - c.slashAt - 1, 'q');
    } else {
        names = NamesFilling(c.length - base - 1, 'p');
    }
    const QByteArray name = names.takeLast();
    const DeepTree tree(dir.path(), names);
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.MakeFile(name, "<f>"));
    const QString path = tree.Bottom() + u'/' + QString::fromLatin1(name);
    ASSERT_EQ(QFile::encodeName(path).size(), c.length);
    if (c.slashAt > 0) {
        ASSERT_EQ(QFile::encodeName(path).at(c.slashAt), '/');
    }

    const FoundItem found = LookUpItem(path, SystemFileOps::Instance());
    EXPECT_EQ(found.error, 0) << std::strerror(found.error);
    EXPECT_FALSE(found.isFolder);
    EXPECT_EQ(ItemIdOf(path), std::optional<ItemId>(found.id));
    const int folder = LongPath::OpenFolder(QFile::encodeName(tree.Bottom() + u'/'));
    EXPECT_GE(folder, 0) << std::strerror(errno);
    struct statx opened = {};
    if (folder >= 0) {
        EXPECT_EQ(::statx(folder, "", AT_EMPTY_PATH, ItemIdFields(), &opened), 0);
        ::close(folder);
    }
    EXPECT_EQ(ItemIdOf(opened), LookUpItem(tree.Bottom() + u'/', SystemFileOps::Instance()).id);

    QByteArray newName = name;
    newName.fill('r');
    const RenameOutcome outcome = SafeRename(path, QString::fromLatin1(newName));
    EXPECT_EQ(outcome.error, 0) << std::strerror(outcome.error);
    EXPECT_FALSE(tree.Holds(name));
    EXPECT_EQ(tree.Content(newName), QByteArray("<f>"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathLengthTable,
    ::testing::Values(PathLengthCase{"OneByteShortOfPathMax", PATH_MAX - 1, 0},
                      PathLengthCase{"ExactlyPathMax", PATH_MAX, 0},
                      // The item's folder, its last "/" with it, PATH_MAX bytes.
                      PathLengthCase{"FolderOfExactlyPathMax", PATH_MAX + 100, PATH_MAX - 1},
                      // After the first "/", PATH_MAX bytes.
                      PathLengthCase{"OneBytePastPathMax", PATH_MAX + 1, 0},
                      // From the first "/" to another, PATH_MAX bytes between.
                      PathLengthCase{"RunOfExactlyPathMax", PATH_MAX + 300, PATH_MAX + 1},
                      PathLengthCase{"RunOneByteShortOfPathMax", PATH_MAX + 300, PATH_MAX},
                      PathLengthCase{"TwoRunsPastPathMax", 2 * PATH_MAX + 100, 0}),
    CaseName<PathLengthCase>);

// A name longer than a whole path may be is too long, wherever it stands.
TEST(PathLength, NameLongerThanAPathMayBeIsTooLong)
{
    const QByteArray path = '/' + QByteArray(PATH_MAX, 'x');
    errno = 0;
    EXPECT_LT(LongPath::OpenFolder(path + '/'), 0);
    EXPECT_EQ(errno, ENAMETOOLONG);
    struct statx st;
    EXPECT_EQ(LongPath::Lstat(path, st), ENAMETOOLONG);
    EXPECT_EQ(LookUpItem(QString::fromLatin1(path), SystemFileOps::Instance()).error, ENAMETOOLONG);
    // The same after a doubled "/", which stands for one.
    errno = 0;
    EXPECT_LT(LongPath::OpenFolder('/' + path + '/'), 0);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

} // namespace
