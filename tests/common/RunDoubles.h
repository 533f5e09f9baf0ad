// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/RunOutcome.h"
#include "items/RunRows.h"
#include "items/RunState.h"
#include "items/RunView.h"
#include "support/Clock.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

// Doubles and helpers for the tests of the renaming run, the undo and the
// fail log.

struct MemoryRow
{
    QString folder;
    QString originalName;
    QString rename;
    bool selected = false;
    std::optional<ItemId> id = std::nullopt; // as a row made from the disk has it
};

// Rows held in memory. Writes are noted in the shared call list, so a test
// sees them in order with the view's calls.
class MemoryRunRows final : public IRunRows
{
public:
    explicit MemoryRunRows(QStringList* calls = nullptr)
        : m_calls(calls)
    {
    }

    int Count() const override { return int(rows.size()); }
    QString Folder(int row) const override { return rows.at(size_t(row)).folder; }
    QString OriginalName(int row) const override { return rows.at(size_t(row)).originalName; }
    QString Rename(int row) const override { return rows.at(size_t(row)).rename; }
    bool Selected(int row) const override { return rows.at(size_t(row)).selected; }
    std::optional<ItemId> Id(int row) const override { return rows.at(size_t(row)).id; }
    QList<int> RowsAt(const QString& folder, const QString& name) const override;
    void SetOriginalName(int row, const QString& name, const FoundItem& item) override;
    void RefreshIcon(int row, const FoundItem& item) override;
    void FolderMoved(const QString& from, const QString& to) override;

    std::vector<MemoryRow> rows;
    // Called by RefreshIcon, so that a test can make a row step fail.
    std::function<void(int row)> onRefreshIcon;

private:
    QStringList* m_calls;
};

// An outcome as a test failure shows it.
void PrintTo(const RunOutcome& outcome, std::ostream* os);

// What a run told the user, in order.
using Told = std::vector<RunOutcome>;

// The main window as the run sees it: every call is noted in order; the
// events hook stands for what the user does while the run handles events.
class RecordingRunView final : public IRunView
{
public:
    // Notes whether state says a run is under way at each call.
    RecordingRunView(QStringList* calls, const RunState& state)
        : m_calls(calls)
        , m_state(state)
    {
    }

    void ToolbarStatus() override;
    void SetHorizontalScrollBar(bool on) override;
    void ProcessEvents() override;
    void TellOutcome(const RunOutcome& outcome) override;
    void UpdateCount() override;

    int events = 0;
    std::function<void(int event)> onEvents; // event counts from 1
    Told told;                               // what the user was told, in order

private:
    QStringList* m_calls;
    const RunState& m_state;
};

class RecordingColumn final : public IRenameColumn
{
public:
    void SetRenames(const QStringList& names) override { writes.append(names); }
    QList<QStringList> writes;
};

class FixedClock final : public IClock
{
public:
    explicit FixedClock(QDateTime now)
        : m_now(std::move(now))
    {
    }
    QDateTime Now() const override { return m_now; }

private:
    QDateTime m_now;
};

// A tick clock that moves only when the test moves it.
class ManualTickClock final : public ITickClock
{
public:
    qint64 NowMs() const override { return m_now; }
    void Advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 0;
};

// The undo record as text: per step the item's path after the run, a line
// break and its path before, the paths of a folder ending with "/"; the
// steps in their order, joined by line breaks.
QString RecordText(const std::vector<UndoStep>& record);

// The steps of a record whose paths after and before the run lines gives in
// turn, as RecordText writes them. The items' identities are left empty.
std::vector<UndoStep> RecordOf(const QStringList& lines);

// What a folder holds, path relative to it -> what the item is: "file:" and
// its content, "link:" and its target, "folder" (its content listed under its
// own relative path).
QMap<QString, QString> FolderMap(const QString& folder);

// Writes a file with the given content; false on failure.
bool WriteFile(const QString& path, const QByteArray& content);

// The text of a file, "" when it cannot be read.
QString ReadText(const QString& path);

// The paths of the fail log files in folder, sorted by name.
QStringList FailLogFiles(const QString& folder);
