// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CaseName.h"
#include "common/FileOpsDoubles.h"
#include "common/FreedNumber.h"
#include "common/QStringPrinter.h"
#include "common/RunTestKit.h"

#include "support/SupMisc.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

#include <unistd.h>

namespace {

// What an undo came to: failed, with or without its fail log to offer.
const RunOutcome UndoErrors{.kind = RunKind::Undoing, .end = RunEnd::Done, .failed = true};
const RunOutcome UndoErrorsOffer{
    .kind = RunKind::Undoing, .end = RunEnd::Done, .failed = true, .logged = true};

// outcome as an undo that the stop command or an unexpected failure ended.
RunOutcome Stopped(RunOutcome outcome)
{
    outcome.end = RunEnd::Stopped;
    return outcome;
}

class UndoTest : public RunFixture
{
protected:
    // Runs the rename quietly, then forgets its calls.
    void Run()
    {
        runs.DoItems(false, logging);
        ASSERT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
        calls.clear();
        view.events = 0;
    }
};

TEST_F(UndoTest, GivesEveryItemItsOldNameBack)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFolder(QStringLiteral("d"), QStringLiteral("e"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("d/in")), "<in>"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    const auto before = Disk();
    Run();

    EXPECT_EQ(runs.UndoItems(logging), (RunOutcome{.kind = RunKind::Undoing, .end = RunEnd::Done}));

    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("a"));
    EXPECT_EQ(rows.rows[1].originalName, QStringLiteral("d"));
    EXPECT_EQ(rows.rows[2].originalName, QStringLiteral("b"));
    // The run's new names stay in "Rename", so it can be run again.
    EXPECT_EQ(rows.rows[0].rename, QStringLiteral("x"));
    // The last renamed item first; the events are handled after each step.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("ToolbarStatus working=1"),
                                  QStringLiteral("SetOriginalName 2 b"), QStringLiteral("RefreshIcon 2"),
                                  QStringLiteral("Events"), QStringLiteral("SetOriginalName 1 d"),
                                  QStringLiteral("RefreshIcon 1"), QStringLiteral("Events"),
                                  QStringLiteral("SetOriginalName 0 a"), QStringLiteral("RefreshIcon 0"),
                                  QStringLiteral("Events"), QStringLiteral("ToolbarStatus working=0")}));
    EXPECT_TRUE(state.undo.empty());
    EXPECT_FALSE(state.underWay);
    EXPECT_TRUE(view.told.empty());
    // An undo without failures leaves no log behind.
    EXPECT_TRUE(FailLogFiles(tmp.path()).isEmpty());
}

TEST_F(UndoTest, NothingToUndoOrBusyDoesNothing)
{
    const RunOutcome nothingToDo{.kind = RunKind::Undoing, .end = RunEnd::NothingToDo};
    EXPECT_EQ(runs.UndoItems(logging), nothingToDo);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(log.LogFile().isEmpty());

    AddFile(QStringLiteral("x"), QStringLiteral("x"));
    state.undo = RecordOf({Path(QStringLiteral("x")), Path(QStringLiteral("a"))});
    state.underWay = true;
    EXPECT_EQ(runs.UndoItems(logging), nothingToDo);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("x"))));
    EXPECT_FALSE(state.undo.empty());
}

struct ChainCase
{
    const char* name;
    // Made before the run: "name" a file holding "<name>", "name/" a folder.
    QStringList items;
    // The rows in run order: item, new name.
    QList<std::pair<QString, QString>> rows;
};

std::ostream& operator<<(std::ostream& os, const ChainCase& c)
{
    return os << c.name;
}

class UndoChain : public UndoTest, public ::testing::WithParamInterface<ChainCase>
{
};

// Runs that only an undo in reverse gives back: a name freed and taken again
// in one run, a file renamed inside a folder that was renamed after it.
TEST_P(UndoChain, RestoresEveryNameWithoutAnError)
{
    for (const QString& item : GetParam().items) {
        if (item.endsWith(u'/'))
            ASSERT_TRUE(QDir().mkdir(Path(item.chopped(1))));
        else
            ASSERT_TRUE(WriteFile(Path(item), u'<' + item.toUtf8() + u'>'));
    }
    for (const auto& [item, rename] : GetParam().rows) {
        const qsizetype slash = item.lastIndexOf(u'/');
        rows.rows.push_back(
            {slash < 0 ? dir.path() : Path(item.left(slash)), item.mid(slash + 1), rename, false});
    }
    const auto before = Disk();
    Run();
    ASSERT_NE(Disk(), before);

    runs.UndoItems(logging);

    EXPECT_EQ(Disk(), before);
    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    for (size_t r = 0; r < rows.rows.size(); ++r)
        EXPECT_EQ(rows.rows[r].originalName, SupMisc::GetFileName(GetParam().rows[qsizetype(r)].first));
    EXPECT_TRUE(state.undo.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoChain,
    ::testing::Values(
        ChainCase{"NameTakenBackInTheSameRun",
                  {QStringLiteral("x"), QStringLiteral("z")},
                  {{QStringLiteral("x"), QStringLiteral("y")}, {QStringLiteral("z"), QStringLiteral("x")}}},
        ChainCase{"NameFreedBeforeItIsTaken",
                  {QStringLiteral("a"), QStringLiteral("b")},
                  {{QStringLiteral("b"), QStringLiteral("c")}, {QStringLiteral("a"), QStringLiteral("b")}}},
        ChainCase{"ChainOfThree",
                  {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                  {{QStringLiteral("c"), QStringLiteral("d")},
                   {QStringLiteral("b"), QStringLiteral("c")},
                   {QStringLiteral("a"), QStringLiteral("b")}}},
        ChainCase{"FileInAFolderRenamedLater",
                  {QStringLiteral("d/"), QStringLiteral("d/f")},
                  {{QStringLiteral("d/f"), QStringLiteral("g")}, {QStringLiteral("d"), QStringLiteral("e")}}},
        ChainCase{"FolderInAFolderRenamedLater",
                  {QStringLiteral("d/"), QStringLiteral("d/s/"), QStringLiteral("d/s/f")},
                  {{QStringLiteral("d/s/f"), QStringLiteral("g")},
                   {QStringLiteral("d/s"), QStringLiteral("t")},
                   {QStringLiteral("d"), QStringLiteral("e")}}}),
    CaseName<ChainCase>);

// The run's old name of a is taken again before the undo, which cannot give
// it back: the failure is logged and reported.
class UndoFailureTest : public UndoTest
{
protected:
    void RunThenTakeTheOldName()
    {
        AddFile(QStringLiteral("a"), QStringLiteral("x"));
        AddFile(QStringLiteral("b"), QStringLiteral("y"));
        Run();
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("a")), "<new a>"));
    }
};

TEST_F(UndoFailureTest, TakenOldNameIsLoggedAndReported)
{
    RunThenTakeTheOldName();
    runs.UndoItems(logging);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("file:<new a>")},
                                              {QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<b>")}}));
    EXPECT_EQ(view.told, Told{UndoErrorsOffer});
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("x")) + QStringLiteral("\n\n"));
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("x"));
    EXPECT_EQ(rows.rows[1].originalName, QStringLiteral("b"));
    EXPECT_TRUE(state.undo.empty());
    EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{QStringLiteral("TellOutcome working=1"),
                                                        QStringLiteral("ToolbarStatus working=0")}));
}

TEST_F(UndoFailureTest, ErrorsWithoutLoggingComeAsAnErrorMessage)
{
    RunThenTakeTheOldName();
    logging = false;
    EXPECT_EQ(runs.UndoItems(logging), UndoErrors);
    EXPECT_EQ(view.told, Told{UndoErrors});
    EXPECT_TRUE(calls.contains(QStringLiteral("TellOutcome working=1")));
}

// The log that the undo's outcome offers is its own, with the run's header:
// viewing it opens that file.
TEST_F(UndoFailureTest, TheOfferedLogIsItsOwnWithTheRunsHeader)
{
    // The run fails too, so that its log is kept.
    AddFile(QStringLiteral("c"), QStringLiteral("taken"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("taken")), "<taken>"));
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    runs.DoItems(false, logging);
    ASSERT_EQ(view.told.size(), 1U);
    const QString runLog = log.LogFile();
    ASSERT_FALSE(runLog.isEmpty());
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("a")), "<new a>"));
    EXPECT_EQ(runs.UndoItems(logging), UndoErrorsOffer);
    ASSERT_NE(log.LogFile(), runLog);
    EXPECT_TRUE(desktop.Calls().empty());
    EXPECT_TRUE(log.LogView());
    EXPECT_EQ(desktop.Calls(), std::vector<std::string>{OpenUrlCall(log.LogFile())});
    EXPECT_EQ(ReadText(log.LogFile()).section(u'\n', 0, 0), ReadText(runLog).section(u'\n', 0, 0));
    EXPECT_TRUE(QFileInfo::exists(runLog));
}

// Another program moves a renamed item away and puts another one under its
// new name: the undo leaves that one alone and says why.
TEST_F(UndoFailureTest, AnotherItemUnderTheNewNameIsNotRenamedBack)
{
    AddFile(QStringLiteral("a"), QStringLiteral("a_2"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    Run();
    ASSERT_TRUE(QFile::rename(Path(QStringLiteral("a_2")), Path(QStringLiteral("moved"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("a_2")), "<unrelated>"));

    runs.UndoItems(logging);

    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("a_2"), QStringLiteral("file:<unrelated>")},
                                              {QStringLiteral("moved"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<b>")}}));
    EXPECT_EQ(LogEntries(),
              Path(QStringLiteral("a_2"))
                  + QStringLiteral("\nNot renamed back: another item has taken the place of the one that was "
                                   "renamed.\n\n"));
    EXPECT_EQ(view.told, Told{UndoErrorsOffer});
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("a_2"));
}

// Another program deletes a renamed file and makes a new one under its new
// name, to which the file system gives the deleted file's inode number: the
// undo leaves the new file alone and says why.
class FreedNumberReusedInUndo : public UndoTest, public ::testing::WithParamInterface<FileSystemCase>
{
};

TEST_P(FreedNumberReusedInUndo, NewFileIsNotRenamedBack)
{
    if (!WorkOn(GetParam()))
        GTEST_SKIP() << "no tmpfs at " << GetParam().root;
    AddFile(QStringLiteral("a.txt"), QStringLiteral("n_a.txt"));
    AddFile(QStringLiteral("b.txt"), QStringLiteral("n_b.txt"));
    Run();
    QString why;
    if (!ReplaceOnFreedNumber(Path(QStringLiteral("n_a.txt")), "<other>", &why))
        GTEST_SKIP() << "the file system gives no freed number again: " << why.toStdString();

    runs.UndoItems(logging);

    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("n_a.txt"), QStringLiteral("file:<other>")},
                                              {QStringLiteral("b.txt"), QStringLiteral("file:<b.txt>")}}));
    EXPECT_EQ(LogEntries(),
              Path(QStringLiteral("n_a.txt"))
                  + QStringLiteral("\nNot renamed back: another item has taken the place of the one that was "
                                   "renamed.\n\n"));
    EXPECT_EQ(view.told, Told{UndoErrorsOffer});
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("n_a.txt"));
    EXPECT_EQ(rows.rows[1].originalName, QStringLiteral("b.txt"));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FreedNumberReusedInUndo, ::testing::ValuesIn(FileSystemCases),
                         CaseName<FileSystemCase>);

// Only "no such item" passes a pair over. A lookup that fails otherwise is
// a failure of the pair: logged and reported, and the item keeps its name.
TEST_F(UndoFailureTest, LookupThatFailsIsReported)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    Run();
    FailingOps ops(SystemFileOps::Instance());
    ops.Fail(FailingOps::LstatCall, EACCES, 0, "/x");
    RenameRuns failing(rows, view, log, state, ops);

    failing.UndoItems(logging);

    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<b>")}}));
    EXPECT_EQ(view.told, Told{UndoErrorsOffer});
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("x")) + QStringLiteral("\n\n"));
    EXPECT_TRUE(state.undo.empty());
}

// The volume is mounted by the FUSE FAT driver between the run and its undo
// (a USB stick plugged in again): that driver may lose an item it renames,
// so nothing is renamed back; each step fails with the reason, and the
// items keep their new names.
TEST_F(UndoFailureTest, NothingIsRenamedBackOnAFileSystemThatLosesItems)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFolder(QStringLiteral("d"), QStringLiteral("e"));
    Run();
    MountedAsOps fat(SystemFileOps::Instance(), "fuse.fusefat");
    RenameRuns onFat(rows, view, log, state, fat);
    const auto before = Disk();

    onFat.UndoItems(logging);

    EXPECT_EQ(Disk(), before);
    const QString reason = QStringLiteral(
        "\nNot renamed: the driver of this file system (fuse.fusefat) may delete an item, or empty a "
        "folder, that it renames.\n\n");
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("e/")) + reason + Path(QStringLiteral("x")) + reason);
    EXPECT_EQ(view.told, Told{UndoErrorsOffer});
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("x"));
    EXPECT_EQ(rows.rows[1].originalName, QStringLiteral("e"));
    EXPECT_TRUE(state.undo.empty());
}

// The same on a real folder: the item's folder now loops back on itself, so
// that the item can be neither found nor said to be gone.
TEST_F(UndoFailureTest, FolderThatLoopsIsReported)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("sub"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("sub/a")), "<a>"));
    rows.rows.push_back({Path(QStringLiteral("sub")), QStringLiteral("a"), QStringLiteral("b"), false});
    Run();
    ASSERT_TRUE(QFile::rename(Path(QStringLiteral("sub")), Path(QStringLiteral("moved"))));
    ASSERT_EQ(::symlink("sub", QFile::encodeName(Path(QStringLiteral("sub"))).constData()), 0);

    runs.UndoItems(logging);

    EXPECT_EQ(ReadText(Path(QStringLiteral("moved/b"))), QStringLiteral("<a>"));
    EXPECT_EQ(view.told, Told{UndoErrorsOffer});
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("sub/b")) + QStringLiteral("\n\n"));
}

// A stopped undo keeps what it undid, and what it did not undo yet stays in
// the record: the next Undo goes on where it stopped.
TEST_F(UndoTest, StopKeepsWhatWasUndoneAndTheRestToUndo)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    AddFile(QStringLiteral("c"), QStringLiteral("z"));
    Run();
    // Stopped while the events after the first step are handled.
    view.onEvents = [this](int event) {
        if (event == 1)
            runs.AbortRenaming();
    };
    EXPECT_EQ(runs.UndoItems(logging), (RunOutcome{.kind = RunKind::Undoing, .end = RunEnd::Stopped}));
    EXPECT_EQ(view.events, 1);
    // The last renamed item was given its name back.
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("y"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("c"), QStringLiteral("file:<c>")}}));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a")),
                               Path(QStringLiteral("y")), Path(QStringLiteral("b"))}));
    EXPECT_TRUE(state.aborted);
    EXPECT_FALSE(state.underWay);
    EXPECT_EQ(calls.constLast(), QStringLiteral("ToolbarStatus working=0"));

    view.onEvents = {};
    runs.UndoItems(logging);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("c"), QStringLiteral("file:<c>")}}));
    EXPECT_TRUE(state.undo.empty());
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("a"));
    EXPECT_TRUE(view.told.empty());
}

// The stop comes between two steps: the next one is not made.
TEST_F(UndoTest, StopBetweenTwoSteps)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    Run();
    view.onEvents = [this](int) { runs.AbortRenaming(); };
    runs.UndoItems(logging);
    EXPECT_EQ(view.events, 1);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("x"))));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a"))}));
}

TEST_F(UndoTest, FolderFoundByItsPathWithoutTheSlash)
{
    AddFolder(QStringLiteral("d"), QStringLiteral("e"));
    Run();
    ASSERT_EQ(Record(), Lines({Path(QStringLiteral("e/")), Path(QStringLiteral("d/"))}));
    runs.UndoItems(logging);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("d"))).isDir());
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("d"));
}

// A folder's recorded path names a folder: a file put in its place since the
// run is not it.
TEST_F(UndoTest, FileWhereTheFolderWasIsPassedOver)
{
    AddFolder(QStringLiteral("d"), QStringLiteral("e"));
    Run();
    ASSERT_TRUE(QDir().rmdir(Path(QStringLiteral("e"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("e")), "<e>"));
    runs.UndoItems(logging);
    EXPECT_EQ(ReadText(Path(QStringLiteral("e"))), QStringLiteral("<e>"));
    EXPECT_TRUE(view.told.empty());
}

TEST_F(UndoTest, RemovedRowStillGetsItsItemBack)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    Run();
    rows.rows.erase(rows.rows.begin());
    runs.UndoItems(logging);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("a"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b"))));
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("b"));
}

TEST_F(UndoTest, MissingItemIsPassedOverSilently)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    Run();
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("x"))));
    runs.UndoItems(logging);
    EXPECT_TRUE(view.told.empty());
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("x"));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b"))));
    EXPECT_EQ(view.events, 2);
}

// A path in other letter case names another item: its row stays as it is.
TEST_F(UndoTest, EveryRowOfTheExactPathIsSet)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    Run();
    rows.rows.push_back({dir.path().toUpper(), QStringLiteral("x"), QStringLiteral("q"), false});
    rows.rows.push_back({dir.path(), QStringLiteral("X"), QStringLiteral("q1"), false});
    rows.rows.push_back({dir.path(), QStringLiteral("x2"), QStringLiteral("q2"), false});
    rows.rows.push_back({dir.path(), QStringLiteral("x"), QStringLiteral("q3"), false});
    runs.UndoItems(logging);
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("a"));
    EXPECT_EQ(rows.rows[1].originalName, QStringLiteral("x"));
    EXPECT_EQ(rows.rows[2].originalName, QStringLiteral("X"));
    EXPECT_EQ(rows.rows[3].originalName, QStringLiteral("x2"));
    EXPECT_EQ(rows.rows[4].originalName, QStringLiteral("a"));
}

// The user may sort the list while the undo handles events: the rows are
// found by their paths, wherever they went.
TEST_F(UndoTest, RowsSortedDuringTheUndo)
{
    for (const QString& name :
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
        AddFile(name, name + QStringLiteral("-new"));
    Run();
    view.onEvents = [&](int event) {
        if (event == 2)
            std::reverse(rows.rows.begin(), rows.rows.end());
        if (event == 5)
            std::rotate(rows.rows.begin(), rows.rows.begin() + 1, rows.rows.end());
    };
    runs.UndoItems(logging);
    QStringList names;
    for (const MemoryRow& row : rows.rows)
        names.append(row.originalName + u'=' + row.rename);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a=a-new"), QStringLiteral("b=b-new"),
                                  QStringLiteral("c=c-new"), QStringLiteral("d=d-new")}));
}

// A name may hold a line break; the record must still pair every new path
// with its own old path, and no other item may be touched.
TEST_F(UndoTest, NameWithALineBreak)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("first")), "<first>"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("second")), "<second>"));
    AddFile(QStringLiteral("a"), QStringLiteral("first\nsecond"));
    AddFile(QStringLiteral("b\nc"), QStringLiteral("y"));
    Run();
    ASSERT_TRUE(QFileInfo::exists(Path(QStringLiteral("first\nsecond"))));
    runs.UndoItems(logging);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b\nc"), QStringLiteral("file:<b\nc>")},
                                              {QStringLiteral("first"), QStringLiteral("file:<first>")},
                                              {QStringLiteral("second"), QStringLiteral("file:<second>")}}));
    EXPECT_TRUE(view.told.empty());
    EXPECT_EQ(rows.rows[1].originalName, QStringLiteral("b\nc"));
}

TEST_F(UndoTest, StaleStopIsClearedAtTheStart)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    Run();
    state.aborted = true;
    runs.UndoItems(logging);
    EXPECT_EQ(view.events, 2);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b"))));
}

// Where an unexpected failure (an exception, as a failed allocation throws)
// stops the undo, and the line it leaves in the fail log.
struct UndoStopCase
{
    const char* name;
    enum { InALookUp, AfterARename, BetweenTwoItems } where;
    QString line; // after the fail log's header; <y> stands for y's path
    QStringList disk;
};

std::ostream& operator<<(std::ostream& os, const UndoStopCase& c)
{
    return os << c.name;
}

class UnexpectedUndoFailure : public UndoTest, public ::testing::WithParamInterface<UndoStopCase>
{
};

// The undo stops, its end steps run, and the fail log, which it offers,
// says where it stopped and why. The steps it did not finish stay in the
// record, and the next Undo gives every item its name back.
TEST_P(UnexpectedUndoFailure, EndsTheUndoCleanlyAndLeavesItsLine)
{
    const UndoStopCase& c = GetParam();
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    AddFile(QStringLiteral("c"), QStringLiteral("z"));
    Run();
    ThrowingOps ops(SystemFileOps::Instance(), "/y");
    RenameRuns throwing(rows, view, log, state, ops);
    switch (c.where) {
    case UndoStopCase::InALookUp: break;
    case UndoStopCase::AfterARename:
        rows.onRefreshIcon = [](int row) {
            if (row == 1)
                throw std::runtime_error("icon");
        };
        break;
    case UndoStopCase::BetweenTwoItems:
        view.onEvents = [](int event) {
            if (event == 1)
                throw std::runtime_error("events");
        };
        break;
    }

    (c.where == UndoStopCase::InALookUp ? throwing : runs).UndoItems(logging);

    EXPECT_FALSE(state.underWay);
    EXPECT_EQ(Disk().keys(), c.disk);
    EXPECT_EQ(state.undo.size(), 2U);
    QString line = c.line;
    line.replace(QStringLiteral("<y>"), Path(QStringLiteral("y")));
    EXPECT_EQ(LogEntries(), line);
    EXPECT_EQ(view.told, Told{Stopped(UndoErrorsOffer)});
    rows.onRefreshIcon = nullptr;
    view.onEvents = nullptr;
    view.told.clear();
    runs.UndoItems(logging);
    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    EXPECT_EQ(Disk().keys(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(state.undo.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnexpectedUndoFailure,
    ::testing::Values(
        UndoStopCase{"InALookUp",
                     UndoStopCase::InALookUp,
                     QStringLiteral("<y>\nNot renamed back: the undoing stopped here on an unexpected "
                                    "failure (lookup).\n\n"),
                     {QStringLiteral("c"), QStringLiteral("x"), QStringLiteral("y")}},
        UndoStopCase{"AfterARename",
                     UndoStopCase::AfterARename,
                     QStringLiteral("<y>\nRenamed back, then the undoing stopped here on an unexpected "
                                    "failure (icon).\n\n"),
                     {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("x")}},
        UndoStopCase{"BetweenTwoItems",
                     UndoStopCase::BetweenTwoItems,
                     QStringLiteral("The undoing stopped on an unexpected failure (events).\n\n"),
                     {QStringLiteral("c"), QStringLiteral("x"), QStringLiteral("y")}}),
    CaseName<UndoStopCase>);

// Without a fail log the failure still ends the undo with the message.
TEST_F(UndoTest, FailingRowStepEndsTheUndoCleanly)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    Run();
    logging = false;
    bool thrown = false;
    view.onEvents = [&](int) {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("events");
        }
    };
    runs.UndoItems(logging);
    EXPECT_FALSE(state.underWay);
    // The events failed after the first step: the other one is still to
    // undo.
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b"))));
    EXPECT_EQ(state.undo.size(), 1U);
    EXPECT_EQ(view.told, Told{Stopped(UndoErrors)});
    runs.UndoItems(logging);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("a"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b"))));
    EXPECT_TRUE(state.undo.empty());
}

TEST_F(UndoTest, SecondUndoDoesNothing)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    Run();
    runs.UndoItems(logging);
    calls.clear();
    runs.UndoItems(logging);
    EXPECT_TRUE(calls.isEmpty());
}

class ResetTest : public RunFixture
{
};

TEST_F(ResetTest, EmptyListWritesNothing)
{
    RecordingColumn column;
    runs.ResetItems(column);
    EXPECT_TRUE(column.writes.isEmpty());
}

TEST_F(ResetTest, EveryRowSelectedOrNotGetsItsName)
{
    AddRow(QStringLiteral("a"), QStringLiteral("x"), true);
    AddRow(QStringLiteral("b"), QStringLiteral("y"), false);
    AddRow(QStringLiteral("c"), QString(), false);
    state.undo = RecordOf({QStringLiteral("/kept"), QStringLiteral("/record")});
    RecordingColumn column;
    runs.ResetItems(column);
    EXPECT_EQ(column.writes,
              (QList<QStringList>{{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(Record(), QStringLiteral("/kept\n/record"));
}

} // namespace
