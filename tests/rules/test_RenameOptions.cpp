// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RenameOptions.h"

#include "RulesFakes.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// These tests pin the table of rule controls and the functions that move values between it and a
// RenameOptions. The first group checks the table itself: the order of stored keys, the split
// between stored and unstored controls, the kinds, and what a clear keeps. The next group writes
// and reads option fields through SetValue and ValueOf, taking each control from the table. The
// last ones check the text form in both directions, with StoredText writing and ParseStored
// reading. An unknown name given to this lookup fails the running test but still yields the first
// control, so the table must not be empty.
const RuleControl& ControlNamed(QStringView name)
{
    for (const RuleControl& control : RuleControls()) {
        if (control.name == name)
            return control;
    }
    ADD_FAILURE() << "no control " << name.toString().toStdString();
    return RuleControls().front();
}

// A value that no other control of the same kind gets.
ControlValue DistinctValue(const RuleControl& control, int index)
{
    switch (control.kind) {
    case ControlKind::CheckBox: return true;
    // Counting from 1 keeps the first control off 0, the cleared popup value, so a write that
    // never reached its field would show up.
    case ControlKind::Popup: return index + 1;
    case ControlKind::TextField:
    case ControlKind::TextArea: break;
    }
    // Text values are built from the control's name, so they differ wherever names differ: edBuild
    // gets "edBuild-value".
    return control.name.toString() + QStringLiteral("-value");
}

TEST(RuleControlsTable, StoredKeysInRuleSetFileOrder)
{
    // Order matters as much as content here, because the lists are compared element by element. A
    // new stored control needs its key at the matching place, and the sizes and indexes used in
    // the other tests move with it.
    const QStringList expected = {
        QStringLiteral("cbRemoveFirst"),
        QStringLiteral("edRemoveFirst"),
        QStringLiteral("cbRemoveLast"),
        QStringLiteral("edRemoveLast"),
        QStringLiteral("cbRemoveFrom"),
        QStringLiteral("edRemoveFrom"),
        QStringLiteral("edRemoveTo"),
        QStringLiteral("cbRemoveText"),
        QStringLiteral("edRemoveText"),
        QStringLiteral("cbAddPrefix"),
        QStringLiteral("edAddPrefix"),
        QStringLiteral("cbAddSuffix"),
        QStringLiteral("edAddSuffix"),
        QStringLiteral("cbAddInsert1"),
        QStringLiteral("edAddInsert1"),
        QStringLiteral("edAddInsertPos1"),
        QStringLiteral("cbAddInsert2"),
        QStringLiteral("edAddInsert2"),
        QStringLiteral("edAddInsertPos2"),
        QStringLiteral("cbReplace1"),
        QStringLiteral("edReplace1"),
        QStringLiteral("edReplaceWith1"),
        QStringLiteral("cbReplaceCaseSen1"),
        QStringLiteral("cbReplace2"),
        QStringLiteral("edReplace2"),
        QStringLiteral("edReplaceWith2"),
        QStringLiteral("cbReplaceCaseSen2"),
        QStringLiteral("cbNumPos"),
        QStringLiteral("edNumPos"),
        QStringLiteral("edNumStart"),
        QStringLiteral("edNumInc"),
        QStringLiteral("pmNumPos"),
        QStringLiteral("edNumPad"),
        QStringLiteral("edNumSuffix"),
        QStringLiteral("cbList"),
        QStringLiteral("pmList"),
        QStringLiteral("cbBuild"),
        QStringLiteral("edBuild"),
        QStringLiteral("pmBuild"),
        QStringLiteral("cbFileName"),
        QStringLiteral("edFileName"),
        QStringLiteral("pmFileName"),
        QStringLiteral("pmFileNameCase"),
        QStringLiteral("cbExt"),
        QStringLiteral("edExt"),
        QStringLiteral("pmExtCase"),
        QStringLiteral("pmExt"),
    };
    QStringList keys;
    for (const RuleControl& control : StoredRuleControls())
        keys.append(control.key.toString());
    EXPECT_EQ(keys, expected);
    // A wrong size ends the test here, before the lookups at index 31 could read past the end.
    ASSERT_EQ(StoredRuleControls().size(), 47u);
    // The control at index 31 is named pmNumPad but stored under the key pmNumPos, so code that
    // reads or writes keys must use the key field and not the name.
    EXPECT_EQ(StoredRuleControls()[31].name, u"pmNumPad");
    EXPECT_EQ(StoredRuleControls()[31].key, u"pmNumPos");
}

TEST(RuleControlsTable, EveryOtherStoredControlIsKeptUnderItsOwnName)
{
    for (const RuleControl& control : StoredRuleControls()) {
        EXPECT_TRUE(control.IsStored());
        if (control.name != u"pmNumPad") {
            EXPECT_EQ(control.key, control.name);
        }
    }
}

TEST(RuleControlsTable, UnstoredCheckBoxesComeLast)
{
    const auto all = RuleControls();
    // The size has to be fatal when wrong, since the indexes 47 and 48 and the subspan below rely
    // on it.
    ASSERT_EQ(all.size(), 49u);
    EXPECT_EQ(all[47].name, u"cbRemoveCaseSen");
    EXPECT_EQ(all[48].name, u"cbOnlySelected");
    for (const RuleControl& control : all.subspan(47)) {
        EXPECT_FALSE(control.IsStored());
        EXPECT_EQ(control.kind, ControlKind::CheckBox);
    }
    // Equal data pointers show that the stored controls are a leading part of the same array, not
    // a copy. Together with the sizes, indexes 0 to 46 are stored and 47 to 48 are not.
    EXPECT_EQ(StoredRuleControls().data(), all.data());
}

TEST(RuleControlsTable, ClearKeepsTheModesAndTheUnstoredBoxes)
{
    QStringList kept;
    for (const RuleControl& control : RuleControls()) {
        if (control.keptByClear)
            kept.append(control.name.toString());
    }
    // The comparison covers order too, so the kept controls must appear in table order, with
    // nothing extra flagged.
    EXPECT_EQ(kept, (QStringList{QStringLiteral("pmFileName"), QStringLiteral("pmExt"),
                                 QStringLiteral("cbRemoveCaseSen"), QStringLiteral("cbOnlySelected")}));
}

TEST(RuleControlsTable, KindFollowsTheNameAndTheField)
{
    QSet<QString> names;
    for (const RuleControl& control : RuleControls()) {
        const QString name = control.name.toString();
        // Names have to be unique, because a lookup by name stops at the first match.
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        // The expected kind comes from the name's prefix: "cb" is a check box, "pm" a popup, and
        // the rest a text field. Only edBuild departs from this, as a text area.
        ControlKind expected = ControlKind::TextField;
        if (name.startsWith(u"cb"))
            expected = ControlKind::CheckBox;
        else if (name.startsWith(u"pm"))
            expected = ControlKind::Popup;
        else if (name == u"edBuild")
            expected = ControlKind::TextArea;
        EXPECT_EQ(control.kind, expected) << name.toStdString();
        // The field holds the kind's own type of value.
        EXPECT_EQ(ValueOf(RenameOptions(), control).index(), ClearedValue(control.kind).index())
            << name.toStdString();
    }
}

TEST(RuleControlsValues, EachControlReachesItsOwnField)
{
    RenameOptions options;
    int index = 0;
    // All fields are written before any is read. If two popups or two texts shared a field, the
    // later write would replace the earlier value and the second loop would catch it.
    for (const RuleControl& control : RuleControls())
        SetValue(options, control, DistinctValue(control, index++));
    // The counter restarts so that the second pass works out the same value for each control as
    // the first.
    index = 0;
    for (const RuleControl& control : RuleControls()) {
        EXPECT_EQ(ValueOf(options, control), DistinctValue(control, index++))
            << control.name.toString().toStdString();
    }
    // Direct reads of the members tie the table to the real fields, which a round trip alone can't
    // do. The popup at index 31 got 31 + 1 = 32, and pmExt at index 46 got 47.
    EXPECT_EQ(options.pmNumPad, 32);
    EXPECT_EQ(options.edNumPad, QStringLiteral("edNumPad-value"));
    EXPECT_EQ(options.edBuild, QStringLiteral("edBuild-value"));
    EXPECT_TRUE(options.cbRemoveCaseSen);
    EXPECT_TRUE(options.cbOnlySelected);
    EXPECT_EQ(options.pmExt, 47);
}

TEST(RuleControlsValues, DefaultsAreTheClearedValues)
{
    const RenameOptions options;
    for (const RuleControl& control : RuleControls())
        EXPECT_EQ(ValueOf(options, control), ClearedValue(control.kind));
    // The loop only shows that defaults and cleared values agree, so the literals here fix what
    // those values are.
    EXPECT_EQ(ClearedValue(ControlKind::CheckBox), ControlValue(false));
    EXPECT_EQ(ClearedValue(ControlKind::TextField), ControlValue(QString()));
    EXPECT_EQ(ClearedValue(ControlKind::TextArea), ControlValue(QString()));
    EXPECT_EQ(ClearedValue(ControlKind::Popup), ControlValue(0));
}

TEST(RuleControlsValues, AValueOfAnotherKindGoesThroughItsStoredText)
{
    // A value of the wrong type is converted by way of text: "2abc" becomes 2 for a popup, while
    // true given to a text field becomes "True" with a capital T.
    RenameOptions options;
    SetValue(options, ControlNamed(u"cbList"), QStringLiteral("true"));
    SetValue(options, ControlNamed(u"pmList"), QStringLiteral("2abc"));
    SetValue(options, ControlNamed(u"edNumStart"), 5);
    SetValue(options, ControlNamed(u"edNumPad"), true);
    EXPECT_TRUE(options.cbList);
    EXPECT_EQ(options.pmList, 2);
    EXPECT_EQ(options.edNumStart, QStringLiteral("5"));
    EXPECT_EQ(options.edNumPad, QStringLiteral("True"));
}

TEST(StoredTextOfValue, WordsNumbersAndTextsAsTheyStand)
{
    EXPECT_EQ(StoredText(true), QStringLiteral("True"));
    EXPECT_EQ(StoredText(false), QStringLiteral("False"));
    EXPECT_EQ(StoredText(0), QStringLiteral("0"));
    EXPECT_EQ(StoredText(3), QStringLiteral("3"));
    // Blanks and line breaks at the edges must survive, so text can't be trimmed on its way to
    // storage.
    EXPECT_EQ(StoredText(QStringLiteral(" a\nb ")), QStringLiteral(" a\nb "));
    EXPECT_EQ(StoredText(QString()), QString());
}

struct ParseCase
{
    // GoogleTest uses this as the test's suffix, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    const char* name;
    ControlKind kind;
    QString text;
    ControlValue expected;
};

class ParseStoredTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseStoredTest, ReadsTheStoredText)
{
    // The comparison covers the held type as well as the value, so a popup that parsed to false
    // instead of 0 would fail.
    EXPECT_EQ(ParseStored(GetParam().kind, GetParam().text), GetParam().expected);
}

// Check boxes accept the word "true" in any letter case, but "1", "yes" and " True" with a leading
// blank all give false. Popups take the leading number, so "2abc" gives 2, and text without one
// gives 0; "-1" stays -1, so callers can receive a negative index. Both text kinds come back
// unchanged. The lambda names each test after its case, as in ReadsTheStoredText/PopupTwoAbc.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseStoredTest,
    testing::Values(ParseCase{"CheckTrue", ControlKind::CheckBox, QStringLiteral("True"), true},
                    ParseCase{"CheckTRUE", ControlKind::CheckBox, QStringLiteral("TRUE"), true},
                    ParseCase{"CheckLowerTrue", ControlKind::CheckBox, QStringLiteral("true"), true},
                    ParseCase{"CheckMixedTrue", ControlKind::CheckBox, QStringLiteral("tRuE"), true},
                    ParseCase{"CheckFalse", ControlKind::CheckBox, QStringLiteral("False"), false},
                    ParseCase{"CheckOne", ControlKind::CheckBox, QStringLiteral("1"), false},
                    ParseCase{"CheckYes", ControlKind::CheckBox, QStringLiteral("yes"), false},
                    ParseCase{"CheckEmpty", ControlKind::CheckBox, QString(), false},
                    ParseCase{"CheckBlankBeforeTrue", ControlKind::CheckBox, QStringLiteral(" True"), false},
                    ParseCase{"PopupTwo", ControlKind::Popup, QStringLiteral("2"), 2},
                    ParseCase{"PopupTwoAbc", ControlKind::Popup, QStringLiteral("2abc"), 2},
                    ParseCase{"PopupEmpty", ControlKind::Popup, QString(), 0},
                    ParseCase{"PopupAbc", ControlKind::Popup, QStringLiteral("abc"), 0},
                    ParseCase{"PopupNegative", ControlKind::Popup, QStringLiteral("-1"), -1},
                    ParseCase{"TextAsItStands", ControlKind::TextField, QStringLiteral(" a b "),
                              QStringLiteral(" a b ")},
                    ParseCase{"TextEmpty", ControlKind::TextField, QString(), QString()},
                    ParseCase{"AreaAsItStands", ControlKind::TextArea, QStringLiteral("<YEAR - LONG>"),
                              QStringLiteral("<YEAR - LONG>")}),
    [](const testing::TestParamInfo<ParseCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
