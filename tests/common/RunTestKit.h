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

// A folder of items, their rows, the recording view and a fail log in a
// temporary folder of its own; logging on, a run state of its own.
class RunFixture : public ::testing::Test
{
protected:
    RunFixture();
    void SetUp() override;

    QString Path(const QString& name) const { return dir.path() + u'/' + name; }
    // What the folder holds, as FolderMap tells it.
    QMap<QString, QString> Disk() const { return FolderMap(dir.path()); }
    // Paths as RecordText gives them, one a line.
    static QString Lines(const QStringList& lines) { return lines.join(u'\n'); }
    // The undo record as RecordText gives it.
    QString Record() const { return RecordText(state.undo); }
    // A file holding "<name>" and its row.
    void AddFile(const QString& name, const QString& rename, bool selected = false);
    void AddFolder(const QString& name, const QString& rename);
    // The row of name, with the identity of the item there when there is one.
    void AddRow(const QString& name, const QString& rename, bool selected = false);
    // The fail log's text after its header and the empty line.
    QString LogEntries() const;
    static void SetLogging(const QString& value);

    QTemporaryDir dir;
    QTemporaryDir tmp;
    EnvironmentGuard tmpdir;
    QStringList calls;
    RunState state;
    MemoryRunRows rows{&calls};
    RecordingRunView view{&calls, state};
    FixedClock clock;
    FakeDesktop desktop;
    FailLog log{clock, desktop};
    RenameRuns runs{rows, view, log, state};
};
