// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemListModel.h"

#include "common/CaseName.h"
#include "support/SupDate.h"
#include "support/ThemeColors.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <string>

namespace {

// The new name starts out as the original one and, QString being implicitly shared, as the same
// text in memory; the test of cells written in place builds on that. A folder is given without a
// slash at its end, and an empty one means the root.
ItemRow MakeRow(const QString& folder, const QString& name)
{
    ItemRow row;
    row.originalName = name;
    row.rename = name;
    row.folder = folder;
    return row;
}

// The model filled with files a.txt, b.txt ... in /data, one per letter.
void Fill(ItemListModel& model, const QString& letters)
{
    // ASSERT_TRUE leaves only this helper, not the test that called it: after a refused row the
    // model is left partly filled and the test goes on with a failure noted.
    for (const QChar c : letters)
        ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), QString(c) + QStringLiteral(".txt"))));
}

// The first letters of the names, in row order: "bdace".
QString Order(const ItemListModel& model)
{
    // Only one letter per row is kept, so a test that reads the order this way needs names that
    // differ in their first letter, letter case included.
    QString order;
    for (int r = 0; r < model.Count(); ++r)
        order += model.Row(r).originalName.left(1);
    return order;
}

QString DataPath(const QString& letter)
{
    return QStringLiteral("/data/") + letter + QStringLiteral(".txt");
}

// Every case table below names its rows by their name field.
template <typename Case>
requires requires(const Case& c)
{
    // The constraint limits the template to types that have a name. Without it this PrintTo would
    // be offered for every type of the namespace that GoogleTest prints.
    c.name;
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// ---- columns and roles ---------------------------------------------------

TEST(ItemListModelCells, FiveColumnsWithTheirHeadings)
{
    ItemListModel model;
    // Fatal, since the loop below goes through five columns and has five headings to compare them
    // with.
    ASSERT_EQ(model.columnCount(), 5);
    const QStringList headings = {QStringLiteral("Original name"), QStringLiteral("Rename"),
                                  QStringLiteral("Size"), QStringLiteral("Modified"),
                                  QStringLiteral("Folder")};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]);
}

TEST(ItemListModelCells, DisplayTipAndAlignment)
{
    ItemListModel model;
    ItemRow row = MakeRow(QStringLiteral("/home/ann"), QStringLiteral("Report.txt"));
    row.rename = QStringLiteral("New.txt");
    // 1536 / 1024 is 1.5, a value whose decimal would be lost if the size were cut to whole
    // kilobytes.
    row.length = 1536;
    // The time is built as local time and turned into milliseconds since the epoch, so the model
    // has to turn it back into local time. That way the same words are expected in every time
    // zone.
    const QDateTime when(QDate(2024, 3, 11), QTime(10, 0, 0));
    row.modified = when.toMSecsSinceEpoch();
    ASSERT_TRUE(model.AppendRow(row));

    const auto cell = [&](int column, int role) { return model.index(0, column).data(role); };
    EXPECT_EQ(cell(0, Qt::DisplayRole).toString(), QStringLiteral("Report.txt"));
    EXPECT_EQ(cell(1, Qt::DisplayRole).toString(), QStringLiteral("New.txt"));
    EXPECT_EQ(cell(2, Qt::DisplayRole).toString(), QStringLiteral("1.5 KB"));
    EXPECT_EQ(cell(3, Qt::DisplayRole).toString(),
              SupDate::LongDate(when) + QStringLiteral(" @ ") + SupDate::LongTime(when));
    EXPECT_TRUE(cell(3, Qt::DisplayRole).toString().startsWith(u"Monday")) << "in local time";
    EXPECT_EQ(cell(4, Qt::DisplayRole).toString(), QStringLiteral("/home/ann"));

    // The folder is the name's tip, and only the name's.
    EXPECT_EQ(cell(0, Qt::ToolTipRole).toString(), QStringLiteral("/home/ann"));
    for (int c = 1; c < 5; ++c)
        EXPECT_FALSE(cell(c, Qt::ToolTipRole).isValid()) << c;

    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(cell(2, Qt::TextAlignmentRole).toInt(), right);
    EXPECT_EQ(cell(3, Qt::TextAlignmentRole).toInt(), right);
    for (const int c : {0, 1, 4})
        EXPECT_FALSE(cell(c, Qt::TextAlignmentRole).isValid()) << c;
}

// An empty folder gives no text for a tip, so the value must be invalid rather than an empty
// string. The path is still built with its slash: "" and "top.txt" make "/top.txt".
TEST(ItemListModelCells, ItemUnderTheRootHasNoTip)
{
    ItemListModel model;
    ASSERT_TRUE(model.AppendRow(MakeRow(QString(), QStringLiteral("top.txt"))));
    EXPECT_FALSE(model.index(0, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.PathOf(0), QStringLiteral("/top.txt"));
}

TEST(ItemListModelCells, RowsShareTheirIcons)
{
    ItemListModel model;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    const int redIcon = model.AddIcon(QIcon(red));
    const int blueIcon = model.AddIcon(QIcon(blue));
    ASSERT_NE(redIcon, blueIcon);

    // Rows 0 and 2 take the same number, row 1 another one, and row 3 takes -1, which stands for
    // no picture.
    for (const auto& [name, icon] :
         {std::pair{"a", redIcon}, std::pair{"b", blueIcon}, std::pair{"c", redIcon}, std::pair{"d", -1}}) {
        ItemRow row = MakeRow(QStringLiteral("/x"), QString::fromLatin1(name));
        row.icon = icon;
        ASSERT_TRUE(model.AppendRow(row));
    }
    // Copies of one QIcon keep its cacheKey, so equal keys mean the same icon shared by the rows
    // and not merely one that looks alike.
    const auto iconOf = [&](int r) { return model.index(r, 0).data(Qt::DecorationRole).value<QIcon>(); };
    EXPECT_EQ(iconOf(0).cacheKey(), iconOf(2).cacheKey());
    EXPECT_NE(iconOf(0).cacheKey(), iconOf(1).cacheKey());
    EXPECT_FALSE(model.index(3, 0).data(Qt::DecorationRole).isValid());
    // The picture belongs to the name column; the neighbouring cell of a row that has one must
    // give no decoration.
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).isValid());

    // A renamed item may change type: one change of the name cell's picture.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetIcon(0, blueIcon);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(iconOf(0).cacheKey(), iconOf(1).cacheKey());
}

// Brushes that tell 56 and 57 apart and count the colours made.
class TwoBrushes final : public IThemeBrushes
{
public:
    bool Available() const override { return true; }
    // The four numbers are read as red, green, blue and alpha: {0, 0, 1, 1} is expected below as
    // the opaque blue QColor(0, 0, 255). Read with alpha first, it would be a fully transparent
    // colour.
    std::vector<float> Components(int brush) const override
    {
        ++calls;
        if (brush == 56)
            return {1.0f, 1.0f, 1.0f, 1.0f};
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    // Mutable, because Components is const and still has to count.
    mutable int calls = 0;
};

// Rows 0, 2 and 4 must be white, rows 1 and 3 blue, in each of the five columns. The 25 cells are
// read row by row and may cost five calls, so a row's colour has to be kept while its cells are
// painted.
TEST(ItemListModelCells, EvenRowsBrush56OddRowsBrush57EveryColumnAlike)
{
    TwoBrushes brushes;
    SetThemeBrushes(&brushes);
    ItemListModel model;
    Fill(model, QStringLiteral("abcde"));
    for (int r = 0; r < 5; ++r) {
        const QColor expected = r % 2 == 0 ? QColor(255, 255, 255) : QColor(0, 0, 255);
        for (int c = 0; c < 5; ++c) {
            const QBrush brush = model.index(r, c).data(Qt::BackgroundRole).value<QBrush>();
            EXPECT_EQ(brush.color(), expected) << r << "," << c;
        }
    }
    // Painted cell after cell, a row costs one colour.
    EXPECT_EQ(brushes.calls, 5);
    // The brushes are a local object set for the whole process, so they are taken back before they
    // go out of scope; a later test would otherwise paint through a dangling pointer. No fatal
    // check stands in this body, so the line is reached after failures too.
    SetThemeBrushes(nullptr);
}

// ---- duplicate rule --------------------------------------------------------

struct DuplicateCase
{
    std::string name;
    QString path;
    // True when the path is one of the fixture's four rows; the same value turned round is what
    // AppendRow must return.
    bool listed;
};

// The list is built anew for each case, which matters because a case whose path is not listed adds
// a row of its own. The rows cover a file, a folder, an item under the root and a name with a
// letter outside ASCII.
class DuplicateRuleTest : public ::testing::TestWithParam<DuplicateCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_model.AppendRow(MakeRow(QStringLiteral("/home/ann"), QStringLiteral("Report.txt"))));
        ASSERT_TRUE(m_model.AppendRow(MakeRow(QStringLiteral("/home/ann"), QStringLiteral("Photos"))));
        ASSERT_TRUE(m_model.AppendRow(MakeRow(QString(), QStringLiteral("top.txt"))));
        ASSERT_TRUE(m_model.AppendRow(MakeRow(QStringLiteral("/home/ann"), QStringLiteral("Ärger.txt"))));
    }
    ItemListModel m_model;
};

TEST_P(DuplicateRuleTest, PathIsListedOrNot)
{
    const DuplicateCase& c = GetParam();
    EXPECT_EQ(m_model.ContainsPath(c.path), c.listed);

    // Appending a row for the same item follows the same rule.
    const int slash = int(c.path.endsWith(u'/') ? c.path.size() - 1 : c.path.size());
    // Takes off the one slash a folder path may end with: "/home/ann/Photos/" has 17 characters
    // and the first 16 are kept.
    const QString path = c.path.left(slash);
    // The last slash parts folder from name. In "/home/ann/Photos" it is at 9, which gives
    // "/home/ann" and "Photos"; in "/top.txt" it is at 0, which gives the empty folder used for
    // the root.
    const int cut = int(path.lastIndexOf(u'/'));
    const bool added = m_model.AppendRow(MakeRow(path.left(cut), path.mid(cut + 1)));
    EXPECT_EQ(added, !c.listed);
}

// Besides letter case and slashes, the cases make sure that whole paths are compared.
// "Report.txt.bak" only begins like a listed path, and "/home/ann" holds listed items without
// being listed itself.
INSTANTIATE_TEST_SUITE_P(
    Paths, DuplicateRuleTest,
    ::testing::Values(DuplicateCase{"SamePath", QStringLiteral("/home/ann/Report.txt"), true},
                      // Other letter case is another path: for rows not made from the
                      // disk, paths are all there is to tell items apart.
                      DuplicateCase{"OtherLetterCase", QStringLiteral("/HOME/ann/report.TXT"), false},
                      DuplicateCase{"FolderWithTrailingSlash", QStringLiteral("/home/ann/Photos/"), true},
                      DuplicateCase{"FolderWithoutSlash", QStringLiteral("/home/ann/Photos"), true},
                      DuplicateCase{"FolderInOtherCase", QStringLiteral("/home/ann/PHOTOS"), false},
                      DuplicateCase{"ItemUnderTheRoot", QStringLiteral("/top.txt"), true},
                      DuplicateCase{"ItemUnderTheRootInOtherCase", QStringLiteral("/TOP.txt"), false},
                      DuplicateCase{"Accented", QStringLiteral("/home/ann/Ärger.txt"), true},
                      DuplicateCase{"AccentedOtherCase", QStringLiteral("/home/ann/äRGER.TXT"), false},
                      DuplicateCase{"LongerName", QStringLiteral("/home/ann/Report.txt.bak"), false},
                      DuplicateCase{"TheFolderItself", QStringLiteral("/home/ann"), false},
                      DuplicateCase{"SameNameOtherFolder", QStringLiteral("/home/bob/Report.txt"), false},
                      DuplicateCase{"RootFolderNameClash", QStringLiteral("/top.txt.old"), false}),
    CaseName<DuplicateCase>);

// "/a/b//" loses one slash and becomes "/a/b/", which is still not the listed "/a/b".
TEST(ItemListModelDuplicates, OnlyOneTrailingSlashIsDropped)
{
    ItemListModel model;
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/a"), QStringLiteral("b"))));
    EXPECT_TRUE(model.ContainsPath(QStringLiteral("/a/b/")));
    EXPECT_FALSE(model.ContainsPath(QStringLiteral("/a/b//")));
}

TEST(ItemListModelDuplicates, RefusedRowAddsNothingAndSignalsNothing)
{
    ItemListModel model;
    Fill(model, QStringLiteral("ab"));
    // The spy is made after Fill, so it counts only what the refused row causes.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    EXPECT_FALSE(model.AppendRow(MakeRow(QStringLiteral("/data"), QStringLiteral("a.txt"))));
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(inserted.size(), 0);
}

TEST(ItemListModelDuplicates, FirstRowOfAnEmptyList)
{
    ItemListModel model;
    EXPECT_FALSE(model.ContainsPath(QStringLiteral("/data/a.txt")));
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), QStringLiteral("a.txt"))));
    EXPECT_EQ(model.Count(), 1);
    EXPECT_EQ(model.PathOf(0), QStringLiteral("/data/a.txt"));
}

// Of the six names, "a.txt" is listed already and the second "c.txt" repeats one from the batch
// itself, so four are left. They become rows 1 to 4 in the order given, and "C.txt" counts as a
// path of its own.
TEST(ItemListModelDuplicates, BatchIsOneInsertionInOrderWithoutDuplicates)
{
    ItemListModel model;
    Fill(model, QStringLiteral("a"));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    std::vector<ItemRow> batch;
    for (const char* name : {"c.txt", "a.txt", "b.txt", "C.txt", "c.txt", "d.txt"})
        batch.push_back(MakeRow(QStringLiteral("/data"), QString::fromLatin1(name)));

    EXPECT_EQ(model.AppendRows(std::move(batch)), 4);
    EXPECT_EQ(Order(model), QStringLiteral("acbCd"));
    // Fatal, because the next lines read the first signal. Its arguments are the parent, the first
    // row and the last row.
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 4);
    // An empty batch must return before it announces an insertion, since no range of rows
    // describes one.
    EXPECT_EQ(model.AppendRows({}), 0);
    EXPECT_EQ(inserted.size(), 1);
}

// ---- the index stays true ----------------------------------------------------

TEST(ItemListModelIndex, RemovingNonAdjacentRowsKeepsTheOthersInOrder)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abcdef"));
    // The numbers all mean rows as they are before the call. Sorted, with the second 1, the 99 and
    // the -1 left out, they are 1, 3 and 4, which are b, d and e.
    model.RemoveRowsAt({4, 1, 3, 1, 99, -1});
    EXPECT_EQ(Order(model), QStringLiteral("acf"));
    for (const char* gone : {"b", "d", "e"})
        EXPECT_FALSE(model.ContainsPath(DataPath(QString::fromLatin1(gone)))) << gone;
    for (const char* kept : {"a", "c", "f"})
        EXPECT_TRUE(model.ContainsPath(DataPath(QString::fromLatin1(kept)))) << kept;

    // A removed item can be listed again.
    EXPECT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), QStringLiteral("D.txt"))));
    EXPECT_EQ(Order(model), QStringLiteral("acfD"));
}

// Rows 3, 1 and 2 are given out of order yet form the run 1 to 3, so the views must hear of one
// removal with that range and of no layout change.
TEST(ItemListModelIndex, RemovingARunOfRowsIsOneRemoval)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abcde"));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    model.RemoveRowsAt({3, 1, 2});
    EXPECT_EQ(Order(model), QStringLiteral("ae"));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(removed[0][2].toInt(), 3);
    EXPECT_EQ(layout.size(), 0);
}

TEST(ItemListModelIndex, RemovingNothingSignalsNothing)
{
    ItemListModel model;
    Fill(model, QStringLiteral("ab"));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.RemoveRowsAt({});
    // With two rows, 2 is the first number past the end and -1 lies before the start, so nothing
    // is left to remove.
    model.RemoveRowsAt({2, -1});
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(model.Count(), 2);

    ItemListModel empty;
    empty.RemoveRowsAt({0});
    empty.Clear();
    EXPECT_EQ(empty.Count(), 0);
}

TEST(ItemListModelIndex, SelectionAndPersistentIndexesFollowTheKeptRows)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abcdef"));
    QItemSelectionModel selection(&model);
    selection.select(model.index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QPersistentModelIndex c(model.index(2, 3));

    // Removing a and d moves c from row 2 to row 1, with one removed row above it, and f from row
    // 5 to row 3, with two above it. Both the persistent index and the selection have to make
    // these moves, and the column stays as it was.
    model.RemoveRowsAt({0, 3});
    EXPECT_EQ(Order(model), QStringLiteral("bcef"));
    ASSERT_TRUE(c.isValid());
    EXPECT_EQ(c.row(), 1);
    EXPECT_EQ(c.column(), 3);
    EXPECT_TRUE(selection.isRowSelected(3, {}));
    EXPECT_EQ(selection.selectedRows().size(), 1);
}

// One cell is told as changed, and the index swaps one path for the other: "z.txt" is now refused
// as a duplicate, while "a.txt" is free and can be added again.
TEST(ItemListModelIndex, RenamedRowFreesItsOldPathAndHoldsItsNewOne)
{
    ItemListModel model;
    Fill(model, QStringLiteral("ab"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetOriginalName(0, QStringLiteral("z.txt"), std::nullopt);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(0, 0));

    EXPECT_FALSE(model.ContainsPath(DataPath(QStringLiteral("a"))));
    EXPECT_TRUE(model.ContainsPath(DataPath(QStringLiteral("z"))));
    EXPECT_FALSE(model.AppendRow(MakeRow(QStringLiteral("/data"), QStringLiteral("z.txt"))));
    EXPECT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), QStringLiteral("a.txt"))));
    EXPECT_EQ(Order(model), QStringLiteral("zba"));
}

// The index tells letter case apart, so a rename that changes only the case must drop the old
// spelling as well. The removal at the end shows that the new one is freed in turn.
TEST(ItemListModelIndex, CaseOnlyRenameListsTheNewSpellingOnly)
{
    ItemListModel model;
    Fill(model, QStringLiteral("a"));
    model.SetOriginalName(0, QStringLiteral("A.TXT"), std::nullopt);
    EXPECT_TRUE(model.ContainsPath(QStringLiteral("/data/A.TXT")));
    EXPECT_FALSE(model.ContainsPath(DataPath(QStringLiteral("a"))));
    model.RemoveRowsAt({0});
    EXPECT_FALSE(model.ContainsPath(QStringLiteral("/data/A.TXT")));
}

TEST(ItemListModelIndex, TwoRowsRenamedToOnePathCountTwice)
{
    // The run can give a row a name another row rebuilds to (the second
    // row's item was renamed away meanwhile); removing one keeps the other.
    ItemListModel model;
    // Rows 0 and 1 both come to stand for "/data/b.txt". An index that merely forgot the path at
    // the first removal would deny it while row 0 still holds it.
    Fill(model, QStringLiteral("ab"));
    model.SetOriginalName(0, QStringLiteral("b.txt"), std::nullopt);
    model.RemoveRowsAt({1});
    EXPECT_TRUE(model.ContainsPath(DataPath(QStringLiteral("b"))));
    model.RemoveRowsAt({0});
    EXPECT_FALSE(model.ContainsPath(DataPath(QStringLiteral("b"))));
}

TEST(ItemListModelIndex, MovesAndSortsLeaveEveryPathListed)
{
    ItemListModel model;
    Fill(model, QStringLiteral("dbeac"));
    // Rows 0 and 1, d and b, go before row 5, which is past the last row: "dbeac" becomes "eacdb".
    ASSERT_TRUE(model.moveRows({}, 0, 2, {}, 5));
    EXPECT_EQ(Order(model), QStringLiteral("eacdb"));
    // The Size column is sorted by, but the order that results is that of the original names.
    model.sort(ItemListModel::Size, Qt::AscendingOrder);
    EXPECT_EQ(Order(model), QStringLiteral("abcde"));
    for (const QChar c : QStringLiteral("abcde"))
        EXPECT_TRUE(model.ContainsPath(DataPath(QString(c)))) << c.toLatin1();

    // Removing after the reorder frees exactly the removed row's path.
    model.RemoveRowsAt({1});
    EXPECT_FALSE(model.ContainsPath(DataPath(QStringLiteral("b"))));
    EXPECT_TRUE(model.ContainsPath(DataPath(QStringLiteral("e"))));
    EXPECT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), QStringLiteral("b.txt"))));
}

// Draws one of six kinds of change and makes it, as the user and the run
// make them: rows made by makeRow added, two rows removed, one moved, all
// sorted, or one renamed to one of names names. The sixth kind is the
// caller's: for it nothing is changed and false returned.
bool RandomChange(ItemListModel& model, QRandomGenerator& random, const std::function<ItemRow()>& makeRow,
                  int names)
{
    // The number of rows before the change; every draw below is bounded by it.
    const int n = model.Count();
    switch (random.bounded(6)) {
    case 0: {
        std::vector<ItemRow> batch;
        // The draw gives 0 to 3 and the loop counts down to 0 with it included, so a batch has one
        // to four rows. Some may be duplicates, which AppendRows leaves out.
        for (int k = int(random.bounded(4)); k >= 0; --k)
            batch.push_back(makeRow());
        model.AppendRows(std::move(batch));
        break;
    }
    // Each draw runs from 0 to n, so it can name the row just past the end, and the two can be the
    // same row. An empty model gets row 0 twice, which must do nothing.
    case 1: model.RemoveRowsAt({int(random.bounded(n + 1)), int(random.bounded(n + 1))}); break;
    case 2:
        // With fewer than two rows there is nothing to move, and the draw for the source would
        // have an empty range. Destinations run up to n, past the last row, and some name the
        // row's own place; the refusal of those is ignored on purpose.
        if (n > 1)
            model.moveRows({}, int(random.bounded(n - 1)), 1, {}, int(random.bounded(n + 1)));
        break;
    case 3: model.sort(0, random.bounded(2) == 0 ? Qt::AscendingOrder : Qt::DescendingOrder); break;
    case 4:
        // The new name is drawn without asking whether it is taken, so two rows of one folder can
        // come to have the same path, the case in which the index has to count.
        if (n > 0)
            model.SetOriginalName(int(random.bounded(n)), QStringLiteral("n%1").arg(random.bounded(names)),
                                  std::nullopt);
        break;
    default: return false;
    }
    return true;
}

// The index knows rows by their numbers: through any mix of adds, removals,
// moves, sorts and renames it must answer as a look at every row would, and
// a rename after rows moved must free the renamed row's old path only.
TEST(ItemListModelIndex, AnswersAsEveryRowWouldThroughAnyMixOfChanges)
{
    ItemListModel model;
    // The fixed seed draws the same mix on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    const auto pathOf = [](int folder, int name) { return QStringLiteral("/f%1/n%2").arg(folder).arg(name); };
    // Works out the truth the slow way, from the path of every row, and compares it with the index
    // for all 36 paths that 3 folders and 12 names can make. Asking for the ones not listed finds
    // paths left behind as well as paths lost.
    const auto check = [&] {
        QSet<QString> listed;
        for (int r = 0; r < model.Count(); ++r)
            listed.insert(model.PathOf(r));
        for (int folder = 0; folder < 3; ++folder) {
            for (int name = 0; name < 12; ++name) {
                const QString path = pathOf(folder, name);
                ASSERT_EQ(model.ContainsPath(path), listed.contains(path)) << path.toStdString();
            }
        }
    };
    // So few folders and names make duplicates frequent, so that refusals and shared paths turn up
    // often during the 600 steps.
    const auto makeRow = [&] {
        return MakeRow(QStringLiteral("/f%1").arg(random.bounded(3)),
                       QStringLiteral("n%1").arg(random.bounded(12)));
    };
    for (int step = 0; step < 600; ++step) {
        // False means that the sixth kind was drawn, and here that is the removal of one row,
        // which may lie just past the end.
        if (!RandomChange(model, random, makeRow, 12))
            model.RemoveRowsAt({int(random.bounded(model.Count() + 1))});
        check();
        // A fatal check inside the lambda leaves only the lambda, so the test has to look for the
        // failure and stop here. Otherwise each later step would report it again.
        if (HasFailure())
            return;
    }
}

// After the run renamed a folder, the rows of the items inside it, at any
// depth, take its new path: their Folder cells, their tips and the index.
TEST(ItemListModelFolders, RowsInsideAMovedFolderTakeItsNewPath)
{
    ItemListModel model;
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/d"), QStringLiteral("a"))));
    // The row of the folder itself. Its path is "/d" but its Folder cell is empty, so MoveFolder
    // must leave it alone: it reaches only rows whose folder is the moved one or lies inside it.
    ASSERT_TRUE(model.AppendRow(MakeRow(QString(), QStringLiteral("d"))));
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/d/e/f"), QStringLiteral("c"))));
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/dx"), QStringLiteral("d"))));
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/d/e"), QStringLiteral("b"))));
    // "-" sorts just before "/", so this folder falls between "/d" and "/d/e" in plain text order.
    // A search that treats them as one unbroken run would wrongly take it along.
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/d-e"), QStringLiteral("e"))));
    // "0" sorts right after "/": a folder named like the moved one plus more
    // letters lies just past the folders inside it.
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/d0"), QStringLiteral("b2"))));
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/d0/h"), QStringLiteral("c2"))));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.MoveFolder(QStringLiteral("/d"), QStringLiteral("/n"));

    QStringList paths;
    for (int r = 0; r < model.Count(); ++r)
        paths.append(model.PathOf(r));
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/n/a"), QStringLiteral("/d"), QStringLiteral("/n/e/f/c"),
                                  QStringLiteral("/dx/d"), QStringLiteral("/n/e/b"), QStringLiteral("/d-e/e"),
                                  QStringLiteral("/d0/b2"), QStringLiteral("/d0/h/c2")}));
    EXPECT_EQ(model.index(4, ItemListModel::Folder).data().toString(), QStringLiteral("/n/e"));
    EXPECT_EQ(model.index(4, ItemListModel::OriginalName).data(Qt::ToolTipRole).toString(),
              QStringLiteral("/n/e"));
    // Rows 0, 2 and 4 changed. One signal has to cover them all, and the checks below allow it to
    // span more rows than needed but not fewer.
    ASSERT_EQ(changed.size(), 1);
    const QModelIndex top = changed[0][0].value<QModelIndex>();
    const QModelIndex bottom = changed[0][1].value<QModelIndex>();
    EXPECT_LE(top.row(), 0);
    EXPECT_GE(bottom.row(), 4);
    EXPECT_EQ(bottom.column(), int(ItemListModel::Folder));
    EXPECT_TRUE(model.ContainsPath(QStringLiteral("/n/e/f/c")));
    EXPECT_FALSE(model.ContainsPath(QStringLiteral("/d/e/f/c")));
    // "/d/e/b" was given up when its row moved to "/n/e/b", so the same path can be listed anew.
    EXPECT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/d/e"), QStringLiteral("b"))));

    // Rows sorted, added and removed since are found all the same.
    model.sort(ItemListModel::OriginalName, Qt::DescendingOrder);
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/n/e"), QStringLiteral("g"))));
    // Sorted by name downwards, "e" of "/d-e" comes first, so that is the row removed here and the
    // one missing from the set below.
    model.RemoveRowsAt({0});
    // A change of letter case only. It reaches b and c from before the sort and g, which was added
    // after it, but not "/d/e/b", which lies in another folder.
    model.MoveFolder(QStringLiteral("/n/e"), QStringLiteral("/n/E"));
    QSet<QString> moved;
    for (int r = 0; r < model.Count(); ++r)
        moved.insert(model.PathOf(r));
    EXPECT_EQ(moved, (QSet<QString>{QStringLiteral("/n/a"), QStringLiteral("/d"), QStringLiteral("/n/E/f/c"),
                                    QStringLiteral("/dx/d"), QStringLiteral("/n/E/b"),
                                    QStringLiteral("/d/e/b"), QStringLiteral("/n/E/g"),
                                    QStringLiteral("/d0/b2"), QStringLiteral("/d0/h/c2")}));

    // A folder nothing is listed in changes nothing.
    changed.clear();
    model.MoveFolder(QStringLiteral("/nothing"), QStringLiteral("/else"));
    EXPECT_TRUE(changed.isEmpty());
}

// While the notices are held, renamed rows, moved folders and new icons
// are told as one change of the rows they span: when asked, and when the
// last hold ends. The cells hold their new texts at once.
TEST(ItemListModelNotices, HeldChangesAreToldAsOneSpanWhenAskedAndAtTheEnd)
{
    ItemListModel model;
    // In Fatal mode the checker ends the run as soon as the model's signals and its contents
    // disagree, holds included.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Fill(model, QStringLiteral("abcd"));
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/d"), QStringLiteral("e"))));
    ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), QStringLiteral("f.txt"))));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The first and last cell of the k-th change told. The caller makes sure first that there is
    // one.
    const auto span = [&](qsizetype k) {
        return std::pair{changed[k][0].value<QModelIndex>(), changed[k][1].value<QModelIndex>()};
    };

    // Until the release, the rename of row 3, the folder move that reaches row 4 and the icon of
    // row 1 are only noted. Their span is rows 1 to 4, and every column is covered because the
    // changes lie in different ones.
    model.HoldChangeNotices();
    model.SetOriginalName(3, QStringLiteral("x.txt"), std::nullopt);
    model.MoveFolder(QStringLiteral("/d"), QStringLiteral("/n"));
    model.SetIcon(1, model.AddIcon(QIcon()));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(model.index(3, ItemListModel::OriginalName).data().toString(), QStringLiteral("x.txt"));
    EXPECT_EQ(model.index(4, ItemListModel::Folder).data().toString(), QStringLiteral("/n"));

    model.TellHeldChanges();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(span(0), std::pair(model.index(1, 0), model.index(4, ItemListModel::ColumnCount - 1)));
    // Telling empties what was noted, so asking again with nothing new sends no signal.
    model.TellHeldChanges();
    EXPECT_EQ(changed.size(), 1);

    // Rows gone since they changed are not told.
    model.SetOriginalName(5, QStringLiteral("y.txt"), std::nullopt);
    model.SetOriginalName(2, QStringLiteral("z.txt"), std::nullopt);
    // Rows 2 and 5 have changed by now and rows 4 and 5 go, so of the span 2 to 5 only rows 2 and
    // 3 are still there to be told.
    model.RemoveRowsAt({4, 5});
    changed.clear();
    // Holds nest: the outer one holds on.
    model.HoldChangeNotices();
    model.ReleaseChangeNotices();
    EXPECT_TRUE(changed.isEmpty());
    model.ReleaseChangeNotices();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(span(0), std::pair(model.index(2, 0), model.index(3, ItemListModel::ColumnCount - 1)));

    // No longer held: each change is told at once.
    model.SetOriginalName(0, QStringLiteral("w.txt"), std::nullopt);
    // The second signal since the list of changes was cleared, and it names one cell instead of
    // whole rows.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(span(1), std::pair(model.index(0, 0), model.index(0, 0)));
}

// Through any mix of adds, removals, moves, sorts and renames, the rows a
// folder's move reaches are exactly those a look at every row finds, and the
// index stays true.
TEST(ItemListModelFolders, MoveReachesWhatALookAtEveryRowWouldFind)
{
    ItemListModel model;
    QRandomGenerator random(11);
    // The names are chosen for their place around the slash: "." comes just before it and "0" just
    // after it, while "/ab" merely begins with the same letter. None of the three is inside "/a".
    const QStringList folders = {QStringLiteral("/a"),  QStringLiteral("/a/s"),  QStringLiteral("/a/s/t"),
                                 QStringLiteral("/b"),  QStringLiteral("/b/s"),  QStringLiteral("/ab"),
                                 QStringLiteral("/a0"), QStringLiteral("/a0/s"), QStringLiteral("/a.")};
    const auto pick = [&] { return folders[qsizetype(random.bounded(int(folders.size())))]; };
    const auto makeRow = [&] { return MakeRow(pick(), QStringLiteral("n%1").arg(random.bounded(6))); };
    for (int step = 0; step < 800; ++step) {
        // The sixth kind is a folder move here. The folders are drawn freely, so both can be the
        // same, the target can lie inside the source, and the source may hold no row at all.
        if (!RandomChange(model, random, makeRow, 6)) {
            const int n = model.Count();
            const QString from = pick();
            const QString to = pick();
            QStringList expected;
            // Worked out before the move, as the rows change with it. From "/a" to "/b", the
            // folder "/a/s" keeps its part from position 2 on, "/s", and becomes "/b/s", while
            // "/ab" fails the test for "/a/" and stays.
            for (int r = 0; r < n; ++r) {
                const QString& folder = model.Row(r).folder;
                const bool inside = folder == from || folder.startsWith(from + u'/');
                expected.append((inside ? to + folder.mid(from.size()) : folder) + u'/'
                                + model.Row(r).originalName);
            }
            model.MoveFolder(from, to);
            for (int r = 0; r < n; ++r)
                ASSERT_EQ(model.PathOf(r), expected[r]) << "step " << step << " row " << r;
        }
        // Done after each step, whatever its kind, so an index broken by an add or a sort is
        // noticed at that step and not only at the next folder move.
        for (int r = 0; r < model.Count(); ++r)
            ASSERT_TRUE(model.ContainsPath(model.PathOf(r))) << "step " << step;
    }
}

struct RenamesCase
{
    std::string name;
    int renamed; // of 200 rows
};

class RenamesReachTheIndex : public ::testing::TestWithParam<RenamesCase>
{
protected:
    // Three digits, as in "n007.txt", make the order by name the same as the order by number. The
    // new names start with "r", so they never equal an old one.
    static QString Name(int i) { return QStringLiteral("n%1.txt").arg(i, 3, 10, QChar(u'0')); }
    static QString NewName(int i) { return QStringLiteral("r%1.txt").arg(i, 3, 10, QChar(u'0')); }

    // Looks at the rows themselves and not at the index under test, and gives -1 when no row has
    // the name. Rows are looked up again by name because sorting changes their numbers.
    int RowNamed(const QString& name) const
    {
        for (int r = 0; r < model.Count(); ++r) {
            if (model.Row(r).originalName == name)
                return r;
        }
        return -1;
    }

    // Every row's path is listed, and no path that no row rebuilds to.
    void ExpectIndexTrue(const QStringList& everNamed) const
    {
        QSet<QString> held;
        for (int r = 0; r < model.Count(); ++r)
            held.insert(model.PathOf(r));
        for (const QString& name : everNamed) {
            const QString path = QStringLiteral("/data/") + name;
            EXPECT_EQ(model.ContainsPath(path), held.contains(path)) << name.toStdString();
        }
    }

    ItemListModel model;
};

// A run renames row after row and the user may sort, remove and add rows
// meanwhile: the index is true whenever it is asked, whether it takes the
// renames one by one or, when they are many, is made afresh.
TEST_P(RenamesReachTheIndex, WheneverItIsAsked)
{
    QStringList everNamed;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), Name(i))));
        everNamed << Name(i) << NewName(i);
    }
    everNamed << QStringLiteral("swap.txt") << QStringLiteral("added.txt");
    const int renamed = GetParam().renamed;
    // The three thirds and halves fall on different steps: with 6 renames the sort comes at step
    // 2, the trade at 3 and the removal at 4; with 150 they come at 50, 75 and 100.
    for (int i = 0; i < renamed; ++i) {
        model.SetOriginalName(RowNamed(Name(i)), NewName(i), std::nullopt);
        if (i == renamed / 3)
            model.sort(ItemListModel::OriginalName, Qt::DescendingOrder);
        if (i == renamed / 2) {
            // Two rows trade names through a third before the index is asked.
            const int a = RowNamed(NewName(0));
            // Row 199 still has its first name, since no case renames more than 199 rows and the
            // last step is 198. Renames move no row, so both numbers hold through the three that
            // follow.
            const int b = RowNamed(Name(199));
            model.SetOriginalName(a, QStringLiteral("swap.txt"), std::nullopt);
            model.SetOriginalName(b, NewName(0), std::nullopt);
            model.SetOriginalName(a, Name(199), std::nullopt);
            // After the trade the second row holds the first one's new name, so adding it must be
            // refused, and "swap.txt", held only in between, must be free again.
            EXPECT_FALSE(model.AppendRow(MakeRow(QStringLiteral("/data"), NewName(0))));
            EXPECT_FALSE(model.ContainsPath(QStringLiteral("/data/swap.txt")));
        }
        if (i == 2 * renamed / 3) {
            // The row just renamed goes before the index has taken its name.
            model.RemoveRowsAt({RowNamed(NewName(i))});
            // Three answers right after the removal: a path never listed is taken, the name given
            // one step earlier is still refused, and the old name of the removed row is free.
            EXPECT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), QStringLiteral("added.txt"))));
            EXPECT_FALSE(model.AppendRow(MakeRow(QStringLiteral("/data"), NewName(i - 1))));
            EXPECT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), Name(i))));
        }
    }
    ExpectIndexTrue(everNamed);
    model.RemoveRowsAt({0, 1, 2});
    ExpectIndexTrue(everNamed);
    // With no rows left, every name ever used must be denied.
    model.Clear();
    ExpectIndexTrue(everNamed);
}

// One case with few renames, one with many, and one that renames all but the last row, whose first
// name the trade in the middle needs.
INSTANTIATE_TEST_SUITE_P(Cases, RenamesReachTheIndex,
                         ::testing::Values(RenamesCase{"AFew", 6}, RenamesCase{"Many", 150},
                                           RenamesCase{"Every", 199}),
                         CaseName<RenamesCase>);

TEST(ItemListModelIndex, ClearEmptiesTheIndex)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abc"));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.Clear();
    EXPECT_EQ(model.Count(), 0);
    // Clearing three rows is told as one removal, not as three.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_FALSE(model.ContainsPath(DataPath(QStringLiteral("a"))));
    EXPECT_TRUE(model.AppendRow(MakeRow(QStringLiteral("/data"), QStringLiteral("a.txt"))));
}

// ---- moving rows ------------------------------------------------------------

struct MoveCase
{
    std::string name;
    // The destination is a row number as counted before the move, and the rows land in front of
    // it. In a list of five it may be 0 to 5, where 5 means the end.
    int source, count, destination;
    // What moveRows must return; when it is false, the order has to stay and no signal may be
    // sent.
    bool moved;
    QString order;
};

class MoveRowsTest : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveRowsTest, RowsLandBeforeTheDestination)
{
    const MoveCase& c = GetParam();
    ItemListModel model;
    Fill(model, QStringLiteral("abcde"));
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    EXPECT_EQ(model.moveRows({}, c.source, c.count, {}, c.destination), c.moved);
    EXPECT_EQ(Order(model), c.order);
    EXPECT_EQ(moved.size(), c.moved ? 1 : 0);
}

// "TwoDown" takes b and c, rows 1 and 2, and puts them before row 4, which is e: "adbce". For
// those two rows, the destinations 2 and 3 leave them where they are, so both are refused, as is a
// range or a destination that leaves the list.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveRowsTest,
    ::testing::Values(MoveCase{"FirstToEnd", 0, 1, 5, true, QStringLiteral("bcdea")},
                      MoveCase{"LastToTop", 4, 1, 0, true, QStringLiteral("eabcd")},
                      MoveCase{"TwoDown", 1, 2, 4, true, QStringLiteral("adbce")},
                      MoveCase{"TwoUp", 3, 2, 1, true, QStringLiteral("adebc")},
                      MoveCase{"OntoItself", 1, 2, 2, false, QStringLiteral("abcde")},
                      MoveCase{"JustBelowItself", 1, 2, 3, false, QStringLiteral("abcde")},
                      MoveCase{"PastTheEnd", 4, 2, 0, false, QStringLiteral("abcde")},
                      MoveCase{"DestinationBeyond", 0, 1, 6, false, QStringLiteral("abcde")},
                      MoveCase{"NothingToMove", 0, 0, 3, false, QStringLiteral("abcde")}),
    CaseName<MoveCase>);

// The list is flat, so a row has no children, and a move from beneath one is refused even though
// its numbers would fit the top level.
TEST(ItemListModelMove, NoChildRowsToMove)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abc"));
    EXPECT_FALSE(model.moveRows(model.index(0, 0), 0, 1, {}, 3));
    EXPECT_EQ(Order(model), QStringLiteral("abc"));
}

// ---- sorting ----------------------------------------------------------------

TEST(ItemListModelSort, AnyColumnSortsByOriginalNameIgnoringCase)
{
    for (int column = 0; column < 5; ++column) {
        ItemListModel model;
        // A.txt and a.TXT are one path in one folder: they come from two.
        for (const auto& [folder, name] :
             {std::pair{"/s", "b.txt"}, std::pair{"/s", "A.txt"}, std::pair{"/t", "a.TXT"}}) {
            ItemRow row = MakeRow(QString::fromLatin1(folder), QString::fromLatin1(name));
            // The other cells sort the opposite way, so a sort by them shows.
            row.length = QString::fromLatin1(name).startsWith(u'b') ? 1024 : 9 * 1024;
            ASSERT_TRUE(model.AppendRow(row));
        }
        // "A.txt" and "a.TXT" are equal when case is ignored, so they keep the order in which they
        // were added. By size, the 1024 bytes of b would come first, so a sort by the clicked
        // column would show.
        model.sort(column, Qt::AscendingOrder);
        EXPECT_EQ(model.Row(0).originalName, QStringLiteral("A.txt")) << column;
        EXPECT_EQ(model.Row(1).originalName, QStringLiteral("a.TXT")) << column;
        EXPECT_EQ(model.Row(2).originalName, QStringLiteral("b.txt")) << column;
    }
}

TEST(ItemListModelSort, DescendingKeepsEqualNamesInTheirOrder)
{
    ItemListModel model;
    for (const auto& [folder, name] :
         {std::pair{"/s", "A.txt"}, std::pair{"/s", "b.txt"}, std::pair{"/t", "a.TXT"}, std::pair{"/s", "C"}})
        ASSERT_TRUE(model.AppendRow(MakeRow(QString::fromLatin1(folder), QString::fromLatin1(name))));
    // Turning an ascending result round would put "a.TXT" before "A.txt". Sorting downwards must
    // still leave equal names in the order they had.
    model.sort(0, Qt::DescendingOrder);
    QStringList names;
    for (int r = 0; r < model.Count(); ++r)
        names << model.Row(r).originalName;
    EXPECT_EQ(names, (QStringList{QStringLiteral("C"), QStringLiteral("b.txt"), QStringLiteral("A.txt"),
                                  QStringLiteral("a.TXT")}));
}

TEST(ItemListModelSort, SelectionFollowsTheRowsThroughOneLayoutChange)
{
    ItemListModel model;
    Fill(model, QStringLiteral("dbca"));
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Views and selections store their places at this signal and fetch them anew at layoutChanged,
    // so both must come, once each. A reset would drop the selection instead.
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.sort(4, Qt::AscendingOrder);
    EXPECT_EQ(Order(model), QStringLiteral("abcd"));
    EXPECT_EQ(about.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(reset.size(), 0);
    // d and c were selected; now rows 3 and 2.
    EXPECT_TRUE(selection.isRowSelected(3, {}));
    EXPECT_TRUE(selection.isRowSelected(2, {}));
    EXPECT_FALSE(selection.isRowSelected(0, {}));
    EXPECT_FALSE(selection.isRowSelected(1, {}));
}

// No layout change may be told when no row moves, so the views are spared the work of following
// one.
TEST(ItemListModelSort, SortedListChangesNothing)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abc"));
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(changed.size(), 0);
}

TEST(ItemListModelSort, NoColumnMeansNoSort)
{
    ItemListModel model;
    Fill(model, QStringLiteral("cab"));
    // A column of -1 is how a Qt header says that no column is sorted by, so the rows must stay in
    // the order the user gave them.
    model.sort(-1, Qt::AscendingOrder);
    model.sort(-1, Qt::DescendingOrder);
    EXPECT_EQ(Order(model), QStringLiteral("cab"));
}

// ---- previews -----------------------------------------------------------------

TEST(ItemListModelPreview, NewNamesAreOneChangeOfTheRenameColumn)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abcde"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);

    // Only rows 1 and 3 get a new text; the others receive the name they already show. The one
    // signal must cover rows 1 to 3 within the Rename column, and may span more rows but not
    // fewer.
    model.SetRenames({QStringLiteral("a.txt"), QStringLiteral("B"), QStringLiteral("c.txt"),
                      QStringLiteral("D"), QStringLiteral("e.txt")});
    ASSERT_EQ(changed.size(), 1);
    const QModelIndex from = changed[0][0].value<QModelIndex>();
    const QModelIndex to = changed[0][1].value<QModelIndex>();
    EXPECT_EQ(from.column(), int(ItemListModel::Rename));
    EXPECT_EQ(to.column(), int(ItemListModel::Rename));
    EXPECT_LE(from.row(), 1);
    EXPECT_GE(to.row(), 3);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(layout.size(), 0);
    EXPECT_EQ(model.Row(1).rename, QStringLiteral("B"));
    EXPECT_EQ(model.Row(3).rename, QStringLiteral("D"));
    EXPECT_EQ(model.Row(1).originalName, QStringLiteral("b.txt"));

    // The same names again change nothing.
    model.SetRenames({QStringLiteral("a.txt"), QStringLiteral("B"), QStringLiteral("c.txt"),
                      QStringLiteral("D"), QStringLiteral("e.txt")});
    EXPECT_EQ(changed.size(), 1);
}

TEST(ItemListModelPreview, ShortListChangesOnlyTheRowsItCovers)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abc"));
    // One name for three rows changes row 0 and leaves the rest. The four names given below are
    // one too many, and the last is dropped without adding a row.
    model.SetRenames({QStringLiteral("x")});
    EXPECT_EQ(model.Row(0).rename, QStringLiteral("x"));
    EXPECT_EQ(model.Row(1).rename, QStringLiteral("b.txt"));
    model.SetRenames({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    EXPECT_EQ(model.Row(2).rename, QStringLiteral("3"));
    EXPECT_EQ(model.Count(), 3);
}

TEST(ItemListModelPreview, OneRenameIsOneCell)
{
    ItemListModel model;
    Fill(model, QStringLiteral("ab"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetRename(1, QStringLiteral("new"));
    // There is no row 7, so the call has to do nothing; the count of one signal below belongs to
    // row 1 alone.
    model.SetRename(7, QStringLiteral("nothing"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(1, ItemListModel::Rename));
    EXPECT_EQ(model.Row(1).rename, QStringLiteral("new"));
}

// A cell written in place never changes a text that something else holds:
// the original name it starts out sharing, or a copy of an earlier preview.
// A text of the cell's own is written over, and the views hear nothing until
// the column is told of.
TEST(ItemListModelPreview, CellsWrittenInPlaceLeaveEveryOtherTextAlone)
{
    ItemListModel model;
    Fill(model, QStringLiteral("ab"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The cell still shares its text with the original name, so it has to get a text of its own
    // before it is written. True means that the shown name changed.
    EXPECT_TRUE(model.PutRename(0, QStringView(u"first")));
    EXPECT_EQ(model.Row(0).originalName, QStringLiteral("a.txt"));
    // This copy makes the text "first" shared, so the next write must not reuse its memory.
    const QString held = model.Row(0).rename;
    EXPECT_TRUE(model.PutRename(0, QStringView(u"second")));
    EXPECT_EQ(held, QStringLiteral("first"));
    EXPECT_EQ(model.Row(0).rename, QStringLiteral("second"));

    // Taken while no copy is held. "third" is shorter than "second" and fits in the same memory,
    // so the address must stay; constData only reads and causes no copy by itself.
    const QChar* own = model.RenameOf(0).constData();
    EXPECT_TRUE(model.PutRename(0, QStringView(u"third")));
    EXPECT_EQ(model.RenameOf(0).constData(), own);
    // The same text again returns false, so a caller can tell that nothing has to be shown anew.
    EXPECT_FALSE(model.PutRename(0, QStringView(u"third")));
    // A name given as a text: written into the cell's own text as well,
    // shared by a cell that has none.
    EXPECT_TRUE(model.PutRename(0, model.OriginalNameOf(0)));
    EXPECT_EQ(model.RenameOf(0), QStringLiteral("a.txt"));
    EXPECT_EQ(model.RenameOf(0).constData(), own);
    const QString other = QStringLiteral("b.txt, renamed");
    EXPECT_TRUE(model.PutRename(1, other));
    // Row 1 still showed the text of its original name and had none of its own, so it takes over
    // the given QString, address and all, instead of copying it.
    EXPECT_EQ(model.RenameOf(1).constData(), other.constData());
    EXPECT_FALSE(model.PutRename(2, QStringView(u"no such row")));
    // Four cell writes and no signal so far: whoever writes in place has to call RenamesChanged
    // for the rows touched, or the views go on showing the old names.
    EXPECT_EQ(changed.size(), 0);

    model.RenamesChanged(0, 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(0, ItemListModel::Rename));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(1, ItemListModel::Rename));
}

// ---- dragging rows inside the list ---------------------------------------------

std::unique_ptr<QMimeData> Drag(const ItemListModel& model, const QList<int>& rows)
{
    QModelIndexList indexes;
    for (const int r : rows) {
        // Adds every cell of a row, as a view that selects whole rows does. The model therefore
        // meets each dragged row five times and must move it once.
        for (int c = 0; c < model.columnCount(); ++c)
            indexes.append(model.index(r, c));
    }
    // mimeData hands its caller a new object, which the unique_ptr takes over.
    return std::unique_ptr<QMimeData>(model.mimeData(indexes));
}

struct DropCase
{
    std::string name;
    QList<int> dragged;
    // The row to drop in front of; -1 without a parent means the end.
    int row;
    // When it is set, the drop is onto that row, and the dragged rows land in front of it.
    int parentRow; // -1: dropped between rows
    QString order;
};

class DropRowsTest : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(DropRowsTest, DraggedRowsLandTogetherInTheirOrder)
{
    const DropCase& c = GetParam();
    ItemListModel model;
    Fill(model, QStringLiteral("abcde"));
    // Watches the drop itself, in which rows that are apart may take several moves, each of which
    // has to be announced correctly.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::unique_ptr<QMimeData> data = Drag(model, c.dragged);
    ASSERT_TRUE(data);
    const QModelIndex parent = c.parentRow >= 0 ? model.index(c.parentRow, 0) : QModelIndex();
    ASSERT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, c.row, 0, parent));
    EXPECT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, c.row, 0, parent));
    EXPECT_EQ(Order(model), c.order);
    for (const QChar l : QStringLiteral("abcde"))
        EXPECT_TRUE(model.ContainsPath(DataPath(QString(l))));
}

// "TwoApartDown" lifts a and c out of "abcde" and puts them before e, row 4 as counted before the
// drop: "bdace". "ToTheEndByNoRow" names row 4 first and still lands as "ae", because the rows
// keep their order in the list. "OntoThemselves" changes nothing and still counts as a drop that
// was taken.
INSTANTIATE_TEST_SUITE_P(
    Drops, DropRowsTest,
    ::testing::Values(DropCase{"TwoApartDown", {0, 2}, 4, -1, QStringLiteral("bdace")},
                      DropCase{"OneToTop", {3}, 0, -1, QStringLiteral("dabce")},
                      DropCase{"OntoThemselves", {1, 2, 3}, 2, -1, QStringLiteral("abcde")},
                      DropCase{"ToTheEndByNoRow", {4, 0}, -1, -1, QStringLiteral("bcdae")},
                      DropCase{"ToTheEndByRow", {0, 1}, 5, -1, QStringLiteral("cdeab")},
                      DropCase{"TwoApartUp", {1, 4}, 0, -1, QStringLiteral("beacd")},
                      DropCase{"AroundTheDropPlace", {0, 3, 4}, 2, -1, QStringLiteral("badec")},
                      DropCase{"OntoARow", {4}, -1, 1, QStringLiteral("aebcd")},
                      DropCase{"RowBeyondTheEnd", {0}, 99, -1, QStringLiteral("bcdea")}),
    CaseName<DropCase>);

TEST(ItemListModelDrop, SelectionFollowsTheDraggedRows)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abcde"));
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::unique_ptr<QMimeData> data = Drag(model, {0, 2});
    ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, 4, 0, {}));
    EXPECT_EQ(Order(model), QStringLiteral("bdace"));
    // The selected a and c have gone from rows 0 and 2 to rows 2 and 3; the count below makes sure
    // that no other row was picked up on the way.
    EXPECT_TRUE(selection.isRowSelected(2, {}));
    EXPECT_TRUE(selection.isRowSelected(3, {}));
    EXPECT_EQ(selection.selectedRows().size(), 2);
}

TEST(ItemListModelDrop, AViewRemovingTheMovedRowsFindsNothingToRemove)
{
    // A table view finishing a move drag asks the model to remove the
    // dragged rows; they were moved, not copied, so they must stay.
    ItemListModel model;
    Fill(model, QStringLiteral("abc"));
    const std::unique_ptr<QMimeData> data = Drag(model, {0});
    ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, 3, 0, {}));
    // Row 2 is where a has landed, the row a view would name when it follows the dragged one. The
    // refusal is what keeps a in the list.
    EXPECT_FALSE(model.removeRows(2, 1));
    EXPECT_EQ(Order(model), QStringLiteral("bca"));
}

TEST(ItemListModelDrop, OnlyOurOwnRowsMovedAreTaken)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abc"));
    // A second model of the same class gives data in the same format, so the format alone cannot
    // tell whose rows they are. Taking them would move this model's row 0 in place of x.
    ItemListModel other;
    Fill(other, QStringLiteral("xyz"));
    const std::unique_ptr<QMimeData> foreign = Drag(other, {0});
    const std::unique_ptr<QMimeData> ours = Drag(model, {0});
    QMimeData files;
    files.setText(QStringLiteral("file:///etc/passwd"));
    QMimeData garbage;
    // The right format with bytes that hold no rows, so the contents have to be checked as well as
    // the format's name.
    garbage.setData(model.mimeTypes().constFirst(), QByteArray("not rows"));

    EXPECT_FALSE(model.canDropMimeData(foreign.get(), Qt::MoveAction, 2, 0, {}));
    EXPECT_FALSE(model.dropMimeData(foreign.get(), Qt::MoveAction, 2, 0, {}));
    // A copy would list one path twice, which the duplicate rule forbids, so moving is the only
    // action taken.
    EXPECT_FALSE(model.canDropMimeData(ours.get(), Qt::CopyAction, 2, 0, {}));
    EXPECT_FALSE(model.dropMimeData(ours.get(), Qt::CopyAction, 2, 0, {}));
    EXPECT_FALSE(model.dropMimeData(&files, Qt::MoveAction, 2, 0, {}));
    EXPECT_FALSE(model.dropMimeData(&garbage, Qt::MoveAction, 2, 0, {}));
    EXPECT_FALSE(model.dropMimeData(nullptr, Qt::MoveAction, 2, 0, {}));
    EXPECT_EQ(Order(model), QStringLiteral("abc"));
    EXPECT_EQ(model.Count(), 3);
}

TEST(ItemListModelDrop, RowsGoneSinceTheDragStartedAreRefused)
{
    ItemListModel model;
    Fill(model, QStringLiteral("abcd"));
    const std::unique_ptr<QMimeData> data = Drag(model, {3});
    // The drag holds row 3, and only rows 0 to 2 are left, so the drop has to check the numbers
    // against the list as it is now.
    model.RemoveRowsAt({3});
    EXPECT_FALSE(model.dropMimeData(data.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(Order(model), QStringLiteral("abc"));
}

TEST(ItemListModelDrop, DragAndDropSettings)
{
    ItemListModel model;
    Fill(model, QStringLiteral("a"));
    EXPECT_EQ(model.supportedDropActions(), Qt::DropActions(Qt::MoveAction));
    EXPECT_EQ(model.mimeTypes().size(), 1);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsDragEnabled);
    // Cells refuse drops and the empty index accepts them, so a view offers the places between the
    // rows and not the rows themselves.
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags({}) & Qt::ItemIsDropEnabled);
    // A drag of no rows gives no data object, so callers must be ready for null.
    EXPECT_EQ(model.mimeData({}), nullptr);
}

// ---- the model checker over a working session ------------------------------------

TEST(ItemListModelTester, AddRemoveMoveSortRenameDropAndClear)
{
    ItemListModel model;
    // Checks the model after each signal of the session below and ends the run at the first
    // contradiction, so most steps need no check of their own.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QItemSelectionModel selection(&model);

    Fill(model, QStringLiteral("hgfedcba"));
    std::vector<ItemRow> batch;
    for (const char* name : {"k", "j", "i"})
        batch.push_back(MakeRow(QStringLiteral("/more"), QString::fromLatin1(name)));
    model.AppendRows(std::move(batch));
    // Selects g, so that a selection has to be carried through the removals, the move, the sorts
    // and the drop.
    selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // Takes h, c and b out of eleven rows, which leaves "gfedakji". The next removal takes f and
    // e, the rows that are 1 and 2 by then, and leaves six.
    model.RemoveRowsAt({0, 5, 6});
    model.RemoveRowsAt({1, 2});
    // The count is read after both removals, so the destination is 6 and g and d go to the end:
    // "akjigd".
    ASSERT_TRUE(model.moveRows({}, 0, 2, {}, model.Count()));
    model.sort(2, Qt::AscendingOrder);
    model.sort(0, Qt::DescendingOrder);
    model.SetOriginalName(0, QStringLiteral("renamed"), std::nullopt);
    QStringList names;
    for (int r = 0; r < model.Count(); ++r)
        names << QStringLiteral("n%1").arg(r);
    model.SetRenames(names);
    const std::unique_ptr<QMimeData> data = Drag(model, {0, 2});
    // Drags rows 0 and 2 past the last row, two rows that are apart, while every row has a new
    // name in its Rename cell.
    ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, model.Count(), 0, {}));
    model.Clear();
    EXPECT_EQ(model.Count(), 0);
}

} // namespace
