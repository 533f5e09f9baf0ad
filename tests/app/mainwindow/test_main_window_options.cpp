// SPDX-License-Identifier: GPL-3.0-or-later
// Rule sets on the main window: loading, saving and clearing the rule
// controls, the file dialogs that pick the file, and the preview held while a
// whole rule set changes.
#include "app/MainWindowHarness.h"
#include "app/ShellHarness.h"

#include "app/mainwindow/ListLinesModel.h"
#include "app/mainwindow/MainWindowLayout.h"
#include "app/widgets/TextArea.h"
#include "app/windows/FileDialogs.h"
#include "common/CaseName.h"
#include "common/FileBytes.h"
#include "common/FileSizeLimit.h"
#include "common/FolderEvents.h"
#include "common/QStringPrinter.h"
#include "rules/RenameOptions.h"
#include "rules/RuleSetFiles.h"
#include "support/Folders.h"
#include "support/SupMisc.h"
#include "support/SupOptions.h"
#include "support/SupPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// One value for each of the three rows in the preview test. No rule there yields this text, so
// finding it again proves that no computation touched the cells.
const QStringList kStale{u"stale"_s, u"stale"_s, u"stale"_s};
// The order counts, because the tests compare the whole list for both the save and the load
// dialog.
const QStringList kRuleSetFilters{u"Rule sets (*.vollix)"_s, u"All files (*)"_s};

std::string NameOf(QStringView name)
{
    return name.toString().toStdString();
}

// The result refers to the table's own element, not to a copy, so it relies on RuleControls()
// handing out a view of storage that outlasts this call.
const RuleControl& ControlNamed(QStringView name)
{
    const auto all = RuleControls();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [name](const RuleControl& control) { return control.name == name; });
    EXPECT_NE(found, all.end()) << NameOf(name);
    return *found;
}

// A control's value as the window holds it.
ControlValue ValueIn(const MainWindow& window, const RuleControl& control)
{
    // The control's kind decides which alternative the returned variant holds: bool, QString or
    // int. Two values compare equal only when both the alternative and the content match, so the
    // expected side must be built from the same kind.
    const QWidget* widget = window.Control(control.name);
    switch (control.kind) {
    case ControlKind::CheckBox: return qobject_cast<const QCheckBox*>(widget)->isChecked();
    case ControlKind::TextField: return qobject_cast<const QLineEdit*>(widget)->text();
    // Qt's toPlainText() turns no-break spaces into ordinary ones. A test that needs the exact
    // characters reads TextArea::Text() instead.
    case ControlKind::TextArea: return qobject_cast<const QPlainTextEdit*>(widget)->toPlainText();
    case ControlKind::Popup: return qobject_cast<const QComboBox*>(widget)->currentIndex();
    }
    // Reached only by a kind outside the enumeration; each listed kind has returned above.
    return {};
}

// Sets a control as a program does, its event running at once.
void SetIn(MainWindow& window, const RuleControl& control, const ControlValue& value)
{
    // The value must hold the alternative that belongs to the control's kind, or std::get throws.
    // Qt's setters emit their change signal before they return, and emit none when the value is
    // the one already held, so setting an equal value triggers no event.
    QWidget* widget = window.Control(control.name);
    switch (control.kind) {
    case ControlKind::CheckBox: qobject_cast<QCheckBox*>(widget)->setChecked(std::get<bool>(value)); return;
    case ControlKind::TextField: qobject_cast<QLineEdit*>(widget)->setText(std::get<QString>(value)); return;
    case ControlKind::TextArea:
        qobject_cast<QPlainTextEdit*>(widget)->setPlainText(std::get<QString>(value));
        return;
    case ControlKind::Popup: qobject_cast<QComboBox*>(widget)->setCurrentIndex(std::get<int>(value)); return;
    }
}

// A value other than the cleared one for every rule control; the check
// boxes of List and Build stay off so that no exclusion undoes the others.
ControlValue SomeValue(const RuleControl& control)
{
    // The texts carry the control's own name, such as "v-edAddPrefix", so a value that lands in
    // the wrong field shows up as a difference.
    const QString name = control.name.toString();
    switch (control.kind) {
    case ControlKind::CheckBox: return name != u"cbList"_s && name != u"cbBuild"_s;
    // The pad is a single character because the preview can cut a longer one, as "00" becomes "0"
    // in the busy rule set, and the control would then no longer hold what was set.
    case ControlKind::TextField: return name == u"edNumPad"_s ? u"_"_s : u"v-"_s + name;
    case ControlKind::TextArea: return u"<FOLDER NAME>-x"_s;
    case ControlKind::Popup:
        // Each index must exist in its popup: pmBuild has 26 items, so 25 is its last; pmNumPad
        // and pmList have three, so 2 is theirs; the remaining popups have at least four.
        return name == u"pmBuild"_s ? 25 : name == u"pmNumPad"_s || name == u"pmList"_s ? 2 : 3;
    }
    return {};
}

// What the file dialogs were asked, and what they answer.
class FakeFileDialogs : public IFileDialogs
{
public:
    // An empty optional plays a cancelled dialog. The answer stays until a test changes it, so one
    // assignment serves a save and the load that follows.
    std::optional<QString> answer;
    // Requests are recorded before the answer is given, so a cancelled dialog counts as well and
    // an empty vector proves that no dialog was asked for.
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    // The window of the latest request, whether it was for opening or saving.
    QWidget* window = nullptr;

    std::optional<QString> ChooseOpenFile(QWidget* on, const FileDialogRequest& request) override
    {
        window = on;
        openRequests.push_back(request);
        return answer;
    }

    std::optional<QString> ChooseSaveFile(QWidget* on, const FileDialogRequest& request) override
    {
        window = on;
        saveRequests.push_back(request);
        return answer;
    }
};

// A window on a first start: no preferences, no Documents folder, no current
// rule-set file, and file dialogs that the test answers.
class RuleSets : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // An assertion here ends the set-up before anything is written to a folder that was never
        // created.
        ASSERT_TRUE(m_dir.isValid());
        // The preferences, the Documents folder and the current file name are cleared before the
        // base class sets up, so whatever the window reads while it is made already finds a first
        // start.
        QFile::remove(PrefsPath());
        // The folder goes with all its contents, so the path has to belong to the test run.
        QDir(Folders::Documents()).removeRecursively();
        // This is static state shared by all tests in the process; a name left by one test would
        // become the current rule set of the next.
        SupOptions::OptionsFileName.clear();
        MainWindowTest::SetUp();
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        SupOptions::OptionsFileName.clear();
    }

    // The window works with this fixture's own object and not with a copy, which is why a test can
    // set the answer after the window exists. Further windows made from Services() share the same
    // answers and the same request lists.
    AppServices Services() override { return {.fileDialogs = m_dialogs}; }

    // Builds a path only; the file does not exist until a test or a save writes it.
    QString FileIn(const QString& name) const { return m_dir.filePath(name); }

    // Goes through all rule controls, the unstored ones included, in table order. Each set runs
    // the control's event, so exclusions between controls act on the way.
    void SetAll(const std::function<ControlValue(const RuleControl&)>& valueOf)
    {
        for (const RuleControl& control : RuleControls())
            SetIn(Window(), control, valueOf(control));
    }

    ControlValue Value(QStringView name) { return ValueIn(Window(), ControlNamed(name)); }

    // Each test gets a folder of its own, so directory listings and file events show nothing from
    // other tests.
    QTemporaryDir m_dir;
    FakeFileDialogs m_dialogs;
};

} // namespace

// --- First start, and the default rule-set file ------------------------------

TEST_F(RuleSets, FirstStartResetsEveryStoredControlAndTheNextSaveWritesTheDefaultFile)
{
    // Everything is moved away from its cleared value first; otherwise a load that did nothing
    // would pass as a reset.
    SetAll(SomeValue);
    ListLinesOf(Window()).AppendLines({u"one"_s, u"two"_s});
    // The name is joined without a separator, so the path relies on Documents() ending in one.
    const QString defaultFile = Folders::Documents() + u"Tessivar Rename.vollix"_s;

    // With false no dialog is asked. There is no recorded LastProfile and no current name here, so
    // the load falls back to the default file.
    Window().LoadOptions(false);

    for (const RuleControl& control : StoredRuleControls())
        EXPECT_EQ(ValueIn(Window(), control), ClearedValue(control.kind)) << NameOf(control.name);
    EXPECT_EQ(Value(u"cbRemoveCaseSen"), ControlValue(true)) << "never loaded";
    EXPECT_EQ(Value(u"cbOnlySelected"), ControlValue(true)) << "a preference";
    EXPECT_EQ(ListLinesOf(Window()).rowCount(), 0);
    EXPECT_EQ(SupOptions::OptionsFileName, defaultFile);
    // The load records the path although no file stands there yet; this is what sends the save
    // below to the same place.
    EXPECT_EQ(SupPrefs::GetPref(u"LastProfile"_s), defaultFile);
    EXPECT_FALSE(QFileInfo::exists(defaultFile)) << "loading creates nothing";
    EXPECT_TRUE(m_dialogs.openRequests.empty());

    Window().SaveOptions(false);

    EXPECT_TRUE(m_dialogs.saveRequests.empty());
    const QList<QByteArray> lines = Bytes(defaultFile).split('\n');
    // Each of the 47 keys ends its line with a line feed, so splitting gives 47 lines and one
    // empty part after the last.
    ASSERT_EQ(lines.size(), 48);
    EXPECT_EQ(lines.front(), "cbRemoveFirst=False");
    EXPECT_EQ(lines.back(), QByteArray());
    for (qsizetype i = 0; i < 47; ++i) {
        // A fresh file lists the keys in the order of StoredRuleControls(). The key is compared
        // and not the control's name, because the two can differ: pmNumPad is stored as pmNumPos.
        const RuleControl& control = StoredRuleControls()[std::size_t(i)];
        // Cleared values give lines such as "cbRemoveFirst=False", "edRemoveFirst=" and
        // "pmExtCase=0".
        EXPECT_EQ(lines[i],
                  (control.key.toString() + u'=' + StoredText(ClearedValue(control.kind))).toUtf8());
    }
    EXPECT_EQ(SupPrefs::GetPref(u"LastProfile"_s), defaultFile);
}

// A recorded path whose file is missing must not fall back to the default file, or the user's next
// save would silently go somewhere else.
TEST_F(RuleSets, StartUpLoadOfADeletedFileResetsKeepsThePathAndTheNextSaveRecreatesIt)
{
    const QString file = FileIn(u"Gone.vollix"_s);
    // Only the path is recorded; no file is ever written there, which to the load looks the same
    // as a deleted one.
    SupPrefs::PutPref(u"LastProfile"_s, file);
    SetAll(SomeValue);

    Window().LoadOptions(false);
    for (const RuleControl& control : StoredRuleControls())
        EXPECT_EQ(ValueIn(Window(), control), ClearedValue(control.kind)) << NameOf(control.name);
    EXPECT_EQ(SupOptions::OptionsFileName, file);
    EXPECT_EQ(SupPrefs::GetPref(u"LastProfile"_s), file);

    Window().SaveOptions(false);
    EXPECT_TRUE(Bytes(file).startsWith("cbRemoveFirst=False\nedRemoveFirst=\n"));
}

// --- A rule set goes to a file and comes back --------------------------------

TEST_F(RuleSets, EveryStoredControlComesBackAndTheUnstoredOnesAreLeft)
{
    SetAll(SomeValue);
    const QString file = FileIn(u"All.vollix"_s);
    m_dialogs.answer = file;
    Window().SaveOptions(true);
    EXPECT_EQ(SupOptions::OptionsFileName, file);
    EXPECT_EQ(SupPrefs::GetPref(u"LastProfile"_s), file);
    const QByteArray stored = Bytes(file);
    // SomeValue() gives the control pmNumPad the index 2, and it appears in the file under the key
    // pmNumPos.
    EXPECT_TRUE(stored.contains("\npmNumPos=2\n"));
    EXPECT_FALSE(stored.contains("pmNumPad"));
    EXPECT_FALSE(stored.contains("cbRemoveCaseSen"));
    EXPECT_FALSE(stored.contains("cbOnlySelected"));

    // The unstored boxes are cleared too. They were on when the file was saved, so if the load
    // touched them, the two checks for false below would fail.
    SetAll([](const RuleControl& control) { return ClearedValue(control.kind); });
    ListLinesOf(Window()).AppendLines({u"line"_s});
    Window().LoadOptions(true);

    for (const RuleControl& control : StoredRuleControls())
        EXPECT_EQ(ValueIn(Window(), control), SomeValue(control)) << NameOf(control.name);
    EXPECT_EQ(Value(u"cbRemoveCaseSen"), ControlValue(false));
    EXPECT_EQ(Value(u"cbOnlySelected"), ControlValue(false));
    // The List lines are not part of the file, and loading drops those the window held.
    EXPECT_EQ(ListLinesOf(Window()).rowCount(), 0);
}

// Every text comes back as the user gave it: a leading U+FEFF and the
// escaped bytes of an odd name are characters of the text.
TEST_F(RuleSets, EveryTextComesBackExactly)
{
    SetAll(SomeValue);
    // Alternates the two kinds of odd text: the first field gets the leading U+FEFF, the second
    // the trailing surrogate, and so on. The pad field does not advance the count.
    int n = 0;
    for (const RuleControl& control : StoredRuleControls()) {
        if (control.kind != ControlKind::TextField && control.kind != ControlKind::TextArea)
            continue;
        // The pad gets a single character, so its whole text is the mark. The other odd character,
        // 0xDCE9, is half of a surrogate pair on its own; UTF-8 has no form for it, so a plain
        // conversion to bytes would lose it.
        if (control.name == u"edNumPad")
            SetIn(Window(), control, u"\uFEFF"_s);
        else if (n++ % 2 == 0)
            SetIn(Window(), control, u"\uFEFF"_s + control.name.toString());
        else
            SetIn(Window(), control, control.name.toString() + QChar(char16_t(0xDCE9)));
    }
    // The comparison uses what the controls hold after being set, not what was passed in, so that
    // a change made by a widget itself is not blamed on the file.
    std::vector<ControlValue> held;
    for (const RuleControl& control : StoredRuleControls())
        held.push_back(ValueIn(Window(), control));
    m_dialogs.answer = FileIn(u"Exact.vollix"_s);
    Window().SaveOptions(true);

    SetAll([](const RuleControl& control) { return ClearedValue(control.kind); });
    Window().LoadOptions(true);
    for (std::size_t i = 0; i < held.size(); ++i) {
        const RuleControl& control = StoredRuleControls()[i];
        EXPECT_EQ(ValueIn(Window(), control), held[i]) << NameOf(control.name);
    }
}

// A save writes the rule-set file once and the preferences once; a load
// reads the rule-set file once.
TEST_F(RuleSets, SaveWritesEachFileOnceAndLoadReadsOnce)
{
    const QString file = FileIn(u"Once.vollix"_s);
    m_dialogs.answer = file;
    // This first save makes the file and settles the current name before the watchers start, so
    // they count nothing of it.
    Window().SaveOptions(true);
    SetIn(Window(), ControlNamed(u"edAddPrefix"), u"new"_s);
    const QString prefsName = QFileInfo(PrefsPath()).fileName();
    FolderEvents ruleSets(m_dir.path());
    FolderEvents prefs(Folders::Preferences());
    // Without working watchers the counts below would mean nothing.
    ASSERT_TRUE(ruleSets.IsValid() && prefs.IsValid());

    Window().SaveOptions(false);
    EXPECT_EQ(ruleSets.Writes(u"Once.vollix"_s), 1);
    EXPECT_EQ(prefs.Writes(prefsName), 1);
    EXPECT_TRUE(Bytes(file).contains("\nedAddPrefix=new\n"));

    SetIn(Window(), ControlNamed(u"edAddPrefix"), u"other"_s);
    // Earlier opens are already counted here, among them the test's own Bytes() above, so the load
    // is measured as a difference from this number.
    const int opens = ruleSets.Opens(u"Once.vollix"_s);
    Window().LoadOptions(false);
    EXPECT_EQ(ruleSets.Opens(u"Once.vollix"_s), opens + 1);
    // Still the one write of the save, so the load wrote nothing to the rule-set file.
    EXPECT_EQ(ruleSets.Writes(u"Once.vollix"_s), 1);
    EXPECT_EQ(Value(u"edAddPrefix"), ControlValue(u"new"_s));
}

// The answer stays empty, so both dialogs are cancelled and only the requests are examined.
TEST_F(RuleSets, DialogsAreSheetsOfTheWindowWithTheRuleSetFilterAndTheCurrentName)
{
    SupOptions::OptionsFileName = FileIn(u"Mine.vollix"_s);
    Window().SaveOptions(true);
    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.window, &Window());
    EXPECT_EQ(m_dialogs.saveRequests[0].title, u"Save options"_s);
    EXPECT_EQ(m_dialogs.saveRequests[0].nameFilters, kRuleSetFilters);
    // The suggestion is the bare file name; the folder travels separately in startFolder.
    EXPECT_EQ(m_dialogs.saveRequests[0].suggestedName, u"Mine.vollix"_s);

    Window().LoadOptions(true);
    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.openRequests[0].title, u"Load options"_s);
    EXPECT_EQ(m_dialogs.openRequests[0].nameFilters, kRuleSetFilters);
    EXPECT_EQ(m_dialogs.openRequests[0].suggestedName, QString());
}

// A name chosen without the extension stays as it is, and the load dialog
// offers every file beside the rule sets, in the folder of the last one.
TEST_F(RuleSets, ARuleSetSavedWithoutTheExtensionCanBeChosenInTheLoadDialog)
{
    const QString cleanup = FileIn(u"cleanup"_s);
    m_dialogs.answer = cleanup;
    Window().SaveOptions(true);
    EXPECT_TRUE(QFileInfo::exists(cleanup));
    EXPECT_FALSE(QFileInfo::exists(cleanup + u".vollix"_s));

    // Cancels the load dialog, as only its request matters from here on.
    m_dialogs.answer.reset();
    Window().LoadOptions(true);
    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    const FileDialogRequest& request = m_dialogs.openRequests[0];
    EXPECT_TRUE(request.nameFilters.contains(u"All files (*)"_s))
        << request.nameFilters.join(u"; "_s).toStdString();
    // cleanPath() drops a trailing separator, so that only the folder itself is compared.
    EXPECT_EQ(QDir::cleanPath(request.startFolder), m_dir.path());
}

// Where both rule-set dialogs open: the folder of the rule set last loaded
// or saved, else the Documents folder, else the nearest folder above it;
// never the folder the program was started in.
enum class OpensIn { RuleSetFolder, Documents, Home };

struct StartFolderCase
{
    const char* name;
    const char* ruleSet; // the current rule set, below the test's folder; "" for none
    bool folderGone;     // the rule set's folder is gone since
    bool documentsMade;  // the Documents folder exists
    OpensIn expected;
};

// GoogleTest picks this function up by name and shows the case's name when a test fails, where it
// would otherwise print the raw bytes of the structure.
void PrintTo(const StartFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class RuleSetDialogFolder : public RuleSets, public ::testing::WithParamInterface<StartFolderCase>
{
protected:
    // Turns the expected place into a path when the test runs, since the temporary folder and the
    // user folders are not known when the cases are listed.
    QString Expected(const QString& ruleSet) const
    {
        switch (GetParam().expected) {
        case OpensIn::RuleSetFolder: return SupMisc::HoldingFolder(ruleSet);
        case OpensIn::Documents: return QDir::cleanPath(Folders::Documents());
        // In these tests the home folder is the one that holds Documents, so it is the nearest
        // existing folder once Documents is missing.
        case OpensIn::Home: return QDir::homePath();
        }
        return {};
    }
};

TEST_P(RuleSetDialogFolder, BothDialogsOpenThere)
{
    const StartFolderCase& c = GetParam();
    // Otherwise the folder stays absent, since SetUp() removed it.
    if (c.documentsMade) {
        ASSERT_TRUE(Folders::EnsureDocuments());
    }
    // An empty name must stay an empty path; passing it to FileIn() would give the test's folder
    // itself and look like a recorded rule set.
    const QString ruleSet = *c.ruleSet != 0 ? FileIn(QString::fromUtf8(c.ruleSet)) : QString();
    // Only the folder is made, never the rule-set file: an existing folder is enough for the
    // dialogs to open there. In the "gone" case neither exists, and Documents is expected.
    if (!ruleSet.isEmpty() && !c.folderGone) {
        ASSERT_TRUE(QDir().mkpath(SupMisc::HoldingFolder(ruleSet)));
    }
    // The preference and the current name are set alike, so the result does not depend on which of
    // the two a dialog consults.
    SupPrefs::PutPref(u"LastProfile"_s, ruleSet);
    SupOptions::OptionsFileName = ruleSet;
    // The program runs in a folder of its own, which no dialog should show.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // Runs on every way out, also when an assertion below returns early, so later tests do not
    // inherit the changed working folder.
    const auto back = qScopeGuard([&] { QDir::setCurrent(started); });

    // Both dialogs are cancelled, so the save leaves no new path behind that could move the start
    // folder of the load.
    Window().SaveOptions(true);
    Window().LoadOptions(true);

    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    EXPECT_EQ(QDir::cleanPath(m_dialogs.saveRequests[0].startFolder), Expected(ruleSet));
    EXPECT_EQ(QDir::cleanPath(m_dialogs.openRequests[0].startFolder), Expected(ruleSet));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogs, RuleSetDialogFolder, ::testing::Values(
    StartFolderCase{"TheFolderOfTheLastRuleSet", "sets/Mine.vollix", false, true, OpensIn::RuleSetFolder},
    StartFolderCase{"TheFolderOfARuleSetWithoutExtension", "sets/cleanup", false, false, OpensIn::RuleSetFolder},
    StartFolderCase{"NoRuleSetGivesTheDocumentsFolder", "", false, true, OpensIn::Documents},
    StartFolderCase{"AGoneFolderGivesTheDocumentsFolder", "gone/Mine.vollix", true, true, OpensIn::Documents},
    StartFolderCase{"NoDocumentsFolderGivesTheFolderAboveIt", "", false, false, OpensIn::Home}
), CaseName<StartFolderCase>);
// clang-format on

// --- Cancelled dialogs ----------------------------------------------------------

struct CancelCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    bool withPrefs;     // LastProfile was recorded
    bool answerMissing; // the dialog returns a file that does not exist
};

class CancelledLoad : public RuleSets, public ::testing::WithParamInterface<CancelCase>
{
};

// Choosing a file that does not exist counts as a cancel. Controls and List lines stay, yet the
// current file name does not: it goes back to the recorded LastProfile.
TEST_P(CancelledLoad, KeepsTheControlsAndWritesNoPreference)
{
    const QString recorded = FileIn(u"Recorded.vollix"_s);
    // The recorded file holds a prefix that differs from the controls, so a load that read it
    // after the cancel would be noticed.
    WriteBytes(recorded, "cbAddPrefix=True\nedAddPrefix=from file\n");
    if (GetParam().withPrefs)
        SupPrefs::PutPref(u"LastProfile"_s, recorded);
    const QByteArray prefsBefore = Bytes(PrefsPath());
    // A name that is neither the recorded file nor empty, so the check at the end can tell that it
    // was replaced.
    SupOptions::OptionsFileName = FileIn(u"Current.vollix"_s);
    SetAll(SomeValue);
    ListLinesOf(Window()).AppendLines({u"kept"_s});
    if (GetParam().answerMissing)
        m_dialogs.answer = FileIn(u"Nowhere.vollix"_s);

    Window().LoadOptions(true);

    EXPECT_EQ(m_dialogs.openRequests.size(), 1u);
    for (const RuleControl& control : RuleControls())
        EXPECT_EQ(ValueIn(Window(), control), SomeValue(control)) << NameOf(control.name);
    // The one line added above is still there; a cancelled load must not empty the table as a real
    // one does.
    EXPECT_EQ(ListLinesOf(Window()).rowCount(), 1);
    // With a recorded profile the name becomes that file, and without preferences it becomes
    // empty. In neither case does Current.vollix survive.
    EXPECT_EQ(SupOptions::OptionsFileName, GetParam().withPrefs ? recorded : QString());
    // Existence is checked apart from the content, so that an empty preferences file newly created
    // by the cancel would not slip through.
    EXPECT_EQ(QFileInfo::exists(PrefsPath()), GetParam().withPrefs);
    EXPECT_EQ(Bytes(PrefsPath()), prefsBefore);
}

INSTANTIATE_TEST_SUITE_P(Dialog, CancelledLoad,
                         ::testing::Values(CancelCase{"Cancel", true, false},
                                           CancelCase{"MissingFileChosen", true, true},
                                           CancelCase{"CancelWithoutPreferences", false, false}),
                         [](const ::testing::TestParamInfo<CancelCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

// Unlike the cancelled load, a cancelled save leaves the current file name alone.
TEST_F(RuleSets, CancelledSaveWritesNothing)
{
    const QString current = FileIn(u"Current.vollix"_s);
    SupOptions::OptionsFileName = current;
    SetAll(SomeValue);

    Window().SaveOptions(true);

    EXPECT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(current));
    EXPECT_FALSE(QFileInfo::exists(PrefsPath()));
    EXPECT_EQ(SupOptions::OptionsFileName, current);
    // The folder must be wholly empty, which also rules out a temporary file left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// A save that cannot write its files (a full disk, played by the file-size
// limit, which binds root too) tells the user once which files and why, and
// leaves them as they were: by "Save options as..." and by the save without a
// dialog alike.
class SaveThatFails : public RuleSets, public testing::WithParamInterface<bool>
{
};

TEST_P(SaveThatFails, TellsEachFileOnceAndLeavesItWhole)
{
    const bool ask = GetParam();
    const QString file = FileIn(u"Rules.vollix"_s);
    WriteBytes(file, "edAddPrefix=of the last save\n");
    // Written directly, so that preferences with known content exist before the limit is set and
    // their survival can be checked.
    WritePrefs({u"LastProfile="_s + file});
    const QByteArray prefsOfTheLastSave = Bytes(PrefsPath());
    // With the dialog the path comes from the answer; without it the save takes the current name.
    // Both lead to the same file, so the checks below serve both.
    if (ask)
        m_dialogs.answer = file;
    else
        SupOptions::OptionsFileName = file;
    SetAll(SomeValue);

    // Must exist before the save: the message window is modal and holds up SaveOptions() until
    // somebody presses its button.
    ModalAnswerer answerer({u"btnOk"_s});
    {
        // Eight bytes are fewer than either file needs, so both writes fail. The limit ends with
        // this block, before the test reads the results.
        const FileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        Window().SaveOptions(ask);
    }

    EXPECT_EQ(answerer.Seen(), QStringList{u"NotifyWindow"_s});
    // Both failures stand in one message, the rule-set file first and the preferences second; two
    // message windows would give a list of two.
    EXPECT_EQ(answerer.Messages(),
              QStringList{u"Unable to save %1: File too large.\nUnable to save %2: File too large."_s.arg(
                  file, PrefsPath())});
    // The old content is complete, neither emptied nor cut to the eight bytes that the limit would
    // have let through.
    EXPECT_EQ(Bytes(file), "edAddPrefix=of the last save\n");
    EXPECT_EQ(Bytes(PrefsPath()), prefsOfTheLastSave);
    EXPECT_EQ(m_dialogs.saveRequests.size(), ask ? 1U : 0U);
}

// The parameter is a plain bool, so the generator gives the two runs names that can be told apart
// in the output.
INSTANTIATE_TEST_SUITE_P(Roads, SaveThatFails, testing::Bool(), [](const testing::TestParamInfo<bool>& road) {
    return road.param ? "SaveOptionsAs" : "SaveWithoutADialog";
});

TEST_F(RuleSets, AfterSaveAsTheLaterSavesGoThereAndTheNextStartLoadsIt)
{
    // Makes the default file the current one, so the save below has to move away from it.
    Window().LoadOptions(false);
    const QString chosen = FileIn(u"Chosen.vollix"_s);
    m_dialogs.answer = chosen;
    Window().SaveOptions(true);

    SetIn(Window(), ControlNamed(u"edAddSuffix"), u"later"_s);
    Window().SaveOptions(false);
    EXPECT_TRUE(Bytes(chosen).contains("\nedAddSuffix=later\n"));
    // The default file was current at first but never written, so the second save did not fall
    // back to it.
    EXPECT_FALSE(QFileInfo::exists(RuleSetFiles::DefaultFileName()));

    // A second window in the same process plays the next start of the program.
    MainWindow next{Services()};
    // The static name still holds the chosen file from above. It is set to the default so that the
    // load can find the chosen file only through the recorded preference.
    SupOptions::OptionsFileName = RuleSetFiles::DefaultFileName();
    next.LoadOptions(false);
    EXPECT_EQ(SupOptions::OptionsFileName, chosen);
    EXPECT_EQ(ValueIn(next, ControlNamed(u"edAddSuffix")), ControlValue(u"later"_s));
}

TEST_F(RuleSets, SavingOntoAFileUpdatesItsKeysInPlaceAndKeepsEveryOtherLine)
{
    const QString file = FileIn(u"Shared.vollix"_s);
    // Each line tests one thing: a comment with a Windows line end, a key in other letter case,
    // the pad control's name that is no key, an unknown key, and a key whose value must change.
    WriteBytes(file, "# notes of mine\r\n"
                     "EDADDPREFIX=old\n"
                     "pmNumPad=2\n"
                     "unknown=1\n"
                     "cbRemoveFirst=True\n");
    SetIn(Window(), ControlNamed(u"edAddPrefix"), u"new"_s);
    SetIn(Window(), ControlNamed(u"pmNumPad"), 1);
    m_dialogs.answer = file;

    Window().SaveOptions(true);

    const QList<QByteArray> lines = Bytes(file).split('\n');
    // The five lines of the file, the 45 keys it lacked (47 less EDADDPREFIX and cbRemoveFirst),
    // and the empty part after the last line feed: 51.
    ASSERT_EQ(lines.size(), 5 + 45 + 1);
    // The split is at line feeds, so a kept carriage return would still be attached here; the save
    // ends this line with a plain line feed.
    EXPECT_EQ(lines[0], "# notes of mine");
    // The key keeps the spelling found in the file; only its value is replaced.
    EXPECT_EQ(lines[1], "EDADDPREFIX=new");
    EXPECT_EQ(lines[2], "pmNumPad=2");
    EXPECT_EQ(lines[3], "unknown=1");
    EXPECT_EQ(lines[4], "cbRemoveFirst=False");
    // Missing keys follow the existing lines in table order. cbRemoveFirst, the first key, was
    // already there, so edRemoveFirst is the first one added.
    EXPECT_EQ(lines[5], "edRemoveFirst=");
    EXPECT_TRUE(lines.contains("pmNumPos=1"));

    // The pad side's own name is no key of the rule set.
    SetIn(Window(), ControlNamed(u"pmNumPad"), 0);
    Window().LoadOptions(true);
    // The file now holds both pmNumPad=2 and pmNumPos=1, and the control was set to 0 before the
    // load, so 1 can only have come from pmNumPos.
    EXPECT_EQ(Value(u"pmNumPad"), ControlValue(1));
}

// --- What loading sets ----------------------------------------------------------

struct LoadCase
{
    const char* label;
    QByteArray content;
    // Names only the controls the case is about; the others are not checked.
    std::vector<std::pair<QStringView, ControlValue>> expected;
};

class LoadedValues : public RuleSets, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadedValues, FollowTheStoredText)
{
    const QString file = FileIn(u"Case.vollix"_s);
    WriteBytes(file, GetParam().content);
    // The path is handed over through the preference, so the load runs as it does at start-up,
    // without a dialog.
    SupPrefs::PutPref(u"LastProfile"_s, file);
    Window().LoadOptions(false);
    for (const auto& [name, value] : GetParam().expected)
        EXPECT_EQ(Value(name), value) << NameOf(name);
}

INSTANTIATE_TEST_SUITE_P(
    File, LoadedValues,
    ::testing::Values(LoadCase{"BoxTrueInAnyCase",
                               "cbAddPrefix=TRUE\ncbAddSuffix=true\ncbReplace1=True\n",
                               {{u"cbAddPrefix", true}, {u"cbAddSuffix", true}, {u"cbReplace1", true}}},
                      LoadCase{"BoxOtherTexts",
                               "cbAddPrefix=1\ncbAddSuffix=yes\ncbReplace1=\n",
                               {{u"cbAddPrefix", false}, {u"cbAddSuffix", false}, {u"cbReplace1", false}}},
                      LoadCase{"PopupLeadingNumber",
                               "pmList=2abc\npmFileNameCase=abc\npmExtCase=\n",
                               {{u"pmList", 2}, {u"pmFileNameCase", 0}, {u"pmExtCase", 0}}},
                      LoadCase{"PopupBeyondItsItems",
                               "pmList=9\npmExt=-1\npmBuild=26\n",
                               {{u"pmList", 0}, {u"pmExt", 0}, {u"pmBuild", 0}}},
                      LoadCase{"KeysInOtherCase",
                               "CBNUMPOS=True\nednumstart=5\nPMNUMPOS=2\n",
                               {{u"cbNumPos", true}, {u"edNumStart", u"5"_s}, {u"pmNumPad", 2}}},
                      LoadCase{"PadSideUnderItsOwnNameIsIgnored", "pmNumPad=2\n", {{u"pmNumPad", 0}}},
                      LoadCase{"LongPadTextAsStored", "edNumPad=000\n", {{u"edNumPad", u"000"_s}}},
                      LoadCase{"TemplateFirstLineOnly",
                               "cbBuild=True\nedBuild=<FOLDER NAME>\n-x\n",
                               {{u"cbBuild", true}, {u"edBuild", u"<FOLDER NAME>"_s}}},
                      LoadCase{"QuotedTemplate",
                               "cbBuild=True\nedBuild=$'<FOLDER NAME>\\n-x\\\\'\n",
                               {{u"cbBuild", true}, {u"edBuild", u"<FOLDER NAME>\n-x\\"_s}}},
                      LoadCase{"BackslashesAsStored",
                               "edReplace1=\\n\nedAddPrefix=a\\nb\n",
                               {{u"edReplace1", u"\\n"_s}, {u"edAddPrefix", u"a\\nb"_s}}}),
    [](const ::testing::TestParamInfo<LoadCase>& testCase) { return std::string(testCase.param.label); });

struct TemplateCase
{
    const char* label;
    // May hold line breaks, quotes and backslashes, which are the characters that clash with a
    // format of one line for each key.
    QString typed; // what the template area is given
};

class StoredTemplates : public RuleSets, public ::testing::WithParamInterface<TemplateCase>
{
};

// The template comes back as the area held it, and no text of it stands on a
// line of the file: every line is one of the 47 keys.
TEST_P(StoredTemplates, ComeBackWholeFromOneLine)
{
    SetIn(Window(), ControlNamed(u"edBuild"), GetParam().typed);
    // One case types a template that contains the line "edFileName=x". Written raw, that line
    // would be read as a key and replace this value.
    SetIn(Window(), ControlNamed(u"edFileName"), u"kept"_s);
    // Read back from the control, since the text area may hold line breaks in another form than
    // they were typed.
    const ControlValue held = Value(u"edBuild");
    const QString file = FileIn(u"Template.vollix"_s);
    m_dialogs.answer = file;
    Window().SaveOptions(true);
    // The second save updates the existing file in place, where a template stored over several
    // lines would leave remains or add lines.
    Window().SaveOptions(false);

    QByteArrayList lines = Bytes(file).split('\n');
    // The part after the last line feed is taken off first, so the count below covers real lines
    // only.
    ASSERT_EQ(lines.takeLast(), QByteArray());
    ASSERT_EQ(lines.size(), 47);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray key = StoredRuleControls()[size_t(i)].key.toUtf8();
        EXPECT_TRUE(lines[i].startsWith(key + '=')) << lines[i].toStdString();
    }

    // The area must differ from the saved text, or a load that changed nothing would pass.
    SetIn(Window(), ControlNamed(u"edBuild"), u"other"_s);
    Window().LoadOptions(true);
    EXPECT_EQ(Value(u"edBuild"), held);
    EXPECT_EQ(Value(u"edFileName"), ControlValue(u"kept"_s));
}

// Besides line breaks, the cases cover texts that resemble the stored form itself: one that begins
// with $' and one that holds a backslash and an n without any line break. Loading must not decode
// these into something the user never typed.
INSTANTIATE_TEST_SUITE_P(
    File, StoredTemplates,
    ::testing::Values(TemplateCase{"TwoLines", u"<FOLDER NAME>\n<FILENAME ONLY>"_s},
                      TemplateCase{"WindowsLineBreak", u"a\r\nb"_s},
                      TemplateCase{"TrailingLineBreak", u"<FOLDER NAME>\n"_s},
                      TemplateCase{"EmptyLines", u"\n\na\n\n"_s},
                      TemplateCase{"LineLikeAKey", u"<FOLDER NAME>\nedFileName=x\ncbBuild=False"_s},
                      TemplateCase{"EscapeCharacterTyped", u"a\\\nb\\n\\"_s},
                      TemplateCase{"QuotesTyped", u"$'a\\n'\n'"_s},
                      TemplateCase{"BackslashOnOneLine", u"C:\\new"_s}),
    [](const ::testing::TestParamInfo<TemplateCase>& testCase) { return std::string(testCase.param.label); });

// A loaded template is the file's text exactly: a no-break space, the line
// and paragraph separators and every kind of line break go into the names as
// they stand, and the next save writes them back as they were.
TEST_F(RuleSets, TemplateIsLoadedAndUsedExactly)
{
    const QString file = FileIn(u"Exact.vollix"_s);
    // The bytes c2 a0, e2 80 a8 and e2 80 a9 are the UTF-8 forms of U+00A0, U+2028 and U+2029 and
    // stand raw in the file. The carriage returns and the line feed are written as escapes,
    // because raw ones would end the line.
    const QByteArray stored = "edBuild=$'x\xc2\xa0y\xe2\x80\xa8z\xe2\x80\xa9w\\r\\nv\\ru'\n";
    WriteBytes(file, "cbBuild=True\n" + stored);
    SupPrefs::PutPref(u"LastProfile"_s, file);
    // The preview needs a row to show what the template does to a name.
    AddRows({u"a.txt"_s});
    Window().LoadOptions(false);
    const QString expected = u"x\u00A0y\u2028z\u2029w\r\nv\ru"_s;
    // Text() is used and not Value(), because toPlainText() would already have replaced the
    // no-break space.
    EXPECT_EQ(Get<TextArea>(u"edBuild"_s)->Text(), expected);
    // The template holds no placeholder, so it replaces the whole name a.txt, extension included.
    EXPECT_EQ(Renames(), QStringList{expected});
    Window().SaveOptions(false);
    // The line feed in front ties the match to the start of a line, right after cbBuild=True.
    EXPECT_TRUE(Bytes(file).contains('\n' + stored)) << Bytes(file).toStdString();
}

// A file of an earlier version holds a multi-line template as its first line
// and the rest on lines of their own: the next save leaves none of them.
TEST_F(RuleSets, LinesLeftByAnEarlierVersionGoAtTheNextSave)
{
    const QString file = FileIn(u"Old.vollix"_s);
    // The lines "-x", the empty one and "-y" belong to the template but look like no key. They
    // stand between edBuild and the next key, pmBuild.
    WriteBytes(file, "cbBuild=True\nedBuild=<FOLDER NAME>\n-x\n\n-y\npmBuild=0\n");
    SupPrefs::PutPref(u"LastProfile"_s, file);
    Window().LoadOptions(false);
    EXPECT_EQ(Value(u"edBuild"), ControlValue(u"<FOLDER NAME>"_s));
    Window().SaveOptions(false);
    // A second save must find nothing more to change; the checks below would see lines that came
    // back or were added twice.
    Window().SaveOptions(false);
    const QByteArray saved = Bytes(file);
    // One line feed for each of the 47 keys, so none of the three leftover lines remains.
    EXPECT_EQ(saved.count('\n'), 47);
    // The three keys from the old file keep their places, and the missing ones follow from
    // cbRemoveFirst on.
    EXPECT_TRUE(saved.startsWith("cbBuild=True\nedBuild=<FOLDER NAME>\npmBuild=0\ncbRemoveFirst=False\n"));
}

// --- Files that are no rule set -------------------------------------------------

struct BadFile
{
    const char* label;
    // Puts the bad file at the path just before the load; for the "Missing" case it does nothing.
    std::function<void(const QString& path)> make;
};

class BadFiles : public RuleSets, public ::testing::WithParamInterface<BadFile>
{
};

// Whatever stands at the path, the result equals that of an empty rule set: stored controls
// cleared, the path still recorded and the names unchanged.
TEST_P(BadFiles, LoadAsMissingKeysWithoutFailing)
{
    const QString file = FileIn(u"Bad.vollix"_s);
    GetParam().make(file);
    // With all controls set beforehand, a load that gave up halfway would leave some of them
    // uncleared.
    SetAll(SomeValue);
    AddRows({u"abc.txt"_s});
    SupPrefs::PutPref(u"LastProfile"_s, file);

    Window().LoadOptions(false);

    for (const RuleControl& control : StoredRuleControls())
        EXPECT_EQ(ValueIn(Window(), control), ClearedValue(control.kind)) << NameOf(control.name);
    EXPECT_EQ(SupPrefs::GetPref(u"LastProfile"_s), file);
    EXPECT_EQ(Renames(), QStringList{u"abc.txt"_s});
}

INSTANTIATE_TEST_SUITE_P(
    File, BadFiles,
    ::testing::Values(BadFile{"Missing", [](const QString&) {}},
                      BadFile{"Empty", [](const QString& path) { WriteBytes(path, {}); }},
                      BadFile{"Folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
                      BadFile{"RandomBytes",
                              [](const QString& path) {
                                  // Half a megabyte of noise holds many line feeds, zero bytes and
                                  // sequences that are not valid UTF-8.
                                  QByteArray noise(512 * 1024, '\0');
                                  // The fixed seed gives the same bytes in each run, so a failure
                                  // can be repeated.
                                  QRandomGenerator random(11);
                                  for (char& byte : noise)
                                      byte = char(random.bounded(256));
                                  // Without an equals sign no stretch of the noise can form a key
                                  // with a value, so all controls must end up cleared.
                                  noise.replace('=', '-');
                                  WriteBytes(path, noise);
                              }},
                      BadFile{"HugeLines",
                              [](const QString& path) {
                                  // One line of 3 MiB with an unknown key, then one of 2 MiB
                                  // without an equals sign that ends in a Windows line break.
                                  WriteBytes(path, "notakey=" + QByteArray(3 * 1024 * 1024, 'x') + '\n'
                                                       + QByteArray(2 * 1024 * 1024, 'y') + "\r\n");
                              }},
                      BadFile{"KeysWithoutValues",
                              [](const QString& path) {
                                  // A key without an equals sign counts as missing, not as a key
                                  // with an empty value that switches something on.
                                  WriteBytes(path, "cbAddPrefix\nedAddPrefix\npmList\n");
                              }}),
    [](const ::testing::TestParamInfo<BadFile>& testCase) { return std::string(testCase.param.label); });

TEST_F(RuleSets, HugeStoredTextsLoadWithoutFailing)
{
    const QString file = FileIn(u"Huge.vollix"_s);
    const QByteArray huge(2 * 1024 * 1024, 'y');
    WriteBytes(file, "cbAddPrefix=True\nedAddPrefix=" + huge + "\nedBuild=" + huge + '\n');
    AddRows({u"abc.txt"_s});
    SupPrefs::PutPref(u"LastProfile"_s, file);

    Window().LoadOptions(false);

    EXPECT_EQ(Value(u"cbAddPrefix"), ControlValue(true));
    // A QLineEdit cuts its text at maxLength, by default 32767 characters, so the prefix may come
    // back shorter than stored. The test asks only that something arrived and that it is all from
    // the file.
    const QString prefix = std::get<QString>(Value(u"edAddPrefix"));
    EXPECT_FALSE(prefix.isEmpty());
    EXPECT_TRUE(std::all_of(prefix.begin(), prefix.end(), [](QChar c) { return c == u'y'; }));
    // The template area has no such limit and must hold all 2 MiB.
    EXPECT_EQ(std::get<QString>(Value(u"edBuild")).size(), huge.size());
    EXPECT_TRUE(Renames().front().endsWith(u"yabc.txt"_s));
}

// --- Exclusions act in key order while loading ----------------------------------

TEST_F(RuleSets, ListActiveSetLoadedWhileBuildIsCheckedEndsWithBothOff)
{
    AddRows({u"abc.txt"_s, u"de.txt"_s});
    Set(u"edBuild"_s, u"built"_s);
    Set(u"cbBuild"_s, true);
    // The template has no placeholder, so both rows get the same name, which proves that the Build
    // rule is at work before the load.
    ASSERT_EQ(Renames(), (QStringList{u"built"_s, u"built"_s}));
    // The lines give the List rule something to use, so if it stayed on, it could show in the
    // names.
    ListLinesOf(Window()).AppendLines({u"x"_s, u"y"_s});
    const QString file = FileIn(u"List.vollix"_s);
    WriteBytes(file, "cbList=True\ncbBuild=False\nedBuild=built\n");
    SupPrefs::PutPref(u"LastProfile"_s, file);

    Window().LoadOptions(false);

    // cbList (row 35) met the window's Build rule still on and was switched
    // off; cbBuild (row 37) then went off as the file says.
    EXPECT_FALSE(IsOn(u"cbList"_s));
    EXPECT_FALSE(IsOn(u"cbBuild"_s));
    // Warnings raised for a moment while both rules met must not stay once both are off.
    for (const QString& warning : {u"stListWarn"_s, u"stBuildWarn"_s, u"stFileExtWarn"_s})
        EXPECT_TRUE(Get<QLabel>(warning)->isHidden()) << warning.toStdString();
    EXPECT_FALSE(Get<QWidget>(u"edBuild"_s)->isEnabled());
    EXPECT_FALSE(Get<QWidget>(u"pmList"_s)->isEnabled());
    // With both rules off the names are the original ones, so neither "built" nor a List line is
    // left in the preview.
    EXPECT_EQ(Renames(), (QStringList{u"abc.txt"_s, u"de.txt"_s}));
}

// --- Clearing -------------------------------------------------------------------

TEST_F(RuleSets, ClearKeepsNameAndExtensionModesCaseBoxAndSelectionBoxAndTouchesNoFile)
{
    SetAll(SomeValue);
    ListLinesOf(Window()).AppendLines({u"one"_s});
    const QString current = FileIn(u"Current.vollix"_s);
    SupOptions::OptionsFileName = current;
    AddRows({u"abc.txt"_s});

    Window().ClearOptions();

    for (const RuleControl& control : RuleControls()) {
        // The table's own flag gives the expectation for each control, the unstored ones included.
        const bool kept = control.keptByClear;
        EXPECT_EQ(ValueIn(Window(), control), kept ? SomeValue(control) : ClearedValue(control.kind))
            << NameOf(control.name);
    }
    // Written out as numbers as well, so a changed flag in the table cannot shift the expectation
    // and the result together without being noticed.
    EXPECT_EQ(Value(u"pmFileName"), ControlValue(3));
    EXPECT_EQ(Value(u"pmExt"), ControlValue(3));
    EXPECT_EQ(ListLinesOf(Window()).rowCount(), 0);
    EXPECT_EQ(SupOptions::OptionsFileName, current);
    EXPECT_FALSE(QFileInfo::exists(current));
    EXPECT_FALSE(QFileInfo::exists(PrefsPath()));
    EXPECT_EQ(Renames(), QStringList{u"abc.txt"_s});

    // Clearing touched no file, so this explicit save is the first to write Current.vollix, with
    // the kept modes in it.
    Window().SaveOptions(false);
    const QByteArray stored = Bytes(current);
    EXPECT_TRUE(stored.contains("\npmFileName=3\n"));
    // pmExtCase and pmExt are the last two keys, so the kept mode 3 ends the file while its
    // neighbour is back at 0.
    EXPECT_TRUE(stored.endsWith("\npmExtCase=0\npmExt=3\n"));
    EXPECT_TRUE(stored.contains("\ncbFileName=False\n"));
}

// --- The preview while a rule set changes ---------------------------------------

// A rule set whose every step changes the names on its own.
const QByteArray kBusyRuleSet = "cbRemoveFirst=True\nedRemoveFirst=1\n"
                                "cbAddPrefix=True\nedAddPrefix=p\n"
                                "cbAddSuffix=True\nedAddSuffix=s\n"
                                "cbReplace1=True\nedReplace1=c\nedReplaceWith1=C\n"
                                "cbNumPos=True\nedNumPos=1\nedNumStart=1\nedNumInc=1\n"
                                "edNumPad=00\npmNumPos=1\n";

// Loading sets many controls that would each compute the preview by themselves. It must run once,
// after the last control is set, and give what a fresh computation gives.
TEST_F(RuleSets, LoadComputesThePreviewOnceFromTheLoadedControls)
{
    AddRows({u"abc.txt"_s, u"bcd.txt"_s, u"cde.txt"_s});
    const QString file = FileIn(u"Busy.vollix"_s);
    WriteBytes(file, kBusyRuleSet);
    SupPrefs::PutPref(u"LastProfile"_s, file);
    // Connected after the rows are added and before the load, so it counts only what the load
    // does.
    QSignalSpy changes(&Window().Items(), &QAbstractItemModel::dataChanged);

    Window().LoadOptions(false);

    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(Value(u"edNumPad"), ControlValue(u"0"_s)) << "the preview cut the pad";
    const QStringList loaded = Renames();
    // For abc.txt the first character goes, c becomes C, p and s go around the name with its
    // extension, and the number 1 goes in front: 1pbC.txts. In cde.txt the only c is the one
    // removed, so nothing is left to replace and the result is 3pde.txts.
    EXPECT_EQ(loaded, (QStringList{u"1pbC.txts"_s, u"2pCd.txts"_s, u"3pde.txts"_s}));
    // A computation that yields the same cells reports no change, so an unchanged count shows that
    // the held preview was already right.
    Window().UpdateRenameCol();
    EXPECT_EQ(changes.count(), 1) << "a fresh computation finds nothing to change";

    // The same set with the pad as the preview left it changes no control,
    // so nothing asks for a computation: stale cells stay as they were.
    WriteBytes(file, QByteArray(kBusyRuleSet).replace("edNumPad=00", "edNumPad=0"));
    // Put in by hand, so that any computation during the next load would overwrite them.
    Window().Items().SetRenames(kStale);
    Window().LoadOptions(false);
    EXPECT_EQ(Renames(), kStale);
}

// Loading empties the List table even when every stored value equals the
// control's: the preview must not keep the lines.
TEST_F(RuleSets, LoadThatOnlyEmptiesTheListTableRecomputes)
{
    AddRows({u"abc.txt"_s, u"bcd.txt"_s});
    // List is on with no lines at the time of the save, so the later load finds each stored value
    // equal to its control.
    Set(u"cbList"_s, true);
    const QString file = FileIn(u"Same.vollix"_s);
    m_dialogs.answer = file;
    Window().SaveOptions(true);
    ListLinesOf(Window()).AppendLines({u"one"_s, u"two"_s});
    // Brings the new lines into the cells now, so the check after the load starts from names that
    // really came from the table.
    Window().UpdateRenameCol();
    ASSERT_EQ(Renames(), (QStringList{u"one"_s, u"two"_s}));

    Window().LoadOptions(true);
    EXPECT_EQ(ListLinesOf(Window()).rowCount(), 0);
    EXPECT_TRUE(IsOn(u"cbList"_s));
    // The List rule is still on but has no lines, so the rows fall back to their own names.
    EXPECT_EQ(Renames(), (QStringList{u"abc.txt"_s, u"bcd.txt"_s}));
}

TEST_F(RuleSets, ClearComputesThePreviewOnce)
{
    AddRows({u"abc.txt"_s, u"bcd.txt"_s, u"cde.txt"_s});
    const QString file = FileIn(u"Busy.vollix"_s);
    WriteBytes(file, kBusyRuleSet);
    SupPrefs::PutPref(u"LastProfile"_s, file);
    Window().LoadOptions(false);
    // Made after the load, whose own change to the cells must not be counted.
    QSignalSpy changes(&Window().Items(), &QAbstractItemModel::dataChanged);

    Window().ClearOptions();

    // Clearing switches off several rules that each change the names, yet the cells change in one
    // go.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(Renames(), (QStringList{u"abc.txt"_s, u"bcd.txt"_s, u"cde.txt"_s}));
}

// The held preview against the same steps run one by one, each control's
// event computing the preview at once: from random windows and random rule
// sets, both must end with the same controls, enabling, warnings, List table
// and cells.
namespace {

struct WindowState
{
    // The name travels with each value, so a failed comparison prints which control differs.
    std::vector<std::pair<std::string, ControlValue>> values;
    // The pair holds enabled first and hidden second. isHidden() is used because isVisible() would
    // also depend on whether the window itself is shown.
    std::vector<std::pair<std::string, std::pair<bool, bool>>> enabledHidden;
    QStringList renames;
    QStringList listLines;

    // Compares the members one after another, including the order of the lists; both states are
    // built by StateOf(), so their order agrees.
    bool operator==(const WindowState&) const = default;
};

WindowState StateOf(const MainWindow& window)
{
    WindowState state;
    for (const RuleControl& control : RuleControls())
        state.values.emplace_back(NameOf(control.name), ValueIn(window, control));
    // Walks the layout's table and not the rule controls alone, since the state of other widgets
    // has to match as well.
    for (const MainWindowLayout::ControlLayout& layout : MainWindowLayout::Controls()) {
        const QWidget* widget = window.Control(layout.name);
        state.enabledHidden.emplace_back(NameOf(layout.name),
                                         std::pair(widget->isEnabled(), widget->isHidden()));
    }
    for (int r = 0; r < window.Items().Count(); ++r)
        state.renames.append(window.Items().Row(r).rename);
    state.listLines = ListLinesOf(window).Replacements();
    return state;
}

void PrintTo(const ControlValue& value, std::ostream* out)
{
    *out << StoredText(value).toStdString();
}

void PrintTo(const WindowState& state, std::ostream* out)
{
    for (const auto& [name, value] : state.values) {
        *out << name << '=';
        PrintTo(value, out);
        *out << ' ';
    }
    // A plus stands for enabled, a minus for disabled, and h for hidden: "edBuild- " is disabled
    // but not hidden, "stListWarn+h " is enabled and hidden.
    for (const auto& [name, flags] : state.enabledHidden)
        *out << name << (flags.first ? "+" : "-") << (flags.second ? "h " : " ");
    *out << "\nrenames: " << state.renames.join(u'|').toStdString()
         << "\nlist: " << state.listLines.join(u'|').toStdString();
}

// Draws values that reach the awkward paths too: empty numbers, a negative one, text after a
// number and pads longer than one character. With the same seed the same values come in the same
// order.
ControlValue RandomValue(const RuleControl& control, QRandomGenerator& random)
{
    static const QStringList numbers{u""_s, u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"-1"_s, u"2abc"_s};
    static const QStringList pads{u""_s, u"0"_s, u"00"_s, u"xy"_s, u"_"_s};
    static const QStringList texts{u""_s, u"a"_s, u"b"_s, u"AB"_s, u"x.y"_s, u"é"_s};
    static const QStringList templates{u""_s, u"<FOLDER NAME>"_s, u"x<FILENAME ONLY>y"_s,
                                       u"<EXTENSION ONLY>.<FILENAME AND EXTENSION>"_s};
    static const QStringList numberFields{u"edRemoveFirst"_s, u"edRemoveLast"_s,    u"edRemoveFrom"_s,
                                          u"edRemoveTo"_s,    u"edAddInsertPos1"_s, u"edAddInsertPos2"_s,
                                          u"edNumPos"_s,      u"edNumStart"_s,      u"edNumInc"_s};
    // The upper bound is exclusive, so the index stays inside the list; the list must not be
    // empty.
    auto pick = [&random](const QStringList& from) { return from[int(random.bounded(from.size()))]; };
    const QString name = control.name.toString();
    switch (control.kind) {
    // On in about one of three draws, so that many rules are off and the exclusions do not rule
    // each round.
    case ControlKind::CheckBox: return random.bounded(3) == 0;
    case ControlKind::TextField:
        if (name == u"edNumPad"_s)
            return pick(pads);
        return pick(numberFields.contains(name) ? numbers : texts);
    case ControlKind::TextArea: return pick(templates);
    case ControlKind::Popup: {
        // The number of items in each popup; the draw below it gives an index from 0 to one less.
        const int items = name == u"pmBuild"_s                                    ? 26
                          : name == u"pmFileNameCase"_s || name == u"pmExtCase"_s ? 5
                          : name == u"pmFileName"_s || name == u"pmExt"_s         ? 4
                                                                                  : 3;
        return int(random.bounded(items));
    }
    }
    return {};
}

// Puts both windows in the same random state: controls, List lines, rows and
// their selection.
void RandomStart(MainWindow& a, MainWindow& b, QRandomGenerator& random)
{
    for (const RuleControl& control : RuleControls()) {
        // Drawn once and given to both windows; a draw for each would start them from different
        // states.
        const ControlValue value = RandomValue(control, random);
        SetIn(a, control, value);
        SetIn(b, control, value);
    }
    QStringList lines;
    // Gives between zero and five lines, fewer than the eight rows, so some rows have no line of
    // their own.
    for (int i = random.bounded(6); i > 0; --i)
        lines.append(u"L"_s + QString::number(random.bounded(100)) + u".md"_s);
    static const QStringList names{u"alpha.txt"_s, u"Beta.JPG"_s, u"ab"_s,         u"a.b.c"_s,
                                   u".hidden"_s,   u"readme"_s,   u"cde.tar.gz"_s, u"x y z.doc"_s};
    for (MainWindow* window : {&a, &b}) {
        ListLinesOf(*window).AppendLines(lines);
        ListLinesOf(*window).Renumber();
        // The windows live on through all seeds, so the rows of the round before must go first,
        // and their selection with them.
        window->Items().Clear();
        for (const QString& name : names)
            window->Items().AppendRow({.originalName = name, .rename = name, .folder = u"/tmp/items"_s});
    }
    for (int r = 0; r < int(names.size()); ++r) {
        // One draw for each row, outside the loop over the windows, so both select the same rows.
        if (random.bounded(2) == 0)
            continue;
        for (MainWindow* window : {&a, &b}) {
            auto* list = window->Control<QTableView>(u"Listbox1");
            // Select adds to what is selected so far, so earlier rows stay selected, and Rows
            // extends the selection over all columns.
            list->selectionModel()->select(window->Items().index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Both previews are brought up to date after the rows, lines and selection have changed, so
    // the comparison starts from settled cells.
    a.UpdateRenameCol();
    b.UpdateRenameCol();
}

// A rule-set file of random values, keys in random order, some missing and
// some in other letter case.
QByteArray RandomRuleSet(QRandomGenerator& random)
{
    QByteArrayList lines;
    for (const RuleControl& control : StoredRuleControls()) {
        // About one key in eight is left out and has to load as its cleared value.
        if (random.bounded(8) == 0)
            continue;
        QString key = control.key.toString();
        if (random.bounded(6) == 0)
            key = key.toUpper();
        lines.append((key + u'=' + StoredText(RandomValue(control, random))).toUtf8());
    }
    // The order of the lines must not matter, since a load sets the controls in table order. The
    // same seeded generator does the shuffling, so a seed repeats the file too.
    std::shuffle(lines.begin(), lines.end(), random);
    return lines.join('\n') + '\n';
}

// Emptying a List table that holds lines computes the preview at once, as a
// control's change does.
void ClearListStepByStep(MainWindow& window)
{
    // An empty table needs no computation, because emptying it changes nothing.
    if (ListLinesOf(window).rowCount() == 0)
        return;
    ListLinesOf(window).Clear();
    window.UpdateRenameCol();
}

// The load as the controls' events alone would carry it: every control set in
// key order, its event computing the preview at once.
void LoadStepByStep(MainWindow& window)
{
    // Load() takes no path, so the caller has to set the current name and the preference
    // beforehand.
    const RenameOptions loaded = RuleSetFiles::Load();
    for (const RuleControl& control : StoredRuleControls()) {
        // The table is emptied just before the List box is set and not at the start, because the
        // controls set before it still compute their previews with the old lines.
        if (control.name == u"cbList")
            ClearListStepByStep(window);
        ControlValue value = ValueOf(loaded, control);
        // An index outside the popup becomes 0, as in a real load; QComboBox would otherwise be
        // left with no item chosen.
        if (control.kind == ControlKind::Popup) {
            const int items = window.Control<QComboBox>(control.name)->count();
            if (std::get<int>(value) < 0 || std::get<int>(value) >= items)
                value = 0;
        }
        SetIn(window, control, value);
    }
    // Run last, when all controls hold their final values.
    window.OptionsStatus();
}

// Goes through the stored controls only, so the unstored boxes keep their state. The List table is
// emptied at the same point as in the load.
void ClearStepByStep(MainWindow& window)
{
    for (const RuleControl& control : StoredRuleControls()) {
        if (control.name == u"cbList")
            ClearListStepByStep(window);
        if (!control.keptByClear)
            SetIn(window, control, ClearedValue(control.kind));
    }
}

} // namespace

TEST_F(RuleSets, HeldPreviewEndsAsTheStepByStepLoadAndClear)
{
    // The fixture's window takes the real path with the held preview, and the second one takes the
    // plain path.
    MainWindow& held = Window();
    MainWindow stepped{Services()};
    stepped.show();
    const QString file = FileIn(u"Random.vollix"_s);
    // The windows are not renewed between seeds, so each round also has to overcome what the last
    // one left.
    for (quint32 seed = 1; seed <= 60; ++seed) {
        // Adds the seed to each failure below, which is enough to repeat that round.
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        QRandomGenerator random(seed);
        RandomStart(held, stepped, random);
        // If the starting points differed, a later difference would say nothing about loading.
        ASSERT_EQ(StateOf(held), StateOf(stepped));

        WriteBytes(file, RandomRuleSet(random));
        SupPrefs::PutPref(u"LastProfile"_s, file);
        held.LoadOptions(false);
        // Names the file for the step-by-step load without relying on what the load before it left
        // there.
        SupOptions::OptionsFileName = file;
        LoadStepByStep(stepped);
        // Stops at the first difference, since clearing starts from this state and would only
        // repeat the failure.
        ASSERT_EQ(StateOf(held), StateOf(stepped));

        held.ClearOptions();
        ClearStepByStep(stepped);
        ASSERT_EQ(StateOf(held), StateOf(stepped));
    }
}

// --- The real file dialogs ------------------------------------------------------

namespace {

// The names the file dialog lists in the folder it shows.
QStringList ListedIn(const QFileDialog* dialog)
{
    // "listView" is the object name inside Qt's own dialog; a native system dialog has no such
    // child.
    const auto* view = dialog->findChild<QListView*>(u"listView"_s);
    // An empty list lets a waiting caller simply ask again.
    if (view == nullptr || view->model() == nullptr)
        return {};
    QStringList names;
    // Counting below the root index limits the names to the folder shown, not the whole file
    // system behind the model.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names.append(view->model()->index(row, 0, root).data().toString());
    return names;
}

// Answers the file dialog once it is up on window: notes what it shows,
// hands it to look, then picks path.
class DialogAnswer : public QObject
{
public:
    // Has to be created before the call that opens the dialog: that call does not return until the
    // dialog closes, and the timer fires inside the dialog's own event loop.
    DialogAnswer(QWidget* window, QString path, std::function<void(QFileDialog*)> look = {})
        : m_window(window)
        , m_path(std::move(path))
    {
        connect(&m_poll, &QTimer::timeout, this, [this, look] {
            auto* dialog = m_window->findChild<QFileDialog*>();
            // The timer keeps running until the dialog is really shown.
            if (dialog == nullptr || !dialog->isVisible())
                return;
            // Stopped before anything else, because look may wait and process events, and another
            // tick would then answer the same dialog twice.
            m_poll.stop();
            // What the dialog shows is copied into members, since the test reads it after the
            // dialog has closed.
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            modality = dialog->windowModality();
            parent = dialog->parentWidget();
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            // value(0) gives an empty string when nothing is selected, where an index access would
            // fail.
            suggested = dialog->selectedFiles().value(0);
            if (look)
                look(dialog);
            // Typed into the name field, as a user would: selectFile() leaves
            // the field alone while it has the focus.
            auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
            ASSERT_NE(name, nullptr);
            name->setText(m_path);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own checks still run.
            auto* asDialog = static_cast<QDialog*>(dialog);
            asDialog->accept();
            // A dialog that refused the file must not leave the test waiting.
            if (asDialog->isVisible()) {
                ADD_FAILURE() << "the dialog did not take " << m_path.toStdString();
                asDialog->reject();
            }
        });
        m_poll.start(20);
    }

    QString title;
    QStringList filters;
    QString folder;
    // The start value differs from the one the tests expect, so a dialog that never came up cannot
    // pass.
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    bool saving = false;
    QString suggested;

private:
    QWidget* m_window;
    QString m_path;
    // Ends with this object, so no tick can reach a later dialog.
    QTimer m_poll;
};

} // namespace

// The rule sets' window with the toolkit's own file dialogs.
class RealDialogs : public RuleSets
{
protected:
    // Names no file dialogs, in contrast to the base fixture, so the requests and answers of
    // m_dialogs play no part here.
    AppServices Services() override { return {}; }
};

TEST_F(RealDialogs, RealDialogsAreWindowModalSheetsThatPickTheFile)
{
    SupOptions::OptionsFileName = FileIn(u"Suggested.vollix"_s);
    SetIn(Window(), ControlNamed(u"edAddPrefix"), u"through the dialog"_s);
    const QString saved = FileIn(u"Picked.vollix"_s);
    {
        // The answerer lives in a block of its own, so it is gone before the next dialog gets a
        // new one.
        DialogAnswer answer(&Window(), saved);
        Window().SaveOptions(true);
        EXPECT_EQ(answer.title, u"Save options"_s);
        EXPECT_EQ(answer.filters, kRuleSetFilters);
        // The dialog opens in the folder of the current rule set, although that file was never
        // written.
        EXPECT_EQ(answer.folder, m_dir.path());
        EXPECT_EQ(answer.modality, Qt::WindowModal);
        EXPECT_EQ(answer.parent, &Window());
        EXPECT_TRUE(answer.saving);
        // The dialog reports a full path, so only its last part is compared with the suggestion.
        EXPECT_EQ(QFileInfo(answer.suggested).fileName(), u"Suggested.vollix"_s);
    }
    EXPECT_EQ(SupOptions::OptionsFileName, saved);
    EXPECT_TRUE(Bytes(saved).contains("\nedAddPrefix=through the dialog\n"));

    // Emptied so that the text can return only through the file.
    SetIn(Window(), ControlNamed(u"edAddPrefix"), QString());
    {
        DialogAnswer answer(&Window(), saved);
        Window().LoadOptions(true);
        EXPECT_EQ(answer.title, u"Load options"_s);
        EXPECT_EQ(answer.filters, kRuleSetFilters);
        EXPECT_EQ(answer.folder, m_dir.path());
        EXPECT_EQ(answer.modality, Qt::WindowModal);
        // False is also the start value; the title check above is what shows that a dialog was
        // answered.
        EXPECT_FALSE(answer.saving);
    }
    EXPECT_EQ(Value(u"edAddPrefix"), ControlValue(u"through the dialog"_s));
    EXPECT_EQ(SupPrefs::GetPref(u"LastProfile"_s), saved);
}

// Checks the filters at work: the file without an extension is hidden under the rule-set filter
// and appears under the one for all files.
TEST_F(RealDialogs, ARuleSetSavedWithoutTheExtensionIsListedUnderAllFilesInTheLoadDialog)
{
    SupOptions::OptionsFileName = FileIn(u"Suggested.vollix"_s);
    const QString cleanup = FileIn(u"cleanup"_s);
    {
        DialogAnswer answer(&Window(), cleanup);
        Window().SaveOptions(true);
    }
    EXPECT_TRUE(QFileInfo::exists(cleanup));
    EXPECT_FALSE(QFileInfo::exists(cleanup + u".vollix"_s));
    // Gives the rule-set filter something to list. Once this name appears, the folder has been
    // read, so the absence of "cleanup" comes from the filter and not from a list that is still
    // empty.
    WriteBytes(FileIn(u"Other.vollix"_s), "");

    QStringList ruleSets;
    QStringList allFiles;
    {
        DialogAnswer answer(&Window(), cleanup, [&](QFileDialog* dialog) {
            // Qt reads the folder in the background, so the names arrive some time after the
            // dialog is up; the wait ends as soon as the name is there.
            EXPECT_TRUE(QTest::qWaitFor([&] { return ListedIn(dialog).contains(u"Other.vollix"_s); }, 10000));
            ruleSets = ListedIn(dialog);
            // After this the answerer still types the path and accepts, so the file is picked
            // while the wider filter is active.
            dialog->selectNameFilter(u"All files (*)"_s);
            EXPECT_TRUE(QTest::qWaitFor([&] { return ListedIn(dialog).contains(u"cleanup"_s); }, 10000));
            allFiles = ListedIn(dialog);
        });
        Window().LoadOptions(true);
        EXPECT_EQ(answer.folder, m_dir.path());
    }
    EXPECT_FALSE(ruleSets.contains(u"cleanup"_s)) << ruleSets.join(u", "_s).toStdString();
    EXPECT_TRUE(allFiles.contains(u"cleanup"_s)) << allFiles.join(u", "_s).toStdString();
    EXPECT_EQ(SupPrefs::GetPref(u"LastProfile"_s), cleanup);
}
