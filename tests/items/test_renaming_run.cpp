// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CaseName.h"
#include "common/DeepTree.h"
#include "common/EnvironmentGuard.h"
#include "common/FileOpsDoubles.h"
#include "common/FileSizeLimit.h"
#include "common/FreedNumber.h"
#include "common/FuseVolume.h"
#include "common/OtherUser.h"
#include "common/QStringPrinter.h"
#include "common/RunTestKit.h"

#include "items/ItemIcons.h"
#include "items/ItemListModel.h"
#include "items/ItemRowFactory.h"
#include "items/ModelRunRows.h"

#include "FakeIconProvider.h"
#include "common/IconOnDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSet>

#include <stdexcept>

#include <unistd.h>

namespace {

// What a run came to: failed, with or without its fail log to offer; refused
// for duplicates; not started.
const RunOutcome RenameErrors{.kind = RunKind::Renaming, .end = RunEnd::Done, .failed = true};
const RunOutcome RenameErrorsOffer{
    .kind = RunKind::Renaming, .end = RunEnd::Done, .failed = true, .logged = true};
const RunOutcome Refused{.kind = RunKind::Renaming, .end = RunEnd::Duplicates};
const RunOutcome NothingToDo{.kind = RunKind::Renaming, .end = RunEnd::NothingToDo};

// outcome as a run that the stop command or an unexpected failure ended.
RunOutcome Stopped(RunOutcome outcome)
{
    outcome.end = RunEnd::Stopped;
    return outcome;
}

class RenamingRunTest : public RunFixture
{
};

TEST_F(RenamingRunTest, RenamesEveryRowInListOrder)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    AddFile(QStringLiteral("c"), QStringLiteral("z"));
    state.undo = RecordOf({QStringLiteral("/old"), QStringLiteral("/record")});

    EXPECT_EQ(runs.DoItems(false, logging), (RunOutcome{.kind = RunKind::Renaming, .end = RunEnd::Done}));

    EXPECT_EQ(calls, (QStringList{QStringLiteral("ToolbarStatus working=1"), QStringLiteral("ScrollBar off"),
                                  QStringLiteral("SetOriginalName 0 x"), QStringLiteral("RefreshIcon 0"),
                                  QStringLiteral("Events"), QStringLiteral("SetOriginalName 1 y"),
                                  QStringLiteral("RefreshIcon 1"), QStringLiteral("Events"),
                                  QStringLiteral("SetOriginalName 2 z"), QStringLiteral("RefreshIcon 2"),
                                  QStringLiteral("Events"), QStringLiteral("ScrollBar on"),
                                  QStringLiteral("ToolbarStatus working=0"), QStringLiteral("UpdateCount")}));
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("y"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("z"), QStringLiteral("file:<c>")}}));
    EXPECT_EQ(Record(),
              Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a")), Path(QStringLiteral("y")),
                     Path(QStringLiteral("b")), Path(QStringLiteral("z")), Path(QStringLiteral("c"))}));
    // The "Rename" cells are not recomputed.
    EXPECT_EQ(rows.rows[1].rename, QStringLiteral("y"));
    EXPECT_TRUE(view.told.empty());
    EXPECT_FALSE(state.underWay);
    EXPECT_FALSE(state.aborted);
    // A run without failures leaves no log behind.
    EXPECT_FALSE(log.Logging());
    EXPECT_TRUE(FailLogFiles(tmp.path()).isEmpty());
}

TEST_F(RenamingRunTest, EmptyListDoesNothing)
{
    state.undo = RecordOf({QStringLiteral("/kept"), QStringLiteral("/record")});
    state.aborted = true;
    EXPECT_EQ(runs.DoItems(false, logging), NothingToDo);
    EXPECT_EQ(runs.DoItems(true, logging), NothingToDo);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(Record(), QStringLiteral("/kept\n/record"));
    EXPECT_TRUE(state.aborted);
    EXPECT_TRUE(log.LogFile().isEmpty());
}

TEST_F(RenamingRunTest, DoesNothingWhileWorking)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    state.underWay = true;
    EXPECT_EQ(runs.DoItems(false, logging), NothingToDo);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(state.underWay);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("a"))));
}

struct DuplicateCase
{
    const char* label;
    QStringList names;   // the rows' items, all in the test folder
    QStringList renames; // their "Rename" cells
    QList<bool> selected;
    bool onlySelected;
};

std::ostream& operator<<(std::ostream& os, const DuplicateCase& c)
{
    return os << c.label;
}

class DuplicateCheck : public RenamingRunTest, public ::testing::WithParamInterface<DuplicateCase>
{
};

TEST_P(DuplicateCheck, RefusesTheRunAndChangesNothing)
{
    const DuplicateCase& c = GetParam();
    for (qsizetype i = 0; i < c.names.size(); ++i)
        AddFile(c.names[i], c.renames[i], c.selected.value(i));
    state.undo = RecordOf({QStringLiteral("/kept"), QStringLiteral("/record")});
    const auto before = Disk();

    EXPECT_EQ(runs.DoItems(c.onlySelected, logging), Refused);

    EXPECT_EQ(calls, QStringList{QStringLiteral("TellOutcome working=0")});
    EXPECT_EQ(view.told, Told{Refused});
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(Record(), QStringLiteral("/kept\n/record"));
    EXPECT_FALSE(state.underWay);
    EXPECT_TRUE(log.LogFile().isEmpty());
    EXPECT_EQ(rows.rows[0].originalName, c.names[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateCheck,
    ::testing::Values(
        DuplicateCase{"SameName",
                      {QStringLiteral("a"), QStringLiteral("b")},
                      {QStringLiteral("x"), QStringLiteral("x")},
                      {},
                      false},
        DuplicateCase{
            "TwoEmptyNames", {QStringLiteral("a"), QStringLiteral("b")}, {QString(), QString()}, {}, false},
        DuplicateCase{"LetterCase",
                      {QStringLiteral("a"), QStringLiteral("b")},
                      {QStringLiteral("x.txt"), QStringLiteral("X.TXT")},
                      {},
                      false},
        DuplicateCase{"UnicodeLetterCase",
                      {QStringLiteral("a"), QStringLiteral("b")},
                      {QStringLiteral("straße ä"), QStringLiteral("STRAßE Ä")},
                      {},
                      false},
        DuplicateCase{"FarApart",
                      {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")},
                      {QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w")},
                      {},
                      false},
        DuplicateCase{"UnselectedRowTakesPart",
                      {QStringLiteral("a"), QStringLiteral("b")},
                      {QStringLiteral("x"), QStringLiteral("x")},
                      {true, false},
                      true}),
    [](const ::testing::TestParamInfo<DuplicateCase>& testCase) {
        return std::string(testCase.param.label);
    });

struct FolderDuplicateCase
{
    const char* name;
    // Per row: its folder below the test folder ("" for the test folder
    // itself) and its "Rename" cell.
    std::vector<std::pair<QString, QString>> rows;
    bool duplicate;
};

std::ostream& operator<<(std::ostream& os, const FolderDuplicateCase& c)
{
    return os << c.name;
}

class FolderDuplicateCheck : public RenamingRunTest, public ::testing::WithParamInterface<FolderDuplicateCase>
{
};

// The path Folder + "/" + Rename is compared whole: a new name holding "/"
// reaches into a folder, and folders whose names differ only in letter case
// count as one.
TEST_P(FolderDuplicateCheck, ComparesTheWholePath)
{
    int i = 0;
    for (const auto& [folder, rename] : GetParam().rows)
        rows.rows.push_back({dir.path() + folder, QStringLiteral("item%1").arg(i++), rename, false});
    EXPECT_EQ(runs.DoItems(false, logging) == Refused, GetParam().duplicate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderDuplicateCheck,
    ::testing::Values(FolderDuplicateCase{"SlashReachesIntoAFolder",
                                          {{QString(), QStringLiteral("sub/x")},
                                           {QStringLiteral("/sub"), QStringLiteral("x")}},
                                          true},
                      FolderDuplicateCase{"SlashReachesIntoAFolderInOtherCase",
                                          {{QStringLiteral("/sub"), QStringLiteral("X")},
                                           {QString(), QStringLiteral("SUB/x")}},
                                          true},
                      FolderDuplicateCase{"FolderInOtherCase",
                                          {{QStringLiteral("/Sub"), QStringLiteral("n")},
                                           {QStringLiteral("/sub"), QStringLiteral("N")}},
                                          true},
                      FolderDuplicateCase{"FoldersApart",
                                          {{QStringLiteral("/sub"), QStringLiteral("x")},
                                           {QString(), QStringLiteral("x")},
                                           {QStringLiteral("/sub"), QStringLiteral("y")}},
                                          false},
                      FolderDuplicateCase{"SlashIntoAnotherFolder",
                                          {{QString(), QStringLiteral("sub/x")},
                                           {QStringLiteral("/other"), QStringLiteral("x")}},
                                          false},
                      FolderDuplicateCase{"BackToAnEarlierFolder",
                                          {{QStringLiteral("/a"), QStringLiteral("x")},
                                           {QStringLiteral("/b"), QStringLiteral("x")},
                                           {QStringLiteral("/a"), QStringLiteral("X")}},
                                          true}),
    CaseName<FolderDuplicateCase>);

TEST_F(RenamingRunTest, SameNameInOtherFoldersIsNoDuplicate)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("sub"))));
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("sub/b")), "<b>"));
    rows.rows.push_back({Path(QStringLiteral("sub")), QStringLiteral("b"), QStringLiteral("x"), false});
    runs.DoItems(false, logging);
    EXPECT_TRUE(view.told.empty());
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("x"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("sub/x"))));
}

// a -> b and b -> a pass the check (no two rows get one path) but each name
// is still taken when its row comes: both fail and nothing is lost.
TEST_F(RenamingRunTest, SwapOfTakenNamesFailsWithoutLoss)
{
    AddFile(QStringLiteral("a"), QStringLiteral("b"));
    AddFile(QStringLiteral("b"), QStringLiteral("a"));
    const auto before = Disk();
    runs.DoItems(false, logging);
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("a")) + QStringLiteral("\n\n") + Path(QStringLiteral("b"))
                                + QStringLiteral("\n\n"));
    EXPECT_TRUE(state.undo.empty());
}

TEST_F(RenamingRunTest, RenameSelectedPassesOverOtherRowsButProcessesEventsForEach)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"), true);
    AddFile(QStringLiteral("b"), QStringLiteral("y"), false);
    AddFile(QStringLiteral("c"), QStringLiteral("z"), true);
    runs.DoItems(true, logging);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("z"), QStringLiteral("file:<c>")}}));
    EXPECT_EQ(view.events, 3);
    EXPECT_EQ(rows.rows[1].originalName, QStringLiteral("b"));
}

TEST_F(RenamingRunTest, RenameSelectedWithNoneSelectedStillEmptiesTheRecord)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    state.undo = RecordOf({QStringLiteral("/previous"), QStringLiteral("/run")});
    runs.DoItems(true, logging);
    EXPECT_TRUE(state.undo.empty());
    EXPECT_TRUE(view.told.empty());
    EXPECT_EQ(view.events, 1);
}

TEST_F(RenamingRunTest, MissingItemsAndEmptyNamesArePassedOverSilently)
{
    AddRow(QStringLiteral("gone"), QStringLiteral("x"));
    AddFile(QStringLiteral("a"), QString());
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    state.undo = RecordOf({QStringLiteral("/previous"), QStringLiteral("/run")});
    runs.DoItems(false, logging);
    EXPECT_TRUE(view.told.empty());
    EXPECT_EQ(view.events, 3);
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("y")), Path(QStringLiteral("b"))}));
    EXPECT_EQ(LogEntries(), QString());
}

// Folder + "/" + an empty name would be the folder itself.
TEST_F(RenamingRunTest, RowWithoutANameNamesNoItem)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("sub"))));
    rows.rows.push_back({Path(QStringLiteral("sub")), QString(), QStringLiteral("renamed"), false});
    rows.rows.push_back(
        {Path(QStringLiteral("sub")), QStringLiteral(".."), QStringLiteral("renamed2"), false});
    runs.DoItems(false, logging);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("sub"), QStringLiteral("folder")}}));
    EXPECT_TRUE(state.undo.empty());
}

TEST_F(RenamingRunTest, AllItemsMissingStillEmptiesTheRecord)
{
    AddRow(QStringLiteral("gone1"), QStringLiteral("x"));
    AddRow(QStringLiteral("gone2"), QStringLiteral("y"));
    state.undo = RecordOf({QStringLiteral("/previous"), QStringLiteral("/run")});
    runs.DoItems(false, logging);
    EXPECT_TRUE(state.undo.empty());
    EXPECT_TRUE(view.told.empty());
}

TEST_F(RenamingRunTest, TakenNameFailsAndIsLoggedAndOffered)
{
    AddFile(QStringLiteral("a"), QStringLiteral("taken"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("taken")), "<taken>"));

    runs.DoItems(false, logging);

    EXPECT_EQ(ReadText(Path(QStringLiteral("taken"))), QStringLiteral("<taken>"));
    EXPECT_EQ(ReadText(Path(QStringLiteral("a"))), QStringLiteral("<a>"));
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("a"));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("y")), Path(QStringLiteral("b"))}));
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("a")) + QStringLiteral("\n\n"));
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
    EXPECT_EQ(calls.mid(calls.size() - 5),
              (QStringList{QStringLiteral("Events"), QStringLiteral("TellOutcome working=1"),
                           QStringLiteral("ScrollBar on"), QStringLiteral("ToolbarStatus working=0"),
                           QStringLiteral("UpdateCount")}));
    EXPECT_TRUE(desktop.Calls().empty());
    EXPECT_FALSE(state.underWay);
}

// The log that the outcome offers is the run's own: viewing it opens that
// file, and only the user's answer does.
TEST_F(RenamingRunTest, TheOfferedLogIsTheRunsOwn)
{
    AddFile(QStringLiteral("a"), QStringLiteral("taken"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("taken")), "<taken>"));
    EXPECT_EQ(runs.DoItems(false, logging), RenameErrorsOffer);
    EXPECT_TRUE(desktop.Calls().empty());
    EXPECT_TRUE(log.LogView());
    EXPECT_EQ(desktop.Calls(), std::vector<std::string>{OpenUrlCall(log.LogFile())});
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("a")) + QStringLiteral("\n\n"));
}

struct LoggingCase
{
    const char* label;
    bool logging;
};

std::ostream& operator<<(std::ostream& os, const LoggingCase& c)
{
    return os << c.label;
}

class LoggingChoice : public RenamingRunTest, public ::testing::WithParamInterface<LoggingCase>
{
};

TEST_P(LoggingChoice, DecidesBetweenOfferAndErrorMessage)
{
    logging = GetParam().logging;
    AddFile(QStringLiteral("a"), QStringLiteral("taken"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("taken")), "<taken>"));
    EXPECT_EQ(runs.DoItems(false, logging), GetParam().logging ? RenameErrorsOffer : RenameErrors);
    EXPECT_EQ(log.Logging(), GetParam().logging);
    EXPECT_EQ(FailLogFiles(tmp.path()).size(), GetParam().logging ? 1 : 0);
    if (GetParam().logging) {
        EXPECT_EQ(view.told, Told{RenameErrorsOffer});
        EXPECT_TRUE(calls.contains(QStringLiteral("TellOutcome working=1")));
    } else {
        EXPECT_EQ(view.told, Told{RenameErrors});
        EXPECT_TRUE(calls.contains(QStringLiteral("TellOutcome working=1")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoggingChoice,
                         ::testing::Values(LoggingCase{"On", true}, LoggingCase{"Off", false}),
                         [](const ::testing::TestParamInfo<LoggingCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

TEST_F(RenamingRunTest, UnusableTemporaryFolderTurnsLoggingOff)
{
    const EnvironmentGuard missing("TMPDIR", QFile::encodeName(tmp.path() + QStringLiteral("/missing")));
    AddFile(QStringLiteral("a"), QStringLiteral("taken"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("taken")), "<taken>"));
    runs.DoItems(false, logging);
    EXPECT_FALSE(log.Logging());
    EXPECT_EQ(view.told, Told{RenameErrors});
    EXPECT_TRUE(FailLogFiles(QStringLiteral("/")).isEmpty());
}

TEST_F(RenamingRunTest, SameNameIsRecorded)
{
    AddFile(QStringLiteral("a"), QStringLiteral("a"));
    runs.DoItems(false, logging);
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("a")), Path(QStringLiteral("a"))}));
    EXPECT_TRUE(view.told.empty());
    EXPECT_TRUE(calls.contains(QStringLiteral("SetOriginalName 0 a")));
}

TEST_F(RenamingRunTest, FolderPathsEndWithSlash)
{
    AddFolder(QStringLiteral("d"), QStringLiteral("e"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("d/inside")), "<inside>"));
    AddFolder(QStringLiteral("f"), QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("taken"))));
    runs.DoItems(false, logging);
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("e/")), Path(QStringLiteral("d/"))}));
    EXPECT_EQ(ReadText(Path(QStringLiteral("e/inside"))), QStringLiteral("<inside>"));
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("f/")) + QStringLiteral("\n\n"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("f"))).isDir());
}

TEST_F(RenamingRunTest, SymlinkIsRenamedItself)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("target")), "<target>"));
    ASSERT_EQ(::symlink("target", QFile::encodeName(Path(QStringLiteral("link"))).constData()), 0);
    AddRow(QStringLiteral("link"), QStringLiteral("renamed"));
    runs.DoItems(false, logging);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("target"), QStringLiteral("file:<target>")},
                                              {QStringLiteral("renamed"), QStringLiteral("link:target")}}));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("renamed")), Path(QStringLiteral("link"))}));
}

// A name is never taken as a path: each of these fails, and nothing leaves
// the folder or is cut short.
TEST_F(RenamingRunTest, InvalidNamesFailAndAreLogged)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("sub"))));
    const QStringList invalid = {QStringLiteral("sub/x"),
                                 QStringLiteral("../x"),
                                 QStringLiteral("."),
                                 QStringLiteral(".."),
                                 QStringLiteral("x") + QChar(u'\0') + u'y',
                                 QString(256, u'x')};
    QString expectedLog;
    for (qsizetype i = 0; i < invalid.size(); ++i) {
        const QString name = QStringLiteral("item%1").arg(i);
        AddFile(name, invalid[i]);
        expectedLog += Path(name) + QStringLiteral("\n\n");
    }
    const auto before = Disk();
    runs.DoItems(false, logging);
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(LogEntries(), expectedLog);
    EXPECT_TRUE(state.undo.empty());
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
}

// Root may rename anything it reaches, but nothing below /proc.
TEST_F(RenamingRunTest, ItemThatCannotBeRenamedEvenByRoot)
{
    rows.rows.push_back(
        {QStringLiteral("/proc"), QStringLiteral("version"), QStringLiteral("version-renamed"), false});
    runs.DoItems(false, logging);
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/version")));
    EXPECT_EQ(LogEntries(), QStringLiteral("/proc/version\n\n"));
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
}

// As an unprivileged user, who owns the folder of the items, the folder of
// the fail log and the preferences that keep the log: root renames in
// read-only folders.
TEST_F(RenamingRunTest, ReadOnlyFolder)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("ro"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("ro/a")), "<a>"));
    ASSERT_TRUE(OtherUser::Own(dir.path()));
    ASSERT_TRUE(OtherUser::Own(tmp.path()));
    ASSERT_TRUE(OtherUser::Own(QDir::homePath()));
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner));
    rows.rows.push_back({Path(QStringLiteral("ro")), QStringLiteral("a"), QStringLiteral("b"), false});
    const auto entries = OtherUser::Run([&] {
        runs.DoItems(false, logging);
        return LogEntries().toUtf8();
    });
    QFile::setPermissions(Path(QStringLiteral("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("ro/a"))));
    EXPECT_EQ(entries, (Path(QStringLiteral("ro/a")) + QStringLiteral("\n\n")).toUtf8());
}

// Only "no such item" passes a row over. A lookup that fails otherwise
// (here the item's folder loops back on itself) is a failure of the row.
TEST_F(RenamingRunTest, LookupThatFailsIsAFailureNotAnAbsence)
{
    ASSERT_EQ(::symlink("loop", QFile::encodeName(Path(QStringLiteral("loop"))).constData()), 0);
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("f")), "<f>"));
    rows.rows.push_back({Path(QStringLiteral("loop")), QStringLiteral("a"), QStringLiteral("b"), false});
    // Below a file: no such item.
    rows.rows.push_back({Path(QStringLiteral("f")), QStringLiteral("a"), QStringLiteral("b"), false});
    runs.DoItems(false, logging);
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("loop/a")) + QStringLiteral("\n\n"));
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
    EXPECT_TRUE(state.undo.empty());
}

struct InjectedCase
{
    const char* name;
    bool noHardLinks;      // else only the no-replace flag is refused
    FailingOps::Kind kind; // the call that fails
    int error;
    int nth; // of the calls of that kind for a's paths; 0: every one
    QByteArray pathEnd;
    QStringList logged; // the names logged, in the test folder
    QStringList names;  // the test folder's names afterwards
};

std::ostream& operator<<(std::ostream& os, const InjectedCase& c)
{
    return os << c.name;
}

class InjectedFailure : public RenamingRunTest, public ::testing::WithParamInterface<InjectedCase>
{
};

// A failure at any call of a rename fails that row alone: the row's item
// and every other name it was left under are logged, the end says there were
// errors, and nothing is lost.
TEST_P(InjectedFailure, FailsTheRowAndLogsEveryName)
{
    const InjectedCase& c = GetParam();
    AddFile(QStringLiteral("a"), QStringLiteral("xa"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    FlagRefusingOps refusing(EINVAL, c.noHardLinks ? EPERM : 0);
    FailingOps ops(refusing);
    ops.Fail(c.kind, c.error, c.nth, c.pathEnd);
    RenameRuns failing(rows, view, log, state, ops);

    failing.DoItems(false, logging);

    QString expectedLog;
    for (const QString& name : c.logged)
        expectedLog += Path(name) + QStringLiteral("\n\n");
    EXPECT_EQ(LogEntries(), expectedLog);
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
    EXPECT_EQ(Disk().keys(), c.names);
    for (const QString& name : c.names)
        EXPECT_EQ(Disk().value(name), name == u"y" ? QStringLiteral("file:<b>") : QStringLiteral("file:<a>"))
            << name.toStdString();
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("a"));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("y")), Path(QStringLiteral("b"))}));
}

INSTANTIATE_TEST_SUITE_P(Cases, InjectedFailure,
                         ::testing::Values(InjectedCase{"LookupOfTheRow",
                                                        false,
                                                        FailingOps::LstatCall,
                                                        EACCES,
                                                        1,
                                                        "/a",
                                                        {QStringLiteral("a")},
                                                        {QStringLiteral("a"), QStringLiteral("y")}},
                                           InjectedCase{"Rename",
                                                        false,
                                                        FailingOps::RenameNoReplaceCall,
                                                        EIO,
                                                        0,
                                                        "/a",
                                                        {QStringLiteral("a")},
                                                        {QStringLiteral("a"), QStringLiteral("y")}},
                                           InjectedCase{"Link",
                                                        false,
                                                        FailingOps::LinkCall,
                                                        EIO,
                                                        0,
                                                        "/a",
                                                        {QStringLiteral("a")},
                                                        {QStringLiteral("a"), QStringLiteral("y")}},
                                           InjectedCase{"UnlinkOfTheOldName",
                                                        false,
                                                        FailingOps::UnlinkCall,
                                                        EROFS,
                                                        1,
                                                        "/a",
                                                        {QStringLiteral("a")},
                                                        {QStringLiteral("a"), QStringLiteral("y")}},
                                           // Both "a" and "xa" end with "a".
                                           InjectedCase{"UnlinkOfBothNames",
                                                        false,
                                                        FailingOps::UnlinkCall,
                                                        EROFS,
                                                        0,
                                                        "a",
                                                        {QStringLiteral("a"), QStringLiteral("xa")},
                                                        {QStringLiteral("a"), QStringLiteral("xa"),
                                                         QStringLiteral("y")}},
                                           InjectedCase{"LookupOfTheNewName",
                                                        true,
                                                        FailingOps::LstatCall,
                                                        EIO,
                                                        0,
                                                        "/xa",
                                                        {QStringLiteral("a")},
                                                        {QStringLiteral("a"), QStringLiteral("y")}},
                                           InjectedCase{"CheckedRename",
                                                        true,
                                                        FailingOps::RenameCall,
                                                        EIO,
                                                        0,
                                                        "/a",
                                                        {QStringLiteral("a")},
                                                        {QStringLiteral("a"), QStringLiteral("y")}}),
                         CaseName<InjectedCase>);

// A call that went through and reported an error, after which the new name
// cannot be looked at: the file may bear the new name, and the fail log names
// it beside the old one.
struct UnseenCase
{
    const char* name;
    int linkRefusal;       // 0: hard links are made
    FailingOps::Kind kind; // the call that goes through and reports an error
    int unseen;            // the lookup of the new name that fails: the first after the call
    QMap<QString, QString> after;
};

std::ostream& operator<<(std::ostream& os, const UnseenCase& c)
{
    return os << c.name;
}

class UnseenNewName : public RenamingRunTest, public ::testing::WithParamInterface<UnseenCase>
{
};

TEST_P(UnseenNewName, LogsBothNames)
{
    const UnseenCase& c = GetParam();
    AddFile(QStringLiteral("a"), QStringLiteral("xa"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    FlagRefusingOps refusing(EINVAL, c.linkRefusal);
    FailingOps ops(refusing);
    // The lookups before the call find the new name free.
    ops.Lie(c.kind, EIO, 0, "/a").Fail(FailingOps::LstatCall, EIO, c.unseen, "/xa");
    RenameRuns lying(rows, view, log, state, ops);

    lying.DoItems(false, logging);

    EXPECT_EQ(LogEntries(), Path(QStringLiteral("a")) + QStringLiteral("\n\n") + Path(QStringLiteral("xa"))
                                + QStringLiteral("\n\n"));
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
    EXPECT_EQ(Disk(), c.after);
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("a"));
}

INSTANTIATE_TEST_SUITE_P(Calls, UnseenNewName,
                         ::testing::Values(UnseenCase{"Link",
                                                      0,
                                                      FailingOps::LinkCall,
                                                      2,
                                                      {{QStringLiteral("a"), QStringLiteral("file:<a>")},
                                                       {QStringLiteral("xa"), QStringLiteral("file:<a>")},
                                                       {QStringLiteral("y"), QStringLiteral("file:<b>")}}},
                                           // Without hard links, the new name is looked at once
                                           // more before the plain rename.
                                           UnseenCase{"CheckedRename",
                                                      EPERM,
                                                      FailingOps::RenameCall,
                                                      3,
                                                      {{QStringLiteral("xa"), QStringLiteral("file:<a>")},
                                                       {QStringLiteral("y"), QStringLiteral("file:<b>")}}}),
                         CaseName<UnseenCase>);

struct LyingCase
{
    const char* name;
    int flagRefusal;       // 0: the no-replace flag is known
    int linkRefusal;       // 0: hard links are made
    FailingOps::Kind kind; // every call of this kind goes through and reports an error
};

std::ostream& operator<<(std::ostream& os, const LyingCase& c)
{
    return os << c.name;
}

class LyingFileSystem : public RenamingRunTest, public ::testing::WithParamInterface<LyingCase>
{
};

// A network or FUSE file system that reports an error for calls that went
// through: the run and its undo end as they would have on a file system that
// answers truly, and nothing is lost on the way.
TEST_P(LyingFileSystem, RunAndUndoLoseNothing)
{
    const LyingCase& c = GetParam();
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFolder(QStringLiteral("d"), QStringLiteral("e"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("d/in")), "<in>"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    const auto before = Disk();
    FlagRefusingOps refusing(c.flagRefusal, c.linkRefusal);
    FailingOps ops(c.flagRefusal != 0 ? static_cast<IFileOps&>(refusing) : SystemFileOps::Instance());
    ops.Lie(c.kind, c.kind == FailingOps::UnlinkCall ? ENOENT : EIO);
    RenameRuns lying(rows, view, log, state, ops);

    lying.DoItems(false, logging);

    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("e"), QStringLiteral("folder")},
                                              {QStringLiteral("e/in"), QStringLiteral("file:<in>")},
                                              {QStringLiteral("y"), QStringLiteral("file:<b>")}}));
    EXPECT_EQ(Record(),
              Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a")), Path(QStringLiteral("e/")),
                     Path(QStringLiteral("d/")), Path(QStringLiteral("y")), Path(QStringLiteral("b"))}));

    lying.UndoItems(logging);

    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(rows.rows[2].originalName, QStringLiteral("b"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LyingFileSystem,
    ::testing::Values(LyingCase{"Rename", 0, 0, FailingOps::RenameNoReplaceCall},
                      LyingCase{"LinkWithoutTheFlag", EINVAL, 0, FailingOps::LinkCall},
                      LyingCase{"UnlinkWithoutTheFlag", EINVAL, 0, FailingOps::UnlinkCall},
                      LyingCase{"CheckedRenameForAFolder", EINVAL, 0, FailingOps::RenameCall},
                      LyingCase{"CheckedRenameWithoutLinks", EINVAL, EPERM, FailingOps::RenameCall}),
    CaseName<LyingCase>);

// On the FUSE FAT driver, which empties a folder that is renamed and deletes
// a file whose new name it refuses, every row fails with the reason in the
// fail log, and nothing is touched.
TEST_F(RenamingRunTest, NothingIsRenamedOnAFileSystemThatLosesItems)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x:y"));
    AddFolder(QStringLiteral("d"), QStringLiteral("e"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("d/in")), "<in>"));
    MountedAsOps fat(SystemFileOps::Instance(), "fuse.fusefat");
    RenameRuns onFat(rows, view, log, state, fat);
    const auto before = Disk();

    onFat.DoItems(false, logging);

    EXPECT_EQ(Disk(), before);
    const QString reason = QStringLiteral(
        "\nNot renamed: the driver of this file system (fuse.fusefat) may delete an item, or empty a "
        "folder, that it renames.\n\n");
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("a")) + reason + Path(QStringLiteral("d/")) + reason);
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("a"));
    EXPECT_EQ(rows.rows[1].originalName, QStringLiteral("d"));
    EXPECT_TRUE(state.undo.empty());
}

// Each item is looked up once, through its folder opened once: the rename,
// the row's item number and its icon take what that lookup found.
TEST_F(RenamingRunTest, EachItemIsLookedUpOnce)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    FailingOps ops(SystemFileOps::Instance());
    RenameRuns counted(rows, view, log, state, ops);

    counted.DoItems(false, logging);

    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("y"), QStringLiteral("file:<b>")}}));
    EXPECT_EQ(ops.Calls(FailingOps::LstatCall, "/a"), 1);
    EXPECT_EQ(ops.Calls(FailingOps::LstatCall, "/b"), 1);
    EXPECT_EQ(ops.Calls(FailingOps::LstatCall, "/x"), 0);
    EXPECT_EQ(ops.Calls(FailingOps::OpenFolderCall), 1);
}

// A folder that cannot be opened (no descriptor left) still has its items
// renamed, by their paths.
TEST_F(RenamingRunTest, FolderThatCannotBeOpenedIsReachedByItsPath)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("taken"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("taken")), "<taken>"));
    FailingOps ops(SystemFileOps::Instance());
    ops.Fail(FailingOps::OpenFolderCall, EMFILE);
    RenameRuns failing(rows, view, log, state, ops);

    failing.DoItems(false, logging);

    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("taken"), QStringLiteral("file:<taken>")}}));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a"))}));
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("b")) + QStringLiteral("\n\n"));
    failing.UndoItems(logging);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("a"))));
}

struct FollowCase
{
    const char* name;
    QStringList items; // "name/" a folder, else a file holding "<name>"
    // The rows in list order: an item and its new name.
    std::vector<std::pair<QString, QString>> rows;
    // Afterwards: the files, path -> content, and each row's path.
    QMap<QString, QString> files;
    QStringList rowPaths;
};

std::ostream& operator<<(std::ostream& os, const FollowCase& c)
{
    return os << c.name;
}

class RowsFollowTheirFolder : public RenamingRunTest, public ::testing::WithParamInterface<FollowCase>
{
protected:
    // Each row's path, relative to the test folder.
    QStringList RowPaths() const
    {
        QStringList paths;
        for (const MemoryRow& row : rows.rows)
            paths.append((row.folder + u'/' + row.originalName).mid(dir.path().size() + 1));
        return paths;
    }
};

// The run renames a folder and items inside it, in whatever order they are
// listed: each row finds its item where it is when its turn comes, and shows
// where it is afterwards; the undo takes every item and row back.
TEST_P(RowsFollowTheirFolder, RunAndUndo)
{
    const FollowCase& c = GetParam();
    for (const QString& item : c.items) {
        if (item.endsWith(u'/'))
            ASSERT_TRUE(QDir().mkpath(Path(item)));
        else
            ASSERT_TRUE(WriteFile(Path(item), u'<' + item.toUtf8() + u'>'));
    }
    QStringList listed;
    for (const auto& [item, rename] : c.rows) {
        const qsizetype slash = item.lastIndexOf(u'/');
        rows.rows.push_back({slash < 0 ? dir.path() : Path(item.left(slash)), item.mid(slash + 1), rename,
                             false, ItemIdOf(Path(item))});
        listed.append(item);
    }
    const auto before = Disk();

    runs.DoItems(false, logging);

    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    QMap<QString, QString> files;
    for (auto it = c.files.cbegin(); it != c.files.cend(); ++it)
        files.insert(it.key(), u'<' + it.value() + u'>');
    QMap<QString, QString> disk = Disk();
    disk.removeIf([](const auto& entry) { return entry.value() == u"folder"; });
    for (QString& content : disk)
        content.remove(QStringLiteral("file:"));
    EXPECT_EQ(disk, files);
    EXPECT_EQ(RowPaths(), c.rowPaths);
    EXPECT_EQ(state.undo.size(), c.rows.size());

    runs.UndoItems(logging);

    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(RowPaths(), listed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowsFollowTheirFolder,
    ::testing::Values(
        FollowCase{"FolderFirst",
                   {QStringLiteral("D/"), QStringLiteral("D/b.txt")},
                   {{QStringLiteral("D"), QStringLiteral("n_D")},
                    {QStringLiteral("D/b.txt"), QStringLiteral("n_b.txt")}},
                   {{QStringLiteral("n_D/n_b.txt"), QStringLiteral("D/b.txt")}},
                   {QStringLiteral("n_D"), QStringLiteral("n_D/n_b.txt")}},
        FollowCase{"FileFirst",
                   {QStringLiteral("D/"), QStringLiteral("D/b.txt")},
                   {{QStringLiteral("D/b.txt"), QStringLiteral("n_b.txt")},
                    {QStringLiteral("D"), QStringLiteral("n_D")}},
                   {{QStringLiteral("n_D/n_b.txt"), QStringLiteral("D/b.txt")}},
                   {QStringLiteral("n_D/n_b.txt"), QStringLiteral("n_D")}},
        FollowCase{"NestedOutermostFirst",
                   {QStringLiteral("D/E/"), QStringLiteral("D/E/f"), QStringLiteral("D/g")},
                   {{QStringLiteral("D"), QStringLiteral("n_D")},
                    {QStringLiteral("D/E"), QStringLiteral("n_E")},
                    {QStringLiteral("D/E/f"), QStringLiteral("n_f")},
                    {QStringLiteral("D/g"), QStringLiteral("n_g")}},
                   {{QStringLiteral("n_D/n_E/n_f"), QStringLiteral("D/E/f")},
                    {QStringLiteral("n_D/n_g"), QStringLiteral("D/g")}},
                   {QStringLiteral("n_D"), QStringLiteral("n_D/n_E"), QStringLiteral("n_D/n_E/n_f"),
                    QStringLiteral("n_D/n_g")}},
        FollowCase{"NestedMiddleFirst",
                   {QStringLiteral("D/E/"), QStringLiteral("D/E/f")},
                   {{QStringLiteral("D/E"), QStringLiteral("n_E")},
                    {QStringLiteral("D/E/f"), QStringLiteral("n_f")},
                    {QStringLiteral("D"), QStringLiteral("n_D")}},
                   {{QStringLiteral("n_D/n_E/n_f"), QStringLiteral("D/E/f")}},
                   {QStringLiteral("n_D/n_E"), QStringLiteral("n_D/n_E/n_f"), QStringLiteral("n_D")}},
        // D becomes X and Y takes the name D before the row of D's b comes:
        // that row renames D's b, now in X, and Y's b is left alone.
        FollowCase{"FolderNameTakenByAnotherFolder",
                   {QStringLiteral("D/"), QStringLiteral("D/b"), QStringLiteral("Y/"), QStringLiteral("Y/b")},
                   {{QStringLiteral("D"), QStringLiteral("X")},
                    {QStringLiteral("Y"), QStringLiteral("D")},
                    {QStringLiteral("D/b"), QStringLiteral("b_renamed")}},
                   {{QStringLiteral("X/b_renamed"), QStringLiteral("D/b")},
                    {QStringLiteral("D/b"), QStringLiteral("Y/b")}},
                   {QStringLiteral("X"), QStringLiteral("D"), QStringLiteral("X/b_renamed")}},
        // The run has opened D to rename a in it when D becomes X and Y
        // takes the name D: the later row of Y's c, now in D, finds c there,
        // not in the folder opened as D before, which is X now.
        FollowCase{"FolderOpenedBeforeItsNameWasTaken",
                   {QStringLiteral("D/"), QStringLiteral("D/a"), QStringLiteral("D/b"), QStringLiteral("Y/"),
                    QStringLiteral("Y/c")},
                   {{QStringLiteral("D/a"), QStringLiteral("a1")},
                    {QStringLiteral("D"), QStringLiteral("X")},
                    {QStringLiteral("Y"), QStringLiteral("D")},
                    {QStringLiteral("Y/c"), QStringLiteral("c1")},
                    {QStringLiteral("D/b"), QStringLiteral("b1")}},
                   {{QStringLiteral("X/a1"), QStringLiteral("D/a")},
                    {QStringLiteral("X/b1"), QStringLiteral("D/b")},
                    {QStringLiteral("D/c1"), QStringLiteral("Y/c")}},
                   {QStringLiteral("X/a1"), QStringLiteral("X"), QStringLiteral("D"), QStringLiteral("D/c1"),
                    QStringLiteral("X/b1")}}),
    CaseName<FollowCase>);

struct MovedFolderCase
{
    const char* name;
    bool throughLink; // the rows reach the folder through a symbolic link
};

std::ostream& operator<<(std::ostream& os, const MovedFolderCase& c)
{
    return os << c.name;
}

class RenamedOnTheWay : public RenamingRunTest, public ::testing::WithParamInterface<MovedFolderCase>
{
};

// The run renames a folder (or the link the rows reach it by) after it has
// renamed an item inside it: a later row inside it takes the folder's new
// path and finds its item there; the undo takes every row back.
TEST_P(RenamedOnTheWay, ItemsBelowARenamedStepAreFoundWhereTheyAre)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("d"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("d/z")), "<z>"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("d/x")), "<x>"));
    QString step = QStringLiteral("d");
    if (GetParam().throughLink) {
        ASSERT_EQ(::symlink("d", QFile::encodeName(Path(QStringLiteral("l"))).constData()), 0);
        step = QStringLiteral("l");
    }
    rows.rows.push_back({Path(step), QStringLiteral("z"), QStringLiteral("w"), false});
    AddRow(step, QStringLiteral("e"));
    rows.rows.push_back({Path(step), QStringLiteral("x"), QStringLiteral("y"), false});

    const auto before = Disk();
    runs.DoItems(false, logging);

    EXPECT_TRUE(view.told.empty());
    const QString inside = GetParam().throughLink ? QStringLiteral("d/") : QStringLiteral("e/");
    EXPECT_EQ(ReadText(Path(inside + QStringLiteral("w"))), QStringLiteral("<z>"));
    EXPECT_EQ(ReadText(Path(inside + QStringLiteral("y"))), QStringLiteral("<x>"));
    EXPECT_EQ(rows.rows[2].originalName, QStringLiteral("y"));
    EXPECT_EQ(rows.rows[0].folder, Path(QStringLiteral("e")));
    EXPECT_EQ(rows.rows[2].folder, Path(QStringLiteral("e")));
    EXPECT_EQ(Record().count(u'\n'), 5);

    runs.UndoItems(logging);

    EXPECT_TRUE(view.told.empty());
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(rows.rows[2].originalName, QStringLiteral("x"));
    EXPECT_EQ(rows.rows[2].folder, Path(step));
}

INSTANTIATE_TEST_SUITE_P(Cases, RenamedOnTheWay,
                         ::testing::Values(MovedFolderCase{"Folder", false}, MovedFolderCase{"Link", true}),
                         CaseName<MovedFolderCase>);

struct MovedAwayCase
{
    const char* name;
    // Another program puts a new folder, with new items of the same names,
    // where the moved one was.
    bool newFolderInItsPlace;
};

std::ostream& operator<<(std::ostream& os, const MovedAwayCase& c)
{
    return os << c.name;
}

class FolderMovedByAnotherProgram : public RenamingRunTest,
                                    public ::testing::WithParamInterface<MovedAwayCase>
{
};

// Another program moves the folder while the run goes on: once the time
// within which the run trusts a folder it has opened has passed, the rows
// after that name no item, or another one, and nothing is renamed in the
// folder where it went. Rows of items that are gone are passed over; rows
// whose path holds another item now fail and say why.
TEST_P(FolderMovedByAnotherProgram, IsNotFollowed)
{
    ManualTickClock ticks;
    RenameRuns timed(rows, view, log, state, SystemFileOps::Instance(), ticks);
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("sub"))));
    for (const char* name : {"a", "b", "c"}) {
        const QString item = QString::fromLatin1(name);
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("sub/") + item), '<' + QByteArray(name) + '>'));
        rows.rows.push_back({Path(QStringLiteral("sub")), item, item + QStringLiteral("-new"), false,
                             ItemIdOf(Path(QStringLiteral("sub/") + item))});
    }
    view.onEvents = [&](int event) {
        if (event != 1)
            return;
        ASSERT_TRUE(QDir().rename(Path(QStringLiteral("sub")), Path(QStringLiteral("moved"))));
        if (GetParam().newFolderInItsPlace) {
            ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("sub"))));
            for (const char* name : {"b", "c"})
                ASSERT_TRUE(WriteFile(Path(QStringLiteral("sub/") + QString::fromLatin1(name)), "<new>"));
        }
        ticks.Advance(ItemRenamer::FolderCheckMs + 1);
    };

    timed.DoItems(false, logging);

    QMap<QString, QString> disk{{QStringLiteral("moved"), QStringLiteral("folder")},
                                {QStringLiteral("moved/a-new"), QStringLiteral("file:<a>")},
                                {QStringLiteral("moved/b"), QStringLiteral("file:<b>")},
                                {QStringLiteral("moved/c"), QStringLiteral("file:<c>")}};
    if (GetParam().newFolderInItsPlace) {
        disk.insert(QStringLiteral("sub"), QStringLiteral("folder"));
        disk.insert(QStringLiteral("sub/b"), QStringLiteral("file:<new>"));
        disk.insert(QStringLiteral("sub/c"), QStringLiteral("file:<new>"));
        const QString reason = QStringLiteral(
            "\nNot renamed: another item has taken the place of the listed one since it was listed.\n\n");
        EXPECT_EQ(LogEntries(),
                  Path(QStringLiteral("sub/b")) + reason + Path(QStringLiteral("sub/c")) + reason);
        EXPECT_EQ(view.told, Told{RenameErrorsOffer});
    } else {
        EXPECT_TRUE(view.told.empty());
    }
    EXPECT_EQ(Disk(), disk);
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("sub/a-new")), Path(QStringLiteral("sub/a"))}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderMovedByAnotherProgram,
                         ::testing::Values(MovedAwayCase{"Away", false},
                                           MovedAwayCase{"WithANewFolderInItsPlace", true}),
                         CaseName<MovedAwayCase>);

// A fail log that cannot be written whole (a full disk) is not offered: the
// run ends with the message that has no offer, and leaves no cut log.
TEST_F(RenamingRunTest, LogThatCannotBeWrittenIsNotOffered)
{
    // The header fits, the entry does not.
    AddFile(QString(200, u'a'), QStringLiteral("taken"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("taken")), "<taken>"));
    {
        const FileSizeLimit limit(150);
        runs.DoItems(false, logging);
    }
    EXPECT_EQ(view.told, Told{RenameErrors});
    EXPECT_TRUE(FailLogFiles(tmp.path()).isEmpty());
}

// The same with the temporary folder on a volume that is full.
TEST_F(RenamingRunTest, LogOnAFullVolumeIsNotOffered)
{
    const FuseVolume volume(VolumeKind::Exfat, 4);
    if (!volume.IsMounted()) {
        if (volume.Faulty())
            FAIL() << volume.Reason().toStdString();
        GTEST_SKIP() << "cannot mount exFAT: " << volume.Reason().toStdString();
    }
    ASSERT_TRUE(volume.Fill());
    const EnvironmentGuard full("TMPDIR", QFile::encodeName(volume.Path()));
    AddFile(QStringLiteral("a"), QStringLiteral("taken"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("taken")), "<taken>"));

    runs.DoItems(false, logging);

    EXPECT_EQ(view.told, Told{RenameErrors});
    EXPECT_TRUE(FailLogFiles(volume.Path()).isEmpty());
}

TEST_F(RenamingRunTest, StopAfterTheFirstRow)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    AddFile(QStringLiteral("c"), QStringLiteral("z"));
    // The stop clears the working flag at once; the run stays under way
    // until it has finished its item.
    bool workingAfterStop = true;
    bool underWayAfterStop = false;
    view.onEvents = [&](int event) {
        if (event == 1) {
            runs.AbortRenaming();
            workingAfterStop = state.Working();
            underWayAfterStop = state.underWay;
        }
    };
    EXPECT_EQ(runs.DoItems(false, logging), (RunOutcome{.kind = RunKind::Renaming, .end = RunEnd::Stopped}));
    EXPECT_FALSE(workingAfterStop);
    EXPECT_TRUE(underWayAfterStop);
    EXPECT_EQ(view.events, 1);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("c"), QStringLiteral("file:<c>")}}));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a"))}));
    EXPECT_EQ(calls.mid(calls.size() - 3),
              (QStringList{QStringLiteral("ScrollBar on"), QStringLiteral("ToolbarStatus working=0"),
                           QStringLiteral("UpdateCount")}));
    EXPECT_FALSE(state.underWay);
    EXPECT_FALSE(state.aborted);
    EXPECT_TRUE(view.told.empty());
}

TEST_F(RenamingRunTest, StopAfterAFailureStillReportsIt)
{
    AddFile(QStringLiteral("a"), QStringLiteral("taken"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("taken")), "<taken>"));
    view.onEvents = [this](int) { runs.AbortRenaming(); };
    runs.DoItems(false, logging);
    EXPECT_EQ(view.told, Told{Stopped(RenameErrorsOffer)});
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b"))));
}

TEST_F(RenamingRunTest, StoppedRunClearsAStaleStopAtItsStart)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    state.aborted = true;
    runs.DoItems(false, logging);
    EXPECT_EQ(view.events, 2);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("y"))));
}

TEST_F(RenamingRunTest, ItemDeletedDuringTheRunIsPassedOver)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    AddFile(QStringLiteral("c"), QStringLiteral("z"));
    view.onEvents = [&](int event) {
        if (event == 1)
            QFile::remove(Path(QStringLiteral("b")));
    };
    runs.DoItems(false, logging);
    EXPECT_TRUE(view.told.empty());
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("z"), QStringLiteral("file:<c>")}}));
}

// Another program moves a listed item away and puts another one under its
// path before the run reaches its row: the row fails with a line that says
// why, and neither item is renamed.
TEST_F(RenamingRunTest, AnotherItemUnderARowsPathIsNotRenamed)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    AddFolder(QStringLiteral("c"), QStringLiteral("z"));
    view.onEvents = [&](int event) {
        if (event != 1)
            return;
        ASSERT_TRUE(QFile::rename(Path(QStringLiteral("b")), Path(QStringLiteral("b-moved"))));
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("b")), "<another b>"));
        ASSERT_TRUE(QDir().rename(Path(QStringLiteral("c")), Path(QStringLiteral("c-moved"))));
        ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("c"))));
    };

    runs.DoItems(false, logging);

    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<another b>")},
                                              {QStringLiteral("b-moved"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("c"), QStringLiteral("folder")},
                                              {QStringLiteral("c-moved"), QStringLiteral("folder")}}));
    const QString reason = QStringLiteral(
        "Not renamed: another item has taken the place of the listed one since it was listed.");
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("b")) + u'\n' + reason + QStringLiteral("\n\n")
                                + Path(QStringLiteral("c/")) + u'\n' + reason + QStringLiteral("\n\n"));
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
    EXPECT_EQ(rows.rows[1].originalName, QStringLiteral("b"));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a"))}));
}

// Another program deletes a listed file and makes a new one under its name,
// to which the file system gives the deleted file's inode number: the row
// fails as for any other item in its place, and neither file is renamed.
class FreedNumberReused : public RenamingRunTest, public ::testing::WithParamInterface<FileSystemCase>
{
};

TEST_P(FreedNumberReused, NewFileIsNotTheListedOne)
{
    if (!WorkOn(GetParam()))
        GTEST_SKIP() << "no tmpfs at " << GetParam().root;
    AddFile(QStringLiteral("a.txt"), QStringLiteral("n_a.txt"));
    AddFile(QStringLiteral("b.txt"), QStringLiteral("n_b.txt"));
    QString why;
    if (!ReplaceOnFreedNumber(Path(QStringLiteral("a.txt")), "<other>", &why))
        GTEST_SKIP() << "the file system gives no freed number again: " << why.toStdString();

    runs.DoItems(false, logging);

    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("a.txt"), QStringLiteral("file:<other>")},
                                              {QStringLiteral("n_b.txt"), QStringLiteral("file:<b.txt>")}}));
    EXPECT_EQ(LogEntries(),
              Path(QStringLiteral("a.txt"))
                  + QStringLiteral("\nNot renamed: another item has taken the place of the listed "
                                   "one since it was listed.\n\n"));
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("a.txt"));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("n_b.txt")), Path(QStringLiteral("b.txt"))}));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FreedNumberReused, ::testing::ValuesIn(FileSystemCases),
                         CaseName<FileSystemCase>);

// An item deeper than the system takes in one path is renamed and given its
// name back all the same: its folder is reached a part at a time.
TEST_F(RenamingRunTest, ItemDeeperThanOnePathReachesIsRenamedAndUndone)
{
    const DeepTree tree(dir.path());
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.MakeFile("deep.txt", "<deep>"));
    const QString path = tree.Bottom() + QStringLiteral("/deep.txt");
    rows.rows.push_back(
        {tree.Bottom(), QStringLiteral("deep.txt"), QStringLiteral("renamed.txt"), false, ItemIdOf(path)});

    runs.DoItems(false, logging);

    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    EXPECT_EQ(tree.Content("renamed.txt"), QByteArray("<deep>"));
    EXPECT_FALSE(tree.Holds("deep.txt"));

    runs.UndoItems(logging);

    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    EXPECT_EQ(tree.Content("deep.txt"), QByteArray("<deep>"));
    EXPECT_EQ(rows.rows[0].originalName, QStringLiteral("deep.txt"));
}

TEST_F(RenamingRunTest, TargetCreatedDuringTheRunIsNotReplaced)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    view.onEvents = [&](int event) {
        if (event == 1)
            WriteFile(Path(QStringLiteral("y")), "<made meanwhile>");
    };
    runs.DoItems(false, logging);
    EXPECT_EQ(ReadText(Path(QStringLiteral("y"))), QStringLiteral("<made meanwhile>"));
    EXPECT_EQ(ReadText(Path(QStringLiteral("b"))), QStringLiteral("<b>"));
    EXPECT_EQ(LogEntries(), Path(QStringLiteral("b")) + QStringLiteral("\n\n"));
    EXPECT_EQ(view.told, Told{RenameErrorsOffer});
}

TEST_F(RenamingRunTest, RowCountIsReadAgainForEveryRow)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    AddFile(QStringLiteral("c"), QStringLiteral("z"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("d")), "<d>"));
    view.onEvents = [&](int event) {
        if (event == 1) {
            rows.rows.pop_back();
            rows.rows.push_back({dir.path(), QStringLiteral("d"), QStringLiteral("w"), false});
            rows.rows.push_back({dir.path(), QStringLiteral("c"), QStringLiteral("v"), false});
        }
        if (event == 3)
            rows.rows.pop_back();
    };
    runs.DoItems(false, logging);
    EXPECT_EQ(view.events, 3);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("y"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("c"), QStringLiteral("file:<c>")},
                                              {QStringLiteral("w"), QStringLiteral("file:<d>")}}));
}

// Where an unexpected failure (an exception, as a failed allocation throws)
// stops the run, and the line it leaves in the fail log.
struct StopCase
{
    const char* name;
    enum { InALookUp, AfterARename, BetweenTwoItems } where;
    QString line; // after the fail log's header
    QMap<QString, QString> disk;
    QStringList record;
};

std::ostream& operator<<(std::ostream& os, const StopCase& c)
{
    return os << c.name;
}

class UnexpectedFailure : public RenamingRunTest, public ::testing::WithParamInterface<StopCase>
{
};

// The run stops, its end steps run, and the fail log, which it offers, says
// where it stopped and why: under the row it was at, before or after that
// row's item was renamed, or on a line of its own between two rows.
TEST_P(UnexpectedFailure, EndsTheRunCleanlyAndLeavesItsLine)
{
    const StopCase& c = GetParam();
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    AddFile(QStringLiteral("c"), QStringLiteral("z"));
    ThrowingOps ops(SystemFileOps::Instance(), "/b");
    RenameRuns throwing(rows, view, log, state, ops);
    switch (c.where) {
    case StopCase::InALookUp: break;
    case StopCase::AfterARename:
        rows.onRefreshIcon = [](int row) {
            if (row == 1)
                throw std::runtime_error("icon");
        };
        break;
    case StopCase::BetweenTwoItems:
        view.onEvents = [](int event) {
            if (event == 1)
                throw std::runtime_error("events");
        };
        break;
    }

    (c.where == StopCase::InALookUp ? throwing : runs).DoItems(false, logging);

    EXPECT_FALSE(state.underWay);
    EXPECT_FALSE(state.aborted);
    QMap<QString, QString> disk;
    for (auto it = c.disk.cbegin(); it != c.disk.cend(); ++it)
        disk.insert(it.key(), QStringLiteral("file:<") + it.value() + u'>');
    EXPECT_EQ(Disk(), disk);
    // A rename made before the failure is known to the undo.
    QStringList record;
    for (const QString& name : c.record)
        record.append(Path(name));
    EXPECT_EQ(Record(), Lines(record));
    QString line = c.line;
    line.replace(QStringLiteral("<b>"), Path(QStringLiteral("b")));
    EXPECT_EQ(LogEntries(), line);
    EXPECT_EQ(view.told, Told{Stopped(RenameErrorsOffer)});
    EXPECT_EQ(calls.mid(calls.size() - 3),
              (QStringList{QStringLiteral("ScrollBar on"), QStringLiteral("ToolbarStatus working=0"),
                           QStringLiteral("UpdateCount")}));
    rows.onRefreshIcon = nullptr;
    view.onEvents = nullptr;
    runs.DoItems(false, logging);
    EXPECT_FALSE(state.underWay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnexpectedFailure,
    ::testing::Values(
        StopCase{"InALookUp",
                 StopCase::InALookUp,
                 QStringLiteral("<b>\nNot renamed: the renaming stopped here on an unexpected failure "
                                "(lookup).\n\n"),
                 {{QStringLiteral("x"), QStringLiteral("a")},
                  {QStringLiteral("b"), QStringLiteral("b")},
                  {QStringLiteral("c"), QStringLiteral("c")}},
                 {QStringLiteral("x"), QStringLiteral("a")}},
        StopCase{"AfterARename",
                 StopCase::AfterARename,
                 QStringLiteral("<b>\nRenamed, then the renaming stopped here on an unexpected failure "
                                "(icon).\n\n"),
                 {{QStringLiteral("x"), QStringLiteral("a")},
                  {QStringLiteral("y"), QStringLiteral("b")},
                  {QStringLiteral("c"), QStringLiteral("c")}},
                 {QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("y"), QStringLiteral("b")}},
        StopCase{"BetweenTwoItems",
                 StopCase::BetweenTwoItems,
                 QStringLiteral("The renaming stopped on an unexpected failure (events).\n\n"),
                 {{QStringLiteral("x"), QStringLiteral("a")},
                  {QStringLiteral("b"), QStringLiteral("b")},
                  {QStringLiteral("c"), QStringLiteral("c")}},
                 {QStringLiteral("x"), QStringLiteral("a")}}),
    CaseName<StopCase>);

// Without a fail log the failure still ends the run with the message.
TEST_F(RenamingRunTest, FailingRowStepEndsTheRunCleanly)
{
    logging = false;
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    rows.onRefreshIcon = [](int) { throw std::runtime_error("icon"); };
    runs.DoItems(false, logging);
    EXPECT_FALSE(state.underWay);
    EXPECT_FALSE(state.aborted);
    // The item was renamed before the row step failed: the undo knows of it.
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a"))}));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b"))));
    EXPECT_EQ(view.told, Told{Stopped(RenameErrors)});
    EXPECT_EQ(calls.mid(calls.size() - 3),
              (QStringList{QStringLiteral("ScrollBar on"), QStringLiteral("ToolbarStatus working=0"),
                           QStringLiteral("UpdateCount")}));
    runs.DoItems(false, logging);
    EXPECT_FALSE(state.underWay);
}

TEST_F(RenamingRunTest, CommandsDuringTheRunDoNothing)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    view.onEvents = [&](int) {
        EXPECT_EQ(runs.DoItems(false, logging), NothingToDo);
        EXPECT_EQ(runs.UndoItems(logging).end, RunEnd::NothingToDo);
    };
    runs.DoItems(false, logging);
    EXPECT_EQ(view.events, 2);
    EXPECT_EQ(calls.count(QStringLiteral("ToolbarStatus working=1")), 1);
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a")),
                               Path(QStringLiteral("y")), Path(QStringLiteral("b"))}));
}

// The stop clears the working flag at once while the loop still finishes its
// row; a run or an undo started in that moment must not interleave with it.
TEST_F(RenamingRunTest, NoSecondRunBetweenStopAndEnd)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    view.onEvents = [&](int event) {
        if (event == 1) {
            runs.AbortRenaming();
            EXPECT_EQ(runs.DoItems(false, logging), NothingToDo);
            EXPECT_EQ(runs.UndoItems(logging).end, RunEnd::NothingToDo);
        }
    };
    runs.DoItems(false, logging);
    EXPECT_EQ(view.events, 1);
    EXPECT_EQ(calls.count(QStringLiteral("ToolbarStatus working=1")), 1);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("x"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b"))));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("x")), Path(QStringLiteral("a"))}));
}

TEST_F(RenamingRunTest, RunAgainAfterItEnded)
{
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    runs.DoItems(false, logging);
    rows.rows[0].rename = QStringLiteral("y");
    runs.DoItems(false, logging);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("y"))));
    EXPECT_EQ(Record(), Lines({Path(QStringLiteral("y")), Path(QStringLiteral("x"))}));
}

// A FUSE file system that numbers each name of a file itself: the file has
// another number under each name it is given.
class NumbersByNameOps final : public PassingOps
{
public:
    using PassingOps::PassingOps;
    int Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st) override
    {
        const int error = m_inner.Lstat(folder, name, st);
        if (error == 0 && !S_ISDIR(st.stx_mode))
            st.stx_ino ^= quint64(qHash(name.mid(name.lastIndexOf('/') + 1))) << 20;
        return error;
    }
};

struct NumberingCase
{
    const char* name;
    int flagRefusal; // 0: the no-replace flag is known
    int linkRefusal; // 0: hard links are made
    bool byName;     // the file system numbers each name of a file itself
};

std::ostream& operator<<(std::ostream& os, const NumberingCase& c)
{
    return os << c.name;
}

class RenamedAgain : public RenamingRunTest, public ::testing::WithParamInterface<NumberingCase>
{
};

// The items of a run are renamed again by a second run in the same session,
// which the undo takes back, whichever way the file system renames them and
// numbers them: the program's own renames never make an item a stranger.
TEST_P(RenamedAgain, BySecondRunAndUndo)
{
    const NumberingCase& c = GetParam();
    FlagRefusingOps refusing(c.flagRefusal, c.linkRefusal);
    IFileOps& inner = c.flagRefusal != 0 ? static_cast<IFileOps&>(refusing) : SystemFileOps::Instance();
    NumbersByNameOps byName(inner);
    IFileOps& ops = c.byName ? static_cast<IFileOps&>(byName) : inner;
    AddFile(QStringLiteral("a"), QStringLiteral("x"));
    AddFile(QStringLiteral("b"), QStringLiteral("y"));
    // The rows know their items as the file system numbers them.
    for (MemoryRow& row : rows.rows)
        row.id = LookUpItem(Path(row.originalName), ops).id;
    RenameRuns onIt(rows, view, log, state, ops);
    onIt.DoItems(false, logging);
    ASSERT_TRUE(view.told.empty()) << LogEntries().toStdString();
    rows.rows[0].rename = QStringLiteral("x2");
    rows.rows[1].rename = QStringLiteral("y2");

    onIt.DoItems(false, logging);

    EXPECT_TRUE(view.told.empty()) << LogEntries().toStdString();
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x2"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("y2"), QStringLiteral("file:<b>")}}));

    onIt.UndoItems(logging);

    EXPECT_TRUE(view.told.empty()) << LogEntries().toStdString();
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("x"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("y"), QStringLiteral("file:<b>")}}));
}

INSTANTIATE_TEST_SUITE_P(Ways, RenamedAgain,
                         ::testing::Values(NumberingCase{"RenameThatKeepsTheNumber", 0, 0, false},
                                           NumberingCase{"LinkThatKeepsTheNumber", EINVAL, 0, false},
                                           NumberingCase{"LinkThatNumbersAfresh", EINVAL, 0, true},
                                           NumberingCase{"CheckedRenameThatNumbersAfresh", EINVAL, EPERM,
                                                         true}),
                         CaseName<NumberingCase>);

// The run and the undo over the item list model itself, with its selection:
// the model's cells and its index of listed paths follow the disk.
TEST_F(RenamingRunTest, OverTheItemListModel)
{
    ItemListModel model;
    ItemRowFactory factory;
    QStringList renames;
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        ASSERT_TRUE(WriteFile(Path(name), "<" + name.toUtf8() + ">"));
        std::optional<ItemRow> row = factory.Make(Path(name));
        ASSERT_TRUE(row);
        ASSERT_TRUE(model.AppendRow(std::move(*row)));
        renames.append(name + QStringLiteral("-new"));
    }
    model.SetRenames(renames);
    QItemSelectionModel selection(&model);
    for (const int row : {0, 2})
        selection.select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ModelRunRows modelRows(model, &selection, nullptr);
    RenameRuns modelRuns(modelRows, view, log, state);

    modelRuns.DoItems(true, logging);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("a-new"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("c-new"), QStringLiteral("file:<c>")}}));
    EXPECT_EQ(model.Row(0).originalName, QStringLiteral("a-new"));
    EXPECT_EQ(model.Row(1).originalName, QStringLiteral("b"));
    EXPECT_TRUE(model.ContainsPath(Path(QStringLiteral("c-new"))));
    EXPECT_FALSE(model.ContainsPath(Path(QStringLiteral("c"))));

    modelRuns.UndoItems(logging);
    EXPECT_EQ(Disk(), (QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("file:<a>")},
                                              {QStringLiteral("b"), QStringLiteral("file:<b>")},
                                              {QStringLiteral("c"), QStringLiteral("file:<c>")}}));
    EXPECT_EQ(model.Row(2).originalName, QStringLiteral("c"));
    EXPECT_EQ(model.Row(2).rename, QStringLiteral("c-new"));
    EXPECT_TRUE(model.ContainsPath(Path(QStringLiteral("c"))));

    modelRuns.ResetItems(modelRows);
    EXPECT_EQ(model.Row(2).rename, QStringLiteral("c"));
    EXPECT_TRUE(view.told.empty());
}

// A row's picture is its item's type under the name the row shows: the run
// gives the new name's, the undo the old name's back.
TEST_F(RenamingRunTest, TheRowsPictureFollowsItsNameThroughTheRunAndTheUndo)
{
    ItemListModel model;
    ItemIcons icons(model);
    FakeIconProvider provider;
    icons.SetProvider(&provider);
    ItemRowFactory factory(&icons);
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("notes.txt")), "<notes>"));
    std::optional<ItemRow> row = factory.Make(Path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(row);
    ASSERT_TRUE(model.AppendRow(std::move(*row)));
    const int textPicture = model.Row(0).icon;
    ASSERT_GE(textPicture, 0);
    model.SetRenames({QStringLiteral("notes.pdf")});
    ModelRunRows modelRows(model, nullptr, &icons);
    RenameRuns modelRuns(modelRows, view, log, state);

    modelRuns.DoItems(false, logging);
    ASSERT_EQ(model.Row(0).originalName, QStringLiteral("notes.pdf"));
    const int pdfPicture = IconOnDisk(icons, Path(QStringLiteral("notes.pdf")));
    ASSERT_NE(pdfPicture, textPicture);
    EXPECT_EQ(model.Row(0).icon, pdfPicture);

    modelRuns.UndoItems(logging);
    ASSERT_EQ(model.Row(0).originalName, QStringLiteral("notes.txt"));
    EXPECT_EQ(model.Row(0).icon, textPicture);
    EXPECT_TRUE(view.told.empty());
}

// The user sorts, removes and adds rows while the run handles its events:
// whatever the run renamed, the list's index names exactly the rows' items
// afterwards, by path and by item number.
TEST_F(RenamingRunTest, ListIndexFollowsARunTheUserWorksBeside)
{
    ItemListModel model;
    ItemRowFactory factory;
    QStringList renames;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        const QString item = QString::fromLatin1(name);
        ASSERT_TRUE(WriteFile(Path(item), '<' + QByteArray(name) + '>'));
        ASSERT_TRUE(model.AppendRow(*factory.Make(Path(item))));
        renames.append(item + QStringLiteral("-new"));
    }
    model.SetRenames(renames);
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("late")), "<late>"));
    ASSERT_EQ(::symlink(".", QFile::encodeName(Path(QStringLiteral("via"))).constData()), 0);
    ModelRunRows modelRows(model, nullptr, nullptr);
    RenameRuns modelRuns(modelRows, view, log, state);
    view.onEvents = [&](int event) {
        if (event == 2)
            model.sort(ItemListModel::OriginalName, Qt::DescendingOrder);
        if (event == 3)
            model.RemoveRowsAt({model.Count() - 1});
        if (event == 4) {
            EXPECT_TRUE(model.AppendRow(*factory.Make(Path(QStringLiteral("late")))));
        }
    };

    modelRuns.DoItems(false, logging);

    const auto expectIndexTrue = [&] {
        QSet<QString> held;
        for (int r = 0; r < model.Count(); ++r)
            held.insert(model.PathOf(r));
        for (const QString& name : Disk().keys() + QStringList{QStringLiteral("a"), QStringLiteral("f-new")})
            EXPECT_EQ(model.ContainsPath(Path(name)), held.contains(Path(name))) << name.toStdString();
        // A second path to a listed item, through a linked folder, is no
        // new item.
        for (int r = 0; r < model.Count(); ++r) {
            const QString twin = Path(QStringLiteral("via/")) + model.Row(r).originalName;
            EXPECT_FALSE(model.AppendRow(*factory.Make(twin))) << twin.toStdString();
        }
    };
    EXPECT_TRUE(view.told.empty());
    EXPECT_FALSE(Disk().keys().filter(QStringLiteral("-new")).isEmpty());
    expectIndexTrue();
    modelRuns.UndoItems(logging);
    EXPECT_TRUE(Disk().keys().filter(QStringLiteral("-new")).isEmpty());
    expectIndexTrue();
}

} // namespace
