// SPDX-License-Identifier: GPL-3.0-or-later
// The List rule's lines: appending, renumbering, removing and moving rows,
// and the model's consistency under the view's checks.
#include "app/mainwindow/ListLinesModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

// Collects the number shown in each row, top to bottom; a row not yet renumbered contributes an
// empty string.
QStringList Numbers(const ListLinesModel& model)
{
    QStringList numbers;
    for (int r = 0; r < model.rowCount(); ++r)
        numbers.append(model.LineNumber(r));
    return numbers;
}

// Fills the caller's model with "l1", "l2" and so on, numbered to match. After rows move or
// vanish, each text still tells which number belongs beside it.
ListLinesModel& Filled(ListLinesModel& model, int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(u"l"_s + QString::number(i));
    model.AppendLines(lines);
    model.Renumber();
    return model;
}

} // namespace

TEST(ListLinesModel, AppendsInOneInsertionAndRenumbersEveryRow)
{
    ListLinesModel model;
    // Listens to the model's signals and aborts the test program as soon as they contradict its
    // contents.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.AppendLines({u"a"_s, u"b"_s});
    EXPECT_EQ(inserted.count(), 1);
    // Appended lines have no number until Renumber is called, as "c" shows again below.
    EXPECT_EQ(Numbers(model), QStringList({QString(), QString()}));
    model.Renumber();
    model.AppendLines({u"c"_s});
    EXPECT_EQ(Numbers(model), QStringList({u"1"_s, u"2"_s, QString()}));
    model.Renumber();
    EXPECT_EQ(Numbers(model), QStringList({u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(model.Replacements(), QStringList({u"a"_s, u"b"_s, u"c"_s}));
}

TEST(ListLinesModel, RemovesRunsOfRowsAndKeepsTheOthersNumbers)
{
    ListLinesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Filled(model, 6);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Unsorted, with a duplicate and two rows out of range. Rows 1, 2 and 4 remain as valid,
    // forming the runs 1 to 2 and 4 alone, hence two removal signals.
    model.RemoveRowsAt({4, 1, 2, 2, 9, -1});
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(model.Replacements(), QStringList({u"l1"_s, u"l4"_s, u"l6"_s}));
    // The remaining lines keep their old numbers, gaps included.
    EXPECT_EQ(Numbers(model), QStringList({u"1"_s, u"4"_s, u"6"_s}));
}

TEST(ListLinesModel, OnlyTheReplacementColumnIsEditable)
{
    ListLinesModel model;
    Filled(model, 1);
    EXPECT_FALSE(model.setData(model.index(0, ListLinesModel::Line), u"9"_s, Qt::EditRole));
    EXPECT_TRUE(model.setData(model.index(0, ListLinesModel::Replacement), u"new"_s, Qt::EditRole));
    EXPECT_EQ(model.Replacements(), QStringList{u"new"_s});
    EXPECT_EQ(model.LineNumber(0), u"1"_s);
}

struct MoveCase
{
    const char* label;
    int from;
    int count;
    // The row in front of which the block goes, counted before the move; 5 means the end of the
    // five rows.
    int to;
    bool moved;
    QStringList lines;
};

class ListLinesMoves : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(ListLinesMoves, MoveRowsWithTheirNumbers)
{
    ListLinesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Filled(model, 5);
    const MoveCase& c = GetParam();
    EXPECT_EQ(model.moveRows({}, c.from, c.count, {}, c.to), c.moved);
    EXPECT_EQ(model.Replacements(), c.lines);
    QStringList numbers;
    // Derives the number from the text, "l3" giving "3", so a number left behind by its line is
    // noticed.
    for (const QString& line : c.lines)
        numbers.append(line.mid(1));
    EXPECT_EQ(Numbers(model), numbers);
}

// BlockDown takes l1 and l2 to just before l5, giving l3, l4, l1, l2, l5. OntoItself targets the
// place directly after its own row, which changes nothing and is refused. PastTheEnd asks for rows
// 3 to 5 when the last is 4.
INSTANTIATE_TEST_SUITE_P(
    ListLinesModel, ListLinesMoves,
    ::testing::Values(MoveCase{"FirstToEnd", 0, 1, 5, true, {u"l2"_s, u"l3"_s, u"l4"_s, u"l5"_s, u"l1"_s}},
                      MoveCase{"LastToFront", 4, 1, 0, true, {u"l5"_s, u"l1"_s, u"l2"_s, u"l3"_s, u"l4"_s}},
                      MoveCase{"BlockDown", 0, 2, 4, true, {u"l3"_s, u"l4"_s, u"l1"_s, u"l2"_s, u"l5"_s}},
                      MoveCase{"BlockUp", 3, 2, 1, true, {u"l1"_s, u"l4"_s, u"l5"_s, u"l2"_s, u"l3"_s}},
                      MoveCase{"OntoItself", 2, 1, 3, false, {u"l1"_s, u"l2"_s, u"l3"_s, u"l4"_s, u"l5"_s}},
                      MoveCase{"PastTheEnd", 3, 3, 0, false, {u"l1"_s, u"l2"_s, u"l3"_s, u"l4"_s, u"l5"_s}}),
    [](const ::testing::TestParamInfo<MoveCase>& testCase) { return std::string(testCase.param.label); });
