// SPDX-License-Identifier: GPL-3.0-or-later
// The saved item list through the main window: written from the rows when
// the program quits, read back into the list at the next start.
#include "app/MainWindowHarness.h"
#include "app/ModalAnswerers.h"
#include "app/PointerShape.h"

#include "app/windows/MessageBoxes.h"
#include "common/DeepTree.h"
#include "common/FileBytes.h"
#include "common/QStringPrinter.h"
#include "common/RawTree.h"
#include "items/ItemListModel.h"
#include "items/SavedItemList.h"
#include "support/Folders.h"
#include "support/PathBytes.h"
#include "support/SupPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tests how a main window's SaveList writes its rows to the saved list file and how LoadList turns
// that file's lines back into rows, with real files in a temporary folder. Round trips save from
// the fixture's window and load in a second window built on the same services, so the rows
// compared come from the file and not from memory. Other tests write the file directly with
// SaveLines, which lets them feed LoadList lines that a save would not produce. The parameterised
// fixtures build on SavedList to cover the row limit, the reading of lines, and selection with
// scrolling.
const QString kQuestion = u"Saving (and/or loading) the list may take a long time, continue?"_s;

class SavedList : public MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A list file left by an earlier test would be read as this test's own, so the whole
        // folder goes. SaveLines has to create it again before it can write.
        QDir(Folders::Documents()).removeRecursively();
        SupPrefs::PutPref(u"Save"_s, u"True"_s);
        MainWindowTest::SetUp();
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        // A test may have made m_dir the current folder. Going back here, before the fixture's
        // members are destroyed, keeps the process from standing in a folder that QTemporaryDir
        // then deletes.
        QDir::setCurrent(m_savedCurrent);
    }

    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }

    QString MakeFile(const QString& name)
    {
        WriteBytes(Path(name), "content");
        return Path(name);
    }

    // Numbers are padded to four digits, so 7 gives file_0007.txt and sorting by name agrees with
    // the order of creation. The paths come back in that order, ready to compare with the list.
    QStringList MakeFiles(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(MakeFile(u"file_%1.txt"_s.arg(i, 4, 10, QChar(u'0'))));
        return paths;
    }

    void AddAll(const QStringList& paths)
    {
        for (const QString& path : paths)
            Window().AddItem(path);
    }

    QStringList ListedPaths()
    {
        QStringList paths;
        for (int r = 0; r < Window().Items().Count(); ++r)
            paths.append(Window().Items().PathOf(r));
        return paths;
    }

    // The selection model promises no order for its rows, so they are sorted to compare equal to a
    // plain list.
    QList<int> SelectedRows()
    {
        QList<int> rows;
        for (const QModelIndex& index : List()->selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Gives the label's whole text, such as "0 items in list", not a number.
    QString Count() { return Get<QLabel>(u"stCount"_s)->text(); }

    // Writes the saved list file as given.
    void SaveLines(const QString& text)
    {
        // A failed assertion here leaves only this helper; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(Folders::EnsureDocuments());
        WriteBytes(SavedItemList::FileName(), text.toUtf8());
    }

    QTemporaryDir m_dir;
    const QString m_savedCurrent = QDir::currentPath();
};

} // namespace

TEST_F(SavedList, FileLiesInDocuments)
{
    EXPECT_EQ(SavedItemList::FileName(), Folders::Documents() + u"Tessivar Rename.items"_s);
}

TEST_F(SavedList, RowsGoToTheFileInListOrderAndComeBackAtTheNextStart)
{
    const QString folder = Path(u"a folder"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QStringList paths{MakeFile(u"zeta.txt"_s), folder, MakeFile(u"Ünïcödé 😀.txt"_s),
                            MakeFile(u"alpha"_s)};
    AddAll(paths);

    Window().SaveList();

    QByteArray expected;
    for (const QString& path : paths)
        expected += path.toUtf8() + '\n';
    EXPECT_EQ(Bytes(SavedItemList::FileName()), expected);

    // The second window stands for the next start of the program. It shares the services and the
    // file with the first window but has a list of its own.
    MainWindow next{Services()};
    next.show();
    next.LoadList(0);
    QStringList loaded;
    for (int r = 0; r < next.Items().Count(); ++r)
        loaded.append(next.Items().PathOf(r));
    EXPECT_EQ(loaded, paths);
    EXPECT_EQ(next.Items().Row(1).originalName, u"a folder"_s);
    // The folder was saved as a bare path like the files, so its being a folder has to be found
    // again on disk at load. The empty size shows that it was.
    EXPECT_EQ(next.Items().index(1, ItemListModel::Size).data().toString(), QString()) << "a folder row";
    EXPECT_EQ(next.Control<QLabel>(u"stCount")->text(), u"4 items in list"_s);
    const QModelIndexList selected = next.Control<QTableView>(u"Listbox1")->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 0);
}

// Each line is its path's own bytes: a legacy name, a name ending in a blank
// and names that differ only in letter case all come back as themselves.
TEST_F(SavedList, EveryPathComesBackExactly)
{
    const QByteArray base = QFile::encodeName(m_dir.path()) + '/';
    // Bytes such as \xe9 on their own are not valid UTF-8, so these names survive only if the path
    // is carried byte for byte. The third item lies inside the second, which is therefore a folder
    // and has to be made first.
    const QList<QByteArray> items{base + "caf\xe9", base + "d\xe9j\xe0", base + "d\xe9j\xe0/\xc3\xa9\xff",
                                  base + "report ", base + "Photo.jpg",  base + "photo.jpg"};
    ASSERT_TRUE(RawTree::MakeFolder(items[1]));
    QByteArray expected;
    for (const QByteArray& item : items) {
        if (item != items[1]) {
            ASSERT_TRUE(RawTree::MakeFile(item));
        }
        Window().AddItem(PathBytes::Decode(item));
        expected += item + '\n';
    }
    // These are the names a careless reading would arrive at: the replacement character in place
    // of \xe9, and "report" without its blank. As both exist, such a reading would give a row for
    // the wrong file instead of merely losing one.
    ASSERT_TRUE(RawTree::MakeFile(base + "caf\xef\xbf\xbd"));
    ASSERT_TRUE(RawTree::MakeFile(base + "report"));
    // All six must be listed before the save, including Photo.jpg and photo.jpg, or the comparison
    // below would blame the file for rows that were never added.
    ASSERT_EQ(Window().Items().Count(), items.size());

    Window().SaveList();
    EXPECT_EQ(Bytes(SavedItemList::FileName()), expected);

    MainWindow next{Services()};
    next.LoadList(0);
    QList<QByteArray> loaded;
    // A path that cannot be encoded becomes "?", which equals none of the items and so fails the
    // comparison.
    for (int r = 0; r < next.Items().Count(); ++r)
        loaded.append(PathBytes::Encode(next.Items().PathOf(r)).value_or("?"));
    EXPECT_EQ(loaded, items);
}

// --- The question for long lists ---------------------------------------------

struct LongListCase
{
    const char* label;
    int rows;
    const char* answer; // the button pushed, when asked
    // Whether the question is expected: 199 rows are saved without it, 200 and more bring it up.
    bool asked;
    // Whether the file exists afterwards. Refusing does not keep the former file; it leaves none.
    bool written;
};

class LongLists : public SavedList, public ::testing::WithParamInterface<LongListCase>
{
};

TEST_P(LongLists, AreSavedOnlyWhenTheUserAgrees)
{
    // An earlier list is in place, so a refusal can be told apart from a save that did nothing:
    // the file must be gone, not still hold "/old".
    SaveLines(u"/old\n"_s);
    const QStringList paths = MakeFiles(GetParam().rows);
    AddAll(paths);
    // The question blocks SaveList until it is answered, so the answerer has to be in place before
    // the call. With 199 rows its "No" goes unused and the file is written all the same.
    BoxAnswerer<AskWindow> answerer(QString::fromLatin1(GetParam().answer));

    Window().SaveList();

    EXPECT_EQ(answerer.Messages(), GetParam().asked ? QStringList{kQuestion} : QStringList());
    ASSERT_EQ(QFileInfo::exists(SavedItemList::FileName()), GetParam().written)
        << "the old file goes in any case";
    if (GetParam().written) {
        EXPECT_EQ(Bytes(SavedItemList::FileName()), (paths.join(u'\n') + u'\n').toUtf8());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LongLists,
                         ::testing::Values(LongListCase{"Rows199", 199, "btnNo", false, true},
                                           LongListCase{"Rows200Yes", 200, "btnYes", true, true},
                                           LongListCase{"Rows200No", 200, "btnNo", true, false},
                                           LongListCase{"Rows201No", 201, "btnNo", true, false}),
                         [](const ::testing::TestParamInfo<LongListCase>& testCase) {
                             // The label becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores, and no name twice.
                             return std::string(testCase.param.label);
                         });

// --- Keeping the list switched off, and empty lists --------------------------------

TEST_F(SavedList, TheSavedListComesBackUnderTheBusyPointer)
{
    AddAll({MakeFile(u"a.txt"_s), MakeFile(u"b.txt"_s)});
    Window().SaveList();
    MainWindow next{Services()};
    const PointerWhileAdding pointer(next.Items());
    next.LoadList(0);
    // Two rows are loaded, so two shapes are expected, both busy.
    EXPECT_EQ(pointer.Shapes(), QList<Qt::CursorShape>(2, Qt::BusyCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer comes back";
}

TEST_F(SavedList, WithSaveOffTheFileIsDeletedAndNothingIsLoaded)
{
    // The listed file really exists, so an empty list after the load is due to the setting and not
    // to a missing item.
    SaveLines(MakeFile(u"listed.txt"_s) + u'\n');
    SupPrefs::PutPref(u"Save"_s, u"False"_s);
    AddAll({MakeFile(u"row.txt"_s)});

    Window().LoadList(0);
    EXPECT_EQ(Window().Items().Count(), 0) << "rows removed, none loaded";
    EXPECT_EQ(Count(), u"0 items in list"_s);

    // The load emptied the list, and saving an empty list leaves no file in any case. A row is
    // needed again to show that the setting alone prevents the file.
    AddAll({MakeFile(u"row.txt"_s)});
    Window().SaveList();
    EXPECT_FALSE(QFileInfo::exists(SavedItemList::FileName()));
}

TEST_F(SavedList, SaveReadsTrueInAnyLetterCase)
{
    SupPrefs::PutPref(u"Save"_s, u"tRUE"_s);
    AddAll({MakeFile(u"row.txt"_s)});
    Window().SaveList();
    EXPECT_EQ(Bytes(SavedItemList::FileName()), Path(u"row.txt"_s).toUtf8() + '\n');
}

TEST_F(SavedList, EmptyListDeletesTheFileAndWritesNone)
{
    SaveLines(u"/old\n"_s);
    Window().SaveList();
    EXPECT_FALSE(QFileInfo::exists(SavedItemList::FileName()));
}

// Names with line breaks come back across a quit and a start, each as itself:
// neither their pieces nor the name without its "\r" make rows of their own.
TEST_F(SavedList, RowsWhoseNameHoldsALineBreakComeBackAtTheNextStart)
{
    const QString plain = MakeFile(u"plain.txt"_s);
    // Read as two lines, its path would give "two" and the plain file.
    const QString broken = Path(u"two\n"_s) + plain;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(broken).path()));
    WriteBytes(broken, "content");
    MakeFile(u"two"_s);
    // Dropping the "\r" as part of a line end would turn this row into plain.txt, which is listed
    // already.
    const QString carriage = MakeFile(u"plain.txt\r"_s);
    // Joins both difficulties in one name: bytes that are not UTF-8 and a "\r\n" in the middle.
    const QByteArray legacy = QFile::encodeName(m_dir.path()) + "/caf\xe9\r\n\xff";
    ASSERT_TRUE(RawTree::MakeFile(legacy));
    const QStringList paths{broken, plain, carriage, PathBytes::Decode(legacy)};
    AddAll(paths);
    ASSERT_EQ(Window().Items().Count(), 4);
    Window().SaveList();
    EXPECT_TRUE(Bytes(SavedItemList::FileName()).contains('\n' + plain.toUtf8() + '\n'));

    MainWindow next{Services()};
    next.LoadList(0);
    QStringList loaded;
    for (int r = 0; r < next.Items().Count(); ++r)
        loaded.append(next.Items().PathOf(r));
    EXPECT_EQ(loaded, paths);
}

// A row whose path is longer than the system takes in one call (a folder
// above it was renamed to a longer name in the session) comes back at the
// next start, and is saved again at the quit after.
TEST_F(SavedList, PathsLongerThanOneCallTakesComeBack)
{
    const DeepTree tree(m_dir.path());
    ASSERT_TRUE(tree.IsValid());
    ASSERT_TRUE(tree.MakeFile("deep.txt", "deep"));
    const QString deep = tree.Bottom() + u"/deep.txt"_s;
    const QString plain = MakeFile(u"plain.txt"_s);
    SaveLines(deep + u'\n' + plain + u'\n');

    Window().LoadList(0);

    EXPECT_EQ(ListedPaths(), (QStringList{deep, plain}));
    // Saving what was just loaded has to give the same bytes again, so the long path is proved in
    // both directions.
    Window().SaveList();
    EXPECT_EQ(Bytes(SavedItemList::FileName()), deep.toUtf8() + '\n' + plain.toUtf8() + '\n');
}

// --- What a load takes from the file ------------------------------------------------

struct LoadListCase
{
    const char* label;
    // The paths depend on the fixture's temporary folder, which does not exist yet when the table
    // of cases is built. The content is therefore a function run inside the test; make creates a
    // file of the given name and returns its full path.
    std::function<QString(const std::function<QString(const QString&)>& make)> content;
    QStringList expectedNames;
};

class LoadedLines : public SavedList, public ::testing::WithParamInterface<LoadListCase>
{
};

TEST_P(LoadedLines, GiveTheRowsOfExistingItems)
{
    SaveLines(GetParam().content([this](const QString& name) { return MakeFile(name); }));
    // This row is not in the file, so it must be gone after the load: loading replaces the list
    // and does not add to it.
    AddAll({MakeFile(u"replaced.txt"_s)});

    Window().LoadList(0);

    const QStringList names = OriginalNames();
    EXPECT_EQ(names, GetParam().expectedNames);
    EXPECT_EQ(SelectedRows(), names.isEmpty() ? QList<int>() : QList<int>{0});
    const int count = int(names.size());
    // The label uses the singular for exactly one row: "1 item in list", but "0 items in list".
    EXPECT_EQ(Count(), QString::number(count) + (count == 1 ? u" item in list"_s : u" items in list"_s));
}

INSTANTIATE_TEST_SUITE_P(
    File, LoadedLines,
    ::testing::Values(
        // A line is the path as written: blanks are part of it.
        LoadListCase{"BlanksAroundPathsNameNothing",
                     [](const auto& make) {
                         // The lines are a.txt with blanks in front, b.txt with a tab and a blank
                         // behind, c.txt with a tab in front, and d.txt as it is. Only the last
                         // names an existing file.
                         return u"  "_s + make(u"a.txt"_s) + u"\n"_s + make(u"b.txt"_s) + u"\t \n\t"_s
                                + make(u"c.txt"_s) + u"\n"_s + make(u"d.txt"_s) + u"\n"_s;
                     },
                     {u"d.txt"_s}},
        LoadListCase{"EmptyLinesAndGoneItems",
                     [](const auto& make) {
                         // The last line has no line break at its end and still counts.
                         return u"\n"_s + make(u"a.txt"_s) + u"\n\n/no/such/item\n   \n"_s + make(u"b.txt"_s);
                     },
                     {u"a.txt"_s, u"b.txt"_s}},
        LoadListCase{"SamePathTwice",
                     [](const auto& make) {
                         const QString a = make(u"a.txt"_s);
                         // The repeated path gives no second row. The one in capitals is a
                         // different path, and nothing exists there.
                         return a + u"\n"_s + a + u"\n"_s + a.toUpper() + u"\n"_s;
                     },
                     {u"a.txt"_s}},
        LoadListCase{
            "CrLfLines",
            [](const auto& make) { return make(u"a.txt"_s) + u"\r\n"_s + make(u"b.txt"_s) + u"\r\n"_s; },
            {u"a.txt"_s, u"b.txt"_s}},
        LoadListCase{"NameEndingInABlankIsNotItsSibling",
                     [](const auto& make) {
                         make(u"report"_s);
                         return make(u"report "_s) + u"\n"_s + make(u" c.txt"_s) + u"\n"_s;
                     },
                     {u"report "_s, u" c.txt"_s}},
        LoadListCase{"RelativeLinesAreNoItems",
                     [](const auto& make) {
                         const QString a = make(u"a.txt"_s);
                         // With the file's own folder as the current one, "a.txt" would be found
                         // if relative lines were resolved. The empty result shows that they are
                         // not.
                         QDir::setCurrent(QFileInfo(a).path());
                         return u"a.txt\n"_s;
                     },
                     {}},
        // A line that is not clean names the item the system finds there.
        LoadListCase{"UncleanLinesNameWhatTheSystemFinds",
                     [](const auto& make) {
                         const QString a = make(u"a.txt"_s);
                         const QString folder = QFileInfo(make(u"b.txt"_s)).path();
                         make(u"c.txt"_s);
                         // A slash behind a regular file's name makes the system find nothing, so
                         // a.txt gives no row. The "/./" and "//" lines do lead to their files,
                         // and the rows carry the plain names.
                         return a + u"/\n"_s + folder + u"/./b.txt\n"_s + folder + u"//c.txt\n"_s;
                     },
                     {u"b.txt"_s, u"c.txt"_s}},
        LoadListCase{"OnlyAnEmptyLine", [](const auto&) { return u"\n"_s; }, {}},
        LoadListCase{"NothingAtAll", [](const auto&) { return QString(); }, {}}),
    [](const ::testing::TestParamInfo<LoadListCase>& testCase) { return std::string(testCase.param.label); });

TEST_F(SavedList, NoFileGivesAnEmptyListWithItsCount)
{
    AddAll({MakeFile(u"row.txt"_s)});
    Window().LoadList(0);
    EXPECT_EQ(Window().Items().Count(), 0);
    EXPECT_EQ(SelectedRows(), QList<int>());
    EXPECT_EQ(Count(), u"0 items in list"_s);
}

TEST_F(SavedList, LinksComeBackAsTheLinksThemselves)
{
    const QString target = MakeFile(u"target.txt"_s);
    const QString link = Path(u"link.txt"_s);
    ASSERT_TRUE(QFile::link(target, link));
    const QString dangling = Path(u"dangling"_s);
    // The target "gone" is never made. The link must still give a row, so a load has to look at
    // the link itself and not at what it points to.
    ASSERT_TRUE(QFile::link(Path(u"gone"_s), dangling));
    SaveLines(link + u'\n' + dangling + u'\n');

    Window().LoadList(0);
    EXPECT_EQ(ListedPaths(), (QStringList{link, dangling}));
}

// --- Selection and scrolling ----------------------------------------------------

struct SelectCase
{
    const char* label;
    int rows;
    int selectRow;
    std::optional<int> selected; // none: the selection the adding left
    // The row expected at the top edge of the view once the load has settled.
    int firstShown;
};

class SelectAfterLoad : public SavedList, public ::testing::WithParamInterface<SelectCase>
{
};

TEST_P(SelectAfterLoad, SelectsOneRowAndShowsIt)
{
    const QStringList paths = MakeFiles(GetParam().rows);
    SaveLines(paths.join(u'\n'));
    // Something selected and scrolled before, which the load must not keep.
    AddAll({MakeFile(u"before.txt"_s)});
    // The old row is selected, so a selection carried over by the load would show up in the cases
    // that expect none.
    List()->selectAll();

    Window().LoadList(GetParam().selectRow);

    ASSERT_EQ(Window().Items().Count(), GetParam().rows);
    // Layout and scrolling may still be pending as events; asking for the row at the top before
    // they run could give the old position.
    QCoreApplication::processEvents();
    EXPECT_EQ(List()->rowAt(0), GetParam().firstShown);
    if (!GetParam().selected) {
        EXPECT_EQ(SelectedRows(), QList<int>());
        return;
    }
    const int row = *GetParam().selected;
    EXPECT_EQ(SelectedRows(), QList<int>{row});
    EXPECT_EQ(List()->currentIndex().row(), row);
}

// With rows 0 to 2, asking for 7 or -5 falls back to row 0, while -1 alone means no selection.
// Three rows leave nothing to scroll, so row 2 is selected with row 0 still on top; among 150
// rows, row 60 moves to the top itself.
INSTANTIATE_TEST_SUITE_P(
    Rows, SelectAfterLoad,
    ::testing::Values(SelectCase{"FirstRow", 3, 0, 0, 0}, SelectCase{"SecondRow", 3, 1, 1, 0},
                      SelectCase{"BeyondTheLastTakesTheFirst", 3, 7, 0, 0}, SelectCase{"LastRow", 3, 2, 2, 0},
                      SelectCase{"BelowZeroTakesTheFirst", 3, -5, 0, 0},
                      SelectCase{"NoneLeavesTheAddingsSelection", 3, -1, std::nullopt, 0},
                      SelectCase{"NoneOnALongListShowsTheTop", 150, -1, std::nullopt, 0},
                      SelectCase{"RowFarDownIsTheFirstShown", 150, 60, 60, 60}),
    [](const ::testing::TestParamInfo<SelectCase>& testCase) { return std::string(testCase.param.label); });

TEST_F(SavedList, LoadWithoutSelectionScrollsAListShownLowerBackToTheTop)
{
    const QStringList paths = MakeFiles(150);
    SaveLines(paths.join(u'\n'));
    Window().LoadList(0);
    List()->scrollToBottom();
    QCoreApplication::processEvents();
    // Makes sure the list really is scrolled down, or the zero expected at the end would prove
    // nothing.
    ASSERT_GT(List()->verticalScrollBar()->value(), 0);

    // With -1 there is no row to bring into view, so the return to the top has to come from the
    // load itself.
    Window().LoadList(-1);
    QCoreApplication::processEvents();
    EXPECT_EQ(List()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(List()->rowAt(0), 0);
}
