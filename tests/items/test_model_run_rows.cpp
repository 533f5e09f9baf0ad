// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/FoundItem.h"
#include "items/ItemIcons.h"
#include "items/ItemListModel.h"
#include "items/ItemRowFactory.h"
#include "items/ModelRunRows.h"
#include "items/SystemFileOps.h"

#include "FakeIconProvider.h"
#include "common/IconOnDisk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace {

// Exercises the two adapters through which a renaming run and the rename computation reach an
// ItemListModel and its selection model. ModelRunRows reads the model and the selection at the
// moment of each call, so the tests change either one behind an existing adapter and then ask that
// same adapter again. Writes go the other way: new names, item numbers and icons pass through the
// adapter and are checked in the model. ModelRenameRows gathers changed cells until Finish
// announces them. Most tests share a model of five rows named a to e in folder /f, while the icon
// test builds its own from real files.
ItemRow MakeRow(const QString& folder, const QString& name)
{
    ItemRow row;
    row.originalName = name;
    row.rename = name + QStringLiteral(".new");
    row.folder = folder;
    return row;
}

class ModelRunRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"a", "b", "c", "d", "e"})
            ASSERT_TRUE(m_model.AppendRow(MakeRow(QStringLiteral("/f"), QString::fromLatin1(name))));
    }

    // Adds the row to whatever is already selected, since the flags do not include Clear. The Rows
    // flag widens the single index to every column.
    void Select(int row)
    {
        m_selection->select(m_model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Asks through the IRunRows interface row by row, so the result is ascending and shows what a
    // run would see.
    QList<int> SelectedRows(const IRunRows& rows) const
    {
        QList<int> selected;
        for (int r = 0; r < rows.Count(); ++r) {
            if (rows.Selected(r))
                selected.append(r);
        }
        return selected;
    }

    ItemListModel m_model;
    // Declared after m_model so that it is destroyed first: a QItemSelectionModel becomes a
    // QObject child of its model, which would otherwise delete it before the unique_ptr does.
    std::unique_ptr<QItemSelectionModel> m_selection = std::make_unique<QItemSelectionModel>(&m_model);
};

TEST_F(ModelRunRowsTest, CellsAreTheModelsAsTheyAreNow)
{
    ModelRunRows rows(m_model, m_selection.get(), nullptr);
    EXPECT_EQ(rows.Count(), 5);
    EXPECT_EQ(rows.Folder(1), QStringLiteral("/f"));
    EXPECT_EQ(rows.OriginalName(1), QStringLiteral("b"));
    EXPECT_EQ(rows.Rename(1), QStringLiteral("b.new"));

    m_model.SetRename(1, QStringLiteral("other"));
    // Row b moves from 1 to 0 and takes its edited "Rename" cell along.
    m_model.RemoveRowsAt({0});
    EXPECT_EQ(rows.Count(), 4);
    EXPECT_EQ(rows.OriginalName(0), QStringLiteral("b"));
    EXPECT_EQ(rows.Rename(0), QStringLiteral("other"));

    // Four rows are left, so 4 is just past the end. Rows out of range on either side give empty
    // strings and count as unselected.
    EXPECT_EQ(rows.OriginalName(4), QString());
    EXPECT_EQ(rows.Folder(-1), QString());
    EXPECT_FALSE(rows.Selected(4));
    EXPECT_FALSE(rows.Selected(-1));
}

TEST_F(ModelRunRowsTest, SelectionIsAskedLive)
{
    ModelRunRows rows(m_model, m_selection.get(), nullptr);
    EXPECT_TRUE(SelectedRows(rows).isEmpty());

    Select(1);
    Select(3);
    EXPECT_EQ(SelectedRows(rows), (QList<int>{1, 3}));

    // The user keeps working while the run goes on.
    m_selection->select(m_model.index(1, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    Select(4);
    EXPECT_EQ(SelectedRows(rows), (QList<int>{3, 4}));

    m_selection->clearSelection();
    EXPECT_TRUE(SelectedRows(rows).isEmpty());
}

TEST_F(ModelRunRowsTest, SelectionFollowsRowsThatMove)
{
    ModelRunRows rows(m_model, m_selection.get(), nullptr);
    Select(0); // a
    Select(3); // d
    EXPECT_EQ(SelectedRows(rows), (QList<int>{0, 3}));

    m_model.sort(0, Qt::DescendingOrder); // e d c b a
    // The selection belongs to the items, not to their positions: a went from row 0 to 4 and d
    // from 3 to 1.
    EXPECT_EQ(SelectedRows(rows), (QList<int>{1, 4}));

    m_model.RemoveRowsAt({0}); // d c b a
    EXPECT_EQ(SelectedRows(rows), (QList<int>{0, 3}));

    // Takes the one row at 3 (a) and puts it before row 1, pushing c and b down.
    ASSERT_TRUE(m_model.moveRows({}, 3, 1, {}, 1)); // d a c b
    EXPECT_EQ(SelectedRows(rows), (QList<int>{0, 1}));

    ASSERT_TRUE(m_model.AppendRow(MakeRow(QStringLiteral("/g"), QStringLiteral("z"))));
    EXPECT_EQ(rows.Count(), 5);
    EXPECT_EQ(SelectedRows(rows), (QList<int>{0, 1}));
}

TEST_F(ModelRunRowsTest, CellSelectionCountsForItsRow)
{
    ModelRunRows rows(m_model, m_selection.get(), nullptr);
    // Without the Rows flag only the cell in column 3 is selected, yet row 2 has to count.
    m_selection->select(m_model.index(2, 3), QItemSelectionModel::Select);
    EXPECT_EQ(SelectedRows(rows), (QList<int>{2}));
}

TEST_F(ModelRunRowsTest, NoSelectionModelMeansNothingSelected)
{
    ModelRunRows none(m_model, nullptr, nullptr);
    EXPECT_TRUE(SelectedRows(none).isEmpty());

    ModelRunRows rows(m_model, m_selection.get(), nullptr);
    Select(2);
    EXPECT_EQ(SelectedRows(rows), (QList<int>{2}));
    // The adapter was given a plain pointer and lives on, so it has to notice that the selection
    // model is gone.
    m_selection.reset();
    EXPECT_TRUE(SelectedRows(rows).isEmpty());
}

// The row takes the item number the run's lookup found: the disk is not
// asked again. Its size and date stay as listed.
TEST_F(ModelRunRowsTest, SettingTheOriginalNameKeepsTheIndexTrue)
{
    ModelRunRows rows(m_model, m_selection.get(), nullptr);
    // A copy, because the row itself changes below and its old length and date are needed for
    // comparison.
    const ItemRow before = m_model.Row(0);
    FoundItem item;
    // MakeRow sets no id, so the one checked below comes from this item.
    item.id = ItemId{7, 42, 1234, S_IFREG, 99, 5};
    rows.SetOriginalName(0, QStringLiteral("renamed"), item);
    EXPECT_EQ(m_model.Row(0).originalName, QStringLiteral("renamed"));
    ASSERT_TRUE(m_model.Row(0).id);
    EXPECT_TRUE(m_model.Row(0).id->SameNumber(item.id));
    EXPECT_EQ(m_model.Row(0).id->type, item.id.type);
    EXPECT_EQ(m_model.Row(0).length, before.length);
    EXPECT_EQ(m_model.Row(0).modified, before.modified);
    EXPECT_TRUE(m_model.ContainsPath(QStringLiteral("/f/renamed")));
    // The index of listed paths tells letter case apart.
    EXPECT_FALSE(m_model.ContainsPath(QStringLiteral("/f/RENAMED")));
    EXPECT_FALSE(m_model.ContainsPath(QStringLiteral("/f/a")));
    // There is no row 9: the call is ignored and adds nothing.
    rows.SetOriginalName(9, QStringLiteral("nothing"), item);
    EXPECT_EQ(m_model.Count(), 5);
}

TEST_F(ModelRunRowsTest, SelectedRowNumbersInAscendingOrder)
{
    Select(4);
    Select(0);
    m_selection->select(m_model.index(2, 1), QItemSelectionModel::Select);
    EXPECT_EQ(SelectedRowNumbers(m_selection.get(), m_model), (QList<int>{0, 2, 4}));
    EXPECT_TRUE(SelectedRowNumbers(nullptr, m_model).isEmpty());

    ItemListModel other;
    ASSERT_TRUE(other.AppendRow(MakeRow(QStringLiteral("/o"), QStringLiteral("x"))));
    // The selection belongs to m_model. Row 0 exists in both models, but its being selected there
    // says nothing about the other one.
    EXPECT_TRUE(SelectedRowNumbers(m_selection.get(), other).isEmpty());
}

// The rename computation writes the cells in place; the column changes
// with one signal over the rows whose cell changed.
TEST_F(ModelRunRowsTest, RenameRowsWriteInPlaceAndSignalTheRowsChangedOnce)
{
    Select(3);
    ModelRenameRows rows(m_model, m_selection.get());
    EXPECT_EQ(rows.Count(), 5);
    EXPECT_EQ(rows.Cells(2).originalName, QStringLiteral("c"));
    EXPECT_EQ(rows.Cells(2).folder, QStringLiteral("/f"));
    EXPECT_FALSE(rows.Selected(2));
    EXPECT_TRUE(rows.Selected(3));

    QList<std::pair<int, int>> signalled;
    QObject::connect(&m_model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         signalled.append({from.row(), to.row()});
                     });
    rows.SetRename(1, u"x");
    rows.ShareRename(2, QStringLiteral("c.new")); // as it was
    rows.ShareRename(3, QStringLiteral("y"));
    // Writes stay unannounced until Finish.
    EXPECT_TRUE(signalled.isEmpty());
    rows.Finish();
    // Only rows 1 and 3 changed. The one signal spans from the first to the last of them, so it
    // also covers the unchanged row 2.
    EXPECT_EQ(signalled, (QList<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(m_model.Row(1).rename, QStringLiteral("x"));
    EXPECT_EQ(m_model.Row(3).rename, QStringLiteral("y"));
}

TEST_F(ModelRunRowsTest, RenameRowsThatChangeNothingSignalNothing)
{
    ModelRenameRows rows(m_model, nullptr);
    EXPECT_FALSE(rows.Selected(0));
    QObject::connect(&m_model, &QAbstractItemModel::dataChanged,
                     [] { ADD_FAILURE() << "no change to tell"; });
    // The same text that MakeRow gave row 0, so the write is no change.
    rows.ShareRename(0, QStringLiteral("a.new"));
    rows.Finish();
}

TEST(ModelRunRowsIcons, RefreshIconTakesTheTypeTheLookupFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.path() + QStringLiteral("/notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ItemListModel model;
    ItemIcons icons(model);
    FakeIconProvider provider;
    icons.SetProvider(&provider);
    ItemRowFactory factory(&icons);
    ASSERT_TRUE(model.AppendRow(*factory.Make(text)));
    const int textIcon = model.Row(0).icon;
    ASSERT_GE(textIcon, 0);

    ModelRunRows rows(model, nullptr, &icons);
    // Looked up before the file is renamed, so the item describes what was found under the old
    // name.
    const FoundItem item = LookUpItem(text, SystemFileOps::Instance());
    ASSERT_TRUE(item.Found());
    const QString pdf = dir.path() + QStringLiteral("/notes.pdf");
    ASSERT_TRUE(QFile::rename(text, pdf));
    rows.SetOriginalName(0, QStringLiteral("notes.pdf"), item);
    // Comes after SetOriginalName because the icon depends on the name the row now shows as well
    // as on the type found.
    rows.RefreshIcon(0, item);
    EXPECT_NE(model.Row(0).icon, textIcon);
    EXPECT_EQ(model.Row(0).icon, IconOnDisk(icons, pdf));

    // The type is the lookup's, not read from the disk again: the item gone
    // meanwhile still gets the icon of what the lookup found.
    ASSERT_TRUE(QFile::remove(pdf));
    FoundItem folder = item;
    // Nothing exists at the path any more, so a folder icon can only come from this mode.
    folder.mode = S_IFDIR | 0755;
    rows.RefreshIcon(0, folder);
    EXPECT_EQ(model.Row(0).icon, icons.IconFor(pdf, IconTypeOf(pdf, S_IFDIR)));

    // A lookup that found nothing leaves the picture as it was.
    const int folderIcon = model.Row(0).icon;
    rows.RefreshIcon(0, LookUpItem(pdf, SystemFileOps::Instance()));
    EXPECT_EQ(model.Row(0).icon, folderIcon);
    // The model has one row, so row 5 must simply be passed over.
    rows.RefreshIcon(5, item);
}

} // namespace
