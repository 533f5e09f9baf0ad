// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/EnvironmentGuard.h"
#include "common/FakeDesktop.h"
#include "common/RunDoubles.h"
#include "items/FailLog.h"
#include "items/RenameRuns.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

// A file system where items are made for a test: the temporary folder's
// (ext4 on the test machines) or tmpfs.
struct FileSystemCase
{
    const char* name;
    const char* root; // a folder on it; "" for the temporary folder
};

extern const FileSystemCase FileSystemCases[2];

inline std::ostream& operator<<(std::ostream& os, const FileSystemCase& c)
{
    return os << c.name;
}

// A folder of items, their rows, the recording view and a fail log in a
// temporary folder of its own; logging on, a run state of its own.

class RunFixture : public ::testing::Test
{
protected:
    RunFixture();
    void SetUp() override;

    QString Path(const QString& name) const { return Folder() + u'/' + name; }
    QString Folder() const { return place ? place->path() : dir.path(); }
    // What the folder holds, as FolderMap tells it.
    QMap<QString, QString> Disk() const { return FolderMap(Folder()); }
    // Paths as RecordText gives them, one a line.
    static QString Lines(const QStringList& lines) { return lines.join(u'\n'); }
    // The undo record as RecordText gives it.
    QString Record() const { return RecordText(state.undo); }
    // A file holding "<name>" and its row.
    void AddFile(const QString& name, const QString& rename, bool selected = false);
    void AddFolder(const QString& name, const QString& rename);
    // The items are made on the file system of c from now on, in a folder
    // of their own; false (the test skips) where there is none.
    bool WorkOn(const FileSystemCase& c);
    // The row of name, with the identity of the item there when there is one.
    void AddRow(const QString& name, const QString& rename, bool selected = false);
    // The fail log's text after its header and the empty line.
    QString LogEntries() const;

    QTemporaryDir dir;
    std::unique_ptr<QTemporaryDir> place; // the items' folder when not dir
    QTemporaryDir tmp;
    EnvironmentGuard tmpdir;
    QStringList calls;
    // Whether the runs keep a fail log, as the window passes it.
    bool logging = true;
    RunState state;
    MemoryRunRows rows{&calls};
    RecordingRunView view{&calls, state};
    FixedClock clock;
    FakeDesktop desktop;
    FailLog log{clock, desktop};
    RenameRuns runs{rows, view, log, state};
};
