// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/Prefs.h"

#include "common/CaseName.h"
#include "common/EnvironmentGuard.h"
#include "common/FileBytes.h"
#include "common/QStringPrinter.h"
#include "support/Folders.h"
#include "support/PathBytes.h"
#include "support/SupPrefs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <limits>
#include <memory>
#include <optional>
#include <ostream>

namespace {

// Each test gets a config folder of its own, with no preferences file yet.
class PrefsFile : public testing::Test
{
protected:
    // The variable is set before Folders::Preferences() is asked, since m_file has to lie in this
    // test's folder. Were the order reversed, m_file would be worked out from the environment the
    // test run started with.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_env = std::make_unique<EnvironmentGuard>("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        m_file = Folders::Preferences() + SupPrefs::PrefsNameFor(Folders::ExecutableName());
    }

    // Ends the guard while m_dir still holds the folder. GoogleTest calls this even when SetUp
    // stopped at its assertion; m_env is then null and the reset does nothing.
    void TearDown() override { m_env.reset(); }

    QTemporaryDir m_dir;
    // Held by pointer because the guard can only be built in SetUp, once the folder is known to be
    // valid.
    std::unique_ptr<EnvironmentGuard> m_env;
    // The file's whole path, folder and name joined as they are, with no separator added between
    // them.
    QString m_file;
};

// Comparing the whole file pins the order, the spelling and the closing line break at once.
// LastProfile has no value yet and still gets its line, and X and Y start as the number -1, which
// is not the same as the empty text of a position that is not stored.
TEST_F(PrefsFile, AFirstRunGivesANewFileItsTenLinesInTheirOrder)
{
    EXPECT_FALSE(Prefs::FileExists());
    EXPECT_TRUE(Prefs::StoreFirstRun().Saved());
    EXPECT_TRUE(Prefs::FileExists());
    EXPECT_EQ(Bytes(m_file), QByteArray("X=-1\nY=-1\nW=572\nH=556\nSave=False\nLastProfile=\nLastTab=0\n"
                                        "Logging=True\nOnlySelected=False\nShowNotice=True\n"));
}

// The file starts with W and Logging. W is among the entries, so its line changes from 1 to 700
// where it stands; Logging is not, so it stays as it was. LastProfile, OnlySelected and LastTab
// have no line yet and follow at the end in the order they were passed, though W was passed
// between them.
TEST_F(PrefsFile, EntriesStoredTogetherKeepTheLinesThereAndAddTheRestInTheirOrder)
{
    WriteBytes(m_file, "W=1\nLogging=False\n");
    EXPECT_TRUE(Prefs::Store({Prefs::LastProfile.Entry(QStringLiteral("/r.vollix")),
                              Prefs::OnlySelected.Entry(true), Prefs::W.Entry(700), Prefs::LastTab.Entry(2)})
                    .Saved());
    EXPECT_EQ(Bytes(m_file),
              QByteArray("W=700\nLogging=False\nLastProfile=/r.vollix\nOnlySelected=True\nLastTab=2\n"));
}

// ---- Each preference reads the stored texts as it always did -------------

// A preference read from the file, its value stored again and read again:
// the value stays, and the text stored for it says what was read.
template <const auto& pref>
void StoreWhatIsRead()
{
    // The value read is kept, not the text, so a loosely written line is tidied by the store:
    // "LastTab= 4th" reads as 4, is stored as "LastTab=4" and reads as 4 again.
    const auto read = pref.Get();
    EXPECT_TRUE(pref.Set(read).Saved());
    EXPECT_EQ(pref.Get(), read);
}

// One starting line and the line it turns into. The preferences have different value types, yet
// their cases share one table because the type is hidden behind the function pointer.
struct ReadCase
{
    const char* name;
    // An instance of StoreWhatIsRead. The preference is its template argument, so each instance is
    // a plain function without parameters.
    void (*storeWhatIsRead)();
    const char* line;    // the preference's line in the file; nullptr for none
    const char* written; // its line once the value read is stored again
};

// Without this GoogleTest would print the struct's bytes, which are mere pointers here.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

// PrefsFile is a plain fixture that the TEST_F tests use too, so the parameter comes in through
// WithParamInterface and the folder's set-up is shared.
class PrefsReading : public PrefsFile, public testing::WithParamInterface<ReadCase>
{
};

// On and off: the word True in any mix of capitals is on and other words are off, a blank beside
// the word included; an empty or missing text is off too, except for ShowNotice, where it is on.
// Numbers: LastTab, X, Y, W and H take the leading number, cut it toward zero and hold it within
// 32 bits, so -2.9 gives -2. AddPanelW is stricter: "760px" or a number too large gives no value.
TEST_P(PrefsReading, ReadsTheStoredTextAndStoresTheValueAsItsText)
{
    const ReadCase& c = GetParam();
    // Another line first, so that the file exists with or without the key.
    const QByteArray before = QByteArray("Other=1\n") + (c.line != nullptr ? QByteArray(c.line) + '\n' : "");
    // Written before the call below, which reads the preference from this file.
    WriteBytes(m_file, before);
    c.storeWhatIsRead();
    // The whole file is compared, so the other line must survive untouched. A key found in other
    // letters keeps its spelling, "sAVE=tRUE" becoming "sAVE=True", and a key that was missing is
    // added after the other line.
    EXPECT_EQ(Bytes(m_file), QByteArray("Other=1\n") + c.written + '\n');
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Stored, PrefsReading, testing::Values(
    ReadCase{"SaveTrue", StoreWhatIsRead<Prefs::Save>, "Save=True", "Save=True"},
    ReadCase{"SaveTrueInSmallLetters", StoreWhatIsRead<Prefs::Save>, "Save=true", "Save=True"},
    ReadCase{"SaveTrueInCapitals", StoreWhatIsRead<Prefs::Save>, "Save=TRUE", "Save=True"},
    ReadCase{"SaveKeyInOtherLettersKeepsItsSpelling", StoreWhatIsRead<Prefs::Save>, "sAVE=tRUE", "sAVE=True"},
    ReadCase{"SaveFalse", StoreWhatIsRead<Prefs::Save>, "Save=False", "Save=False"},
    ReadCase{"SaveEmptyIsOff", StoreWhatIsRead<Prefs::Save>, "Save=", "Save=False"},
    ReadCase{"SaveMissingIsOff", StoreWhatIsRead<Prefs::Save>, nullptr, "Save=False"},
    ReadCase{"SaveOtherWordIsOff", StoreWhatIsRead<Prefs::Save>, "Save=yes", "Save=False"},
    ReadCase{"SaveBlankBesideTheWordIsOff", StoreWhatIsRead<Prefs::Save>, "Save= True", "Save=False"},
    ReadCase{"LoggingTrue", StoreWhatIsRead<Prefs::Logging>, "Logging=TRUE", "Logging=True"},
    ReadCase{"LoggingOne", StoreWhatIsRead<Prefs::Logging>, "Logging=1", "Logging=False"},
    ReadCase{"LoggingMissingIsOff", StoreWhatIsRead<Prefs::Logging>, nullptr, "Logging=False"},
    ReadCase{"OnlySelectedTrue", StoreWhatIsRead<Prefs::OnlySelected>, "OnlySelected=true", "OnlySelected=True"},
    ReadCase{"OnlySelectedEmptyIsOff", StoreWhatIsRead<Prefs::OnlySelected>, "OnlySelected=", "OnlySelected=False"},
    ReadCase{"ShowNoticeEmptyIsOn", StoreWhatIsRead<Prefs::ShowNotice>, "ShowNotice=", "ShowNotice=True"},
    ReadCase{"ShowNoticeMissingIsOn", StoreWhatIsRead<Prefs::ShowNotice>, nullptr, "ShowNotice=True"},
    ReadCase{"ShowNoticeTrue", StoreWhatIsRead<Prefs::ShowNotice>, "ShowNotice=tRUE", "ShowNotice=True"},
    ReadCase{"ShowNoticeFalse", StoreWhatIsRead<Prefs::ShowNotice>, "ShowNotice=False", "ShowNotice=False"},
    ReadCase{"ShowNoticeOtherWordIsOff", StoreWhatIsRead<Prefs::ShowNotice>, "ShowNotice=no", "ShowNotice=False"},
    ReadCase{"LastTabNumber", StoreWhatIsRead<Prefs::LastTab>, "LastTab=3", "LastTab=3"},
    ReadCase{"LastTabEmptyIsZero", StoreWhatIsRead<Prefs::LastTab>, "LastTab=", "LastTab=0"},
    ReadCase{"LastTabMissingIsZero", StoreWhatIsRead<Prefs::LastTab>, nullptr, "LastTab=0"},
    ReadCase{"LastTabLeadingNumber", StoreWhatIsRead<Prefs::LastTab>, "LastTab= 4th", "LastTab=4"},
    ReadCase{"LastTabFractionCutTowardZero", StoreWhatIsRead<Prefs::LastTab>, "LastTab=-2.9", "LastTab=-2"},
    ReadCase{"LastTabWordIsZero", StoreWhatIsRead<Prefs::LastTab>, "LastTab=Remove", "LastTab=0"},
    ReadCase{"LastTabHugeIsHeldAtTheLimit", StoreWhatIsRead<Prefs::LastTab>, "LastTab=99999999999", "LastTab=2147483647"},
    ReadCase{"XNumber", StoreWhatIsRead<Prefs::X>, "X=-1", "X=-1"},
    ReadCase{"XEmptyIsNotStored", StoreWhatIsRead<Prefs::X>, "X=", "X="},
    ReadCase{"XMissingIsNotStored", StoreWhatIsRead<Prefs::X>, nullptr, "X="},
    ReadCase{"XLeadingNumber", StoreWhatIsRead<Prefs::X>, "X=12abc", "X=12"},
    ReadCase{"XWordIsZero", StoreWhatIsRead<Prefs::X>, "X=left", "X=0"},
    ReadCase{"XHugeNegativeIsHeldAtTheLimit", StoreWhatIsRead<Prefs::X>, "X=-99999999999", "X=-2147483648"},
    ReadCase{"YFraction", StoreWhatIsRead<Prefs::Y>, "Y= 7.9", "Y=7"},
    ReadCase{"YEmptyIsNotStored", StoreWhatIsRead<Prefs::Y>, "Y=", "Y="},
    ReadCase{"WWithUnit", StoreWhatIsRead<Prefs::W>, "W=640px", "W=640"},
    ReadCase{"WMissingIsNotStored", StoreWhatIsRead<Prefs::W>, nullptr, "W="},
    ReadCase{"HNumber", StoreWhatIsRead<Prefs::H>, "H=556", "H=556"},
    ReadCase{"HEmptyIsNotStored", StoreWhatIsRead<Prefs::H>, "H=", "H="},
    ReadCase{"LastProfilePath", StoreWhatIsRead<Prefs::LastProfile>, "LastProfile=/home/ann/My Rules/a=b.vollix", "LastProfile=/home/ann/My Rules/a=b.vollix"},
    ReadCase{"LastProfileBlanksKept", StoreWhatIsRead<Prefs::LastProfile>, "LastProfile= /r.vollix ", "LastProfile= /r.vollix "},
    ReadCase{"LastProfileEmpty", StoreWhatIsRead<Prefs::LastProfile>, "LastProfile=", "LastProfile="},
    ReadCase{"LastProfileMissingIsEmpty", StoreWhatIsRead<Prefs::LastProfile>, nullptr, "LastProfile="},
    ReadCase{"LastProfileWithALineBreak", StoreWhatIsRead<Prefs::LastProfile>, "LastProfile=$'/a\\nb.vollix'", "LastProfile=$'/a\\nb.vollix'"},
    ReadCase{"LastProfileBytesNotUtf8", StoreWhatIsRead<Prefs::LastProfile>, "LastProfile=/r\xe8gles.vollix", "LastProfile=/r\xe8gles.vollix"},
    ReadCase{"AddPanelWNumber", StoreWhatIsRead<Prefs::AddPanelW>, "AddPanelW=760", "AddPanelW=760"},
    ReadCase{"AddPanelWNegative", StoreWhatIsRead<Prefs::AddPanelW>, "AddPanelW=-3", "AddPanelW=-3"},
    ReadCase{"AddPanelWWordIsNone", StoreWhatIsRead<Prefs::AddPanelW>, "AddPanelW=wide", "AddPanelW="},
    ReadCase{"AddPanelWLeadingNumberIsNone", StoreWhatIsRead<Prefs::AddPanelW>, "AddPanelW=760px", "AddPanelW="},
    ReadCase{"AddPanelWHugeIsNone", StoreWhatIsRead<Prefs::AddPanelW>, "AddPanelW=99999999999", "AddPanelW="},
    ReadCase{"AddPanelHNumber", StoreWhatIsRead<Prefs::AddPanelH>, "AddPanelH=460", "AddPanelH=460"},
    ReadCase{"AddPanelHMissingIsNone", StoreWhatIsRead<Prefs::AddPanelH>, nullptr, "AddPanelH="}
), CaseName<ReadCase>);
// clang-format on

// ---- Each preference gives back what was stored --------------------------

// Stores value, reads it back, and gives the file's bytes.
template <typename Pref>
QByteArray StoredAndReadBack(const Pref& pref, const typename Pref::Value& value)
{
    // Expects a folder without a preferences file, so that the bytes returned hold this one
    // preference and nothing else.
    EXPECT_TRUE(pref.Set(value).Saved());
    // The value is compared here and the text by the caller. A writer and a reader that were wrong
    // in the same way would agree here, but the bytes would still differ.
    EXPECT_EQ(pref.Get(), value);
    // A free function has no m_file, so the path is worked out again; it is the same file only
    // while the fixture's guard is in force.
    return Bytes(Folders::Preferences() + SupPrefs::PrefsNameFor(Folders::ExecutableName()));
}

// One value and the file it must produce. The value sits inside the function, so bool, number and
// path cases fit in one table.
struct ValueCase
{
    const char* name;
    // A lambda without captures turns into this pointer, which lets each case state its preference
    // and value in place.
    QByteArray (*storeAndReadBack)();
    const char* file; // the new file's bytes
};

// Serves the same end as the one for ReadCase; GoogleTest picks between them by the argument's
// type.
void PrintTo(const ValueCase& c, std::ostream* out)
{
    *out << c.name;
}

// A class apart from PrefsReading, because a parameterized fixture has a single parameter type and
// this one takes ValueCase.
class PrefsValues : public PrefsFile, public testing::WithParamInterface<ValueCase>
{
};

// No file exists at the start, so the expected bytes are a single line. An unset X is written as
// "X=" with nothing after the sign, a path with a line break is quoted as $'/a\nb' so that it
// stays on one line, and Y and W are tried at the two ends of the 32-bit range.
TEST_P(PrefsValues, RoundTripThroughTheirTexts)
{
    EXPECT_EQ(GetParam().storeAndReadBack(), QByteArray(GetParam().file));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, PrefsValues, testing::Values(
    ValueCase{"SaveOn", [] { return StoredAndReadBack(Prefs::Save, true); }, "Save=True\n"},
    ValueCase{"SaveOff", [] { return StoredAndReadBack(Prefs::Save, false); }, "Save=False\n"},
    ValueCase{"LoggingOn", [] { return StoredAndReadBack(Prefs::Logging, true); }, "Logging=True\n"},
    ValueCase{"LoggingOff", [] { return StoredAndReadBack(Prefs::Logging, false); }, "Logging=False\n"},
    ValueCase{"OnlySelectedOn", [] { return StoredAndReadBack(Prefs::OnlySelected, true); }, "OnlySelected=True\n"},
    ValueCase{"ShowNoticeOff", [] { return StoredAndReadBack(Prefs::ShowNotice, false); }, "ShowNotice=False\n"},
    ValueCase{"ShowNoticeOn", [] { return StoredAndReadBack(Prefs::ShowNotice, true); }, "ShowNotice=True\n"},
    ValueCase{"LastTab", [] { return StoredAndReadBack(Prefs::LastTab, 6); }, "LastTab=6\n"},
    ValueCase{"LastTabNegative", [] { return StoredAndReadBack(Prefs::LastTab, -1); }, "LastTab=-1\n"},
    ValueCase{"XNegative", [] { return StoredAndReadBack(Prefs::X, -1); }, "X=-1\n"},
    ValueCase{"XNotStored", [] { return StoredAndReadBack(Prefs::X, std::nullopt); }, "X=\n"},
    ValueCase{"YLowest", [] { return StoredAndReadBack(Prefs::Y, std::numeric_limits<qint32>::min()); }, "Y=-2147483648\n"},
    ValueCase{"WHighest", [] { return StoredAndReadBack(Prefs::W, std::numeric_limits<qint32>::max()); }, "W=2147483647\n"},
    ValueCase{"HZero", [] { return StoredAndReadBack(Prefs::H, 0); }, "H=0\n"},
    ValueCase{"LastProfileEmpty", [] { return StoredAndReadBack(Prefs::LastProfile, QString()); }, "LastProfile=\n"},
    ValueCase{"LastProfileWithEquals", [] { return StoredAndReadBack(Prefs::LastProfile, QStringLiteral("/a=b/c.vollix")); }, "LastProfile=/a=b/c.vollix\n"},
    ValueCase{"LastProfileWithALineBreak", [] { return StoredAndReadBack(Prefs::LastProfile, QStringLiteral("/a\nb")); }, "LastProfile=$'/a\\nb'\n"},
    ValueCase{"LastProfileBytesNotUtf8", [] { return StoredAndReadBack(Prefs::LastProfile, PathBytes::Decode("/r\xe8gles")); }, "LastProfile=/r\xe8gles\n"},
    ValueCase{"AddPanelW", [] { return StoredAndReadBack(Prefs::AddPanelW, 760); }, "AddPanelW=760\n"},
    ValueCase{"AddPanelHNone", [] { return StoredAndReadBack(Prefs::AddPanelH, std::nullopt); }, "AddPanelH=\n"}
), CaseName<ValueCase>);
// clang-format on

} // namespace
