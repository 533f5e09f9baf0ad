// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupOptions.h"

#include "common/FileBytes.h"
#include "common/FolderEvents.h"
#include "common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// One key of the current file, read or stored alone.
QString GetOption(const QString& key)
{
    // GetOptions gives one entry per key, empty for a key not found, so there is a first entry to
    // take. Returning by value leaves the caller with no reference into that list.
    return SupOptions::GetOptions({key}).constFirst();
}

void PutOption(const QString& key, const QString& value)
{
    SupOptions::PutOptions({{key, value}});
}

// Each test works in a folder of its own, from there too, and leaves the
// module's file name as it found it.
class SupOptionsTest : public testing::Test
{
protected:
    // A failed ASSERT here makes googletest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A file stored under a relative name by mistake lands in this folder, where Entries()
        // shows it.
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }

    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time m_dir removes it.
    void TearDown() override
    {
        SupOptions::OptionsFileName = m_savedName;
        QDir::setCurrent(m_savedCurrent);
    }

    // Hidden entries count too, so a leftover file with a leading dot would also be noticed.
    QStringList Entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    // googletest makes a new fixture for each test and these initialisers run before SetUp, so
    // both saved values are from before the test's changes.
    const QString m_savedName = SupOptions::OptionsFileName;
    const QString m_savedCurrent = QDir::currentPath();
};

TEST_F(SupOptionsTest, EmptyFileNameReadsEmptyAndStoresNothing)
{
    SupOptions::OptionsFileName.clear();
    EXPECT_EQ(GetOption(QStringLiteral("cbRemoveFirst")), QString());
    PutOption(QStringLiteral("cbRemoveFirst"), QStringLiteral("True"));
    EXPECT_EQ(GetOption(QStringLiteral("cbRemoveFirst")), QString());
    EXPECT_TRUE(Entries().isEmpty());
}

// Storing must not create the missing folder either: "Gone" would then appear among the entries.
TEST_F(SupOptionsTest, PathInMissingFolderReadsEmptyAndStoresNothing)
{
    SupOptions::OptionsFileName = m_dir.filePath(QStringLiteral("Gone/Rules.vollix"));
    EXPECT_EQ(GetOption(QStringLiteral("edAddPrefix")), QString());
    PutOption(QStringLiteral("edAddPrefix"), QStringLiteral("x"));
    EXPECT_EQ(GetOption(QStringLiteral("edAddPrefix")), QString());
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(SupOptionsTest, NormalPathStoresAndReadsBack)
{
    SupOptions::OptionsFileName = m_dir.filePath(QStringLiteral("Tessivar Rename.vollix"));
    PutOption(QStringLiteral("cbAddPrefix"), QStringLiteral("True"));
    PutOption(QStringLiteral("edReplace1"), QStringLiteral("a=b"));
    PutOption(QStringLiteral("pmNumPos"), QStringLiteral("2"));
    // Keys match regardless of case. This replaces the first value, and the line keeps its place
    // and the spelling it was first stored with.
    PutOption(QStringLiteral("CBADDPREFIX"), QStringLiteral("False"));
    EXPECT_EQ(GetOption(QStringLiteral("cbaddprefix")), QStringLiteral("False"));
    // The value contains "=" itself: the stored line "edReplace1=a=b" has to be split at its first
    // one.
    EXPECT_EQ(GetOption(QStringLiteral("edReplace1")), QStringLiteral("a=b"));
    EXPECT_EQ(GetOption(QStringLiteral("pmNumPos")), QStringLiteral("2"));
    EXPECT_EQ(GetOption(QStringLiteral("edBuild")), QString());
    EXPECT_EQ(Bytes(SupOptions::OptionsFileName),
              QByteArray("cbAddPrefix=False\nedReplace1=a=b\npmNumPos=2\n"));
}

// The file name is read afresh by every call.
TEST_F(SupOptionsTest, EveryCallUsesTheCurrentFileName)
{
    const QString first = m_dir.filePath(QStringLiteral("first.vollix"));
    const QString second = m_dir.filePath(QStringLiteral("second.vollix"));
    SupOptions::OptionsFileName = first;
    PutOption(QStringLiteral("edExt"), QStringLiteral("jpg"));
    SupOptions::OptionsFileName = second;
    // Nothing is stored under the second name yet, so a "jpg" here would be left over from the
    // first file.
    EXPECT_EQ(GetOption(QStringLiteral("edExt")), QString());
    PutOption(QStringLiteral("edExt"), QStringLiteral("png"));
    SupOptions::OptionsFileName = first;
    EXPECT_EQ(GetOption(QStringLiteral("edExt")), QStringLiteral("jpg"));
    EXPECT_EQ(Bytes(second), QByteArray("edExt=png\n"));
}

// Many keys go to the current file in one write and come back in the order
// asked, from one reading.
TEST_F(SupOptionsTest, ManyKeysAtOnce)
{
    SupOptions::OptionsFileName = m_dir.filePath(QStringLiteral("Rules.vollix"));
    // "mine" is not among the keys stored below; its line has to survive the rewrite.
    WriteBytes(SupOptions::OptionsFileName, "edExt=old\nmine=1\n");
    // Made after the file is laid down, so that the setup's own write stays out of the count.
    FolderEvents events(m_dir.path());
    ASSERT_TRUE(events.IsValid());
    SupOptions::PutOptions({{QStringLiteral("cbExt"), QStringLiteral("True")},
                            {QStringLiteral("EDEXT"), QStringLiteral("png")},
                            {QStringLiteral("pmExt"), QStringLiteral("1")}});
    EXPECT_EQ(events.Writes(QStringLiteral("Rules.vollix")), 1);
    // "EDEXT" replaces the value in the existing line, and the two new keys follow at the end in
    // the order given.
    EXPECT_EQ(Bytes(SupOptions::OptionsFileName), QByteArray("edExt=png\nmine=1\ncbExt=True\npmExt=1\n"));
    // Taken after the check above has read the file, so that the difference below comes from
    // GetOptions alone.
    const int opens = events.Opens(QStringLiteral("Rules.vollix"));
    // The missing key keeps its place as an empty entry, so results can be matched to keys by
    // position.
    EXPECT_EQ(SupOptions::GetOptions({QStringLiteral("pmExt"), QStringLiteral("gone"),
                                      QStringLiteral("cbext"), QStringLiteral("mine")}),
              (QStringList{QStringLiteral("1"), QString(), QStringLiteral("True"), QStringLiteral("1")}));
    EXPECT_EQ(events.Opens(QStringLiteral("Rules.vollix")), opens + 1);
}

} // namespace
