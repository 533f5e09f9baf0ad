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
// temporary folder of its own; logging on, the run state reset.
class RunFixture : public ::testing::Test
{
protected:
    RunFixture();
    void SetUp() override;
    void TearDown() override;

    QString Path(const QString& name) const { return dir.path() + u'/' + name; }
    // What the folder holds, as FolderMap tells it.
    QMap<QString, QString> Disk() const { return FolderMap(dir.path()); }
    // Paths as the undo record holds them, one a line.
    static QString Lines(const QStringList& lines) { return lines.join(u'\n'); }
    // A file holding "<name>" and its row.
    void AddFile(const QString& name, const QString& rename, bool selected = false);
    void AddFolder(const QString& name, const QString& rename);
    void AddRow(const QString& name, const QString& rename, bool selected = false);
    // The fail log's text after its header and the empty line.
    QString LogEntries() const;
    static void SetLogging(const QString& value);

    QTemporaryDir dir;
    QTemporaryDir tmp;
    EnvironmentGuard tmpdir;
    QStringList calls;
    MemoryRunRows rows{&calls};
    RecordingRunView view{&calls};
    FixedClock clock;
    FakeDesktop desktop;
    FailLog log{clock, desktop};
    RenameRuns runs{rows, view, log};
};
