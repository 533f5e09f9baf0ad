// SPDX-License-Identifier: GPL-3.0-or-later
// The rule controls at work: each change, by the user or by the program,
// recomputes the "Rename" column at once; the rule boxes settle the enabling
// and the exclusions between List, Build and Name/Extension; the List and
// Build tab buttons.
#include "app/MainWindowHarness.h"

#include "app/mainwindow/ListLinesModel.h"
#include "app/widgets/TextArea.h"
#include "common/CaseName.h"
#include "common/QStringPrinter.h"
#include "rules/RenameOptions.h"
#include "support/PathBytes.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the main window's rule controls by name and reads back the "Rename" column, the enabled
// state of the fields and the warning labels. A typical test adds rows, changes controls through
// Set() or a click, then compares Renames() with the names worked out by hand. To tell whether a
// recompute took place, a marker text is written straight into the column first: if it is still
// there afterwards, nothing was recomputed. The parameterised fixtures feed tables of cases
// through one test body, and the fixtures for the List and Build tabs switch their rule box on
// during set-up, because the buttons under test are disabled without it.
const QStringList kStale{u"stale"_s, u"stale"_s};

// The test framework wants a std::string as the suffix of a parameterised test, and a QStringView
// has to pass through a QString to become one.
std::string NameOf(QStringView name)
{
    return name.toString().toStdString();
}

} // namespace

// --- The toolkit raises a change at once, and only for a real change --------

TEST_F(MainWindowTest, ControlsRaiseTheirChangeOnceForARealChangeOnly)
{
    // The box starts unchecked, so setting it to false is no change. Of the three calls the middle
    // one alone flips it, which gives the count of 1.
    auto* box = Get<QCheckBox>(u"cbRemoveFirst"_s);
    QSignalSpy toggled(box, &QCheckBox::toggled);
    box->setChecked(false);
    box->setChecked(true);
    box->setChecked(true);
    EXPECT_EQ(toggled.count(), 1);

    // A null string set on an empty field leaves the text equal, so it must stay silent just like
    // the repeated "x".
    auto* field = Get<QLineEdit>(u"edAddPrefix"_s);
    QSignalSpy edited(field, &QLineEdit::textChanged);
    field->setText(QString());
    field->setText(u"x"_s);
    field->setText(u"x"_s);
    EXPECT_EQ(edited.count(), 1);

    // Index 0 is already current at the start. The step from 0 to 2 is the one change, and the
    // second set to 2 adds nothing.
    auto* popup = Get<QComboBox>(u"pmList"_s);
    QSignalSpy chosen(popup, &QComboBox::currentIndexChanged);
    popup->setCurrentIndex(0);
    popup->setCurrentIndex(2);
    popup->setCurrentIndex(2);
    EXPECT_EQ(chosen.count(), 1);

    // A plain multi-line field reports a text set to what it holds already;
    // the template reports real changes only.
    auto* area = Get<TextArea>(u"edBuild"_s);
    QSignalSpy raw(area, &QPlainTextEdit::textChanged);
    // Both spies watch the same three sets. The real changes are empty to token and token to
    // empty, so this one counts 2, while the raw signal also fires for the repeated token and so
    // exceeds 2.
    QSignalSpy templateChanged(area, &TextArea::TextChange);
    area->setPlainText(u"<FOLDER NAME>"_s);
    area->setPlainText(u"<FOLDER NAME>"_s);
    area->setPlainText(QString());
    EXPECT_GT(raw.count(), 2);
    EXPECT_EQ(templateChanged.count(), 2);

    auto* table = Get<QTableView>(u"lbList"_s);
    // The lines go in before the spy exists, so that the count holds nothing but the two selectRow
    // calls. Two lines are needed for row 1 to be there.
    ListLinesOf(Window()).AppendLines({u"a"_s, u"b"_s});
    QSignalSpy selection(table->selectionModel(), &QItemSelectionModel::selectionChanged);
    table->selectRow(1);
    table->selectRow(1);
    EXPECT_EQ(selection.count(), 1);
}

// --- Every rule control recomputes, pmBuild does not ------------------------

class EveryRuleControl : public MainWindowTest, public ::testing::WithParamInterface<RuleControl>
{
};

// Runs once for each entry of the control table. The rule need not be switched on: a recompute
// writes fresh names over the marker even when those names equal the originals, so a surviving
// marker means that no recompute ran.
TEST_P(EveryRuleControl, RecomputesWhenTheProgramChangesItAndOnlyThen)
{
    const RuleControl& control = GetParam();
    const QString name = control.name.toString();
    QWidget* widget = Window().Control(name);
    ASSERT_NE(widget, nullptr);
    // Indexed by the integer value of the control's kind, so the order here must match the order
    // of the ControlKind enumerators. The check uses inherits(), which also accepts a subclass
    // such as TextArea where QPlainTextEdit is named.
    const char* kindClass[] = {"QCheckBox", "QLineEdit", "QPlainTextEdit", "QComboBox"};
    EXPECT_TRUE(widget->inherits(kindClass[int(control.kind)])) << widget->metaObject()->className();
    AddRows({u"abcdef.txt"_s, u"ab.txt"_s});
    // Must differ from what the control holds now, or setting it would raise nothing and the test
    // would fail for the wrong reason. A box takes its opposite, a popup its second entry, and "7"
    // serves number fields and free text alike.
    QVariant other;
    switch (control.kind) {
    case ControlKind::CheckBox: other = !IsOn(name); break;
    case ControlKind::TextField:
    case ControlKind::TextArea: other = u"7"_s; break;
    case ControlKind::Popup: other = 1; break;
    }
    // The marker list has two entries, one for each row added above. Keep the two in step when
    // changing the rows.
    Window().Items().SetRenames(kStale);
    Set(name, other);
    // The Build template picker only chooses what "Add" inserts.
    if (name == u"pmBuild"_s)
        EXPECT_EQ(Renames(), kStale);
    else
        EXPECT_NE(Renames(), kStale);

    // The marker is put back because the first change has overwritten it. The control now holds
    // the value in question, so the same Set must leave the marker alone, for pmBuild as well.
    Window().Items().SetRenames(kStale);
    Set(name, other);
    EXPECT_EQ(Renames(), kStale) << "setting the value it holds raises nothing";
}

// The cases come from the same table that describes the controls, so a control added there is
// tested without an edit here. Its name becomes the test name, which therefore has to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(MainWindow, EveryRuleControl, ::testing::ValuesIn(RuleControls()),
                         [](const ::testing::TestParamInfo<RuleControl>& testCase) {
                             return NameOf(testCase.param.name);
                         });

// --- Each rule changes the right cells --------------------------------------

struct RuleCase
{
    // Used as the suffix of the test name, so it must be unique within the suite and free of
    // spaces and punctuation.
    const char* label;
    std::vector<std::pair<QString, QVariant>> settings; // set in this order
    QStringList expected;                               // for abcdef.txt and ab.txt
};

class RuleCases : public MainWindowTest, public ::testing::WithParamInterface<RuleCase>
{
};

// Replays the settings one by one, with a recompute after each change, and judges the column at
// the end. The check on the original name makes sure that a preview writes to the "Rename" column
// and leaves the source name as it was.
TEST_P(RuleCases, ChangeTheRenameColumn)
{
    AddRows({u"abcdef.txt"_s, u"ab.txt"_s});
    for (const auto& [name, value] : GetParam().settings)
        Set(name, value);
    EXPECT_EQ(Renames(), GetParam().expected);
    EXPECT_EQ(Window().Items().Row(0).originalName, u"abcdef.txt"_s);
}

// Positions count from 1 over the whole name, extension included. Range 2 to 3 takes "bc" from
// "abcdef.txt" and "b." from "ab.txt", giving "adef.txt" and "atxt". An insert at 3 makes X the
// third character, "abXcdef.txt". A suffix lands after the extension, "ab.txt_s". The short second
// name shows what happens when a rule reaches past the stem: removing the first 2 characters
// leaves ".txt".
INSTANTIATE_TEST_SUITE_P(
    MainWindow, RuleCases,
    ::testing::Values(
        RuleCase{"RemoveFirst",
                 {{u"cbRemoveFirst"_s, true}, {u"edRemoveFirst"_s, u"2"_s}},
                 {u"cdef.txt"_s, u".txt"_s}},
        RuleCase{
            "RemoveLast", {{u"edRemoveLast"_s, u"4"_s}, {u"cbRemoveLast"_s, true}}, {u"abcdef"_s, u"ab"_s}},
        RuleCase{"RemoveRange",
                 {{u"cbRemoveFrom"_s, true}, {u"edRemoveFrom"_s, u"2"_s}, {u"edRemoveTo"_s, u"3"_s}},
                 {u"adef.txt"_s, u"atxt"_s}},
        RuleCase{"RemoveTextIgnoringCase",
                 {{u"cbRemoveText"_s, true}, {u"edRemoveText"_s, u"CD"_s}},
                 {u"abef.txt"_s, u"ab.txt"_s}},
        RuleCase{"RemoveTextCaseSensitive",
                 {{u"cbRemoveText"_s, true}, {u"edRemoveText"_s, u"CD"_s}, {u"cbRemoveCaseSen"_s, true}},
                 {u"abcdef.txt"_s, u"ab.txt"_s}},
        RuleCase{"Prefix",
                 {{u"cbAddPrefix"_s, true}, {u"edAddPrefix"_s, u"new_"_s}},
                 {u"new_abcdef.txt"_s, u"new_ab.txt"_s}},
        RuleCase{"Suffix",
                 {{u"cbAddSuffix"_s, true}, {u"edAddSuffix"_s, u"_s"_s}},
                 {u"abcdef.txt_s"_s, u"ab.txt_s"_s}},
        RuleCase{"Insert",
                 {{u"cbAddInsert1"_s, true}, {u"edAddInsert1"_s, u"X"_s}, {u"edAddInsertPos1"_s, u"3"_s}},
                 {u"abXcdef.txt"_s, u"abX.txt"_s}},
        RuleCase{"Replace",
                 {{u"cbReplace1"_s, true}, {u"edReplace1"_s, u"b"_s}, {u"edReplaceWith1"_s, u"B"_s}},
                 {u"aBcdef.txt"_s, u"aB.txt"_s}},
        RuleCase{"Number",
                 {{u"cbNumPos"_s, true},
                  {u"edNumPos"_s, u"1"_s},
                  {u"edNumStart"_s, u"1"_s},
                  {u"edNumInc"_s, u"1"_s},
                  {u"edNumSuffix"_s, u"-"_s}},
                 {u"1-abcdef.txt"_s, u"2-ab.txt"_s}},
        RuleCase{"ChangeFilename",
                 {{u"cbFileName"_s, true}, {u"pmFileName"_s, 1}, {u"edFileName"_s, u"new"_s}},
                 {u"new.txt"_s, u"new.txt"_s}},
        RuleCase{"ChangeExtension",
                 {{u"cbExt"_s, true}, {u"pmExt"_s, 1}, {u"edExt"_s, u"md"_s}},
                 {u"abcdef.md"_s, u"ab.md"_s}},
        RuleCase{"BuildFromPlainText",
                 {{u"cbBuild"_s, true}, {u"edBuild"_s, u"built"_s}},
                 {u"built"_s, u"built"_s}},
        RuleCase{"RuleSwitchedOffAgain",
                 {{u"cbAddPrefix"_s, true}, {u"edAddPrefix"_s, u"p"_s}, {u"cbAddPrefix"_s, false}},
                 {u"abcdef.txt"_s, u"ab.txt"_s}},
        RuleCase{"TextWithoutItsBox", {{u"edAddPrefix"_s, u"p"_s}}, {u"abcdef.txt"_s, u"ab.txt"_s}}),
    [](const ::testing::TestParamInfo<RuleCase>& testCase) { return std::string(testCase.param.label); });

// --- Build templates as the window fills them ---------------------------------

// "%Y" in an expected name stands for the current year.
struct BuildCase
{
    const char* name;
    QString pattern;
    QString item; // a file in the folder "d"
    QString expected;
};

class BuildCases : public MainWindowTest, public ::testing::WithParamInterface<BuildCase>
{
};

// Works on a real file in a folder whose last part is known, so that a folder token has the fixed
// value "d" although the temporary path around it differs from run to run.
TEST_P(BuildCases, FillTheRenameCell)
{
    const BuildCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"d"_s));
    const QString folder = QDir(dir.path()).absoluteFilePath(u"d"_s);
    // Opening for writing creates the file, empty, before the row that names it is added. A name
    // the file system refuses would stop the test at the assertion below.
    QFile file(folder + u'/' + c.item);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AddRows({c.item}, folder);
    Set(u"cbBuild"_s, true);
    Set(u"edBuild"_s, c.pattern);
    // Asks for a recompute directly, on top of those the two Sets cause, so the result compared is
    // that of a full run with the final template.
    Window().UpdateRenameCol();
    QString expected = c.expected;
    // The year is filled in at run time, so the expected names don't go out of date. For a pattern
    // without a year token the replace finds nothing and changes nothing.
    expected.replace(u"%Y"_s, QString::number(QDate::currentDate().year()));
    EXPECT_EQ(Renames(), QStringList{expected});
}

// Entries are handled one after another, and each fills the first copy of its token, whatever its
// case; a second copy stays as typed. A filled-in value is searched by the entries that follow. So
// a file named "<EXTENSION ONLY>.txt" is put in whole and then turns into "txt.txt", whereas
// "<FOLDER NAME>.txt" keeps its token because the folder entry has had its turn. Filename only
// cuts at the last dot: "report.final.pdf" gives "report.final".
INSTANTIATE_TEST_SUITE_P(
    MainWindow, BuildCases,
    ::testing::Values(
        BuildCase{"TokenTwiceKeepsTheSecond", u"x<EXTENSION ONLY>y<EXTENSION ONLY>z"_s, u"abcdefgh.txt"_s,
                  u"xtxty<EXTENSION ONLY>z"_s},
        BuildCase{"SecondCopyInOtherCaseStays", u"<YEAR - LONG>-<year - long>"_s, u"abcdefgh.txt"_s,
                  u"%Y-<year - long>"_s},
        BuildCase{"ValueHoldingATokenOfAnEarlierEntry", u"<FILENAME AND EXTENSION>"_s, u"<FOLDER NAME>.txt"_s,
                  u"<FOLDER NAME>.txt"_s},
        BuildCase{"ValueHoldingATokenOfALaterEntry", u"<FILENAME AND EXTENSION>"_s, u"<EXTENSION ONLY>.txt"_s,
                  u"txt.txt"_s},
        BuildCase{"FolderAndNameParts", u"<FOLDER NAME>_<FILENAME ONLY>.<EXTENSION ONLY>"_s,
                  u"abcdefgh.txt"_s, u"d_abcdefgh.txt"_s},
        BuildCase{"LowerCaseToken", u"<filename only>"_s, u"report.final.pdf"_s, u"report.final"_s},
        BuildCase{"NoTokenAtAll", u"<ANYTHING> <FOLDER NAME"_s, u"abcdefgh.txt"_s,
                  u"<ANYTHING> <FOLDER NAME"_s},
        BuildCase{"LineBreakStays", u"a<EXTENSION ONLY>\nb"_s, u"abcdefgh.txt"_s, u"atxt\nb"_s}),
    CaseName<BuildCase>);

TEST_F(MainWindowTest, EachKeystrokeInAFieldUpdatesEveryRow)
{
    AddRows({u"abcdef.txt"_s, u"ab.txt"_s});
    // Brings the tab with the prefix controls to the front, and the event loop then gets a turn to
    // lay it out. The mouse click and the key presses below need a widget that is really shown.
    Get<QTabWidget>(u"TabPanel1"_s)->setCurrentIndex(1);
    QCoreApplication::processEvents();
    auto* box = Get<QCheckBox>(u"cbAddPrefix"_s);
    // Aims near the left edge, at the indicator and label. The middle of the widget may lie in
    // empty space beside the label, where a click does not toggle the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    auto* field = Get<QLineEdit>(u"edAddPrefix"_s);
    // A disabled field takes no keys, so without this check a failure in the enabling would show
    // up as a puzzling wrong name further down.
    ASSERT_TRUE(field->isEnabled());
    field->setFocus();
    // A key without modifiers types the lower-case letter, hence "q" in the names. Each press is
    // checked by itself, because a test after the last key alone would miss an update that came
    // late.
    QTest::keyClick(field, Qt::Key_Q);
    EXPECT_EQ(Renames(), QStringList({u"qabcdef.txt"_s, u"qab.txt"_s}));
    QTest::keyClick(field, Qt::Key_Z);
    EXPECT_EQ(Renames(), QStringList({u"qzabcdef.txt"_s, u"qzab.txt"_s}));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(Renames(), QStringList({u"qabcdef.txt"_s, u"qab.txt"_s}));
}

// The column changes at once for the views; a copy of a cell taken before,
// as a view or the run may hold one, keeps what it held.
TEST_F(MainWindowTest, EachPreviewIsOneChangeOfTheRenameColumnAndLeavesCopiesAlone)
{
    AddRows({u"abcdef.txt"_s, u"ab.txt"_s, u"a.txt"_s});
    Set(u"cbAddPrefix"_s, true);
    Set(u"edAddPrefix"_s, u"p"_s);
    // A QString by value, not a reference into the model. It must still read "pab.txt" after the
    // prefix becomes "q", even if the two strings shared their data until then.
    const QString held = Window().Items().Row(1).rename;
    // Created after the set-up changes, so its first entry is the change to "q". It stays alive to
    // the end of the test, which is why the later parts look at entries 1 and 2.
    QSignalSpy changed(&Window().Items(), &QAbstractItemModel::dataChanged);
    Set(u"edAddPrefix"_s, u"q"_s);
    ASSERT_EQ(changed.size(), 1);
    // The first two signal arguments are the top left and bottom right corners. Rows 0 to 2 in the
    // one column mean a single signal for the whole list rather than one for each row.
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), Window().Items().index(0, ItemListModel::Rename));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), Window().Items().index(2, ItemListModel::Rename));
    EXPECT_EQ(Renames(), QStringList({u"qabcdef.txt"_s, u"qab.txt"_s, u"qa.txt"_s}));
    EXPECT_EQ(held, u"pab.txt"_s);
    EXPECT_EQ(OriginalNames(), QStringList({u"abcdef.txt"_s, u"ab.txt"_s, u"a.txt"_s}));

    // Only the rows that change are told of.
    Get<QTableView>(u"Listbox1"_s)->selectRow(1);
    // Rows 0 and 2 fall back to their original names while row 1 keeps "qab.txt". The signal
    // carries a single span from the first to the last changed row, so it covers the unchanged row
    // 1 in between.
    Set(u"cbOnlySelected"_s, true);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].value<QModelIndex>(), Window().Items().index(0, ItemListModel::Rename));
    EXPECT_EQ(changed[1][1].value<QModelIndex>(), Window().Items().index(2, ItemListModel::Rename));
    EXPECT_EQ(Renames(), QStringList({u"abcdef.txt"_s, u"qab.txt"_s, u"a.txt"_s}));
    // With row 1 alone selected, the new prefix alters just that cell, and the span shrinks to row
    // 1 at both ends.
    Set(u"edAddPrefix"_s, u"r"_s);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[2][0].value<QModelIndex>(), Window().Items().index(1, ItemListModel::Rename));
    EXPECT_EQ(changed[2][1].value<QModelIndex>(), Window().Items().index(1, ItemListModel::Rename));
}

// The counterpart of the next test: the same pad "0x" under the same settings is left whole while
// there are no rows, since cutting it is part of numbering rows.
TEST_F(MainWindowTest, EmptyListRecomputesNothingAndKeepsALongPad)
{
    Set(u"cbNumPos"_s, true);
    Set(u"edNumPos"_s, u"1"_s);
    Set(u"pmNumPad"_s, 2);
    Set(u"edNumPad"_s, u"0x"_s);
    EXPECT_EQ(Get<QLineEdit>(u"edNumPad"_s)->text(), u"0x"_s);
}

TEST_F(MainWindowTest, LongPadIsCutOnceAndEveryRowIsNumberedWithTheCut)
{
    // Ten rows make the numbers run from 1 to 10, so that some have one digit and the last has
    // two, and the difference made by padding can be seen.
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names.append(u"r"_s + QString::number(i));
    AddRows(names);
    Set(u"edNumPos"_s, u"1"_s);
    Set(u"edNumStart"_s, u"1"_s);
    Set(u"edNumInc"_s, u"1"_s);
    Set(u"pmNumPad"_s, 2);
    auto* pad = Get<QLineEdit>(u"edNumPad"_s);
    Set(u"cbNumPos"_s, true);
    // Placed after the other settings and right before the pad is set. A cut that raised a signal
    // of its own would make the count 2 and could start another recompute from inside the first.
    QSignalSpy padChanged(pad, &QLineEdit::textChanged);
    Set(u"edNumPad"_s, u"0x"_s);
    EXPECT_EQ(pad->text(), u"0"_s);
    EXPECT_EQ(padChanged.count(), 1) << "only the program's own set; the cut raises nothing";
    // Row i carries the number 1 + i. Row 8 gets 9, padded to "09", and row 9 gets 10, which
    // already fills both places. The first row shows "01" and not "0x1", so the cut happens before
    // any row is numbered.
    const QStringList renames = Renames();
    EXPECT_EQ(renames.first(), u"01r0"_s);
    EXPECT_EQ(renames.at(8), u"09r8"_s);
    EXPECT_EQ(renames.last(), u"10r9"_s);
}

TEST_F(MainWindowTest, OnlySelectedRowsChangeAndSelectingAloneRecomputesNothing)
{
    AddRows({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    auto* list = Get<QTableView>(u"Listbox1"_s);
    list->selectRow(1);
    Set(u"cbAddPrefix"_s, true);
    Set(u"edAddPrefix"_s, u"p"_s);
    EXPECT_EQ(Renames(), QStringList({u"pa.txt"_s, u"pb.txt"_s, u"pc.txt"_s}));
    // Ticking the box is a rule change and recomputes at once, using the selection as it stands:
    // row 1 keeps its prefix and the others lose theirs.
    Set(u"cbOnlySelected"_s, true);
    EXPECT_EQ(Renames(), QStringList({u"a.txt"_s, u"pb.txt"_s, u"c.txt"_s}));
    // Select adds row 2 to the selection and Deselect then takes row 1 out, so row 2 alone
    // remains. Nothing in the column moves yet, because a selection is not a rule change.
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(list->model()->index(1, 0),
                                   QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(Renames(), QStringList({u"a.txt"_s, u"pb.txt"_s, u"c.txt"_s}));
    // The next rule change picks up the new selection: "c.txt" gets the prefix and "b.txt" returns
    // to its original name.
    Set(u"edAddPrefix"_s, u"q"_s);
    EXPECT_EQ(Renames(), QStringList({u"a.txt"_s, u"b.txt"_s, u"qc.txt"_s}));
}

// --- Rule enabling and exclusions -------------------------------------------

struct ExclusionCase
{
    const char* label;
    bool buildBefore;
    bool listBefore;
    bool buildAfter;
    bool listAfter;
    // In the four cases below the List warning is shown exactly when Build ends up on, the Build
    // warning when List does, and the Name/Extension warning when either does.
    bool listWarn;
    bool buildWarn;
    bool fileExtWarn;
    bool fileExtAfter; // with Filename and Extension on before
};

class Exclusions : public MainWindowTest, public ::testing::WithParamInterface<ExclusionCase>
{
protected:
    // Sets a box without the window hearing of it. This makes starting states possible that the
    // handlers would settle at once, above all Build and List both on.
    void SetQuietly(const QString& name, bool on)
    {
        auto* box = Get<QCheckBox>(name);
        // Blocks the signals until the end of the scope and then restores the earlier state, so
        // later changes to the box are heard again.
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    // Asks whether the label itself was hidden. isVisible() would not do here, as it is also false
    // for a label on a tab that is not in front.
    bool Shown(const QString& name) { return !Get<QLabel>(name)->isHidden(); }
    bool Enabled(const QString& name) { return Get<QWidget>(name)->isEnabled(); }

    // Compares the boxes, the warnings and every field that belongs to the three groups. The field
    // lists name the controls one by one, so a control added to a group has to be added here too.
    void ExpectState(const ExclusionCase& c)
    {
        EXPECT_EQ(IsOn(u"cbBuild"_s), c.buildAfter);
        EXPECT_EQ(IsOn(u"cbList"_s), c.listAfter);
        EXPECT_EQ(Shown(u"stListWarn"_s), c.listWarn);
        EXPECT_EQ(Shown(u"stBuildWarn"_s), c.buildWarn);
        EXPECT_EQ(Shown(u"stFileExtWarn"_s), c.fileExtWarn);
        EXPECT_EQ(IsOn(u"cbFileName"_s), c.fileExtAfter);
        EXPECT_EQ(IsOn(u"cbExt"_s), c.fileExtAfter);
        for (const QString& field :
             {u"lbList"_s, u"pmList"_s, u"edListPaste"_s, u"edListClear"_s, u"btnListRemove"_s})
            EXPECT_EQ(Enabled(field), c.listAfter) << field.toStdString();
        for (const QString& field : {u"edBuild"_s, u"pmBuild"_s, u"btnBuildAdd"_s, u"btnBuildClear"_s})
            EXPECT_EQ(Enabled(field), c.buildAfter) << field.toStdString();
        for (const QString& field :
             {u"edFileName"_s, u"pmFileName"_s, u"pmFileNameCase"_s, u"edExt"_s, u"pmExt"_s, u"pmExtCase"_s})
            EXPECT_EQ(Enabled(field), c.fileExtAfter) << field.toStdString();
        // Holds even for a rule that has just been switched off. If its box were disabled, the
        // user could not change over from List to Build with one click.
        for (const QString& box : {u"cbBuild"_s, u"cbList"_s, u"cbFileName"_s, u"cbExt"_s})
            EXPECT_TRUE(Enabled(box)) << "a rule box is never disabled";
    }
};

// Builds the starting state silently, then calls OptionsStatus() itself. The second call must find
// nothing left to settle: a run that flipped a box back and forth would pass the first check and
// fail the second.
TEST_P(Exclusions, SettleFromEachStartingState)
{
    const ExclusionCase& c = GetParam();
    AddRows({u"abcdef.txt"_s});
    SetQuietly(u"cbBuild"_s, c.buildBefore);
    SetQuietly(u"cbList"_s, c.listBefore);
    SetQuietly(u"cbFileName"_s, true);
    SetQuietly(u"cbExt"_s, true);
    Window().OptionsStatus();
    ExpectState(c);
    Window().OptionsStatus();
    ExpectState(c);
}

// With both on, Build wins and List goes off. Filename and Extension start on in each case and
// survive when neither of the other two is on.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, Exclusions,
    ::testing::Values(ExclusionCase{"BuildAndList", true, true, true, false, true, false, true, false},
                      ExclusionCase{"BuildOnly", true, false, true, false, true, false, true, false},
                      ExclusionCase{"ListOnly", false, true, false, true, false, true, true, false},
                      ExclusionCase{"Neither", false, false, false, false, false, false, false, true}),
    [](const ::testing::TestParamInfo<ExclusionCase>& testCase) {
        return std::string(testCase.param.label);
    });

TEST_F(MainWindowTest, CheckingListWhileBuildIsOnLeavesListOffAndKeepsBuilding)
{
    AddRows({u"abcdef.txt"_s});
    Set(u"edBuild"_s, u"built"_s);
    // Switched on before Build, so that the check after the next Set sees Build turn it off.
    Set(u"cbFileName"_s, true);
    Set(u"cbBuild"_s, true);
    EXPECT_FALSE(IsOn(u"cbFileName"_s));
    // click() toggles the box the way a user does. List goes on for a moment, the exclusion
    // switches it off again, and the preview stays "built".
    Get<QCheckBox>(u"cbList"_s)->click();
    EXPECT_FALSE(IsOn(u"cbList"_s));
    EXPECT_TRUE(IsOn(u"cbBuild"_s));
    EXPECT_FALSE(Get<QLabel>(u"stListWarn"_s)->isHidden());
    EXPECT_TRUE(Get<QLabel>(u"stBuildWarn"_s)->isHidden());
    EXPECT_FALSE(Get<QLabel>(u"stFileExtWarn"_s)->isHidden());
    EXPECT_EQ(Renames(), QStringList{u"built"_s});
}

TEST_F(MainWindowTest, CheckingBuildWhileListIsOnSwitchesListOff)
{
    AddRows({u"abcdef.txt"_s});
    Set(u"edBuild"_s, u"built"_s);
    Get<QCheckBox>(u"cbList"_s)->click();
    EXPECT_FALSE(Get<QLabel>(u"stBuildWarn"_s)->isHidden());
    EXPECT_FALSE(Get<QWidget>(u"edBuild"_s)->isEnabled());
    // The reverse order to the test above, with the same winner: whichever box is clicked last,
    // Build stays on and List goes off.
    Get<QCheckBox>(u"cbBuild"_s)->click();
    EXPECT_TRUE(IsOn(u"cbBuild"_s));
    EXPECT_FALSE(IsOn(u"cbList"_s));
    EXPECT_FALSE(Get<QLabel>(u"stListWarn"_s)->isHidden());
    EXPECT_TRUE(Get<QLabel>(u"stBuildWarn"_s)->isHidden());
    EXPECT_EQ(Renames(), QStringList{u"built"_s});

    // With Build off again no exclusion is left, so all three warnings disappear and the row goes
    // back to its original name. Filename was never on here and must not be switched on by the
    // release.
    Get<QCheckBox>(u"cbBuild"_s)->click();
    EXPECT_TRUE(Get<QLabel>(u"stListWarn"_s)->isHidden());
    EXPECT_TRUE(Get<QLabel>(u"stBuildWarn"_s)->isHidden());
    EXPECT_TRUE(Get<QLabel>(u"stFileExtWarn"_s)->isHidden());
    EXPECT_FALSE(IsOn(u"cbFileName"_s));
    EXPECT_EQ(Renames(), QStringList{u"abcdef.txt"_s});
}

struct FollowCase
{
    const char* box;
    // The first field matters most: it is the one given a text, if it is a line edit, and looked
    // at again after the box is switched off.
    QStringList fields;
};

class FieldsFollowTheirBox : public MainWindowTest, public ::testing::WithParamInterface<FollowCase>
{
};

// Takes one box through off, on and off again, and checks its fields at each stage.
TEST_P(FieldsFollowTheirBox, EnabledOnlyWhileItIsOnAndKeepTheirValues)
{
    const QString box = QString::fromLatin1(GetParam().box);
    // Settles the enabling before the first check, so that the result does not depend on an
    // earlier change having done so.
    Window().OptionsStatus();
    for (const QString& field : GetParam().fields)
        EXPECT_FALSE(Get<QWidget>(field)->isEnabled()) << field.toStdString();
    Get<QCheckBox>(box)->click();
    for (const QString& field : GetParam().fields)
        EXPECT_TRUE(Get<QWidget>(field)->isEnabled()) << field.toStdString();
    const QString first = GetParam().fields.first();
    // The cast gives null where the first field is a table or a multi-line field, as for List and
    // Build. Those cases check the enabling and leave out the kept text.
    if (auto* field = qobject_cast<QLineEdit*>(Get<QWidget>(first)))
        field->setText(u"kept"_s);
    Get<QCheckBox>(box)->click();
    EXPECT_FALSE(Get<QWidget>(first)->isEnabled());
    EXPECT_TRUE(Get<QWidget>(box)->isEnabled());
    if (auto* field = qobject_cast<QLineEdit*>(Get<QWidget>(first))) {
        EXPECT_EQ(field->text(), u"kept"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, FieldsFollowTheirBox,
    ::testing::Values(
        FollowCase{"cbRemoveFirst", {u"edRemoveFirst"_s}}, FollowCase{"cbRemoveLast", {u"edRemoveLast"_s}},
        FollowCase{"cbRemoveFrom", {u"edRemoveFrom"_s, u"edRemoveTo"_s}},
        FollowCase{"cbRemoveText", {u"edRemoveText"_s, u"cbRemoveCaseSen"_s}},
        FollowCase{"cbAddPrefix", {u"edAddPrefix"_s}}, FollowCase{"cbAddSuffix", {u"edAddSuffix"_s}},
        FollowCase{"cbAddInsert1", {u"edAddInsert1"_s, u"edAddInsertPos1"_s}},
        FollowCase{"cbAddInsert2", {u"edAddInsert2"_s, u"edAddInsertPos2"_s}},
        FollowCase{"cbReplace1", {u"edReplace1"_s, u"edReplaceWith1"_s, u"cbReplaceCaseSen1"_s}},
        FollowCase{"cbReplace2", {u"edReplace2"_s, u"edReplaceWith2"_s, u"cbReplaceCaseSen2"_s}},
        FollowCase{
            "cbNumPos",
            {u"edNumPos"_s, u"edNumStart"_s, u"edNumInc"_s, u"pmNumPad"_s, u"edNumPad"_s, u"edNumSuffix"_s}},
        FollowCase{"cbList",
                   {u"lbList"_s, u"pmList"_s, u"edListPaste"_s, u"edListClear"_s, u"btnListRemove"_s}},
        FollowCase{"cbBuild", {u"edBuild"_s, u"pmBuild"_s, u"btnBuildAdd"_s, u"btnBuildClear"_s}},
        FollowCase{"cbFileName", {u"edFileName"_s, u"pmFileName"_s, u"pmFileNameCase"_s}},
        FollowCase{"cbExt", {u"edExt"_s, u"pmExt"_s, u"pmExtCase"_s}}),
    [](const ::testing::TestParamInfo<FollowCase>& testCase) { return std::string(testCase.param.box); });

TEST_F(MainWindowTest, LoadLikeSequenceOfSetsRecomputesAndSettles)
{
    AddRows({u"abcdef.txt"_s, u"ab.txt"_s});
    // What a rule-set file could hold, set control after control in the
    // table's order the way loading does, then the enabling run it ends with.
    const QHash<QString, QVariant> stored{
        {u"cbList"_s, true},      {u"cbBuild"_s, true},           {u"edBuild"_s, u"built"_s},
        {u"cbAddPrefix"_s, true}, {u"edAddPrefix"_s, u"p_"_s},    {u"cbFileName"_s, true},
        {u"pmFileName"_s, 1},     {u"edFileName"_s, u"zzz"_s},    {u"pmList"_s, 2},
        {u"edNumPad"_s, u"-"_s},  {u"cbReplaceCaseSen1"_s, true},
    };
    // The control table sets the order; the hash is just looked up by name, so its own order plays
    // no part.
    for (const RuleControl& control : StoredRuleControls()) {
        const QString name = control.name.toString();
        // The cleared value is a variant whose type depends on the kind of control. The visitor
        // wraps whichever alternative it holds in a QVariant, the type Set() takes.
        const QVariant cleared = std::visit([](const auto& v) { return QVariant::fromValue(v); },
                                            ClearedValue(control.kind));
        // A control without a stored value is cleared rather than skipped, so nothing from before
        // the load can linger.
        Set(name, stored.value(name, cleared));
    }
    Window().OptionsStatus();

    EXPECT_TRUE(IsOn(u"cbBuild"_s));
    EXPECT_FALSE(IsOn(u"cbList"_s));
    EXPECT_FALSE(IsOn(u"cbFileName"_s));
    EXPECT_TRUE(IsOn(u"cbAddPrefix"_s));
    EXPECT_TRUE(Get<QWidget>(u"edAddPrefix"_s)->isEnabled());
    EXPECT_FALSE(Get<QWidget>(u"edFileName"_s)->isEnabled());
    EXPECT_FALSE(Get<QLabel>(u"stListWarn"_s)->isHidden());
    EXPECT_TRUE(Get<QLabel>(u"stBuildWarn"_s)->isHidden());
    EXPECT_FALSE(Get<QLabel>(u"stFileExtWarn"_s)->isHidden());
    const QStringList afterLoad = Renames();
    // Build replaces the whole name and the prefix is then put in front: "built" becomes "p_built"
    // in both rows. The stored "zzz" does not appear, because Filename was switched off.
    EXPECT_EQ(afterLoad, QStringList({u"p_built"_s, u"p_built"_s}));
    // A full recompute over the settled controls must give the same names. A difference would mean
    // that a change during the load had left the column behind.
    Window().UpdateRenameCol();
    EXPECT_EQ(Renames(), afterLoad) << "the events left the preview current";
}

// --- List tab buttons --------------------------------------------------------

class ListButtons : public MainWindowTest
{
protected:
    // The base set-up comes before any control is touched. List must then be on, because its
    // buttons are disabled otherwise and click() does nothing on a disabled button.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Get<QCheckBox>(u"cbList"_s)->click();
    }
    // Goes through the application's clipboard, as a user would, and replaces whatever it held.
    // The text stays there until the next call.
    void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        Get<QPushButton>(u"edListPaste"_s)->click();
    }
    QStringList Numbers()
    {
        QStringList numbers;
        for (int r = 0; r < ListLinesOf(Window()).rowCount(); ++r)
            numbers.append(ListLinesOf(Window()).LineNumber(r));
        return numbers;
    }
};

TEST_F(ListButtons, PasteAppendsNumberedLinesAndRecomputes)
{
    AddRows({u"one.txt"_s, u"two.txt"_s});
    Paste(u"alpha\nbeta"_s);
    EXPECT_EQ(ListLinesOf(Window()).Replacements(), QStringList({u"alpha"_s, u"beta"_s}));
    EXPECT_EQ(Numbers(), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(Renames(), QStringList({u"alpha"_s, u"beta"_s}));
    // Pasting the same text again adds to the list and does not merge equal lines, so the
    // numbering runs on to 3 and 4.
    Paste(u"alpha\nbeta"_s);
    EXPECT_EQ(Numbers(), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
}

struct PasteCase
{
    const char* label;
    QString clip;
    QStringList lines;
};

class PastedLines : public ListButtons, public ::testing::WithParamInterface<PasteCase>
{
};

// No rows are added, so the test looks at how the clipboard text is split and leaves the preview
// out.
TEST_P(PastedLines, EveryPieceBecomesARow)
{
    Paste(GetParam().clip);
    EXPECT_EQ(ListLinesOf(Window()).Replacements(), GetParam().lines);
}

// A line end separates pieces, so "a\nb\n" gives a third, empty line after the last one. "\r\n"
// counts as one break and a lone "\r" as one too. Lines of blanks keep their blanks. An empty
// clipboard text gives no line at all, not one empty line.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, PastedLines,
    ::testing::Values(PasteCase{"OneLine", u"solo"_s, {u"solo"_s}},
                      PasteCase{"TrailingLineEnd", u"a\nb\n"_s, {u"a"_s, u"b"_s, u""_s}},
                      PasteCase{"EmptyAndBlankLines", u"a\n\n  \nb"_s, {u"a"_s, u""_s, u"  "_s, u"b"_s}},
                      PasteCase{"WindowsLineEnds", u"a\r\nb\r\n"_s, {u"a"_s, u"b"_s, u""_s}},
                      PasteCase{"OldMacLineEnds", u"a\rb"_s, {u"a"_s, u"b"_s}},
                      PasteCase{"EmptyText", u""_s, {}},
                      // Names copied from the item list, one of them in a
                      // legacy encoding.
                      PasteCase{"OddBytes",
                                PathBytes::Decode("a.txt\nb.txt\r\ncaf\xe9.txt"),
                                {u"a.txt"_s, u"b.txt"_s, PathBytes::Decode("caf\xe9.txt")}}),
    [](const ::testing::TestParamInfo<PasteCase>& testCase) { return std::string(testCase.param.label); });

TEST_F(ListButtons, PasteWithoutTextChangesNothing)
{
    AddRows({u"one.txt"_s});
    Paste(u"alpha"_s);
    // Handed over to the clipboard below, which takes ownership, so the test must not delete it.
    // It carries bytes under a binary type and no text.
    auto* data = new QMimeData;
    data->setData(u"application/octet-stream"_s, QByteArray("\x01\x02", 2));
    QGuiApplication::clipboard()->setMimeData(data);
    // One marker for the one row. The click must add no line and must not recompute either.
    Window().Items().SetRenames({u"stale"_s});
    Get<QPushButton>(u"edListPaste"_s)->click();
    EXPECT_EQ(ListLinesOf(Window()).Replacements(), QStringList{u"alpha"_s});
    EXPECT_EQ(Renames(), QStringList{u"stale"_s});
}

TEST_F(ListButtons, RemoveDropsTheSelectedLinesWithoutRenumbering)
{
    AddRows({u"w.txt"_s, u"x.txt"_s, u"y.txt"_s, u"z.txt"_s});
    Paste(u"l1\nl2\nl3\nl4"_s);
    auto* table = Get<QTableView>(u"lbList"_s);
    table->selectRow(1);
    Get<QPushButton>(u"btnListRemove"_s)->click();
    EXPECT_EQ(ListLinesOf(Window()).Replacements(), QStringList({u"l1"_s, u"l3"_s, u"l4"_s}));
    EXPECT_EQ(Numbers(), QStringList({u"1"_s, u"3"_s, u"4"_s}));
    // Lines are matched to rows by position, not by number: after the removal l3 moves up to the
    // second row. The fourth row has no line left and shows its original name.
    EXPECT_EQ(Renames(), QStringList({u"l1"_s, u"l3"_s, u"l4"_s, u"z.txt"_s}));
    // The removal leaves the numbers 1, 3, 4 with a gap. The next paste numbers the whole list
    // afresh, so the new line is 4 and the gap is gone.
    Paste(u"l5"_s);
    EXPECT_EQ(Numbers(), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
}

TEST_F(ListButtons, RemoveTakesSeveralSelectedLines)
{
    AddRows({u"w.txt"_s});
    Paste(u"l1\nl2\nl3\nl4\nl5"_s);
    auto* table = Get<QTableView>(u"lbList"_s);
    auto* selection = table->selectionModel();
    // Rows 0, 2 and 3 are partly apart, so removing one shifts the others. If a stale index were
    // used after the first removal, the wrong lines would go; l2 and l5 must be what remains.
    for (int row : {0, 2, 3})
        selection->select(table->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Get<QPushButton>(u"btnListRemove"_s)->click();
    EXPECT_EQ(ListLinesOf(Window()).Replacements(), QStringList({u"l2"_s, u"l5"_s}));
    EXPECT_EQ(Renames(), QStringList{u"l2"_s});
}

TEST_F(ListButtons, RemoveWithNothingSelectedAndClearRecomputeNothing)
{
    AddRows({u"w.txt"_s});
    Paste(u"l1\nl2"_s);
    Window().Items().SetRenames({u"stale"_s});
    Get<QPushButton>(u"btnListRemove"_s)->click();
    EXPECT_EQ(ListLinesOf(Window()).rowCount(), 2);
    EXPECT_EQ(Renames(), QStringList{u"stale"_s});
    // Clearing empties the lines but leaves the marker, so the preview keeps its last names until
    // some rule changes.
    Get<QPushButton>(u"edListClear"_s)->click();
    EXPECT_EQ(ListLinesOf(Window()).rowCount(), 0);
    EXPECT_EQ(Renames(), QStringList{u"stale"_s});
}

// --- Build tab buttons -------------------------------------------------------

class BuildButtons : public MainWindowTest
{
protected:
    // Build has to be on for the same reason as List above: btnBuildAdd and btnBuildClear are
    // disabled while it is off.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Get<QCheckBox>(u"cbBuild"_s)->click();
    }
    // Two steps, as for a user: the popup picks the entry, and the button inserts its token.
    // Choosing alone leaves the template untouched.
    void Add(int entry)
    {
        Set(u"pmBuild"_s, entry);
        Get<QPushButton>(u"btnBuildAdd"_s)->click();
    }
    // toPlainText() turns no-break spaces into spaces and the Unicode line and paragraph
    // separators into "\n". That is fine for plain tokens; a test on exact characters has to read
    // TextArea::Text() instead.
    QString Template() { return Get<QPlainTextEdit>(u"edBuild"_s)->toPlainText(); }
};

TEST_F(BuildButtons, AddAppendsEachTokenOnceAndTheHelpTagFollows)
{
    Add(0);
    EXPECT_EQ(Template(), u"<FOLDER NAME>"_s);
    EXPECT_EQ(Get<QWidget>(u"edBuild"_s)->toolTip(), u"<FOLDER NAME>"_s);
    // The token is already in the template, so the second press adds nothing. Entry 2 is new and
    // goes at the end, with no separator between the tokens.
    Add(0);
    EXPECT_EQ(Template(), u"<FOLDER NAME>"_s);
    Add(2);
    EXPECT_EQ(Template(), u"<FOLDER NAME><FILENAME ONLY>"_s);
    Get<QPushButton>(u"btnBuildClear"_s)->click();
    EXPECT_EQ(Template(), QString());
    EXPECT_EQ(Get<QWidget>(u"edBuild"_s)->toolTip(), QString());
}

struct BlockedCase
{
    const char* label;
    QString typed;
    int entry;
};

class BuildAddBlocked : public BuildButtons, public ::testing::WithParamInterface<BlockedCase>
{
};

// The template must stay exactly as typed, although none of the texts holds the entry's own token.
TEST_P(BuildAddBlocked, WhenTheEntryTextIsThereInAnyCase)
{
    Set(u"edBuild"_s, GetParam().typed);
    Add(GetParam().entry);
    EXPECT_EQ(Template(), GetParam().typed);
}

// The search is for the entry's words without the angle brackets and ignores case. "Folder name"
// is found in plain typed words, and "Day number" inside the longer token "<DAY NUMBER ZERO
// PADDED>", so Add is blocked in both. Two of the indexes are looked up by entry text, so they
// follow if the entries are reordered.
INSTANTIATE_TEST_SUITE_P(MainWindow, BuildAddBlocked,
                         ::testing::Values(BlockedCase{"TypedWords", u"my Folder name here"_s, 0},
                                           BlockedCase{"LongerTokenHoldsIt", u"<DAY NUMBER ZERO PADDED>"_s,
                                                       int(BuildEntries().indexOf(u"Day number"_s))},
                                           BlockedCase{"LowerCaseToken", u"<month number zero padded>"_s,
                                                       int(BuildEntries().indexOf(u"Month number"_s))}),
                         [](const ::testing::TestParamInfo<BlockedCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

// The template goes into the names as it was given, every character and
// every kind of line break as it stands, and the Add button keeps it so.
TEST_F(BuildButtons, TheTemplateIsUsedExactlyAsGiven)
{
    AddRows({u"report.pdf"_s});
    const QString given = u"a\u00A0b\u2028c\u2029d\r\ne\rf"_s;
    Set(u"edBuild"_s, given);
    EXPECT_EQ(Renames(), QStringList{given});
    EXPECT_EQ(Get<QWidget>(u"edBuild"_s)->toolTip(), given);
    Add(int(BuildEntries().indexOf(u"Filename only"_s)));
    // Reads the template through Text(), since Template() would flatten these characters and hide
    // a loss.
    EXPECT_EQ(Get<TextArea>(u"edBuild"_s)->Text(), given + u"<FILENAME ONLY>"_s);
}

TEST_F(BuildButtons, PreviewFollowsTheTemplateTheButtonsMake)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(u"report.final.pdf"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AddRows({u"report.final.pdf"_s}, QDir(dir.path()).absolutePath());
    Add(int(BuildEntries().indexOf(u"Filename only"_s)));
    EXPECT_EQ(Renames(), QStringList{u"report.final"_s});
    // An empty template with Build still on does not give an empty name: the row falls back to its
    // original one.
    Get<QPushButton>(u"btnBuildClear"_s)->click();
    EXPECT_EQ(Renames(), QStringList{u"report.final.pdf"_s});
}
