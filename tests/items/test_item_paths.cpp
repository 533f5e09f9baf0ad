// SPDX-License-Identifier: GPL-3.0-or-later
// Items taken exactly as the disk names them, through the item list, the
// renaming run and its undo: names made of blanks, names that are not valid
// UTF-8, and names that differ only in letter case.
#include "common/CaseName.h"
#include "common/RawTree.h"
#include "common/RunTestKit.h"

#include "items/ItemListModel.h"
#include "items/ItemRowFactory.h"
#include "items/ModelRunRows.h"
#include "items/RunState.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

using Tree = QMap<QByteArray, QByteArray>;

// Every case table below names its rows by their name field.
template <typename Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The run and the undo over the item list model, its rows made from the disk.
class ItemPathsTest : public RunFixture
{
protected:
    QByteArray Base() const { return QFile::encodeName(dir.path()) + '/'; }
    // The text of the path of relative (bytes) under the test folder.
    QString PathText(const QByteArray& relative) const { return PathBytes::Decode(Base() + relative); }
    Tree Disk() const { return RawTree::Map(Base()); }

    // Lists the item at relative; false when the list refused it.
    bool List(const QByteArray& relative)
    {
        std::optional<ItemRow> row = factory.Make(PathText(relative));
        return row && model.AppendRow(std::move(*row));
    }

    // Gives every row the name prefix + its name.
    void Prefix(const QString& prefix)
    {
        QStringList names;
        for (int r = 0; r < model.Count(); ++r)
            names.append(prefix + model.Row(r).originalName);
        model.SetRenames(names);
    }

    ItemListModel model;
    ItemRowFactory factory;
    ModelRunRows modelRows{model, nullptr, nullptr};
    RenameRuns modelRuns{modelRows, view, log};
};

// ---- names made of blanks ----------------------------------------------------

struct BlankCase
{
    std::string name;
    QByteArray item;
};

class BlankNameRun : public ItemPathsTest, public ::testing::WithParamInterface<BlankCase>
{
};

// A decoy of the same name lies in the parent folder: trimming the item's
// path would name the decoy's folder and rename the decoy.
TEST_P(BlankNameRun, RenamesTheListedItemAndLeavesTheDecoyInTheParent)
{
    const QByteArray& name = GetParam().item;
    ASSERT_TRUE(RawTree::MakeFolder(Base() + "ws"));
    ASSERT_TRUE(RawTree::MakeFolder(Base() + "ws/sub"));
    ASSERT_TRUE(RawTree::MakeFile(Base() + "ws/sub/" + name, "item"));
    ASSERT_TRUE(RawTree::MakeFile(Base() + "ws/" + name, "decoy"));
    ASSERT_TRUE(List("ws/sub/" + name));
    EXPECT_EQ(model.Row(0).folder, PathText("ws/sub"));

    Prefix(QStringLiteral("p"));
    modelRuns.DoItems(false);
    const Tree renamed{{"ws", "folder"},
                       {"ws/" + name, "file:decoy"},
                       {"ws/sub", "folder"},
                       {"ws/sub/p" + name, "file:item"}};
    EXPECT_EQ(Disk(), renamed);
    EXPECT_TRUE(view.messages.isEmpty());

    modelRuns.UndoItems();
    const Tree restored{{"ws", "folder"},
                        {"ws/" + name, "file:decoy"},
                        {"ws/sub", "folder"},
                        {"ws/sub/" + name, "file:item"}};
    EXPECT_EQ(Disk(), restored);
    EXPECT_EQ(model.PathOf(0), PathText("ws/sub/" + name));
}

INSTANTIATE_TEST_SUITE_P(Names, BlankNameRun,
                         ::testing::Values(BlankCase{"OneBlank", " "}, BlankCase{"ATab", "\t"},
                                           BlankCase{"TwoBlanks", "  "},
                                           BlankCase{"BlanksAround", " a "},
                                           BlankCase{"TrailingBlank", "b "}),
                         CaseName<BlankCase>);

} // namespace
