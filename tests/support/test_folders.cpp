// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Folders.h"

#include "common/EnvironmentGuard.h"
#include "common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(Folders, PreferencesIsTheConfigHomeOfTheMoment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("my config"));
    const EnvironmentGuard guard("XDG_CONFIG_HOME", QFile::encodeName(config));
    EXPECT_EQ(Folders::Preferences(), config + u'/');
}

TEST(Folders, DocumentsIsMadeOnlyWhenAsked)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const EnvironmentGuard homeGuard("HOME", QFile::encodeName(home.path()));
    const EnvironmentGuard configGuard("XDG_CONFIG_HOME",
                                       QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const QString documents = Folders::Documents();
    EXPECT_EQ(documents, home.filePath(QStringLiteral("Documents")) + u'/');
    EXPECT_FALSE(QFileInfo::exists(documents));
    EXPECT_TRUE(Folders::EnsureDocuments());
    EXPECT_TRUE(QFileInfo(documents).isDir());
    EXPECT_TRUE(Folders::EnsureDocuments());
}

TEST(Folders, DocumentsThatCannotBeMadeReportsFalse)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A plain file where the home folder should be: no folder can be made
    // under it, for root neither.
    const QString plain = home.filePath(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const EnvironmentGuard homeGuard("HOME", QFile::encodeName(plain));
    const EnvironmentGuard configGuard("XDG_CONFIG_HOME",
                                       QFile::encodeName(home.filePath(QStringLiteral("cfg"))));
    EXPECT_FALSE(Folders::EnsureDocuments());
}

// Beside the program in the build tree when that folder is there, else
// share/tessivar-rename under the install prefix.
TEST(Folders, ResourcesLieBesideTheProgramOrUnderShare)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString beside = programFolder + QStringLiteral("/Resources");
    const QString expected = QFileInfo(beside).isDir()
                                 ? beside + u'/'
                                 : QDir::cleanPath(programFolder
                                                   + QStringLiteral("/../share/tessivar-rename"))
                                       + u'/';
    EXPECT_EQ(Folders::Resources(), expected);
}

TEST(Folders, ExecutableNameIsTheProgramFile)
{
    EXPECT_EQ(Folders::ExecutableName(), QStringLiteral("test_support"));
}

} // namespace
