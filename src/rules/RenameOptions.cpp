// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RenameOptions.h"

#include "support/SupMisc.h"
#include "support/Text.h"

#include <array>

namespace {

using O = RenameOptions;
using K = ControlKind;

// The stored controls stand in the order a rule-set file holds its keys;
// every load, save and clear walks them in this order.
const std::array<RuleControl, 49> Controls = {{
    {u"cbRemoveFirst", u"cbRemoveFirst", K::CheckBox, &O::cbRemoveFirst},
    {u"edRemoveFirst", u"edRemoveFirst", K::TextField, &O::edRemoveFirst},
    {u"cbRemoveLast", u"cbRemoveLast", K::CheckBox, &O::cbRemoveLast},
    {u"edRemoveLast", u"edRemoveLast", K::TextField, &O::edRemoveLast},
    {u"cbRemoveFrom", u"cbRemoveFrom", K::CheckBox, &O::cbRemoveFrom},
    {u"edRemoveFrom", u"edRemoveFrom", K::TextField, &O::edRemoveFrom},
    {u"edRemoveTo", u"edRemoveTo", K::TextField, &O::edRemoveTo},
    {u"cbRemoveText", u"cbRemoveText", K::CheckBox, &O::cbRemoveText},
    {u"edRemoveText", u"edRemoveText", K::TextField, &O::edRemoveText},
    {u"cbAddPrefix", u"cbAddPrefix", K::CheckBox, &O::cbAddPrefix},
    {u"edAddPrefix", u"edAddPrefix", K::TextField, &O::edAddPrefix},
    {u"cbAddSuffix", u"cbAddSuffix", K::CheckBox, &O::cbAddSuffix},
    {u"edAddSuffix", u"edAddSuffix", K::TextField, &O::edAddSuffix},
    {u"cbAddInsert1", u"cbAddInsert1", K::CheckBox, &O::cbAddInsert1},
    {u"edAddInsert1", u"edAddInsert1", K::TextField, &O::edAddInsert1},
    {u"edAddInsertPos1", u"edAddInsertPos1", K::TextField, &O::edAddInsertPos1},
    {u"cbAddInsert2", u"cbAddInsert2", K::CheckBox, &O::cbAddInsert2},
    {u"edAddInsert2", u"edAddInsert2", K::TextField, &O::edAddInsert2},
    {u"edAddInsertPos2", u"edAddInsertPos2", K::TextField, &O::edAddInsertPos2},
    {u"cbReplace1", u"cbReplace1", K::CheckBox, &O::cbReplace1},
    {u"edReplace1", u"edReplace1", K::TextField, &O::edReplace1},
    {u"edReplaceWith1", u"edReplaceWith1", K::TextField, &O::edReplaceWith1},
    {u"cbReplaceCaseSen1", u"cbReplaceCaseSen1", K::CheckBox, &O::cbReplaceCaseSen1},
    {u"cbReplace2", u"cbReplace2", K::CheckBox, &O::cbReplace2},
    {u"edReplace2", u"edReplace2", K::TextField, &O::edReplace2},
    {u"edReplaceWith2", u"edReplaceWith2", K::TextField, &O::edReplaceWith2},
    {u"cbReplaceCaseSen2", u"cbReplaceCaseSen2", K::CheckBox, &O::cbReplaceCaseSen2},
    {u"cbNumPos", u"cbNumPos", K::CheckBox, &O::cbNumPos},
    {u"edNumPos", u"edNumPos", K::TextField, &O::edNumPos},
    {u"edNumStart", u"edNumStart", K::TextField, &O::edNumStart},
    {u"edNumInc", u"edNumInc", K::TextField, &O::edNumInc},
    // The pad side has always been stored under the position's name; files
    // written so far rely on it.
    {u"pmNumPad", u"pmNumPos", K::Popup, &O::pmNumPad},
    {u"edNumPad", u"edNumPad", K::TextField, &O::edNumPad},
    {u"edNumSuffix", u"edNumSuffix", K::TextField, &O::edNumSuffix},
    {u"cbList", u"cbList", K::CheckBox, &O::cbList},
    {u"pmList", u"pmList", K::Popup, &O::pmList},
    {u"cbBuild", u"cbBuild", K::CheckBox, &O::cbBuild},
    {u"edBuild", u"edBuild", K::TextArea, &O::edBuild},
    {u"pmBuild", u"pmBuild", K::Popup, &O::pmBuild},
    {u"cbFileName", u"cbFileName", K::CheckBox, &O::cbFileName},
    {u"edFileName", u"edFileName", K::TextField, &O::edFileName},
    {u"pmFileName", u"pmFileName", K::Popup, &O::pmFileName, true},
    {u"pmFileNameCase", u"pmFileNameCase", K::Popup, &O::pmFileNameCase},
    {u"cbExt", u"cbExt", K::CheckBox, &O::cbExt},
    {u"edExt", u"edExt", K::TextField, &O::edExt},
    {u"pmExtCase", u"pmExtCase", K::Popup, &O::pmExtCase},
    {u"pmExt", u"pmExt", K::Popup, &O::pmExt, true},
    // Never stored: the Remove rule's case box lives until the program quits,
    // the selection box is a preference. "Clear all options" leaves both.
    {u"cbRemoveCaseSen", {}, K::CheckBox, &O::cbRemoveCaseSen, true},
    {u"cbOnlySelected", {}, K::CheckBox, &O::cbOnlySelected, true},
}};

constexpr std::size_t StoredCount = 47;

} // namespace

std::span<const RuleControl> RuleControls()
{
    return Controls;
}

std::span<const RuleControl> StoredRuleControls()
{
    return std::span<const RuleControl>(Controls).first(StoredCount);
}

ControlValue ValueOf(const RenameOptions& options, const RuleControl& control)
{
    return std::visit([&options](auto field) { return ControlValue(options.*field); }, control.field);
}

void SetValue(RenameOptions& options, const RuleControl& control, const ControlValue& value)
{
    // A value of another kind than the control's goes through its stored
    // text, as a rule-set file would bring it.
    const ControlValue fitting = value.index() == ClearedValue(control.kind).index()
                                     ? value
                                     : ParseStored(control.kind, StoredText(value));
    std::visit(
        [&options, &fitting](auto field) {
            using Value = std::remove_reference_t<decltype(options.*field)>;
            options.*field = std::get<Value>(fitting);
        },
        control.field);
}

QString StoredText(const ControlValue& value)
{
    if (const bool* checked = std::get_if<bool>(&value))
        return *checked ? QStringLiteral("True") : QStringLiteral("False");
    if (const int* index = std::get_if<int>(&value))
        return QString::number(*index);
    return std::get<QString>(value);
}

ControlValue ParseStored(ControlKind kind, const QString& text)
{
    switch (kind) {
    case ControlKind::CheckBox: return Text::SameText(text, u"True");
    case ControlKind::Popup: return int(SupMisc::NumberFieldValue(text));
    case ControlKind::TextField:
    case ControlKind::TextArea: break;
    }
    return text;
}

ControlValue ClearedValue(ControlKind kind)
{
    switch (kind) {
    case ControlKind::CheckBox: return false;
    case ControlKind::Popup: return 0;
    case ControlKind::TextField:
    case ControlKind::TextArea: break;
    }
    return QString();
}
