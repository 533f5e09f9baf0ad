// SPDX-License-Identifier: GPL-3.0-or-later
// Renames, changes of letter case, swaps, taken names and the undo on the
// file systems of USB sticks and memory cards: small FAT, exFAT and NTFS
// volumes mounted through FUSE. None of them knows the no-replace flag; FAT
// and exFAT make no hard links, ignore letter case and give each spelling of
// a name an inode number of its own.
#include "common/EnvironmentGuard.h"
#include "common/FakeDesktop.h"
#include "common/FileOpsDoubles.h"
#include "common/FuseVolume.h"
#include "common/QStringPrinter.h"
#include "common/RunDoubles.h"

#include "items/FailLog.h"
#include "items/ItemOnDisk.h"
#include "items/ItemRenamer.h"
#include "items/RenameRuns.h"
#include "items/RunState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>

#include <cstdio>

namespace {

using Disk = QMap<QString, QString>;

QString File(const QString& name)
{
    return QStringLiteral("file:<") + name + u'>';
}

const QString Folder = QStringLiteral("folder");

// A run that failed on an item, with its fail log to offer.
const RunOutcome RenameErrorsOffer{
    .kind = RunKind::Renaming, .end = RunEnd::Done, .failed = true, .logged = true};

// A freshly made and mounted volume of the test's kind, with a folder to
// work in. A machine that cannot mount skips the test and says why.
class VolumeFixture
{
protected:
    bool MountVolume(VolumeKind kind)
    {
        m_volume = std::make_unique<FuseVolume>(kind);
        if (!m_volume->IsMounted())
            return false;
        m_root = m_volume->Path() + QStringLiteral("/work");
        return QDir().mkdir(m_root);
    }

    // A folder of its own on a volume that other tests share.
    bool WorkOn(const FuseVolume& volume)
    {
        static int works = 0;
        if (!volume.IsMounted())
            return false;
        m_root = volume.Path() + QStringLiteral("/work%1").arg(++works);
        return QDir().mkdir(m_root);
    }

    QString Path(const QString& name) const { return m_root + u'/' + name; }
    Disk OnDisk() const { return FolderMap(m_root); }
    // Where a rename may lose what it renames (fusefat), nothing is
    // renamed, and the fail log says why.
    bool RefusesRenames() const { return m_volume && !TraitsOf(m_volume->Kind()).renamesKeepItems; }
    static QString Refusal()
    {
        return QStringLiteral(
            "Not renamed: the driver of this file system (fuse.fusefat) may delete an item, or empty a "
            "folder, that it renames.");
    }

    // "name" makes a file holding "<name>", "name/" a folder.
    void Make(const QStringList& items)
    {
        for (const QString& item : items) {
            if (item.endsWith(u'/'))
                ASSERT_TRUE(QDir().mkdir(Path(item.chopped(1)))) << item.toStdString();
            else
                ASSERT_TRUE(WriteFile(Path(item), u'<' + item.toUtf8() + u'>')) << item.toStdString();
        }
    }

    std::unique_ptr<FuseVolume> m_volume;
    QString m_root;
};

std::string KindName(const ::testing::TestParamInfo<VolumeKind>& testCase)
{
    std::ostringstream name;
    name << testCase.param;
    return name.str();
}

#define MOUNT_OR_SKIP(kind)                                                                                  \
    do {                                                                                                     \
        if (!MountVolume(kind)) {                                                                            \
            if (m_volume->Faulty())                                                                          \
                FAIL() << m_volume->Reason().toStdString();                                                  \
            GTEST_SKIP() << "cannot mount " << (kind) << ": " << m_volume->Reason().toStdString();           \
        }                                                                                                    \
    } while (false)

struct VolumeCase
{
    const char* label;
    QStringList items;
    QString from;
    QString newName;
    // The error where the volume keeps letter case, and where it ignores it.
    int error;
    int errorIgnoringCase;
    // The folder afterwards on success; unchanged on failure.
    Disk after;
};

std::ostream& operator<<(std::ostream& os, const VolumeCase& c)
{
    return os << c.label;
}

const VolumeCase VolumeCases[] = {
    {"FileRenamed",
     {QStringLiteral("a.txt")},
     QStringLiteral("a.txt"),
     QStringLiteral("b.txt"),
     0,
     0,
     {{QStringLiteral("b.txt"), File(QStringLiteral("a.txt"))}}},
    {"FolderRenamedWithItsContent",
     {QStringLiteral("d/"), QStringLiteral("d/in.txt")},
     QStringLiteral("d"),
     QStringLiteral("e"),
     0,
     0,
     {{QStringLiteral("e"), Folder}, {QStringLiteral("e/in.txt"), File(QStringLiteral("d/in.txt"))}}},
    {"LetterCaseOfAFile",
     {QStringLiteral("photo.jpg")},
     QStringLiteral("photo.jpg"),
     QStringLiteral("Photo.jpg"),
     0,
     0,
     {{QStringLiteral("Photo.jpg"), File(QStringLiteral("photo.jpg"))}}},
    {"LetterCaseOfTheWholeName",
     {QStringLiteral("notes.txt")},
     QStringLiteral("notes.txt"),
     QStringLiteral("NOTES.TXT"),
     0,
     0,
     {{QStringLiteral("NOTES.TXT"), File(QStringLiteral("notes.txt"))}}},
    {"LetterCaseOfAFolder",
     {QStringLiteral("dir/"), QStringLiteral("dir/in.txt")},
     QStringLiteral("dir"),
     QStringLiteral("Dir"),
     0,
     0,
     {{QStringLiteral("Dir"), Folder}, {QStringLiteral("Dir/in.txt"), File(QStringLiteral("dir/in.txt"))}}},
    {"SameName",
     {QStringLiteral("a.txt")},
     QStringLiteral("a.txt"),
     QStringLiteral("a.txt"),
     0,
     0,
     {{QStringLiteral("a.txt"), File(QStringLiteral("a.txt"))}}},
    {"FileOverFile",
     {QStringLiteral("a.txt"), QStringLiteral("b.txt")},
     QStringLiteral("a.txt"),
     QStringLiteral("b.txt"),
     EEXIST,
     EEXIST,
     {}},
    {"FileOverFolder",
     {QStringLiteral("a.txt"), QStringLiteral("b/")},
     QStringLiteral("a.txt"),
     QStringLiteral("b"),
     EEXIST,
     EEXIST,
     {}},
    {"FolderOverEmptyFolder",
     {QStringLiteral("a/"), QStringLiteral("b/")},
     QStringLiteral("a"),
     QStringLiteral("b"),
     EEXIST,
     EEXIST,
     {}},
    {"FolderOverFile",
     {QStringLiteral("a/"), QStringLiteral("b.txt")},
     QStringLiteral("a"),
     QStringLiteral("b.txt"),
     EEXIST,
     EEXIST,
     {}},
    // Another item bears the name in another letter case: taken where case
    // is ignored, free where it is kept.
    {"OtherItemInAnotherCase",
     {QStringLiteral("a.txt"), QStringLiteral("b.txt")},
     QStringLiteral("a.txt"),
     QStringLiteral("B.TXT"),
     0,
     EEXIST,
     {{QStringLiteral("B.TXT"), File(QStringLiteral("a.txt"))},
      {QStringLiteral("b.txt"), File(QStringLiteral("b.txt"))}}},
    {"OtherFolderInAnotherCase",
     {QStringLiteral("a/"), QStringLiteral("b/")},
     QStringLiteral("a"),
     QStringLiteral("B"),
     0,
     EEXIST,
     {{QStringLiteral("B"), Folder}, {QStringLiteral("b"), Folder}}},
};

class VolumeRename : public VolumeFixture, public ::testing::TestWithParam<std::tuple<VolumeKind, VolumeCase>>
{
};

TEST_P(VolumeRename, RenamesOrFailsWithoutLoss)
{
    const auto& [kind, c] = GetParam();
    MOUNT_OR_SKIP(kind);
    Make(c.items);
    const Disk before = OnDisk();

    const RenameOutcome outcome = SafeRename(Path(c.from), c.newName);

    const bool refused = RefusesRenames();
    const int error = refused ? EOPNOTSUPP : TraitsOf(kind).ignoresCase ? c.errorIgnoringCase : c.error;
    EXPECT_EQ(outcome.error, error) << std::strerror(outcome.error);
    EXPECT_EQ(OnDisk(), error == 0 ? c.after : before);
    EXPECT_TRUE(outcome.leftBehind.isEmpty());
    EXPECT_EQ(outcome.reason.isEmpty(), !refused) << outcome.reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeRename,
                         ::testing::Combine(::testing::Values(VolumeKind::Fat, VolumeKind::Exfat,
                                                              VolumeKind::Ntfs),
                                            ::testing::ValuesIn(VolumeCases)),
                         [](const ::testing::TestParamInfo<std::tuple<VolumeKind, VolumeCase>>& testCase) {
                             std::ostringstream name;
                             name << std::get<0>(testCase.param) << '_' << std::get<1>(testCase.param);
                             return name.str();
                         });

class VolumeTest : public VolumeFixture, public ::testing::TestWithParam<VolumeKind>
{
};

// Where letter case is kept, photo.jpg and Photo.jpg are two items: neither
// takes the other's name.
TEST_P(VolumeTest, LetterCaseOfAnotherItemIsTaken)
{
    MOUNT_OR_SKIP(GetParam());
    Make({QStringLiteral("photo.jpg"), QStringLiteral("Photo.jpg")});
    const Disk before = OnDisk();
    EXPECT_EQ(SafeRename(Path(QStringLiteral("photo.jpg")), QStringLiteral("Photo.jpg")).error, EEXIST);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("Photo.jpg")), QStringLiteral("photo.jpg")).error, EEXIST);
    EXPECT_EQ(OnDisk(), before);
}

INSTANTIATE_TEST_SUITE_P(KeepingCase, VolumeTest, ::testing::Values(VolumeKind::Ntfs), KindName);

// A name the volume refuses fails its rename and loses nothing; on fusefat,
// which would lose the file it was asked to rename to such a name, nothing
// is asked of it.
class RefusingVolumeTest : public VolumeTest
{
};

TEST_P(RefusingVolumeTest, RefusedNameFailsAndLosesNothing)
{
    MOUNT_OR_SKIP(GetParam());
    Make({QStringLiteral("a.txt")});
    const Disk before = OnDisk();
    for (const QChar c : TraitsOf(GetParam()).refused) {
        const QString name = QStringLiteral("x") + c + QStringLiteral("y");
        EXPECT_NE(SafeRename(Path(QStringLiteral("a.txt")), name).error, 0) << name.toStdString();
        EXPECT_EQ(OnDisk(), before) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Refusing, RefusingVolumeTest, ::testing::Values(VolumeKind::Fat, VolumeKind::Exfat),
                         KindName);

// The renaming run and its undo over rows of a volume, with its fail log in
// a temporary folder of its own.
class RunOnVolume : public VolumeFixture, public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }
    // The volume goes before the temporary folder that holds its image.
    void TearDown() override { m_volume.reset(); }

    // The row of the item at name, which knows it as a row the list makes.
    void AddRow(const QString& name, const QString& rename)
    {
        const qsizetype slash = name.lastIndexOf(u'/');
        m_rows.rows.push_back({slash < 0 ? m_root : Path(name.left(slash)), name.mid(slash + 1), rename,
                               false, ItemIdOf(Path(name))});
    }

    QString LogEntries() const
    {
        const QString text = ReadText(m_log.LogFile());
        return text.mid(text.indexOf(QStringLiteral("\n\n")) + 2);
    }

    QTemporaryDir m_tmp;
    EnvironmentGuard m_tmpdir{"TMPDIR", QFile::encodeName(m_tmp.path())};
    QStringList m_calls;
    // The runs keep a fail log.
    const bool logging = true;
    RunState m_state;
    MemoryRunRows m_rows{&m_calls};
    RecordingRunView m_view{&m_calls, m_state};
    FixedClock m_clock{QDateTime(QDate(2024, 3, 9), QTime(14, 5, 6))};
    FakeDesktop m_desktop;
    FailLog m_log{m_clock, m_desktop};
    RenameRuns m_runs{m_rows, m_view, m_log, m_state};
};

class VolumeRunTest : public RunOnVolume, public ::testing::WithParamInterface<VolumeKind>
{
};

// b -> c before a -> b, a file renamed inside a folder that is renamed
// later, changes of letter case: the run renames them all, and the undo
// gives every item its old name back, the last renamed first.
TEST_P(VolumeRunTest, RunAndUndoRestoreEveryName)
{
    MOUNT_OR_SKIP(GetParam());
    Make({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("photo.jpg"),
          QStringLiteral("dir/"), QStringLiteral("dir/inner.txt")});
    const Disk before = OnDisk();
    AddRow(QStringLiteral("dir/inner.txt"), QStringLiteral("inner2.txt"));
    AddRow(QStringLiteral("b.txt"), QStringLiteral("c.txt"));
    AddRow(QStringLiteral("a.txt"), QStringLiteral("b.txt"));
    AddRow(QStringLiteral("photo.jpg"), QStringLiteral("Photo.jpg"));
    AddRow(QStringLiteral("dir"), QStringLiteral("Dir"));

    m_runs.DoItems(false, logging);

    if (RefusesRenames()) {
        // Nothing is renamed, every row's line says why, and there is nothing
        // to undo.
        EXPECT_EQ(OnDisk(), before);
        QString log;
        for (const char* item : {"dir/inner.txt", "b.txt", "a.txt", "photo.jpg", "dir/"})
            log += Path(QString::fromLatin1(item)) + u'\n' + Refusal() + QStringLiteral("\n\n");
        EXPECT_EQ(LogEntries(), log);
        EXPECT_EQ(m_view.told, Told{RenameErrorsOffer});
        EXPECT_TRUE(m_state.undo.empty());
        return;
    }
    EXPECT_EQ(OnDisk(), (Disk{{QStringLiteral("c.txt"), File(QStringLiteral("b.txt"))},
                              {QStringLiteral("b.txt"), File(QStringLiteral("a.txt"))},
                              {QStringLiteral("Photo.jpg"), File(QStringLiteral("photo.jpg"))},
                              {QStringLiteral("Dir"), Folder},
                              {QStringLiteral("Dir/inner2.txt"), File(QStringLiteral("dir/inner.txt"))}}));
    EXPECT_TRUE(m_view.told.empty()) << ::testing::PrintToString(m_view.told);

    m_runs.UndoItems(logging);

    EXPECT_TRUE(m_view.told.empty()) << ::testing::PrintToString(m_view.told);
    EXPECT_EQ(OnDisk(), before);
    QStringList names;
    for (const MemoryRow& row : m_rows.rows)
        names.append(row.originalName);
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("inner.txt"), QStringLiteral("b.txt"), QStringLiteral("a.txt"),
                           QStringLiteral("photo.jpg"), QStringLiteral("dir")}));
}

// A swap of two names and a taken name fail, are logged and lose nothing.
TEST_P(VolumeRunTest, SwapAndTakenNamesFailWithoutLoss)
{
    MOUNT_OR_SKIP(GetParam());
    Make({QStringLiteral("x.txt"), QStringLiteral("y.txt"), QStringLiteral("notes.txt"),
          QStringLiteral("d/")});
    const Disk before = OnDisk();
    AddRow(QStringLiteral("x.txt"), QStringLiteral("y.txt"));
    AddRow(QStringLiteral("y.txt"), QStringLiteral("x.txt"));
    AddRow(QStringLiteral("notes.txt"), QStringLiteral("d"));
    AddRow(QStringLiteral("d"), QStringLiteral("NOTES.TXT"));

    m_runs.DoItems(false, logging);

    // Where letter case is kept, d may become NOTES.TXT; where renames may
    // lose items, nothing is renamed and every line says why.
    Disk after = before;
    QString log;
    if (RefusesRenames()) {
        for (const char* item : {"x.txt", "y.txt", "notes.txt", "d/"})
            log += Path(QString::fromLatin1(item)) + u'\n' + Refusal() + QStringLiteral("\n\n");
    } else {
        log = Path(QStringLiteral("x.txt")) + QStringLiteral("\n\n") + Path(QStringLiteral("y.txt"))
              + QStringLiteral("\n\n") + Path(QStringLiteral("notes.txt")) + QStringLiteral("\n\n");
        if (TraitsOf(GetParam()).ignoresCase) {
            log += Path(QStringLiteral("d/")) + QStringLiteral("\n\n");
        } else {
            after.remove(QStringLiteral("d"));
            after.insert(QStringLiteral("NOTES.TXT"), Folder);
        }
    }
    EXPECT_EQ(OnDisk(), after);
    EXPECT_EQ(LogEntries(), log);
    EXPECT_EQ(m_view.told, Told{RenameErrorsOffer});
}

// The kernel keeps what a lookup found for a while: A.TXT still seems to be
// there after a.txt, which it found, was renamed. The run asks afresh and
// passes the row over as its item is gone, without an error.
class CaseBlindVolumeRunTest : public VolumeRunTest
{
};

TEST_P(CaseBlindVolumeRunTest, ItemRenamedAwayIsMissingThoughTheCacheStillHoldsIt)
{
    MOUNT_OR_SKIP(GetParam());
    Make({QStringLiteral("a.txt")});
    m_rows.rows.push_back({m_root, QStringLiteral("A.TXT"), QStringLiteral("c.txt"), false});
    ASSERT_TRUE(QFileInfo::exists(Path(QStringLiteral("A.TXT"))));
    ASSERT_EQ(::rename(QFile::encodeName(Path(QStringLiteral("a.txt"))).constData(),
                       QFile::encodeName(Path(QStringLiteral("b.txt"))).constData()),
              0);

    m_runs.DoItems(false, logging);

    EXPECT_TRUE(m_view.told.empty()) << ::testing::PrintToString(m_view.told);
    EXPECT_EQ(OnDisk(), (Disk{{QStringLiteral("b.txt"), File(QStringLiteral("a.txt"))}}));
    EXPECT_TRUE(m_state.undo.empty());
}

// sshfs numbers items itself: an item gets a new number when it is linked
// under its new name, as every file renamed there is, and every item when the
// folder is mounted again, or when sshfs forgets it. There an item is known
// by its type, size and modification time. One mount serves the suite.
class SshfsRunTest : public RunOnVolume
{
protected:
    static void SetUpTestSuite() { s_volume = new FuseVolume(VolumeKind::Sshfs); }
    static void TearDownTestSuite()
    {
        delete s_volume;
        s_volume = nullptr;
    }

    bool MountShared()
    {
        if (WorkOn(*s_volume))
            return true;
        if (s_volume->Faulty())
            ADD_FAILURE() << s_volume->Reason().toStdString();
        return false;
    }

    void SetRenames(const QStringList& renames)
    {
        for (size_t r = 0; r < m_rows.rows.size(); ++r)
            m_rows.rows[r].rename = renames.value(qsizetype(r));
    }

    QStringList Names() const
    {
        QStringList names;
        for (const MemoryRow& row : m_rows.rows)
            names.append(row.originalName);
        return names;
    }

    static FuseVolume* s_volume;
};

FuseVolume* SshfsRunTest::s_volume = nullptr;

#define SHARED_SSHFS_OR_SKIP()                                                                               \
    do {                                                                                                     \
        if (!MountShared())                                                                                  \
            GTEST_SKIP() << "cannot mount sshfs: " << s_volume->Reason().toStdString();                      \
    } while (false)

// The rows a run renamed are renamed again by a second run, which the undo
// takes back: the program's own renames never make an item a stranger.
TEST_F(SshfsRunTest, SecondRunInTheSameSession)
{
    SHARED_SSHFS_OR_SKIP();
    Make({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("dir/"),
          QStringLiteral("dir/inner.txt")});
    AddRow(QStringLiteral("a.txt"), QStringLiteral("a2.txt"));
    AddRow(QStringLiteral("b.txt"), QStringLiteral("b2.txt"));
    AddRow(QStringLiteral("dir"), QStringLiteral("dir2"));
    m_runs.DoItems(false, logging);
    ASSERT_TRUE(m_view.told.empty()) << ::testing::PrintToString(m_view.told);

    SetRenames({QStringLiteral("a3.txt"), QStringLiteral("b3.txt"), QStringLiteral("dir3")});
    m_runs.DoItems(false, logging);

    EXPECT_TRUE(m_view.told.empty()) << LogEntries().toStdString();
    EXPECT_EQ(OnDisk(), (Disk{{QStringLiteral("a3.txt"), File(QStringLiteral("a.txt"))},
                              {QStringLiteral("b3.txt"), File(QStringLiteral("b.txt"))},
                              {QStringLiteral("dir3"), Folder},
                              {QStringLiteral("dir3/inner.txt"), File(QStringLiteral("dir/inner.txt"))}}));

    m_runs.UndoItems(logging);

    EXPECT_TRUE(m_view.told.empty()) << LogEntries().toStdString();
    EXPECT_EQ(Names(),
              (QStringList{QStringLiteral("a2.txt"), QStringLiteral("b2.txt"), QStringLiteral("dir2")}));
    EXPECT_EQ(OnDisk(), (Disk{{QStringLiteral("a2.txt"), File(QStringLiteral("a.txt"))},
                              {QStringLiteral("b2.txt"), File(QStringLiteral("b.txt"))},
                              {QStringLiteral("dir2"), Folder},
                              {QStringLiteral("dir2/inner.txt"), File(QStringLiteral("dir/inner.txt"))}}));
}

// Rows listed before the folder was mounted again still name their items,
// which sshfs numbers afresh; a file another client put in a row's place,
// of another size, is still refused.
TEST_F(SshfsRunTest, RowsAfterARemount)
{
    SHARED_SSHFS_OR_SKIP();
    Make({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt"), QStringLiteral("dir/")});
    AddRow(QStringLiteral("a.txt"), QStringLiteral("a2.txt"));
    AddRow(QStringLiteral("b.txt"), QStringLiteral("b2.txt"));
    AddRow(QStringLiteral("c.txt"), QStringLiteral("c2.txt"));
    AddRow(QStringLiteral("dir"), QStringLiteral("dir2"));
    ASSERT_TRUE(s_volume->Remount()) << s_volume->Reason().toStdString();
    // The items are looked up in another order than they were made in, so
    // that sshfs gives them other numbers than before.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("c.txt"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("c.txt")), "<another c, longer>"));
    ASSERT_TRUE(QFileInfo::exists(Path(QStringLiteral("dir"))));
    ASSERT_TRUE(QFileInfo::exists(Path(QStringLiteral("b.txt"))));

    m_runs.DoItems(false, logging);

    EXPECT_EQ(OnDisk(), (Disk{{QStringLiteral("a2.txt"), File(QStringLiteral("a.txt"))},
                              {QStringLiteral("b2.txt"), File(QStringLiteral("b.txt"))},
                              {QStringLiteral("c.txt"), QStringLiteral("file:<another c, longer>")},
                              {QStringLiteral("dir2"), Folder}}));
    EXPECT_EQ(
        LogEntries(),
        Path(QStringLiteral("c.txt"))
            + QStringLiteral("\nNot renamed: another item has taken the place of the listed one since it "
                             "was listed.\n\n"));
    m_view.told.clear();

    ASSERT_TRUE(s_volume->Remount()) << s_volume->Reason().toStdString();
    m_runs.UndoItems(logging);

    EXPECT_TRUE(m_view.told.empty()) << ::testing::PrintToString(m_view.told);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt"),
                                    QStringLiteral("dir")}));
}

// A call that went through and reported an error, on every way a rename
// takes on sshfs: the run and the undo end as if it had answered truly.
class SshfsLyingCall : public SshfsRunTest, public ::testing::WithParamInterface<FailingOps::Kind>
{
};

TEST_P(SshfsLyingCall, RunAndUndoLoseNothing)
{
    SHARED_SSHFS_OR_SKIP();
    Make({QStringLiteral("a"), QStringLiteral("d/"), QStringLiteral("d/in"), QStringLiteral("b")});
    const Disk before = OnDisk();
    AddRow(QStringLiteral("a"), QStringLiteral("x"));
    AddRow(QStringLiteral("d"), QStringLiteral("e"));
    AddRow(QStringLiteral("b"), QStringLiteral("y"));
    FailingOps ops(SystemFileOps::Instance());
    ops.Lie(GetParam(), GetParam() == FailingOps::UnlinkCall ? ENOENT : EIO);
    RenameRuns lying(m_rows, m_view, m_log, m_state, ops);

    lying.DoItems(false, logging);

    EXPECT_TRUE(m_view.told.empty()) << LogEntries().toStdString();
    EXPECT_EQ(OnDisk(), (Disk{{QStringLiteral("x"), File(QStringLiteral("a"))},
                              {QStringLiteral("e"), Folder},
                              {QStringLiteral("e/in"), File(QStringLiteral("d/in"))},
                              {QStringLiteral("y"), File(QStringLiteral("b"))}}));

    lying.UndoItems(logging);

    EXPECT_TRUE(m_view.told.empty()) << LogEntries().toStdString();
    EXPECT_EQ(OnDisk(), before);
}

INSTANTIATE_TEST_SUITE_P(Calls, SshfsLyingCall,
                         ::testing::Values(FailingOps::LinkCall, FailingOps::UnlinkCall,
                                           FailingOps::RenameCall),
                         [](const ::testing::TestParamInfo<FailingOps::Kind>& testCase) {
                             switch (testCase.param) {
                             case FailingOps::LinkCall: return std::string("Link");
                             case FailingOps::UnlinkCall: return std::string("Unlink");
                             default: return std::string("CheckedRename");
                             }
                         });

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeRunTest,
                         ::testing::Values(VolumeKind::Fat, VolumeKind::Exfat, VolumeKind::Ntfs,
                                           VolumeKind::Sshfs),
                         KindName);
INSTANTIATE_TEST_SUITE_P(IgnoringCase, CaseBlindVolumeRunTest,
                         ::testing::Values(VolumeKind::Fat, VolumeKind::Exfat), KindName);

} // namespace
