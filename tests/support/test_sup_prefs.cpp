// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupPrefs.h"

#include "common/CaseName.h"
#include "common/EnvironmentGuard.h"
#include "common/FileBytes.h"
#include "common/FileSizeLimit.h"
#include "common/OtherUser.h"
#include "common/QStringPrinter.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// ---- The file's name --------------------------------------------------

struct NameCase
{
    // Shows up in the test's own name through CaseName, and gtest wants such names unique and made
    // of letters, digits and underscores only.
    const char* name;
    QString executable;
    QString prefs;
};

class SupPrefsName : public testing::TestWithParam<NameCase>
{
};

// ".Debug", ".exe" and ".EXE" go wherever they stand, in any order and in exactly that spelling,
// before ".prefs" is added. So "My.exeLedger.exe" loses both endings and gives "MyLedger.prefs",
// while "Ledger.Exe" matches none of them and gives "Ledger.Exe.prefs".
TEST_P(SupPrefsName, DropsBuildSuffixesAndAddsPrefs)
{
    EXPECT_EQ(SupPrefs::PrefsNameFor(GetParam().executable), GetParam().prefs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupPrefsName,
    testing::Values(
        NameCase{"Plain", QStringLiteral("Ledger"), QStringLiteral("Ledger.prefs")},
        NameCase{"LowerExe", QStringLiteral("Ledger.exe"), QStringLiteral("Ledger.prefs")},
        NameCase{"UpperExe", QStringLiteral("Ledger.EXE"), QStringLiteral("Ledger.prefs")},
        NameCase{"Debug", QStringLiteral("Ledger.Debug"), QStringLiteral("Ledger.prefs")},
        NameCase{"DebugThenExe", QStringLiteral("Ledger.Debug.exe"), QStringLiteral("Ledger.prefs")},
        NameCase{"ExeThenDebug", QStringLiteral("Ledger.exe.Debug"), QStringLiteral("Ledger.prefs")},
        NameCase{"UpperAndLowerExe", QStringLiteral("Ledger.EXE.exe"), QStringLiteral("Ledger.prefs")},
        NameCase{"AllThree", QStringLiteral("Ledger.Debug.EXE.exe"), QStringLiteral("Ledger.prefs")},
        NameCase{"EveryOccurrence", QStringLiteral("My.exeLedger.exe"), QStringLiteral("MyLedger.prefs")},
        NameCase{"MixedCaseExeKept", QStringLiteral("Ledger.Exe"), QStringLiteral("Ledger.Exe.prefs")},
        NameCase{"LowerDebugKept", QStringLiteral("Ledger.debug"), QStringLiteral("Ledger.debug.prefs")},
        NameCase{"OtherDotsKept", QStringLiteral("tessivar-rename.bin"),
                 QStringLiteral("tessivar-rename.bin.prefs")},
        NameCase{"ThisProgram", QStringLiteral("tessivar-rename"), QStringLiteral("tessivar-rename.prefs")}),
    CaseName<NameCase>);

// ---- The file on disk -------------------------------------------------

// What a store says: "saved", or the file and the reason it gives.
QString Told(const SaveResult& result)
{
    // The failure is filled in only for a store that did not succeed, so it is read after this
    // check and not before.
    if (result.Saved())
        return QStringLiteral("saved");
    return result.failure->file + QStringLiteral(": ") + result.failure->reason;
}

// Each test gets a config folder of its own that does not exist yet.
class SupPrefsFile : public testing::Test
{
protected:
    // The config path is only named, not made, so a test can see whether a call creates it. The
    // variable is set before any SupPrefs call, or the tests would read and write the real user's
    // preferences.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_config = m_dir.filePath(QStringLiteral("config"));
        m_env = std::make_unique<EnvironmentGuard>("XDG_CONFIG_HOME", QFile::encodeName(m_config));
        // Built with the same functions that name the real file, so the other tests hold for
        // whatever program they run in. Only NamedAfterTheTestProgram ties the result to a fixed
        // name.
        m_prefs = m_config + u'/' + SupPrefs::PrefsNameFor(Folders::ExecutableName());
    }

    // Ends the override while the folder it points to still exists; QTemporaryDir deletes it only
    // when the fixture itself is destroyed.
    void TearDown() override { m_env.reset(); }

    QTemporaryDir m_dir;
    QString m_config;
    QString m_prefs;
    std::unique_ptr<EnvironmentGuard> m_env;
};

TEST_F(SupPrefsFile, NamedAfterTheTestProgram)
{
    EXPECT_EQ(QFileInfo(m_prefs).fileName(), QStringLiteral("test_support.prefs"));
}

TEST_F(SupPrefsFile, NoFileReadsEmptyAndCreatesNothing)
{
    // PrefFileName gives a path only for a file that is there. QString compares null and empty as
    // equal, so these checks do not tell the two apart.
    EXPECT_EQ(SupPrefs::PrefFileName(), QString());
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("X")), QString());
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("ShowNotice")), QString());
    // Reading must leave no trace: not even the folder may appear before the first store.
    EXPECT_FALSE(QFileInfo::exists(m_config));
}

// Also shows that keys are matched without regard to case: stored as "X", found as "x". The
// permission check masks out Qt's User flags, which describe the access of whoever runs the test;
// a group or other bit on the new folder would still make it fail.
TEST_F(SupPrefsFile, FirstStoreCreatesFolderAndFile)
{
    SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("-1"));
    EXPECT_EQ(Bytes(m_prefs), QByteArray("X=-1\n"));
    EXPECT_EQ(SupPrefs::PrefFileName(), m_prefs);
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("x")), QStringLiteral("-1"));
    // A config folder the program makes is the user's alone.
    EXPECT_EQ(QFileInfo(m_config).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SupPrefsFile, ExistingFolderKeepsItsPermissions)
{
    // Made by the test, so the permissions come from the umask. A store may tighten only a folder
    // it creates itself.
    ASSERT_TRUE(QDir().mkdir(m_config));
    const QFile::Permissions before = QFileInfo(m_config).permissions();
    SupPrefs::PutPref(QStringLiteral("Save"), QStringLiteral("True"));
    EXPECT_EQ(QFileInfo(m_config).permissions(), before);
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("Save")), QStringLiteral("True"));
}

TEST_F(SupPrefsFile, StoresAreSeenAtOnceAndKeepTheirPlace)
{
    // The third store finds the line "X=-1" under the key "x" and changes only its value: the line
    // stays first and keeps the capital X. The profile path holds a "=" of its own, so a line has
    // to be split at its first "=" for the value to come back whole.
    SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("-1"));
    SupPrefs::PutPref(QStringLiteral("LastProfile"), QStringLiteral("/home/ann/Rules/a=b.vollix"));
    SupPrefs::PutPref(QStringLiteral("x"), QStringLiteral("120"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("X")), QStringLiteral("120"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("lastprofile")), QStringLiteral("/home/ann/Rules/a=b.vollix"));
    EXPECT_EQ(Bytes(m_prefs), QByteArray("X=120\nLastProfile=/home/ann/Rules/a=b.vollix\n"));
}

TEST_F(SupPrefsFile, FollowsConfigHomeOfTheMoment)
{
    SupPrefs::PutPref(QStringLiteral("W"), QStringLiteral("572"));
    const QString other = m_dir.filePath(QStringLiteral("other"));
    // Lies inside the fixture's guard and ends with the test body, before TearDown ends the outer
    // one.
    const EnvironmentGuard elsewhere("XDG_CONFIG_HOME", QFile::encodeName(other));
    // The variable is read again for each call. A path or value remembered from the first store
    // would show up here as "572".
    EXPECT_EQ(SupPrefs::PrefFileName(), QString());
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("W")), QString());
    SupPrefs::PutPref(QStringLiteral("W"), QStringLiteral("600"));
    EXPECT_EQ(SupPrefs::PrefFileName(), other + u'/' + QFileInfo(m_prefs).fileName());
    // The second store went to the other folder only, so the first file still has its old value.
    EXPECT_EQ(Bytes(m_prefs), QByteArray("W=572\n"));
}

// A config home whose parent is a plain file cannot hold a folder, for root
// neither: every call gives "" and a store creates nothing.
TEST_F(SupPrefsFile, UnusableConfigFolderReadsEmptyAndStoresNothing)
{
    const QString plain = m_dir.filePath(QStringLiteral("plain"));
    {
        // The inner block closes the file before its path is used as if it were a folder.
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const EnvironmentGuard blocked("XDG_CONFIG_HOME", QFile::encodeName(plain + QStringLiteral("/config")));
    // The reason is the system's own error text, and the file named is the one that would have
    // been written, although it never came to exist.
    EXPECT_EQ(Told(SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("-1"))),
              plain + QStringLiteral("/config/") + QFileInfo(m_prefs).fileName()
                  + QStringLiteral(": Not a directory"));
    EXPECT_EQ(SupPrefs::PrefFileName(), QString());
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("X")), QString());
    EXPECT_EQ(QFileInfo(plain).size(), 0);
}

TEST_F(SupPrefsFile, FolderInPlaceOfFileIsNoFile)
{
    // mkpath makes every part of the path a folder, the last one too, so a folder now bears the
    // preference file's name.
    ASSERT_TRUE(QDir().mkpath(m_prefs));
    EXPECT_EQ(SupPrefs::PrefFileName(), QString());
    EXPECT_EQ(Told(SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("-1"))),
              m_prefs + QStringLiteral(": Is a directory"));
    EXPECT_EQ(SupPrefs::GetPref(QStringLiteral("X")), QString());
    EXPECT_TRUE(QFileInfo(m_prefs).isDir());
}

// A store that fails says which file and why, and leaves the file as it was:
// a full disk (played by the file-size limit, which binds root too) ...
TEST_F(SupPrefsFile, FullDiskLeavesTheFileWholeAndSaysWhy)
{
    // The second key makes the file long enough for the limit below: with X at 100 the new text is
    // 6 + 31 = 37 bytes, while "X=100" and its line end alone would fit in 8.
    EXPECT_TRUE(SupPrefs::PutPrefs({{QStringLiteral("X"), QStringLiteral("-1")},
                                    {QStringLiteral("LastProfile"), QStringLiteral("/home/ann/a.vollix")}})
                    .Saved());
    const QByteArray before = Bytes(m_prefs);
    {
        // The inner block lifts the limit before the file is read back and compared.
        const FileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(Told(SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("100"))),
                  m_prefs + QStringLiteral(": File too large"));
    }
    EXPECT_EQ(Bytes(m_prefs), before);
    // A store that breaks off must not leave a half-written helper file behind either. Hidden
    // names are listed as well, since such a file could begin with a dot.
    EXPECT_EQ(QDir(m_config).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(m_prefs).fileName()});
}

// ... and a config folder the user may not write to, as a user who is not
// root.
TEST_F(SupPrefsFile, ReadOnlyConfigFolderLeavesTheFileWholeAndSaysWhy)
{
    EXPECT_TRUE(SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("-1")).Saved());
    ASSERT_TRUE(OtherUser::Own(m_dir.path()));
    // Without write permission no entry can be added to or replaced in the folder, while the
    // execute bit still lets the file inside be reached.
    ASSERT_TRUE(QFile::setPermissions(m_config, QFile::ReadOwner | QFile::ExeOwner));
    // The lambda captures nothing and hands its answer back as plain bytes; they are turned into
    // text again for the comparison below.
    const auto told = OtherUser::Run(
        [] { return Told(SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("7"))).toUtf8(); });
    // Comes before the check of the result: a failed ASSERT leaves the test at once, and the
    // temporary folder could then not be cleared.
    ASSERT_TRUE(QFile::setPermissions(m_config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(told);
    EXPECT_EQ(QString::fromUtf8(*told), m_prefs + QStringLiteral(": Permission denied"));
    EXPECT_EQ(Bytes(m_prefs), QByteArray("X=-1\n"));
}

} // namespace
