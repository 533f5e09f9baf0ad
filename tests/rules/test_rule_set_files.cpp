// SPDX-License-Identifier: GPL-3.0-or-later
// The rule-set files: where the default one lies, how each kind of control's
// stored text reads back, and what a store leaves of the lines already there.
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

const RuleControl& StoredControl(QStringView name)
{
    const auto stored = StoredRuleControls();
    const auto found = std::find_if(stored.begin(), stored.end(),
                                    [name](const RuleControl& control) { return control.name == name; });
    EXPECT_NE(found, stored.end()) << name.toString().toStdString();
    return *found;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Each test has a folder of its own and a current file in it; the module's
// file name is put back afterwards.
class RuleSetFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SupOptions::OptionsFileName = File();
    }

    void TearDown() override { SupOptions::OptionsFileName = m_savedName; }

    QString File() const { return m_dir.filePath(u"Rules.vollix"_s); }

    QTemporaryDir m_dir;
    const QString m_savedName = SupOptions::OptionsFileName;
};

} // namespace

TEST(FileTypes1Test, RuleSetTypeIsThereBeforeStartUpFillsItIn)
{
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
    const QString expected = documents + u"Tessivar Rename.vollix"_s;
    EXPECT_EQ(RuleSetFiles::DefaultFileName(), expected);

    QDir(documents).removeRecursively();
    const QString saved = SupOptions::OptionsFileName;
    SupOptions::OptionsFileName = expected;
    RuleSetFiles::Save(StoredRuleControls().front(), false);
    SupOptions::OptionsFileName = saved;
    EXPECT_EQ(Bytes(expected), "cbRemoveFirst=False\n");
}

TEST_F(RuleSetFilesTest, StoreMakesNoFolderButTheDefaultOne)
{
    SupOptions::OptionsFileName = m_dir.filePath(u"Gone/Rules.vollix"_s);
    RuleSetFiles::Save(StoredRuleControls().front(), true);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"Gone"_s)));
}

// --- Reading back a stored text, by kind -----------------------------------

struct StoredCase
{
    const char* label;
    const char* control;
    QByteArray line; // the file's content
    ControlValue expected;
};

class StoredTextTest : public RuleSetFilesTest, public testing::WithParamInterface<StoredCase>
{
};

TEST_P(StoredTextTest, ReadsBackByTheControlsKind)
{
    WriteBytes(File(), GetParam().line);
    EXPECT_EQ(RuleSetFiles::Load(StoredControl(QString::fromLatin1(GetParam().control))),
              GetParam().expected);
}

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
    auto expectAllMissing = [](const char* what) {
        for (const RuleControl& control : StoredRuleControls())
            EXPECT_EQ(RuleSetFiles::Load(control), ClearedValue(control.kind))
                << what << ": " << control.name.toString().toStdString();
    };

    SupOptions::OptionsFileName.clear();
    expectAllMissing("no name");
    SupOptions::OptionsFileName = File();
    expectAllMissing("no file");

    ASSERT_TRUE(QDir().mkdir(File()));
    expectAllMissing("a folder");
    ASSERT_TRUE(QDir(File()).removeRecursively());

    QByteArray noise(256 * 1024, '\0');
    QRandomGenerator random(7);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    noise.replace("=", "");
    WriteBytes(File(), noise);
    expectAllMissing("random bytes");
}

TEST_F(RuleSetFilesTest, HugeLinesAndRandomBytesAroundKeysLeaveTheKeysReadable)
{
    static const char binary[] = "garbage\xff\xfe\x00\x01 no equals sign\n";
    QByteArray content(binary, sizeof binary - 1);
    content += "edAddSuffix=" + QByteArray(4 * 1024 * 1024, 'y') + '\n';
    content += QByteArray(3 * 1024 * 1024, 'z') + '\n';
    content += "cbAddSuffix=true\n";
    content += "edAddPrefix=\xff\xfe\n";
    WriteBytes(File(), content);

    // Compared as a truth: a failure must not print megabytes.
    EXPECT_TRUE(RuleSetFiles::Load(StoredControl(u"edAddSuffix"))
                == ControlValue(QString(4 * 1024 * 1024, u'y')));
    EXPECT_EQ(RuleSetFiles::Load(StoredControl(u"cbAddSuffix")), ControlValue(true));
    // Bytes that are no UTF-8 come back one character each, never as a
    // failure.
    EXPECT_EQ(std::get<QString>(RuleSetFiles::Load(StoredControl(u"edAddPrefix"))).size(), 2);
    EXPECT_EQ(RuleSetFiles::Load(StoredControl(u"cbRemoveFirst")), ControlValue(false));
}

// --- Storing ---------------------------------------------------------------

TEST_F(RuleSetFilesTest, FirstStoresAppendInTableOrder)
{
    for (const RuleControl& control : StoredRuleControls())
        RuleSetFiles::Save(control, ClearedValue(control.kind));
    const QList<QByteArray> lines = Bytes(File()).split('\n');
    ASSERT_EQ(lines.size(), 48); // 47 lines and the end of the last one
    EXPECT_EQ(lines.back(), QByteArray());
    const auto stored = StoredRuleControls();
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(lines[qsizetype(i)], stored[i].key.toString().toUtf8() + '='
                                           + StoredText(ClearedValue(stored[i].kind)).toUtf8());
    EXPECT_EQ(lines[0], "cbRemoveFirst=False");
    EXPECT_EQ(lines[31], "pmNumPos=0");
}

TEST_F(RuleSetFilesTest, StoreReplacesInPlaceAndKeepsOtherLines)
{
    WriteBytes(File(), "# my rules\r\nCBREMOVEFIRST=False\npmNumPad=2\nedAddPrefix=old\nforeign=1\n");
    RuleSetFiles::Save(StoredControl(u"cbRemoveFirst"), true);
    RuleSetFiles::Save(StoredControl(u"edAddPrefix"), u"new"_s);
    RuleSetFiles::Save(StoredControl(u"pmNumPad"), 1);
    EXPECT_EQ(Bytes(File()),
              "# my rules\nCBREMOVEFIRST=True\npmNumPad=2\nedAddPrefix=new\nforeign=1\npmNumPos=1\n");
}

TEST_F(RuleSetFilesTest, TemplateOnSeveralLinesIsStoredOnOneLineAndReadsBackWhole)
{
    const RuleControl& build = StoredControl(u"edBuild");
    RuleSetFiles::Save(build, u"<FOLDER NAME>\n<YEAR - LONG>"_s);
    EXPECT_EQ(Bytes(File()), "edBuild=$'<FOLDER NAME>\\n<YEAR - LONG>'\n");
    EXPECT_EQ(RuleSetFiles::Load(build), ControlValue(u"<FOLDER NAME>\n<YEAR - LONG>"_s));
}
