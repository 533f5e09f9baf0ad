// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RunTestKit.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

// Makes the folders, items and rows a run test starts from and reads back the fail log it leaves.
// The constructor points TMPDIR at a folder of the fixture's own, and SetUp ends the test when a
// folder could not be made. WorkOn changes what Folder gives, so it must come before the first
// item or row is added.
const FileSystemCase FileSystemCases[2] = {{"TemporaryFolder", ""}, {"Tmpfs", "/dev/shm"}};

RunFixture::RunFixture()
    : tmpdir("TMPDIR", QFile::encodeName(tmp.path()))
    , clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 6)))
{
}

void RunFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(tmp.isValid());
}

void RunFixture::AddFile(const QString& name, const QString& rename, bool selected)
{
    ASSERT_TRUE(WriteFile(Path(name), u'<' + name.toUtf8() + u'>'));
    AddRow(name, rename, selected);
}

void RunFixture::AddFolder(const QString& name, const QString& rename)
{
    ASSERT_TRUE(QDir().mkdir(Path(name)));
    AddRow(name, rename);
}

void RunFixture::AddRow(const QString& name, const QString& rename, bool selected)
{
    // A row of an item on disk knows it, as one made by the list does.
    rows.rows.push_back({Folder(), name, rename, selected, ItemIdOf(Path(name))});
}

bool RunFixture::WorkOn(const FileSystemCase& c)
{
    const QString root = QString::fromUtf8(c.root);
    if (root.isEmpty())
        return true;
    if (QStorageInfo(root).fileSystemType() != "tmpfs")
        return false;
    place = std::make_unique<QTemporaryDir>(root + QStringLiteral("/tessivar-test-XXXXXX"));
    return place->isValid();
}

QString RunFixture::LogEntries() const
{
    const QString text = ReadText(log.LogFile());
    const qsizetype body = text.indexOf(QStringLiteral("\n\n"));
    // The 2 skips both line breaks; a missing log or one without an empty line gives a null
    // string.
    return body < 0 ? QString() : text.mid(body + 2);
}
