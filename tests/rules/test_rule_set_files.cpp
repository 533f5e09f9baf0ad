// SPDX-License-Identifier: GPL-3.0-or-later
// The rule-set files: where the default one lies, how each kind of control's
// stored text reads back, and what a store leaves of the lines already there.
#include "common/FileSizeLimit.h"
#include "common/FolderEvents.h"
#include "common/OtherUser.h"
#include "common/QStringPrinter.h"
#include "rules/FileTypes1.h"
#include "rules/RuleSetFiles.h"
#include "support/Folders.h"
#include "support/SupOptions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how a rule set is loaded from and saved to the file named by SupOptions::OptionsFileName,
// a global that Load and Save both go by. The fixture points it at a file in a temporary folder; a
// test then writes raw bytes or saves options, and compares the bytes on disk or the values read
// back. Controls are looked up by name in the table from StoredRuleControls, and the key written
// to the file can differ from that name. A test that changes the global without the fixture has to
// put it back itself.
const RuleControl& StoredControl(QStringView name)
{
    const auto stored = StoredRuleControls();
    const auto found = std::find_if(stored.begin(), stored.end(),
                                    [name](const RuleControl& control) { return control.name == name; });
    EXPECT_NE(found, stored.end()) << name.toString().toStdString();
    return *found;
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected content fails instead of stopping the test.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates first, so nothing of an earlier content remains behind a shorter one. The ASSERT
// macros need a void function and leave only this helper, not the test that called it.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What a save says: "saved", or the file and the reason it gives.
QString Told(const SaveResult& result)
{
    if (result.Saved())
        return u"saved"_s;
    // File and reason go into one string, so a single comparison checks both, as in "<path>: File
    // too large".
    return result.failure->file + u": "_s + result.failure->reason;
}

// Each test has a folder of its own and a current file in it; the module's
// file name is put back afterwards.
class RuleSetFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Only the name is set here; the file itself does not exist until a test writes or saves
        // it.
        SupOptions::OptionsFileName = File();
    }

    void TearDown() override { SupOptions::OptionsFileName = m_savedName; }

    QString File() const { return m_dir.filePath(u"Rules.vollix"_s); }

    QTemporaryDir m_dir;
    // Initialised when the fixture is constructed, before SetUp replaces the global, so it holds
    // the name that TearDown has to restore.
    const QString m_savedName = SupOptions::OptionsFileName;
};

} // namespace

TEST(FileTypes1Test, RuleSetTypeIsThereBeforeStartUpFillsItIn)
{
    // Read before _Initialize runs, since the point is that the type is complete without it; the
    // last check then compares this copy with what start-up fills in.
    const FileType vollix = FileTypes1::Vollix();
    EXPECT_EQ(vollix, (FileType{u"vollix"_s, u"vollix"_s, {}, {}}));
    FileTypes1::_Initialize();
    EXPECT_EQ(FileTypes1::pAny, (FileType{u"special/any"_s, {}, u"????"_s, u"????"_s}));
    EXPECT_EQ(FileTypes1::pVollix, vollix);
}

TEST(RuleSetFilesDefaultTest, DefaultFileLiesInDocumentsAndIsMadeThereOnFirstStore)
{
    const QString documents = Folders::Documents();
    ASSERT_FALSE(documents.isEmpty());
    // The name is appended without a separator, so Documents() has to end in one.
    const QString expected = documents + u"Tessivar Rename.vollix"_s;
    EXPECT_EQ(RuleSetFiles::DefaultFileName(), expected);

    // Deletes the documents folder with all its content, so that the save below can succeed only
    // by making the folder again.
    QDir(documents).removeRecursively();
    const QString saved = SupOptions::OptionsFileName;
    // This test has no fixture to restore the global, so it is put back by hand right after the
    // save and before the check.
    SupOptions::OptionsFileName = expected;
    RuleSetFiles::Save(RenameOptions());
    SupOptions::OptionsFileName = saved;
    EXPECT_TRUE(Bytes(expected).startsWith("cbRemoveFirst=False\n"));
}

TEST_F(RuleSetFilesTest, StoreMakesNoFolderButTheDefaultOne)
{
    // The parent folder "Gone" is never made. Unlike the default folder above, a missing folder
    // elsewhere makes the save fail, and the folder must still be missing afterwards.
    SupOptions::OptionsFileName = m_dir.filePath(u"Gone/Rules.vollix"_s);
    EXPECT_EQ(Told(RuleSetFiles::Save(RenameOptions())),
              SupOptions::OptionsFileName + u": No such file or directory"_s);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"Gone"_s)));
    SupOptions::OptionsFileName.clear();
    EXPECT_TRUE(RuleSetFiles::Save(RenameOptions()).Saved()) << "no current file: nothing to save";
}

// A save that fails says which file and why, and leaves the file of the last
// save whole: a full disk (played by the file-size limit, which binds root
// too) ...
TEST_F(RuleSetFilesTest, FullDiskLeavesTheFileWholeAndSaysWhy)
{
    RenameOptions options;
    ASSERT_TRUE(RuleSetFiles::Save(options).Saved());
    const QByteArray before = Bytes(File());
    // Changes one value, so that a save that got through would leave other bytes than those in
    // before.
    options.cbAddPrefix = true;
    {
        // 64 bytes are far too few for a rule set: "cbRemoveFirst=False" and its line end alone
        // take 20, and 47 such lines are written. The inner block ends the limit's life before the
        // file is compared.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(Told(RuleSetFiles::Save(options)), File() + u": File too large"_s);
    }
    EXPECT_EQ(Bytes(File()), before);
    // Hidden files are listed too, so a partly written helper file left beside the rule set would
    // show up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Rules.vollix"_s});
}

// ... and a folder the user may not write to, as a user who is not root.
TEST_F(RuleSetFilesTest, ReadOnlyFolderLeavesTheFileWholeAndSaysWhy)
{
    RenameOptions options;
    ASSERT_TRUE(RuleSetFiles::Save(options).Saved());
    const QByteArray before = Bytes(File());
    ASSERT_TRUE(OtherUser::Own(m_dir.path()));
    // Read and enter, but no write: the existing file can still be reached, while nothing can be
    // created or renamed in its folder.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    options.cbAddPrefix = true;
    // The outcome is passed back as UTF-8 bytes and decoded again below.
    const auto told = OtherUser::Run([&options] { return Told(RuleSetFiles::Save(options)).toUtf8(); });
    // Write permission returns before any check that could end the test, so the temporary folder
    // can be removed whatever the outcome.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(told);
    EXPECT_EQ(QString::fromUtf8(*told), File() + u": Permission denied"_s);
    EXPECT_EQ(Bytes(File()), before);
}

// --- Reading back a stored text, by kind -----------------------------------

struct StoredCase
{
    const char* label;
    // The control's name in the table, not its key in the file: pmNumPad is looked up here
    // although its line begins with pmNumPos.
    const char* control;
    QByteArray line; // the file's content
    ControlValue expected;
};

// Takes the folder and file name set-up from RuleSetFilesTest, so no case sees another's file.
// That base already is a testing::Test, hence WithParamInterface and not TestWithParam.
class StoredTextTest : public RuleSetFilesTest, public testing::WithParamInterface<StoredCase>
{
};

TEST_P(StoredTextTest, ReadsBackByTheControlsKind)
{
    WriteBytes(File(), GetParam().line);
    EXPECT_EQ(ValueOf(RuleSetFiles::Load(), StoredControl(QString::fromLatin1(GetParam().control))),
              GetParam().expected);
}

// A box is true only if its whole text is "true" in any case, so "True " with a blank is false. A
// popup takes the leading number, 2 from "2abc", and 0 if there is none. A text starts after the
// first equals sign and keeps its blanks: "edAddPrefix= a=b " gives " a=b ". Keys match in any
// case, and the first matching line wins even if a later one differs.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StoredTextTest,
    testing::Values(StoredCase{"BoxTrue", "cbRemoveFirst", "cbRemoveFirst=True\n", true},
                    StoredCase{"BoxUpperTRUE", "cbRemoveFirst", "cbRemoveFirst=TRUE\n", true},
                    StoredCase{"BoxLowerTrue", "cbRemoveFirst", "cbRemoveFirst=true\n", true},
                    StoredCase{"BoxMixedTrue", "cbExt", "cbExt=tRuE\n", true},
                    StoredCase{"BoxOne", "cbRemoveFirst", "cbRemoveFirst=1\n", false},
                    StoredCase{"BoxYes", "cbRemoveFirst", "cbRemoveFirst=yes\n", false},
                    StoredCase{"BoxEmpty", "cbRemoveFirst", "cbRemoveFirst=\n", false},
                    StoredCase{"BoxTrueWithBlank", "cbRemoveFirst", "cbRemoveFirst=True \n", false},
                    StoredCase{"BoxFalse", "cbRemoveFirst", "cbRemoveFirst=False\n", false},
                    StoredCase{"BoxMissing", "cbRemoveFirst", "cbRemoveLast=True\n", false},
                    StoredCase{"KeyInOtherCase", "cbAddPrefix", "CBADDPREFIX=True\n", true},
                    StoredCase{"FirstMatchingLineHolds", "cbAddPrefix",
                               "cbAddPrefix=False\ncbaddprefix=True\n", false},
                    StoredCase{"PopupTwo", "pmList", "pmList=2\n", 2},
                    StoredCase{"PopupTwoAbc", "pmList", "pmList=2abc\n", 2},
                    StoredCase{"PopupAbc", "pmList", "pmList=abc\n", 0},
                    StoredCase{"PopupEmpty", "pmList", "pmList=\n", 0},
                    StoredCase{"PopupMissing", "pmList", "cbList=True\n", 0},
                    StoredCase{"PopupBlankFirst", "pmExt", "pmExt= 3\n", 3},
                    StoredCase{"PadSideUnderPositionKey", "pmNumPad", "pmNumPos=2\n", 2},
                    StoredCase{"PadSideOwnNameIgnored", "pmNumPad", "pmNumPad=2\n", 0},
                    StoredCase{"TextAsItStands", "edAddPrefix", "edAddPrefix= a=b \n", u" a=b "_s},
                    StoredCase{"TextCrLf", "edAddPrefix", "edAddPrefix=x\r\n", u"x"_s},
                    StoredCase{"TextUtf8", "edReplace1", "edReplace1=\xc3\xa9\xf0\x9f\x98\x80\n", u"é😀"_s},
                    StoredCase{"TextMissing", "edAddPrefix", "edAddSuffix=x\n", QString()},
                    StoredCase{"TemplateFirstLineOnly", "edBuild", "edBuild=<FOLDER NAME>\n-<YEAR - LONG>\n",
                               u"<FOLDER NAME>"_s}),
    [](const testing::TestParamInfo<StoredCase>& testCase) { return std::string(testCase.param.label); });

// --- Files that are no rule-set file read as missing keys ------------------

TEST_F(RuleSetFilesTest, UnreadableFilesReadAsMissingKeys)
{
    // Loads through the current global name and expects the cleared value of its kind for every
    // stored control; what names the situation in a failure message.
    auto expectAllMissing = [](const char* what) {
        const RenameOptions loaded = RuleSetFiles::Load();
        for (const RuleControl& control : StoredRuleControls())
            EXPECT_EQ(ValueOf(loaded, control), ClearedValue(control.kind))
                << what << ": " << control.name.toString().toStdString();
    };

    SupOptions::OptionsFileName.clear();
    expectAllMissing("no name");
    SupOptions::OptionsFileName = File();
    expectAllMissing("no file");

    // A folder under the file's own name exists but cannot be read as a file. It has to go again
    // before WriteBytes can create a file there.
    ASSERT_TRUE(QDir().mkdir(File()));
    expectAllMissing("a folder");
    ASSERT_TRUE(QDir(File()).removeRecursively());

    QByteArray noise(256 * 1024, '\0');
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    // Without an equals sign no line can form a key and value by chance, which makes "all missing"
    // certain and not just likely.
    noise.replace("=", "");
    WriteBytes(File(), noise);
    expectAllMissing("random bytes");
}

TEST_F(RuleSetFilesTest, HugeLinesAndRandomBytesAroundKeysLeaveTheKeysReadable)
{
    static const char binary[] = "garbage\xff\xfe\x00\x01 no equals sign\n";
    // The length is given because the text holds a NUL, where a plain C string would end; the 1
    // taken off is the closing NUL of the literal.
    QByteArray content(binary, sizeof binary - 1);
    // A 4 MiB value and then a 3 MiB line without a key: neither may be cut short or hide the
    // ordinary keys that follow.
    content += "edAddSuffix=" + QByteArray(4 * 1024 * 1024, 'y') + '\n';
    content += QByteArray(3 * 1024 * 1024, 'z') + '\n';
    content += "cbAddSuffix=true\n";
    content += "edAddPrefix=\xff\xfe\n";
    WriteBytes(File(), content);

    // Compared as a truth: a failure must not print megabytes.
    const RenameOptions loaded = RuleSetFiles::Load();
    EXPECT_TRUE(ValueOf(loaded, StoredControl(u"edAddSuffix"))
                == ControlValue(QString(4 * 1024 * 1024, u'y')));
    EXPECT_EQ(ValueOf(loaded, StoredControl(u"cbAddSuffix")), ControlValue(true));
    // Bytes that are no UTF-8 come back one character each, never as a
    // failure.
    EXPECT_EQ(std::get<QString>(ValueOf(loaded, StoredControl(u"edAddPrefix"))).size(), 2);
    EXPECT_EQ(ValueOf(loaded, StoredControl(u"cbRemoveFirst")), ControlValue(false));
}

// --- Storing ---------------------------------------------------------------

TEST_F(RuleSetFilesTest, FirstStoresAppendInTableOrder)
{
    // The file does not exist yet, so every key is new and is appended in the order of the table.
    RuleSetFiles::Save(RenameOptions());
    const QList<QByteArray> lines = Bytes(File()).split('\n');
    ASSERT_EQ(lines.size(), 48); // 47 lines and the end of the last one
    EXPECT_EQ(lines.back(), QByteArray());
    const auto stored = StoredRuleControls();
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(lines[qsizetype(i)], stored[i].key.toString().toUtf8() + '='
                                           + StoredText(ClearedValue(stored[i].kind)).toUtf8());
    EXPECT_EQ(lines[0], "cbRemoveFirst=False");
    // The control pmNumPad is written under its key pmNumPos; a cleared popup is stored as 0.
    EXPECT_EQ(lines[31], "pmNumPos=0");
}

TEST_F(RuleSetFilesTest, StoreReplacesInPlaceAndKeepsOtherLines)
{
    // Four things are mixed here: a comment with a CR LF end, a key in another case, a foreign
    // key, and pmNumPad, which is a control's name but not its key and so counts as foreign too.
    WriteBytes(File(), "# my rules\r\nCBREMOVEFIRST=False\npmNumPad=2\nedAddPrefix=old\nforeign=1\n");
    RenameOptions options;
    options.cbRemoveFirst = true;
    options.edAddPrefix = u"new"_s;
    options.pmNumPad = 1;
    RuleSetFiles::Save(options);

    // The keys the file did not hold follow in rule-set key order.
    QByteArray expected = "# my rules\nCBREMOVEFIRST=True\npmNumPad=2\nedAddPrefix=new\nforeign=1\n";
    for (const RuleControl& control : StoredRuleControls()) {
        // These two were replaced in place above; the remaining controls, pmNumPos among them, are
        // appended.
        if (control.name != u"cbRemoveFirst" && control.name != u"edAddPrefix")
            expected += (control.key.toString() + u'=' + StoredText(ValueOf(options, control))).toUtf8()
                        + '\n';
    }
    EXPECT_EQ(Bytes(File()), expected);
    EXPECT_TRUE(expected.contains("\npmNumPos=1\n"));
}

TEST_F(RuleSetFilesTest, TemplateOnSeveralLinesIsStoredOnOneLineAndReadsBackWhole)
{
    RenameOptions options;
    options.edBuild = u"<FOLDER NAME>\n<YEAR - LONG>"_s;
    RuleSetFiles::Save(options);
    // The file holds a backslash and an n between $' and ', not a real line break, which would end
    // the value at its first line.
    EXPECT_TRUE(Bytes(File()).contains("\nedBuild=$'<FOLDER NAME>\\n<YEAR - LONG>'\n"));
    EXPECT_EQ(RuleSetFiles::Load().edBuild, u"<FOLDER NAME>\n<YEAR - LONG>"_s);
}

// Every text of a rule set comes back exactly as the user gave it: a text
// that begins with U+FEFF, and one that holds the escaped bytes of an odd
// name.
TEST_F(RuleSetFilesTest, EveryTextComesBackExactly)
{
    RenameOptions options;
    int n = 0;
    for (const RuleControl& control : StoredRuleControls()) {
        if (control.kind == ControlKind::TextField || control.kind == ControlKind::TextArea) {
            // Texts alternate: the first gets U+FEFF in front, which a decoder could drop as a
            // byte order mark, the second ends in U+DCE9, a lone surrogate that plain UTF-8 cannot
            // hold, and so on.
            const QString text = n++ % 2 == 0 ? u"\uFEFF"_s + control.name.toString()
                                              : control.name.toString() + QChar(char16_t(0xDCE9));
            SetValue(options, control, text);
        }
    }
    // Guards against a loop that found few or no text controls and so proved nothing.
    ASSERT_GT(n, 20);
    RuleSetFiles::Save(options);
    const RenameOptions loaded = RuleSetFiles::Load();
    // Compares all stored controls, not just the texts, so a text that spilled into another key's
    // line would be noticed.
    for (const RuleControl& control : StoredRuleControls())
        EXPECT_EQ(ValueOf(loaded, control), ValueOf(options, control))
            << control.name.toString().toStdString();
}

// A load reads the file once and a save writes it once, whatever the number
// of keys.
TEST_F(RuleSetFilesTest, LoadReadsOnceAndSaveWritesOnce)
{
    RenameOptions options;
    options.edAddPrefix = u"x"_s;
    // The watch starts before the first save, so that save is counted as well.
    FolderEvents events(m_dir.path());
    ASSERT_TRUE(events.IsValid());
    RuleSetFiles::Save(options);
    EXPECT_EQ(events.Writes(u"Rules.vollix"_s), 1);
    // Saving unchanged options still writes the file, so the count rises to 2.
    RuleSetFiles::Save(options);
    EXPECT_EQ(events.Writes(u"Rules.vollix"_s), 2);

    // Saves may open the file too, so only the rise during the load is checked.
    const int opens = events.Opens(u"Rules.vollix"_s);
    EXPECT_EQ(RuleSetFiles::Load().edAddPrefix, u"x"_s);
    EXPECT_EQ(events.Opens(u"Rules.vollix"_s), opens + 1);
    EXPECT_EQ(events.Writes(u"Rules.vollix"_s), 2);
}
