// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/BuildEntries.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <variant>

// Every rule control's value, under the control's own name. The main window
// reads its controls into one of these for each preview; the rule-set files
// store the same values under the same names. RuleControls() is the one list
// of the rule controls: what each holds, where a rule set keeps it and what a
// change of it sets off. Beside it, the window's tables only say where a rule
// control stands and which check box enables it, and name a handler of its
// own for a control that does more.
struct RenameOptions
{
    // Remove
    bool cbRemoveFirst = false;
    QString edRemoveFirst;
    bool cbRemoveLast = false;
    QString edRemoveLast;
    bool cbRemoveFrom = false;
    QString edRemoveFrom;
    QString edRemoveTo;
    bool cbRemoveText = false;
    QString edRemoveText;
    bool cbRemoveCaseSen = false; // never stored
    // Add
    bool cbAddPrefix = false;
    QString edAddPrefix;
    bool cbAddSuffix = false;
    QString edAddSuffix;
    bool cbAddInsert1 = false;
    QString edAddInsert1;
    QString edAddInsertPos1;
    bool cbAddInsert2 = false;
    QString edAddInsert2;
    QString edAddInsertPos2;
    // Replace
    bool cbReplace1 = false;
    QString edReplace1;
    QString edReplaceWith1;
    bool cbReplaceCaseSen1 = false;
    bool cbReplace2 = false;
    QString edReplace2;
    QString edReplaceWith2;
    bool cbReplaceCaseSen2 = false;
    // Number
    bool cbNumPos = false;
    QString edNumPos;
    QString edNumStart;
    QString edNumInc;
    int pmNumPad = 0;
    QString edNumPad;
    QString edNumSuffix;
    // List
    bool cbList = false;
    int pmList = 0;
    QStringList listLines; // lbList's "Replacement text" column, never stored
    // Build
    bool cbBuild = false;
    QString edBuild;
    int pmBuild = 0;
    QStringList buildEntries = BuildEntries(); // pmBuild's item texts in picker order, never stored
    // Name/Extension
    bool cbFileName = false;
    QString edFileName;
    int pmFileName = 0;
    int pmFileNameCase = 0;
    bool cbExt = false;
    QString edExt;
    int pmExtCase = 0;
    int pmExt = 0;
    // Under the item list
    bool cbOnlySelected = false; // a preference, not part of a rule set
};

enum class ControlKind { CheckBox, TextField, TextArea, Popup };

// A control's value: a check box's state, a field's text or a popup's index.
using ControlValue = std::variant<bool, QString, int>;

// What a change of a rule control means beyond its value. Every change of a
// switch or a setting gives a new preview.
enum class ControlRole {
    // A rule's own check box: the rule's fields are enabled while it is on,
    // and the exclusions between rules settle before the preview follows.
    Switch,
    // A value the preview reads.
    Setting,
    // An item that a button of its tab uses; the preview never reads it.
    Choice,
};

struct RuleControl
{
    QStringView name;     // the control's object name
    QStringView key = {}; // its key in a rule-set file; empty when never stored
    ControlKind kind;
    std::variant<bool RenameOptions::*, QString RenameOptions::*, int RenameOptions::*> field;
    ControlRole role = ControlRole::Setting;
    // Text taken as typed, not a number, a position or one character: a
    // contextual click in it offers the Edit menu.
    bool freeText = false;
    bool keptByClear = false; // "Clear all options" leaves it as it is

    constexpr bool IsStored() const { return !key.isEmpty(); }
};

// The rule controls: first the stored ones in rule-set key order, then the
// unstored check boxes (cbRemoveCaseSen, cbOnlySelected).
std::span<const RuleControl> RuleControls();

// The stored ones alone, in rule-set key order.
std::span<const RuleControl> StoredRuleControls();

ControlValue ValueOf(const RenameOptions& options, const RuleControl& control);
// A value of another kind than the control's is read as its stored text
// would be (ParseStored of StoredText).
void SetValue(RenameOptions& options, const RuleControl& control, const ControlValue& value);

// A value as a rule-set file stores it: "True"/"False", the text, the index.
QString StoredText(const ControlValue& value);

// A stored text read back for a control kind: a check box is on exactly when
// the text is "True" in any letter case; a popup takes the text's leading
// number (SupMisc::NumberFieldValue); a missing key is the empty text.
ControlValue ParseStored(ControlKind kind, const QString& text);

// What "Clear all options" sets: unchecked, empty, first item.
ControlValue ClearedValue(ControlKind kind);
