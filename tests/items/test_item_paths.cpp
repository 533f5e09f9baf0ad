// SPDX-License-Identifier: GPL-3.0-or-later
// Items taken exactly as the disk names them, through the item list, the
// renaming run and its undo: names made of blanks, names that are not valid
// UTF-8, and names that differ only in letter case.
#include "common/CaseName.h"
#include "common/FileOpsDoubles.h"
#include "common/RawTree.h"
#include "common/RunTestKit.h"

#include "items/ItemListModel.h"
#include "items/ItemRowFactory.h"
#include "items/ModelRunRows.h"
#include "items/RunState.h"
#include "items/SavedItemList.h"
#include "rules/DiskItemLookup.h"
#include "rules/RenameEngine.h"
#include "support/Clock.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using Tree = QMap<QByteArray, QByteArray>;

// Every case table below names its rows by their name field.
template <typename Case>
requires requires(const Case& c)
{
    c.name;
}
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
    RenameRuns modelRuns{modelRows, view, log, state};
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
    modelRuns.DoItems(false, logging);
    const Tree renamed{{"ws", "folder"},
                       {"ws/" + name, "file:decoy"},
                       {"ws/sub", "folder"},
                       {"ws/sub/p" + name, "file:item"}};
    EXPECT_EQ(Disk(), renamed);
    EXPECT_TRUE(view.told.empty());

    modelRuns.UndoItems(logging);
    const Tree restored{{"ws", "folder"},
                        {"ws/" + name, "file:decoy"},
                        {"ws/sub", "folder"},
                        {"ws/sub/" + name, "file:item"}};
    EXPECT_EQ(Disk(), restored);
    EXPECT_EQ(model.PathOf(0), PathText("ws/sub/" + name));
}

INSTANTIATE_TEST_SUITE_P(Names, BlankNameRun,
                         ::testing::Values(BlankCase{"OneBlank", " "}, BlankCase{"ATab", "\t"},
                                           BlankCase{"TwoBlanks", "  "}, BlankCase{"BlanksAround", " a "},
                                           BlankCase{"TrailingBlank", "b "}),
                         CaseName<BlankCase>);

// ---- names that are not valid UTF-8 --------------------------------------------

struct LegacyCase
{
    std::string name;
    QByteArray folder; // under the test folder
    QByteArray item;
};

class LegacyNames : public ItemPathsTest, public ::testing::WithParamInterface<LegacyCase>
{
protected:
    void SetUp() override
    {
        ItemPathsTest::SetUp();
        const LegacyCase& c = GetParam();
        // The spelling a lossy decoding gives (U+FFFD for each odd byte)
        // names a twin, which must never be taken for the item.
        const QByteArray twinFolder = QString::fromUtf8(c.folder).toUtf8();
        const QByteArray twinItem = QString::fromUtf8(c.item).toUtf8();
        ASSERT_TRUE(RawTree::MakeFolder(Base() + c.folder));
        if (twinFolder != c.folder) {
            ASSERT_TRUE(RawTree::MakeFolder(Base() + twinFolder));
        }
        ASSERT_TRUE(RawTree::MakeFile(Base() + c.folder + '/' + c.item, "item"));
        ASSERT_TRUE(RawTree::MakeFile(Base() + twinFolder + '/' + twinItem, "twin"));
        m_before = Disk();
    }

    QByteArray Item() const { return GetParam().folder + '/' + GetParam().item; }

    // The test folder as it was made, with the item under name in its folder.
    Tree ItemNamed(const QByteArray& name) const
    {
        Tree tree = m_before;
        tree.remove(Item());
        tree.insert(GetParam().folder + '/' + name, "file:item");
        return tree;
    }

    Tree m_before;
};

TEST_P(LegacyNames, AreListedExactlyAndShownReadably)
{
    ASSERT_TRUE(List(Item()));
    const ItemRow& row = model.Row(0);
    EXPECT_EQ(row.originalName, PathBytes::Decode(GetParam().item));
    EXPECT_EQ(row.folder, PathBytes::Decode(Base() + GetParam().folder));
    EXPECT_EQ(PathBytes::Encode(model.PathOf(0)), Base() + Item());
    // What the user sees marks the odd bytes; what the row holds keeps them.
    const QString shownName = model.index(0, ItemListModel::OriginalName).data().toString();
    EXPECT_EQ(shownName, QString::fromUtf8(GetParam().item));
    EXPECT_EQ(model.index(0, ItemListModel::Folder).data().toString(),
              QString::fromUtf8(Base() + GetParam().folder));
    EXPECT_FALSE(PathBytes::HasEscapedBytes(model.index(0, ItemListModel::Rename).data().toString()));
}

TEST_P(LegacyNames, RuleThatLeavesTheOddBytesAloneGivesThemBackOnDisk)
{
    ASSERT_TRUE(List(Item()));
    Prefix(QStringLiteral("new "));
    modelRuns.DoItems(false, logging);
    EXPECT_TRUE(view.told.empty());
    EXPECT_EQ(Disk(), ItemNamed("new " + GetParam().item));
    EXPECT_EQ(PathBytes::Encode(model.PathOf(0)), Base() + GetParam().folder + "/new " + GetParam().item);

    modelRuns.UndoItems(logging);
    EXPECT_EQ(Disk(), m_before);
    EXPECT_EQ(model.Row(0).originalName, PathBytes::Decode(GetParam().item));
}

TEST_P(LegacyNames, RulesCanMakeThemCleanNames)
{
    ASSERT_TRUE(List(Item()));
    SystemClock systemClock;
    DiskItemLookup lookup;
    RenameEngine engine(systemClock, lookup);
    const std::vector<RenameRow> renameRows{{model.Row(0).originalName, model.Row(0).folder, false}};
    RenameOptions build;
    build.cbBuild = true;
    build.edBuild = QStringLiteral("clean <EXTENSION ONLY>");
    const QString clean = engine.Compute(renameRows, build).names.value(0);
    EXPECT_FALSE(PathBytes::HasEscapedBytes(clean));
    model.SetRename(0, clean);

    modelRuns.DoItems(false, logging);
    EXPECT_TRUE(view.told.empty());
    EXPECT_EQ(Disk(), ItemNamed(PathBytes::Encode(clean).value()));
    modelRuns.UndoItems(logging);
    EXPECT_EQ(Disk(), m_before);
}

TEST_P(LegacyNames, AreSavedAndLoadedByteForByte)
{
    ASSERT_TRUE(List(Item()));
    const QString list = PathText("list.items");
    ASSERT_TRUE(SavedItemList::Write(list, {model.PathOf(0)}).Saved());
    EXPECT_EQ(RawTree::Map(Base()).value("list.items"), "file:" + Base() + Item() + '\n');

    const QStringList loaded = SavedItemList::ItemLines(list);
    ASSERT_EQ(loaded, QStringList{model.PathOf(0)});
    ItemListModel reloaded;
    std::optional<ItemRow> row = factory.Make(loaded.value(0));
    ASSERT_TRUE(row && reloaded.AppendRow(std::move(*row)));
    EXPECT_EQ(reloaded.PathOf(0), model.PathOf(0));
}

TEST_P(LegacyNames, FileTokensReadTheItemItself)
{
    // The twin is older: a lookup of the wrong spelling would show its date.
    const QByteArray twin = QString::fromUtf8(Base() + Item()).toUtf8();
    const struct timespec old[2] = {{86400, 0}, {86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, twin.constData(), old, 0), 0);
    ASSERT_TRUE(List(Item()));
    DiskItemLookup lookup;
    const std::unique_ptr<IRowItems> rowItems = lookup.ForRows();
    // Enough rows of one folder for the lookup to open it.
    for (int round = 0; round < 10; ++round) {
        const std::optional<ItemFacts> facts = rowItems->Find(model.Row(0).folder, model.Row(0).originalName);
        ASSERT_TRUE(facts) << round;
        EXPECT_EQ(facts->path, model.PathOf(0));
        EXPECT_GT(facts->modified.toSecsSinceEpoch(), 86400);
    }
    const QByteArray link = Base() + "link";
    ASSERT_EQ(::symlink((Base() + Item()).constData(), link.constData()), 0);
    const std::optional<ItemFacts> linked = lookup.Find(PathBytes::Decode(link));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->path, model.PathOf(0));
}

INSTANTIATE_TEST_SUITE_P(
    Names, LegacyNames,
    ::testing::Values(LegacyCase{"OddByteAtTheEnd", "f", "caf\xe9"},
                      LegacyCase{"OddByteAtTheStart", "f",
                                 "\xff"
                                 "abc.txt"},
                      LegacyCase{"OddByteInTheMiddle", "f", "a\x80z.txt"},
                      LegacyCase{"OddBytesInTheFolder", "d\xe9j\xe0", "note.txt"},
                      LegacyCase{"ValidCharacterBesideAnOddByte", "f", "\xc3\xa9\xe9.txt"},
                      LegacyCase{"OddBytesEverywhere", "d\xe9j\xe0", "r\xe9sum\xc3\xa9\xff.pdf"}),
    CaseName<LegacyCase>);

// ---- names that differ only in letter case -----------------------------------

TEST_F(ItemPathsTest, NamesInOtherLetterCaseAreTwoItems)
{
    ASSERT_TRUE(RawTree::MakeFile(Base() + "Photo.jpg", "upper"));
    ASSERT_TRUE(RawTree::MakeFile(Base() + "photo.jpg", "lower"));
    ASSERT_TRUE(List("Photo.jpg"));
    ASSERT_TRUE(List("photo.jpg"));
    EXPECT_FALSE(List("photo.jpg"));
    ASSERT_EQ(model.Count(), 2);

    model.SetRenames({QStringLiteral("Photo 1.jpg"), QStringLiteral("photo 2.jpg")});
    modelRuns.DoItems(false, logging);
    EXPECT_EQ(Disk(), (Tree{{"Photo 1.jpg", "file:upper"}, {"photo 2.jpg", "file:lower"}}));
    modelRuns.UndoItems(logging);
    EXPECT_EQ(Disk(), (Tree{{"Photo.jpg", "file:upper"}, {"photo.jpg", "file:lower"}}));
    EXPECT_EQ(model.Row(0).originalName, QStringLiteral("Photo.jpg"));
    EXPECT_EQ(model.Row(1).originalName, QStringLiteral("photo.jpg"));
}

// The undo gives a name back to the row of that exact path: a row whose name
// differs only in letter case lists another item, which the run left alone.
TEST_F(ItemPathsTest, UndoLeavesTheRowOfATwinInOtherCaseAlone)
{
    ASSERT_TRUE(RawTree::MakeFile(Base() + "photo.jpg", "twin"));
    ASSERT_TRUE(RawTree::MakeFile(Base() + "b.jpg", "b"));
    ASSERT_TRUE(List("photo.jpg"));
    ASSERT_TRUE(List("b.jpg"));
    model.SetRenames({QStringLiteral("keep.jpg"), QStringLiteral("PHOTO.JPG")});
    QItemSelectionModel selection(&model);
    selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ModelRunRows selectedRows(model, &selection, nullptr);
    RenameRuns selectedRuns(selectedRows, view, log, state);

    selectedRuns.DoItems(true, logging);
    EXPECT_EQ(Disk(), (Tree{{"PHOTO.JPG", "file:b"}, {"photo.jpg", "file:twin"}}));
    selectedRuns.UndoItems(logging);
    EXPECT_EQ(Disk(), (Tree{{"b.jpg", "file:b"}, {"photo.jpg", "file:twin"}}));
    EXPECT_EQ(model.Row(0).originalName, QStringLiteral("photo.jpg"));
    EXPECT_EQ(model.Row(1).originalName, QStringLiteral("b.jpg"));
}

// ---- one row per item on disk ---------------------------------------------------

TEST_F(ItemPathsTest, AnItemGoneFromDiskNoLongerHoldsItsNumber)
{
    ASSERT_TRUE(RawTree::MakeFile(Base() + "a", "a"));
    ASSERT_TRUE(List("a"));
    const ItemId id = model.Row(0).id.value();
    ASSERT_EQ(::unlink((Base() + "a").constData()), 0);
    ASSERT_TRUE(RawTree::MakeFile(Base() + "b", "b"));
    // The system may give the new item the number of the one gone; either
    // way the new item is another one and is listed.
    std::optional<ItemRow> row = factory.Make(PathText("b"));
    ASSERT_TRUE(row);
    row->id = id;
    EXPECT_TRUE(model.AppendRow(std::move(*row)));
    EXPECT_EQ(model.Count(), 2);
}

struct RenamedAwayCase
{
    std::string name;
    QByteArray renamed; // the listed item "a"'s name after another program renamed it
};

class RenamedElsewhere : public ItemPathsTest, public ::testing::WithParamInterface<RenamedAwayCase>
{
};

// The disk tells whether a listed row still names its item, not the number
// the row keeps: once "a" was renamed, its row names nothing, and the item is
// listed under its new name, also one that differs only in letter case.
TEST_P(RenamedElsewhere, IsListedUnderItsNewName)
{
    const QByteArray& renamed = GetParam().renamed;
    ASSERT_TRUE(RawTree::MakeFile(Base() + "a", "a"));
    ASSERT_TRUE(List("a"));
    ASSERT_EQ(::rename((Base() + "a").constData(), (Base() + renamed).constData()), 0);
    EXPECT_TRUE(List(renamed));
    EXPECT_FALSE(List(renamed));
    // The row of "a" names nothing now; a new "a" is another item.
    ASSERT_TRUE(RawTree::MakeFile(Base() + "a", "new a"));
    EXPECT_FALSE(List("a"));
    EXPECT_EQ(model.Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenamedElsewhere,
                         ::testing::Values(RenamedAwayCase{"ToAnotherName", "b"},
                                           RenamedAwayCase{"ToAnotherLetterCase", "A"}),
                         CaseName<RenamedAwayCase>);

// A row is made from the disk, and the disk may change before it joins the
// list: what a listed row's path holds now decides whether the two rows name
// one entry, never the numbers the rows were made with. Here the listed "a"
// is another file by then, and the new row's "A" is gone: two items.
TEST_F(ItemPathsTest, TheDiskTellsWhetherTwoRowsAreOneEntryNotTheirNumbers)
{
    ASSERT_TRUE(RawTree::MakeFile(Base() + "a", "a"));
    ASSERT_TRUE(List("a"));
    ASSERT_EQ(::rename((Base() + "a").constData(), (Base() + "A").constData()), 0);
    std::optional<ItemRow> row = factory.Make(PathText("A"));
    ASSERT_TRUE(row);
    ASSERT_EQ(row->id, model.Row(0).id);
    ASSERT_EQ(::rename((Base() + "A").constData(), (Base() + "b").constData()), 0);
    ASSERT_TRUE(RawTree::MakeFile(Base() + "a", "new a"));

    EXPECT_TRUE(model.AppendRow(std::move(*row)));
    EXPECT_EQ(model.Count(), 2);
}

// A renamed row takes the item number the run found for its item, and a
// second path to that item (through a linked folder) is refused.
TEST_F(ItemPathsTest, ARenamedRowKnowsItsItemAgain)
{
    ASSERT_TRUE(RawTree::MakeFile(Base() + "a", "a"));
    ASSERT_TRUE(List("a"));
    ASSERT_EQ(::unlink((Base() + "a").constData()), 0);
    ASSERT_TRUE(RawTree::MakeFile(Base() + "z", "z"));
    model.SetOriginalName(0, QStringLiteral("z"), ItemIdOf(PathText("z")));
    ASSERT_EQ(::symlink(".", (Base() + "via").constData()), 0);
    EXPECT_FALSE(List("via/z"));
    model.RemoveRowsAt({0});
    EXPECT_TRUE(List("via/z"));
}

// A row renamed keeps the item number it had, and its item stays known by
// it: a second path to the item is refused, until the row is gone.
TEST_F(ItemPathsTest, ARowRenamedWithItsItemKeepsKnowingIt)
{
    ASSERT_TRUE(RawTree::MakeFile(Base() + "a", "a"));
    ASSERT_TRUE(List("a"));
    const std::optional<ItemId> id = model.Row(0).id;
    ASSERT_EQ(::rename((Base() + "a").constData(), (Base() + "z").constData()), 0);
    ASSERT_EQ(ItemIdOf(PathText("z")), id);
    model.SetOriginalName(0, QStringLiteral("z"), id);
    EXPECT_TRUE(model.ContainsPath(PathText("z")));
    EXPECT_FALSE(model.ContainsPath(PathText("a")));
    ASSERT_EQ(::symlink(".", (Base() + "via").constData()), 0);
    EXPECT_FALSE(List("via/z"));
    model.RemoveRowsAt({0});
    EXPECT_TRUE(List("via/z"));
}

// ---- two names of one file -------------------------------------------------------

struct HardLinkCase
{
    std::string name;
    QByteArray first;  // the file, made first
    QByteArray second; // its second name (a hard link)
};

class TwoNamesOfOneFile : public ItemPathsTest, public ::testing::WithParamInterface<HardLinkCase>
{
};

// A renamer renames names: two names of one file are two entries the user
// can list, and a run renames both, and its undo both back.
TEST_P(TwoNamesOfOneFile, AreTwoRowsAndBothAreRenamed)
{
    const HardLinkCase& c = GetParam();
    ASSERT_TRUE(QDir().mkpath(PathText("a")) && QDir().mkpath(PathText("b")));
    ASSERT_TRUE(RawTree::MakeFile(Base() + c.first, "shared"));
    ASSERT_EQ(::link((Base() + c.first).constData(), (Base() + c.second).constData()), 0);
    ASSERT_TRUE(List(c.first));
    EXPECT_TRUE(List(c.second));
    EXPECT_FALSE(List(c.second));
    ASSERT_EQ(model.Count(), 2);
    const Tree before = Disk();

    model.SetRenames({QStringLiteral("first-renamed"), QStringLiteral("second-renamed")});
    modelRuns.DoItems(false, logging);

    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    const QByteArray firstFolder = c.first.left(c.first.lastIndexOf('/') + 1);
    const QByteArray secondFolder = c.second.left(c.second.lastIndexOf('/') + 1);
    EXPECT_EQ(Disk(), (Tree{{"a", "folder"},
                            {"b", "folder"},
                            {firstFolder + "first-renamed", "file:shared"},
                            {secondFolder + "second-renamed", "file:shared"}}));
    struct stat st;
    ASSERT_EQ(::lstat((Base() + secondFolder + "second-renamed").constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2U);

    modelRuns.UndoItems(logging);

    EXPECT_TRUE(view.told.empty()) << ::testing::PrintToString(view.told);
    EXPECT_EQ(Disk(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoNamesOfOneFile,
                         ::testing::Values(HardLinkCase{"InTwoFolders", "a/x.txt", "b/y.txt"},
                                           HardLinkCase{"OfOneNameInTwoFolders", "a/x.txt", "b/x.txt"},
                                           HardLinkCase{"InOneFolder", "a/x.txt", "a/y.txt"},
                                           HardLinkCase{"InOneFolderInOtherCase", "a/x.txt", "a/X.TXT"}),
                         CaseName<HardLinkCase>);

// On a file system that ignores letter case (played by a double), another
// spelling of a listed name reaches the same entry: it is no new row. A
// second name of the file is still an entry of its own.
TEST_F(ItemPathsTest, AnotherSpellingOnAFileSystemThatIgnoresCaseIsOneRow)
{
    CaseBlindOps blind(SystemFileOps::Instance());
    ItemListModel blindModel(blind);
    ASSERT_TRUE(RawTree::MakeFile(Base() + "photo.jpg", "photo"));
    ASSERT_EQ(::link((Base() + "photo.jpg").constData(), (Base() + "copy.jpg").constData()), 0);
    ASSERT_TRUE(blindModel.AppendRow(*factory.Make(PathText("photo.jpg"))));

    // The row the file system's second spelling would give.
    ItemRow spelled = *factory.Make(PathText("photo.jpg"));
    spelled.originalName = QStringLiteral("PHOTO.JPG");
    spelled.rename = spelled.originalName;
    EXPECT_FALSE(blindModel.AppendRow(spelled));
    EXPECT_TRUE(blindModel.AppendRow(*factory.Make(PathText("copy.jpg"))));
    EXPECT_EQ(blindModel.Count(), 2);
}

// A row whose item is gone names it by its path's bytes alone.
TEST_F(ItemPathsTest, AGonePathIsComparedByItsBytes)
{
    ASSERT_TRUE(RawTree::MakeFile(Base() + "gone", "gone"));
    ASSERT_TRUE(List("gone"));
    ASSERT_EQ(::unlink((Base() + "gone").constData()), 0);
    ItemRow same;
    same.folder = dir.path();
    same.originalName = QStringLiteral("gone");
    EXPECT_FALSE(model.AppendRow(same));
    ItemRow otherCase = same;
    otherCase.originalName = QStringLiteral("GONE");
    EXPECT_TRUE(model.AppendRow(otherCase));
}

TEST_F(ItemPathsTest, RemovedRowsAndMovesKeepTheItemsIndexTrue)
{
    ASSERT_EQ(::symlink(".", (Base() + "via").constData()), 0);
    for (const QByteArray& name : {QByteArray("a"), QByteArray("b"), QByteArray("c")}) {
        ASSERT_TRUE(RawTree::MakeFile(Base() + name, name));
        ASSERT_TRUE(List(name));
    }
    ASSERT_TRUE(model.moveRows({}, 0, 1, {}, 3));
    model.sort(ItemListModel::OriginalName, Qt::DescendingOrder);
    for (const QByteArray& name : {QByteArray("a"), QByteArray("b"), QByteArray("c")})
        EXPECT_FALSE(List("via/" + name)) << name.constData();
    model.RemoveRowsAt({0});
    EXPECT_TRUE(List("via/c"));
    EXPECT_FALSE(List("via/a"));
    model.Clear();
    EXPECT_TRUE(List("via/a"));
}

} // namespace
