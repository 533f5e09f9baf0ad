// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupOptions.h"

#include "common/FileBytes.h"
#include "common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Each test works in a folder of its own, from there too, and leaves the
// module's file name as it found it.
class SupOptionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }

    void TearDown() override
    {
        SupOptions::OptionsFileName = m_savedName;
        QDir::setCurrent(m_savedCurrent);
    }

    QStringList Entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    const QString m_savedName = SupOptions::OptionsFileName;
    const QString m_savedCurrent = QDir::currentPath();
};

TEST_F(SupOptionsTest, EmptyFileNameReadsEmptyAndStoresNothing)
{
    SupOptions::OptionsFileName.clear();
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("cbRemoveFirst")), QString());
    SupOptions::PutOption(QStringLiteral("cbRemoveFirst"), QStringLiteral("True"));
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("cbRemoveFirst")), QString());
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(SupOptionsTest, PathInMissingFolderReadsEmptyAndStoresNothing)
{
    SupOptions::OptionsFileName = m_dir.filePath(QStringLiteral("Gone/Rules.vollix"));
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("edAddPrefix")), QString());
    SupOptions::PutOption(QStringLiteral("edAddPrefix"), QStringLiteral("x"));
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("edAddPrefix")), QString());
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(SupOptionsTest, NormalPathStoresAndReadsBack)
{
    SupOptions::OptionsFileName = m_dir.filePath(QStringLiteral("Tessivar Rename.vollix"));
    SupOptions::PutOption(QStringLiteral("cbAddPrefix"), QStringLiteral("True"));
    SupOptions::PutOption(QStringLiteral("edReplace1"), QStringLiteral("a=b"));
    SupOptions::PutOption(QStringLiteral("pmNumPos"), QStringLiteral("2"));
    SupOptions::PutOption(QStringLiteral("CBADDPREFIX"), QStringLiteral("False"));
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("cbaddprefix")), QStringLiteral("False"));
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("edReplace1")), QStringLiteral("a=b"));
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("pmNumPos")), QStringLiteral("2"));
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("edBuild")), QString());
    EXPECT_EQ(Bytes(SupOptions::OptionsFileName),
              QByteArray("cbAddPrefix=False\nedReplace1=a=b\npmNumPos=2\n"));
}

// The file name is read afresh by every call.
TEST_F(SupOptionsTest, EveryCallUsesTheCurrentFileName)
{
    const QString first = m_dir.filePath(QStringLiteral("first.vollix"));
    const QString second = m_dir.filePath(QStringLiteral("second.vollix"));
    SupOptions::OptionsFileName = first;
    SupOptions::PutOption(QStringLiteral("edExt"), QStringLiteral("jpg"));
    SupOptions::OptionsFileName = second;
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("edExt")), QString());
    SupOptions::PutOption(QStringLiteral("edExt"), QStringLiteral("png"));
    SupOptions::OptionsFileName = first;
    EXPECT_EQ(SupOptions::GetOption(QStringLiteral("edExt")), QStringLiteral("jpg"));
    EXPECT_EQ(Bytes(second), QByteArray("edExt=png\n"));
}

} // namespace
