// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/EnvironmentGuard.h"
#include "common/FakeDesktop.h"
#include "common/FileSizeLimit.h"
#include "common/RunDoubles.h"

#include "items/FailLog.h"
#include "support/PathBytes.h"
#include "support/SupDate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

const QDateTime Now(QDate(2024, 3, 9), QTime(14, 5, 6));

// Every test gets a temporary folder of its own through TMPDIR.
class FailLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_EQ(QDir::tempPath(), QDir(tmp.path()).canonicalPath());
    }

    QString Header() const
    {
        return QStringLiteral("Tessivar Rename renaming fail log ") + SupDate::LongDate(Now) + u'\n';
    }

    QString Folder() const { return QDir::tempPath(); }

    QTemporaryDir tmp;
    EnvironmentGuard tmpdir{"TMPDIR", QFile::encodeName(tmp.path())};
    FixedClock clock{Now};
    FakeDesktop desktop;
    FailLog log{clock, desktop};
};

TEST_F(FailLogTest, OffMakesNoFileAndWritesNothing)
{
    log.SetLogging(false);
    log.LogOpen();
    log.Log(QStringLiteral("/a/b"));
    log.LogClose();
    EXPECT_FALSE(log.Logging());
    EXPECT_TRUE(log.LogFile().isEmpty());
    EXPECT_TRUE(FailLogFiles(Folder()).isEmpty());
}

// A run that logged no failure leaves no log behind: while it runs the file
// holds the header and an empty line, and its end deletes it.
TEST_F(FailLogTest, LogThatNamesNoFailureIsDeletedAtItsClose)
{
    log.SetLogging(true);
    log.LogOpen();
    ASSERT_EQ(FailLogFiles(Folder()), QStringList{log.LogFile()});
    EXPECT_EQ(ReadText(log.LogFile()), Header() + u'\n');
    log.LogClose();
    EXPECT_FALSE(log.Logging());
    EXPECT_TRUE(log.LogFile().isEmpty());
    EXPECT_TRUE(FailLogFiles(Folder()).isEmpty());
}

TEST_F(FailLogTest, EachFailureFollowedByAnEmptyLine)
{
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/home/ann/one.txt"));
    log.Log(QStringLiteral("/home/ann/Ünïcødé 🎉/"));
    log.LogClose();
    EXPECT_EQ(ReadText(log.LogFile()),
              Header() + QStringLiteral("\n/home/ann/one.txt\n\n/home/ann/Ünïcødé 🎉/\n\n"));
}

// A failure refused for a reason of its own has the reason under its path.
TEST_F(FailLogTest, ReasonStandsOnTheLineAfterThePath)
{
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/home/ann/one.txt"), QStringLiteral("Not renamed: why."));
    log.Log(QStringLiteral("/home/ann/two.txt"));
    log.LogClose();
    EXPECT_EQ(ReadText(log.LogFile()),
              Header() + QStringLiteral("\n/home/ann/one.txt\nNot renamed: why.\n\n/home/ann/two.txt\n\n"));
}

// A name in a legacy encoding is written with its own bytes, so the log
// names the item exactly as the disk does.
TEST_F(FailLogTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    log.SetLogging(true);
    log.LogOpen();
    log.Log(PathBytes::Decode("/home/ann/caf\xe9 \xc3\xa9"));
    log.LogClose();
    QFile file(log.LogFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Header().toUtf8() + "\n/home/ann/caf\xe9 \xc3\xa9\n\n");
}

TEST_F(FailLogTest, FileIsPrivateAndItsNameUnpredictable)
{
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/x"));
    log.LogClose();
    const QString first = log.LogFile();
    log.LogOpen();
    log.Log(QStringLiteral("/y"));
    log.LogClose();
    const QString second = log.LogFile();

    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).path(), Folder());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // The random part of the name.
    const QString name = QFileInfo(second).completeBaseName();
    EXPECT_GE(name.size() - QStringLiteral("tessivar-rename-fail-log-").size(), 6);
}

// Every log kept goes when the program closes, not only the last one.
TEST_F(FailLogTest, ClosingDeletesEveryLogKept)
{
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/x"));
    log.LogClose();
    const QString first = log.LogFile();
    log.LogOpen();
    log.LogClose();
    EXPECT_EQ(log.LogFile(), first);
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/y"));
    log.LogClose();
    const QString second = log.LogFile();
    QStringList both{first, second};
    both.sort();
    ASSERT_EQ(FailLogFiles(Folder()), both);

    log.DeleteLogFiles();
    EXPECT_TRUE(FailLogFiles(Folder()).isEmpty());
    EXPECT_TRUE(log.LogFile().isEmpty());
}

TEST_F(FailLogTest, RunWithLoggingOffKeepsTheLastLoggedFile)
{
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/a"));
    log.LogClose();
    const QString logged = log.LogFile();
    log.SetLogging(false);
    log.LogOpen();
    log.Log(QStringLiteral("/x"));
    log.LogClose();
    EXPECT_EQ(log.LogFile(), logged);
    EXPECT_EQ(ReadText(logged), Header() + QStringLiteral("\n/a\n\n"));
}

struct WriteFailure
{
    const char* label;
    rlim_t limit; // bytes a file may hold
};

std::ostream& operator<<(std::ostream& os, const WriteFailure& c)
{
    return os << c.label;
}

class FailLogWriteFailure : public FailLogTest, public ::testing::WithParamInterface<WriteFailure>
{
};

// A log that cannot be written whole is no log: it is deleted, and logging
// is off, so that the end of the run does not offer an empty or cut log.
TEST_P(FailLogWriteFailure, TurnsLoggingOffAndDeletesTheFile)
{
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/kept"));
    log.LogClose();
    const QString kept = log.LogFile();
    {
        const FileSizeLimit limit(GetParam().limit);
        log.SetLogging(true);
        log.LogOpen();
        log.Log(QStringLiteral("/a/") + QString(300, u'x'));
        log.Log(QStringLiteral("/b"));
        log.LogClose();
    }
    EXPECT_FALSE(log.Logging());
    EXPECT_EQ(FailLogFiles(Folder()), QStringList{kept});
    EXPECT_EQ(log.LogFile(), kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailLogWriteFailure,
                         ::testing::Values(WriteFailure{"Header", 10}, WriteFailure{"Entry", 100}),
                         [](const ::testing::TestParamInfo<WriteFailure>& testCase) {
                             return std::string(testCase.param.label);
                         });

struct UnusableTemp
{
    const char* label;
    const char* tmpdir; // relative to the test's folder
};

std::ostream& operator<<(std::ostream& os, const UnusableTemp& c)
{
    return os << c.label;
}

class FailLogUnusableTemp : public FailLogTest, public ::testing::WithParamInterface<UnusableTemp>
{
};

// Root writes anywhere, but not into a folder that does not exist nor below a
// regular file.
TEST_P(FailLogUnusableTemp, TurnsLoggingOffAndForgetsTheFile)
{
    ASSERT_TRUE(WriteFile(tmp.path() + QStringLiteral("/plain"), "x"));
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/kept"));
    log.LogClose();
    ASSERT_FALSE(log.LogFile().isEmpty());

    const EnvironmentGuard unusable(
        "TMPDIR", QFile::encodeName(tmp.path() + u'/' + QString::fromUtf8(GetParam().tmpdir)));
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/x"));
    log.LogClose();
    EXPECT_FALSE(log.Logging());
    EXPECT_TRUE(log.LogFile().isEmpty());
    EXPECT_EQ(FailLogFiles(tmp.path()).size(), 1);
    // QDir::tempPath() gives "" here: nothing may land in the root folder.
    EXPECT_TRUE(FailLogFiles(QStringLiteral("/")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailLogUnusableTemp,
                         ::testing::Values(UnusableTemp{"Missing", "missing/folder"},
                                           UnusableTemp{"RegularFile", "plain"},
                                           UnusableTemp{"BelowRegularFile", "plain/sub"}),
                         [](const ::testing::TestParamInfo<UnusableTemp>& testCase) {
                             return std::string(testCase.param.label);
                         });

TEST_F(FailLogTest, ViewOpensTheFileWithItsApplication)
{
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/x"));
    log.LogClose();
    EXPECT_TRUE(log.LogView());
    EXPECT_EQ(desktop.Calls(), std::vector<std::string>{OpenUrlCall(log.LogFile())});
}

TEST_F(FailLogTest, ViewWithoutFileDoesNothingAndFails)
{
    EXPECT_FALSE(log.LogView());
    log.SetLogging(true);
    log.LogOpen();
    log.Log(QStringLiteral("/x"));
    log.LogClose();
    ASSERT_TRUE(QFile::remove(log.LogFile()));
    EXPECT_FALSE(log.LogView());
    EXPECT_TRUE(desktop.Calls().empty());
}

TEST_F(FailLogTest, ViewFailsWhenNoApplicationTakesTheFile)
{
    log.SetLogging(true);
    log.LogOpen();
    log.LogClose();
    desktop.SetHasApplicationResult(false);
    EXPECT_FALSE(log.LogView());
    EXPECT_TRUE(desktop.Calls().empty()) << "nothing is handed over";
    desktop.SetHasApplicationResult(true);
    desktop.SetOpenUrlResult(false);
    EXPECT_FALSE(log.LogView());
}

} // namespace
