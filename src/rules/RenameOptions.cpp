// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RenameOptions.h"

#include "support/SupMisc.h"
#include "support/Text.h"

#include <algorithm>

namespace {

using O = RenameOptions;
using K = ControlKind;
using enum ControlRole;

// The stored controls stand in the order a rule-set file holds its keys;
// every load, save and clear walks them in this order.
// clang-format off
constexpr RuleControl kControls[] = {
    {.name = u"cbRemoveFirst", .key = u"cbRemoveFirst", .kind = K::CheckBox, .field = &O::cbRemoveFirst, .role = Switch},
    {.name = u"edRemoveFirst", .key = u"edRemoveFirst", .kind = K::TextField, .field = &O::edRemoveFirst},
    {.name = u"cbRemoveLast", .key = u"cbRemoveLast", .kind = K::CheckBox, .field = &O::cbRemoveLast, .role = Switch},
    {.name = u"edRemoveLast", .key = u"edRemoveLast", .kind = K::TextField, .field = &O::edRemoveLast},
    {.name = u"cbRemoveFrom", .key = u"cbRemoveFrom", .kind = K::CheckBox, .field = &O::cbRemoveFrom, .role = Switch},
    {.name = u"edRemoveFrom", .key = u"edRemoveFrom", .kind = K::TextField, .field = &O::edRemoveFrom},
    {.name = u"edRemoveTo", .key = u"edRemoveTo", .kind = K::TextField, .field = &O::edRemoveTo},
    {.name = u"cbRemoveText", .key = u"cbRemoveText", .kind = K::CheckBox, .field = &O::cbRemoveText, .role = Switch},
    {.name = u"edRemoveText", .key = u"edRemoveText", .kind = K::TextField, .field = &O::edRemoveText, .freeText = true},
    {.name = u"cbAddPrefix", .key = u"cbAddPrefix", .kind = K::CheckBox, .field = &O::cbAddPrefix, .role = Switch},
    {.name = u"edAddPrefix", .key = u"edAddPrefix", .kind = K::TextField, .field = &O::edAddPrefix, .freeText = true},
    {.name = u"cbAddSuffix", .key = u"cbAddSuffix", .kind = K::CheckBox, .field = &O::cbAddSuffix, .role = Switch},
    {.name = u"edAddSuffix", .key = u"edAddSuffix", .kind = K::TextField, .field = &O::edAddSuffix, .freeText = true},
    {.name = u"cbAddInsert1", .key = u"cbAddInsert1", .kind = K::CheckBox, .field = &O::cbAddInsert1, .role = Switch},
    {.name = u"edAddInsert1", .key = u"edAddInsert1", .kind = K::TextField, .field = &O::edAddInsert1, .freeText = true},
    {.name = u"edAddInsertPos1", .key = u"edAddInsertPos1", .kind = K::TextField, .field = &O::edAddInsertPos1},
    {.name = u"cbAddInsert2", .key = u"cbAddInsert2", .kind = K::CheckBox, .field = &O::cbAddInsert2, .role = Switch},
    {.name = u"edAddInsert2", .key = u"edAddInsert2", .kind = K::TextField, .field = &O::edAddInsert2, .freeText = true},
    {.name = u"edAddInsertPos2", .key = u"edAddInsertPos2", .kind = K::TextField, .field = &O::edAddInsertPos2},
    {.name = u"cbReplace1", .key = u"cbReplace1", .kind = K::CheckBox, .field = &O::cbReplace1, .role = Switch},
    {.name = u"edReplace1", .key = u"edReplace1", .kind = K::TextField, .field = &O::edReplace1, .freeText = true},
    {.name = u"edReplaceWith1", .key = u"edReplaceWith1", .kind = K::TextField, .field = &O::edReplaceWith1, .freeText = true},
    {.name = u"cbReplaceCaseSen1", .key = u"cbReplaceCaseSen1", .kind = K::CheckBox, .field = &O::cbReplaceCaseSen1},
    {.name = u"cbReplace2", .key = u"cbReplace2", .kind = K::CheckBox, .field = &O::cbReplace2, .role = Switch},
    {.name = u"edReplace2", .key = u"edReplace2", .kind = K::TextField, .field = &O::edReplace2, .freeText = true},
    {.name = u"edReplaceWith2", .key = u"edReplaceWith2", .kind = K::TextField, .field = &O::edReplaceWith2, .freeText = true},
    {.name = u"cbReplaceCaseSen2", .key = u"cbReplaceCaseSen2", .kind = K::CheckBox, .field = &O::cbReplaceCaseSen2},
    {.name = u"cbNumPos", .key = u"cbNumPos", .kind = K::CheckBox, .field = &O::cbNumPos, .role = Switch},
    {.name = u"edNumPos", .key = u"edNumPos", .kind = K::TextField, .field = &O::edNumPos},
    {.name = u"edNumStart", .key = u"edNumStart", .kind = K::TextField, .field = &O::edNumStart},
    {.name = u"edNumInc", .key = u"edNumInc", .kind = K::TextField, .field = &O::edNumInc},
    // The pad side has always been stored under the position's name; files
    // written so far rely on it.
    {.name = u"pmNumPad", .key = u"pmNumPos", .kind = K::Popup, .field = &O::pmNumPad},
    {.name = u"edNumPad", .key = u"edNumPad", .kind = K::TextField, .field = &O::edNumPad},
    {.name = u"edNumSuffix", .key = u"edNumSuffix", .kind = K::TextField, .field = &O::edNumSuffix, .freeText = true},
    {.name = u"cbList", .key = u"cbList", .kind = K::CheckBox, .field = &O::cbList, .role = Switch},
    {.name = u"pmList", .key = u"pmList", .kind = K::Popup, .field = &O::pmList},
    {.name = u"cbBuild", .key = u"cbBuild", .kind = K::CheckBox, .field = &O::cbBuild, .role = Switch},
    {.name = u"edBuild", .key = u"edBuild", .kind = K::TextArea, .field = &O::edBuild, .freeText = true},
    {.name = u"pmBuild", .key = u"pmBuild", .kind = K::Popup, .field = &O::pmBuild, .role = Choice},
    {.name = u"cbFileName", .key = u"cbFileName", .kind = K::CheckBox, .field = &O::cbFileName, .role = Switch},
    {.name = u"edFileName", .key = u"edFileName", .kind = K::TextField, .field = &O::edFileName, .freeText = true},
    {.name = u"pmFileName", .key = u"pmFileName", .kind = K::Popup, .field = &O::pmFileName, .keptByClear = true},
    {.name = u"pmFileNameCase", .key = u"pmFileNameCase", .kind = K::Popup, .field = &O::pmFileNameCase},
    {.name = u"cbExt", .key = u"cbExt", .kind = K::CheckBox, .field = &O::cbExt, .role = Switch},
    {.name = u"edExt", .key = u"edExt", .kind = K::TextField, .field = &O::edExt, .freeText = true},
    {.name = u"pmExtCase", .key = u"pmExtCase", .kind = K::Popup, .field = &O::pmExtCase},
    {.name = u"pmExt", .key = u"pmExt", .kind = K::Popup, .field = &O::pmExt, .keptByClear = true},
    // Never stored: the Remove rule's case box lives until the program quits,
    // the selection box is a preference. "Clear all options" leaves both.
    {.name = u"cbRemoveCaseSen", .kind = K::CheckBox, .field = &O::cbRemoveCaseSen, .keptByClear = true},
    {.name = u"cbOnlySelected", .kind = K::CheckBox, .field = &O::cbOnlySelected, .keptByClear = true},
};
// clang-format on

constexpr auto kStoredCount = std::size_t(std::ranges::count_if(kControls, &RuleControl::IsStored));
// The count takes in stored controls wherever they stand, so an unstored one placed among them
// would take up one of the first kStoredCount places and stop the build. With stored, unstored,
// stored the count is 2, and the first two include the unstored one. StoredRuleControls() relies
// on this order.
static_assert(std::ranges::all_of(std::span(kControls).first(kStoredCount), &RuleControl::IsStored),
              "the stored controls come first");

// A switch is a check box; free text is typed into a field or the template.
constexpr bool FitsItsKind(const RuleControl& control)
{
    const bool typed = control.kind == K::TextField || control.kind == K::TextArea;
    // Each half reads as "if so, then": a Switch must be a check box, and a freeText control must
    // be typed into. A check box that is no Switch, such as cbReplaceCaseSen1, passes, as does a
    // text field without freeText.
    return (control.role != Switch || control.kind == K::CheckBox) && (!control.freeText || typed);
}
// Checked over the whole table while compiling, so a new row that makes a popup a Switch or marks
// a check box as freeText does not build.
static_assert(std::ranges::all_of(kControls, FitsItsKind), "a control's role fits its kind");

} // namespace

// The span looks into the constant table, which lives as long as the program, so callers may keep
// it or pointers to its entries.
std::span<const RuleControl> RuleControls()
{
    return kControls;
}

std::span<const RuleControl> StoredRuleControls()
{
    // A front part of the same table, not a copy: an entry found here has the same address as in
    // RuleControls().
    return std::span(kControls).first(kStoredCount);
}

// The type of the member that control.field points to decides which alternative comes back: a bool
// member gives a bool, an int member an int, a QString member a QString. The control's kind is not
// consulted.
ControlValue ValueOf(const RenameOptions& options, const RuleControl& control)
{
    return std::visit([&options](auto field) { return ControlValue(options.*field); }, control.field);
}

// First brings the value to the alternative that belongs to the control's kind, then writes it
// through the member pointer. The text "3" given to a popup is parsed to the index 3, while the
// index 1 given to a check box becomes the text "1", which is not "True", and so unchecks it.
void SetValue(RenameOptions& options, const RuleControl& control, const ControlValue& value)
{
    // A value of another kind than the control's goes through its stored
    // text, as a rule-set file would bring it.
    const ControlValue fitting = value.index() == ClearedValue(control.kind).index()
                                     ? value
                                     : ParseStored(control.kind, StoredText(value));
    // The visit is over the control's member pointer, not over the value: the lambda is compiled
    // once for each member type, and the one matching the field runs.
    std::visit(
        [&options, &fitting](auto field) {
            using Value = std::remove_reference_t<decltype(options.*field)>;
            // The field's type and the control's kind must agree in the table. The value was
            // fitted by kind but is taken out by the field's type, so a CheckBox row pointing to
            // an int member would make std::get throw std::bad_variant_access.
            options.*field = std::get<Value>(fitting);
        },
        control.field);
}

// Looks for the alternative the value holds, without knowing the control. ParseStored with the
// matching kind turns the result back into the same value.
QString StoredText(const ControlValue& value)
{
    // The condition tests the pointer, which is null only when the value holds another type. An
    // unchecked box therefore still enters the branch and gives "False".
    if (const bool* checked = std::get_if<bool>(&value))
        return *checked ? QStringLiteral("True") : QStringLiteral("False");
    // Likewise index 0 is found here and gives "0".
    if (const int* index = std::get_if<int>(&value))
        return QString::number(*index);
    // With bool and int ruled out, the value holds a QString, which goes out unchanged.
    return std::get<QString>(value);
}

// Reads the text by kind alone and refuses nothing: a text that does not suit the kind still gives
// a value of the kind's own type, which SetValue counts on.
ControlValue ParseStored(ControlKind kind, const QString& text)
{
    switch (kind) {
    // Any other text, "1" and the empty one included, gives an unchecked box.
    case ControlKind::CheckBox: return Text::SameText(text, u"True");
    // The cast settles on the variant's int alternative. The index is not held against the popup's
    // items here; the users of the value deal with one outside them, as SourceNames does by taking
    // ReplaceAll for such a pmList.
    case ControlKind::Popup: return int(SupMisc::NumberFieldValue(text));
    case ControlKind::TextField:
    case ControlKind::TextArea: break;
    }
    // Both text kinds leave the switch to arrive here, and the text is kept exactly as stored.
    return text;
}

// Besides giving the cleared value, this ties each kind to its variant alternative: SetValue
// compares the index of this result with that of the value it was given. A changed return type
// here would change which values are converted through text. Whether a control is kept by a clear
// is not known here, as only the kind is passed.
ControlValue ClearedValue(ControlKind kind)
{
    switch (kind) {
    case ControlKind::CheckBox: return false;
    // A plain int, so that the variant holds its int alternative, the one a popup's field needs.
    case ControlKind::Popup: return 0;
    case ControlKind::TextField:
    case ControlKind::TextArea: break;
    }
    // Also a QString for both text kinds, so a text value given to SetValue for them is stored
    // without conversion.
    return QString();
}
