// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/MainWindowLayout.h"

#include "app/shell/LayoutScale.h"
#include "app/widgets/LimitTextValidator.h"
#include "app/widgets/ListboxView.h"
#include "app/widgets/ReadableText.h"
#include "app/widgets/TabPanelView.h"
#include "app/widgets/TextArea.h"
#include "rules/RenameEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace MainWindowLayout {

namespace {

using enum ControlClass;

// Edge masks for the rows below, built from the Anchor bits. With left and top alone, Anchored
// adds no growth to a control in either direction, so it keeps its laid-out place and size.
constexpr unsigned LT = kLeft | kTop;
// Left and right together stretch the width; top without bottom keeps the height and the vertical
// place.
constexpr unsigned LTR = kLeft | kTop | kRight;
// Right without left moves a control sideways at its own width, which suits buttons and short
// fields that stand beside a stretching one.
constexpr unsigned TR = kTop | kRight;
// Without the top bit a control stretches in width but only moves down. TabPanel1 uses this, so
// extra height in the window goes to the item list above it and not to the rules.
constexpr unsigned LRB = kLeft | kRight | kBottom;
constexpr unsigned RB = kRight | kBottom;
// All four bits, 1 + 2 + 4 + 8 = 15: the control takes up the whole growth of its container in
// both directions.
constexpr unsigned LTRB = kLeft | kTop | kRight | kBottom;

// The table is constexpr and cannot hold a QStringList, so a row keeps a pointer to a function
// like this one, and MakeWidget calls it when it makes the popup.
QStringList PadItems()
{
    // The first entry is the one a new popup shows, as MakeWidget selects index 0; putting another
    // entry first changes what stands there until something else sets it.
    return {QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Right")};
}

// Fills pmList on the List page. The entries keep this order in the popup, so an entry's place
// here is also its index there.
QStringList ListModeItems()
{
    return {QStringLiteral("Replace all"), QStringLiteral("Replace filename"),
            QStringLiteral("Replace extension")};
}

// Takes the entries for pmBuild from BuildEntries instead of spelling them out here, so the popup
// follows that list and its order without a second copy to keep in step.
QStringList BuildItems()
{
    return BuildEntries();
}

// Shared by pmFileName and pmExt: an entry added, removed or moved here changes both popups on the
// Name/Extension page.
QStringList ChangeItems()
{
    return {QStringLiteral("No change"), QStringLiteral("Change"), QStringLiteral("Prefix"),
            QStringLiteral("Suffix")};
}

// Shared by pmFileNameCase and pmExtCase, so both popups have the same entries at the same
// indexes.
QStringList CaseItems()
{
    return {QStringLiteral("Same case"), QStringLiteral("Lower case"), QStringLiteral("Upper case"),
            QStringLiteral("Capitalise first word"), QStringLiteral("Capitalise all words")};
}

// clang-format off
constexpr ControlLayout kControls[] = {
    // The window
    {.name = u"Listbox1", .cls = Listbox, .rect = kItemListRect, .anchors = LTRB, .tabOrder = 5, .columnWidths = u"50%,50%,95,300,400", .dragReorder = true, .requiresSelection = true, .accessibleName = u"Item list"},
    {.name = u"stCount", .cls = StaticText, .rect = {20, 522, 255, 20}, .anchors = LRB, .tabOrder = 8, .text = u"0"},
    {.name = u"TabPanel1", .cls = TabPanel, .rect = kTabPanelRect, .anchors = LRB, .tabOrder = 9, .items = TabCaptions, .accessibleName = u"Rules"},

    // Page 1, "Remove"
    {.name = u"cbRemoveFirst", .cls = CheckBox, .page = 1, .rect = {30, 353, 54, 20}, .anchors = LT, .tabOrder = 0, .text = u"First"},
    {.name = u"edRemoveFirst", .cls = TextField, .page = 1, .rect = {85, 353, 35, 22}, .anchors = LT, .tabOrder = 1, .accessibleName = u"Remove first: characters"},
    {.name = u"StaticText1", .cls = StaticText, .page = 1, .rect = {126, 354, 100, 20}, .anchors = LT, .tabOrder = 2, .text = u"characters", .labelFor = u"edRemoveFirst"},
    {.name = u"StaticText2", .cls = StaticText, .page = 1, .rect = {126, 387, 100, 20}, .anchors = LT, .tabOrder = 5, .text = u"characters", .labelFor = u"edRemoveLast"},
    {.name = u"edRemoveLast", .cls = TextField, .page = 1, .rect = {85, 386, 35, 22}, .anchors = LT, .tabOrder = 4, .accessibleName = u"Remove last: characters"},
    {.name = u"cbRemoveLast", .cls = CheckBox, .page = 1, .rect = {30, 386, 54, 20}, .anchors = LT, .tabOrder = 3, .text = u"Last"},
    {.name = u"StaticText3", .cls = StaticText, .page = 1, .rect = {190, 420, 18, 20}, .anchors = LT, .tabOrder = 8, .text = u"to", .labelFor = u"edRemoveTo"},
    {.name = u"edRemoveFrom", .cls = TextField, .page = 1, .rect = {147, 419, 35, 22}, .anchors = LT, .tabOrder = 7, .accessibleName = u"Remove from position"},
    {.name = u"cbRemoveFrom", .cls = CheckBox, .page = 1, .rect = {30, 419, 112, 20}, .anchors = LT, .tabOrder = 6, .text = u"From position"},
    {.name = u"edRemoveTo", .cls = TextField, .page = 1, .rect = {213, 419, 35, 22}, .anchors = LT, .tabOrder = 9, .accessibleName = u"Remove to position"},
    {.name = u"cbRemoveText", .cls = CheckBox, .page = 1, .rect = {30, 450, 54, 20}, .anchors = LT, .tabOrder = 10, .text = u"Text"},
    {.name = u"edRemoveText", .cls = TextField, .page = 1, .rect = {85, 450, 335, 22}, .anchors = LTR, .tabOrder = 11, .accessibleName = u"Remove text"},
    {.name = u"cbRemoveCaseSen", .cls = CheckBox, .page = 1, .rect = {426, 450, 114, 20}, .anchors = RB, .tabOrder = 12, .text = u"Case sensitive"},

    // Page 2, "Add"
    {.name = u"edAddPrefix", .cls = TextField, .page = 2, .rect = {96, 353, 440, 22}, .anchors = LTR, .tabOrder = 1, .accessibleName = u"Add prefix"},
    {.name = u"cbAddPrefix", .cls = CheckBox, .page = 2, .rect = {30, 353, 66, 20}, .anchors = LT, .tabOrder = 0, .text = u"Prefix"},
    {.name = u"edAddSuffix", .cls = TextField, .page = 2, .rect = {96, 385, 440, 22}, .anchors = LTR, .tabOrder = 3, .accessibleName = u"Add suffix"},
    {.name = u"cbAddSuffix", .cls = CheckBox, .page = 2, .rect = {30, 385, 66, 20}, .anchors = LT, .tabOrder = 2, .text = u"Suffix"},
    {.name = u"edAddInsert1", .cls = TextField, .page = 2, .rect = {96, 417, 327, 22}, .anchors = LTR, .tabOrder = 5, .accessibleName = u"First insert: text"},
    {.name = u"cbAddInsert1", .cls = CheckBox, .page = 2, .rect = {30, 417, 66, 20}, .anchors = LT, .tabOrder = 4, .text = u"Insert", .accessibleName = u"First insert"},
    {.name = u"StaticText4", .cls = StaticText, .page = 2, .rect = {429, 417, 70, 20}, .anchors = TR, .tabOrder = 6, .text = u"at position", .labelFor = u"edAddInsertPos1"},
    {.name = u"edAddInsertPos1", .cls = TextField, .page = 2, .rect = {504, 415, 32, 22}, .anchors = TR, .tabOrder = 7, .accessibleName = u"First insert: at position"},
    {.name = u"StaticText5", .cls = StaticText, .page = 2, .rect = {429, 451, 70, 20}, .anchors = TR, .tabOrder = 10, .text = u"at position", .labelFor = u"edAddInsertPos2"},
    {.name = u"edAddInsert2", .cls = TextField, .page = 2, .rect = {96, 451, 327, 22}, .anchors = LTR, .tabOrder = 9, .accessibleName = u"Second insert: text"},
    {.name = u"cbAddInsert2", .cls = CheckBox, .page = 2, .rect = {30, 451, 66, 20}, .anchors = LT, .tabOrder = 8, .text = u"Insert", .accessibleName = u"Second insert"},
    {.name = u"edAddInsertPos2", .cls = TextField, .page = 2, .rect = {504, 449, 32, 22}, .anchors = TR, .tabOrder = 11, .accessibleName = u"Second insert: at position"},

    // Page 3, "Replace"
    {.name = u"cbReplace1", .cls = CheckBox, .page = 3, .rect = {30, 353, 75, 20}, .anchors = LT, .tabOrder = 0, .text = u"Replace", .accessibleName = u"First replace"},
    {.name = u"edReplace1", .cls = TextField, .page = 3, .rect = {105, 352, 314, 22}, .anchors = LTR, .tabOrder = 1, .accessibleName = u"First replace: text"},
    {.name = u"StaticText6", .cls = StaticText, .page = 3, .rect = {61, 378, 35, 20}, .anchors = LT, .tabOrder = 2, .text = u"with", .alignRight = true, .labelFor = u"edReplaceWith1"},
    {.name = u"edReplaceWith1", .cls = TextField, .page = 3, .rect = {105, 377, 314, 22}, .anchors = LTR, .tabOrder = 3, .accessibleName = u"First replace: with"},
    {.name = u"cbReplaceCaseSen1", .cls = CheckBox, .page = 3, .rect = {425, 353, 114, 20}, .anchors = TR, .tabOrder = 4, .text = u"Case sensitive", .accessibleName = u"First replace: case sensitive"},
    {.name = u"edReplace2", .cls = TextField, .page = 3, .rect = {105, 412, 314, 22}, .anchors = LTR, .tabOrder = 6, .accessibleName = u"Second replace: text"},
    {.name = u"edReplaceWith2", .cls = TextField, .page = 3, .rect = {105, 437, 314, 22}, .anchors = LTR, .tabOrder = 8, .accessibleName = u"Second replace: with"},
    {.name = u"StaticText7", .cls = StaticText, .page = 3, .rect = {61, 438, 35, 20}, .anchors = LT, .tabOrder = 7, .text = u"with", .alignRight = true, .labelFor = u"edReplaceWith2"},
    {.name = u"cbReplace2", .cls = CheckBox, .page = 3, .rect = {30, 413, 75, 20}, .anchors = LT, .tabOrder = 5, .text = u"Replace", .accessibleName = u"Second replace"},
    {.name = u"cbReplaceCaseSen2", .cls = CheckBox, .page = 3, .rect = {425, 413, 114, 20}, .anchors = TR, .tabOrder = 9, .text = u"Case sensitive", .accessibleName = u"Second replace: case sensitive"},

    // Page 4, "Number"
    {.name = u"cbNumPos", .cls = CheckBox, .page = 4, .rect = {30, 353, 147, 20}, .anchors = LT, .tabOrder = 0, .text = u"Number at position"},
    {.name = u"edNumPos", .cls = TextField, .page = 4, .rect = {181, 353, 35, 22}, .anchors = LT, .tabOrder = 1, .accessibleName = u"Number: position"},
    {.name = u"StaticText8", .cls = StaticText, .page = 4, .rect = {226, 353, 118, 20}, .anchors = LT, .tabOrder = 2, .text = u"Start with number", .labelFor = u"edNumStart"},
    {.name = u"edNumStart", .cls = TextField, .page = 4, .rect = {347, 353, 35, 22}, .anchors = LT, .tabOrder = 3, .accessibleName = u"Start with number"},
    {.name = u"edNumInc", .cls = TextField, .page = 4, .rect = {485, 352, 35, 22}, .anchors = LT, .tabOrder = 4, .accessibleName = u"Increment by"},
    {.name = u"StaticText9", .cls = StaticText, .page = 4, .rect = {394, 353, 87, 20}, .anchors = LT, .tabOrder = 5, .text = u"Increment by", .labelFor = u"edNumInc"},
    {.name = u"StaticText10", .cls = StaticText, .page = 4, .rect = {30, 385, 29, 20}, .anchors = LT, .tabOrder = 6, .text = u"Pad", .labelFor = u"pmNumPad"},
    {.name = u"pmNumPad", .cls = PopupMenu, .page = 4, .rect = {63, 385, 89, 20}, .anchors = LT, .tabOrder = 7, .items = PadItems, .accessibleName = u"Pad"},
    {.name = u"edNumPad", .cls = TextField, .page = 4, .rect = {229, 384, 28, 22}, .anchors = LT, .tabOrder = 8, .limitText = 1, .accessibleName = u"Pad with text"},
    {.name = u"StaticText11", .cls = StaticText, .page = 4, .rect = {164, 385, 60, 20}, .anchors = LT, .tabOrder = 9, .text = u"with text", .labelFor = u"edNumPad"},
    {.name = u"StaticText12", .cls = StaticText, .page = 4, .rect = {263, 386, 119, 20}, .anchors = LT, .tabOrder = 10, .text = u"(character, e.g. 0)", .textSize = 11, .describes = u"edNumPad"},
    {.name = u"edNumSuffix", .cls = TextField, .page = 4, .rect = {188, 418, 269, 22}, .anchors = LTR, .tabOrder = 11, .accessibleName = u"Suffix number with text"},
    {.name = u"StaticText13", .cls = StaticText, .page = 4, .rect = {30, 419, 154, 20}, .anchors = LT, .tabOrder = 12, .text = u"Suffix number with text", .labelFor = u"edNumSuffix"},
    {.name = u"StaticText14", .cls = StaticText, .page = 4, .rect = {467, 419, 51, 20}, .anchors = TR, .tabOrder = 13, .text = u"(e.g. - )", .textSize = 11, .describes = u"edNumSuffix"},

    // Page 5, "List", and the first controls of page 6, "Build"
    {.name = u"cbList", .cls = CheckBox, .page = 5, .rect = {479, 353, 63, 20}, .anchors = TR, .tabOrder = 0, .text = u"Active"},
    {.name = u"lbList", .cls = Listbox, .page = 5, .rect = {30, 353, 362, 146}, .anchors = LTRB, .tabOrder = 1, .columnWidths = u"50,350", .fixedColumns = true, .dragReorder = true, .accessibleName = u"List: replacement lines"},
    {.name = u"pmList", .cls = PopupMenu, .page = 5, .rect = {404, 382, 133, 20}, .anchors = TR, .tabOrder = 2, .items = ListModeItems, .textSize = 11, .accessibleName = u"List: what the lines replace"},
    {.name = u"edListPaste", .cls = PushButton, .page = 5, .rect = {404, 414, 63, 20}, .anchors = TR, .tabOrder = 3, .text = u"Paste", .textSize = 11, .helpTag = u"Paste text from the clipboard into the list"},
    {.name = u"edListClear", .cls = PushButton, .page = 5, .rect = {479, 414, 58, 20}, .anchors = TR, .tabOrder = 4, .text = u"Clear", .textSize = 11, .helpTag = u"Clear the list"},
    {.name = u"cbBuild", .cls = CheckBox, .page = 6, .rect = {30, 353, 127, 20}, .anchors = LT, .tabOrder = 0, .text = u"Build a filename"},
    {.name = u"btnBuildClear", .cls = PushButton, .page = 6, .rect = {30, 474, 80, 20}, .anchors = LT, .tabOrder = 2, .text = u"Clear", .helpTag = u"Clear the text"},
    {.name = u"pmBuild", .cls = PopupMenu, .page = 6, .rect = {203, 436, 241, 20}, .anchors = LTR, .tabOrder = 3, .items = BuildItems, .accessibleName = u"Add pre-defined template"},
    {.name = u"StaticText15", .cls = StaticText, .page = 6, .rect = {30, 437, 170, 20}, .anchors = LT, .tabOrder = 4, .text = u"Add pre-defined template", .labelFor = u"pmBuild"},
    {.name = u"btnBuildAdd", .cls = PushButton, .page = 6, .rect = {456, 437, 80, 20}, .anchors = TR, .tabOrder = 5, .text = u"Add", .helpTag = u"Add this template to the filename", .accessibleName = u"Add template"},

    // Page 7, "Name/Extension"
    {.name = u"cbFileName", .cls = CheckBox, .page = 7, .rect = {30, 353, 82, 20}, .anchors = LT, .tabOrder = 0, .text = u"Filename"},
    {.name = u"pmFileName", .cls = PopupMenu, .page = 7, .rect = {124, 352, 113, 20}, .anchors = LT, .tabOrder = 1, .items = ChangeItems, .accessibleName = u"Filename: change"},
    {.name = u"edFileName", .cls = TextField, .page = 7, .rect = {30, 384, 512, 22}, .anchors = LTR, .tabOrder = 2, .accessibleName = u"Filename: text"},
    {.name = u"pmFileNameCase", .cls = PopupMenu, .page = 7, .rect = {249, 352, 175, 20}, .anchors = LT, .tabOrder = 3, .items = CaseItems, .accessibleName = u"Filename: case"},
    {.name = u"pmExtCase", .cls = PopupMenu, .page = 7, .rect = {249, 425, 175, 20}, .anchors = LT, .tabOrder = 7, .items = CaseItems, .accessibleName = u"Extension: case"},
    {.name = u"pmExt", .cls = PopupMenu, .page = 7, .rect = {124, 425, 113, 20}, .anchors = LT, .tabOrder = 5, .items = ChangeItems, .accessibleName = u"Extension: change"},
    {.name = u"cbExt", .cls = CheckBox, .page = 7, .rect = {30, 425, 88, 20}, .anchors = LT, .tabOrder = 4, .text = u"Extension"},
    {.name = u"edExt", .cls = TextField, .page = 7, .rect = {30, 456, 512, 22}, .anchors = LTR, .tabOrder = 6, .accessibleName = u"Extension: text"},
    {.name = u"stFileExtWarn", .cls = StaticText, .page = 7, .rect = {31, 484, 461, 20}, .anchors = LT, .tabOrder = 8, .text = u"You cannot use these options when either Build or List options are enabled.", .textSize = 11, .red = true},

    // The warnings and the last controls of the List and Build pages
    {.name = u"stBuildWarn", .cls = StaticText, .page = 6, .rect = {208, 481, 334, 20}, .anchors = TR, .tabOrder = 6, .text = u"You cannot use these options when List options are enabled.", .textSize = 11, .red = true},
    {.name = u"stListWarn", .cls = StaticText, .page = 5, .rect = {404, 474, 138, 32}, .anchors = TR, .tabOrder = 5, .text = u"You cannot use these options when Build options are enabled.", .textSize = 9, .red = true, .wrap = true},
    {.name = u"btnListRemove", .cls = PushButton, .page = 5, .rect = {404, 446, 75, 20}, .anchors = TR, .tabOrder = 6, .text = u"Remove", .textSize = 11, .helpTag = u"Remove the selected line(s)", .accessibleName = u"Remove selected lines"},
    {.name = u"stBuildWarn1", .cls = StaticText, .page = 6, .rect = {208, 462, 295, 20}, .anchors = LT, .tabOrder = 10, .text = u"Each template can only be used once per filename.", .textSize = 11, .describes = u"pmBuild"},
    {.name = u"edBuild", .cls = TextArea, .page = 6, .rect = {30, 376, 512, 49}, .anchors = LTR, .tabOrder = 11, .accessibleName = u"Build a filename: template"},

    // The toolbar (Toolbar11) stands above the content area, not in it.
    {.name = u"cbOnlySelected", .cls = CheckBox, .rect = {353, 522, 199, 20}, .anchors = RB, .tabOrder = 10, .text = u"Only change selected items"},
};
// clang-format on

QWidget* MakeList(const ControlLayout& layout, QWidget* parent, QAbstractItemModel* model, double scale)
{
    // The parent owns the list and deletes it. The model does not pass to the list: setModel takes
    // no ownership, so whoever made the model must keep it alive as long as the list shows it.
    auto* list = new ListboxView(parent);
    list->setModel(model);
    // Set without a column number, the mode holds for all columns. Fixed stops the user from
    // dragging a column edge, while code can still set widths; lbList asks for it, and Listbox1
    // leaves its columns to the user.
    list->horizontalHeader()->setSectionResizeMode(layout.fixedColumns ? QHeaderView::Fixed
                                                                       : QHeaderView::Interactive);
    // Pixel widths grow with the desktop's font as the control places do: at scale 2, the "50,350"
    // of lbList becomes 100 and 700 pixels. Percentages are shares of the visible width and need
    // no such growth.
    list->SetColumnWidths(LayoutScale::ScaledColumnWidths(layout.columnWidths.toString(), scale));
    // This is the fixed setting from the row. For Listbox1 the window adds a condition in
    // Listbox1_Open that refuses reordering while a run is working.
    list->SetDragReorder(layout.dragReorder);
    list->SetRequiresSelection(layout.requiresSelection);
    // A double click, a click on a cell already selected, or the platform's edit key starts
    // editing. These triggers work only in cells that the model's flags report as editable, so the
    // model decides which columns can be changed.
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed);
    // Tab leaves the list for the next control; the arrow keys move in it.
    list->setTabKeyNavigation(false);
    return list;
}

// Builds the bare widget for the row's class, with the settings that only this class has;
// CreateControl then adds what all classes share. Every branch hands the parent to the new widget,
// which is thereby owned. The model is used for a Listbox alone.
QWidget* MakeWidget(const ControlLayout& layout, QWidget* parent, QAbstractItemModel* model, double scale)
{
    // A row without text gives an empty string here, so its field or text area starts empty.
    // Lists, tab panels and popups do not use it.
    const QString text = layout.text.toString();
    switch (layout.cls) {
    case Listbox: return MakeList(layout, parent, model, scale);
    case StaticText: {
        auto* label = new QLabel(text, parent);
        // Left to itself, QLabel guesses whether a text is rich text and would then interpret
        // markup in it; plain text shows each character as written.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(layout.wrap);
        // Right alignment brings a short caption up to its field: the label StaticText6 ends at 61
        // + 35 = 96, and edReplaceWith1 begins at 105.
        const Qt::Alignment horizontal = layout.alignRight ? Qt::AlignRight : Qt::AlignLeft;
        // A wrapped label starts at the top of its rectangle, so its first line stays put however
        // many lines the text needs. A single line is centred in the height instead, level with
        // the control beside it.
        label->setAlignment(horizontal | (layout.wrap ? Qt::AlignTop : Qt::AlignVCenter));
        if (layout.red)
            ReadableText::KeepColour(label, QColor(0xFF, 0x00, 0x00));
        return label;
    }
    case TabPanel: {
        // The items pointer is null by default and is called below without a test, so a TabPanel
        // row must name a function that returns its captions.
        auto* panel = new TabPanelView(parent);
        panel->setDocumentMode(false);
        // Each caption gets an empty page, to be the parent of the controls made for it later. Tab
        // indexes count from 0 and the table's pages from 1, so page 5, "List", is the tab at
        // index 4.
        for (const QString& caption : layout.items())
            panel->addTab(new QWidget(panel), caption);
        panel->setCurrentIndex(0);
        return panel;
    }
    case CheckBox: return new QCheckBox(text, parent);
    case TextField: {
        auto* field = new QLineEdit(text, parent);
        // A limit of 0 leaves the field without a validator. The validator checks what is typed,
        // whereas setMaxLength would also cut text set by code. The field does not own a validator
        // it is given, so it is made the parent here to have both deleted together.
        if (layout.limitText > 0)
            field->setValidator(new LimitTextValidator(layout.limitText, field));
        // No menu of the toolkit's own: a field whose MouseDown the window
        // handles gets the Edit menu from it, the others get none.
        field->setContextMenuPolicy(Qt::PreventContextMenu);
        return field;
    }
    case PopupMenu: {
        // As with a tab panel, a PopupMenu row must name an items function, because it is called
        // without a test for null.
        auto* popup = new QComboBox(parent);
        popup->addItems(layout.items());
        // If the function returns no entries, there is no index 0 to select and the popup stays at
        // -1, with nothing chosen.
        popup->setCurrentIndex(0);
        return popup;
    }
    case PushButton: {
        auto* button = new QPushButton(text, parent);
        // In a dialog, Qt lets Enter press an auto-default or default button from another control.
        // With both flags off, that does not happen whatever kind of window the button is placed
        // in.
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case TextArea: {
        // The leading colons are needed: "using enum" brings the enumerator TextArea into this
        // namespace, where it hides the widget class of the same name.
        auto* area = new ::TextArea(parent);
        area->SetText(text);
        // The area is laid out only 49 units high, so a longer text needs the vertical bar. Lines
        // wrap at the widget's width, which is why the horizontal bar can stay off.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Tab moves the focus to the next control, as in the single-line fields, so a tab
        // character cannot be typed into the template.
        area->setTabChangesFocus(true);
        // The right button's press reaches the area itself and is not passed to the parent as a
        // request for a menu, as with the text fields above.
        area->setContextMenuPolicy(Qt::PreventContextMenu);
        return area;
    }
    }
    // The switch has a case for each ControlClass value and no default, so a compiler can warn
    // when a new value lacks one. CreateControl uses the result without testing it, so a new class
    // must get its case before a row may use it.
    return nullptr;
}

} // namespace

// The span refers to the constexpr table itself, which lasts as long as the program, so callers
// may keep it and nothing is copied. The order matters: TabPanel1 comes before the rows of its
// pages, whose parents it provides. Labels can come before the field they name, as StaticText2
// does before edRemoveLast, so such ties can be made only once both widgets exist. Focus order is
// separate, in tabOrder.
std::span<const ControlLayout> Controls()
{
    return kControls;
}

// The order here fixes which page number in the table belongs to which caption, so moving a
// caption means renumbering its rows. The window also stores the current tab's index when it
// closes and returns to it on opening, so after a reordering a stored number opens a different
// tab.
QStringList TabCaptions()
{
    return {QStringLiteral("Remove"),        QStringLiteral("Add"),  QStringLiteral("Replace"),
            QStringLiteral("Number"),        QStringLiteral("List"), QStringLiteral("Build"),
            QStringLiteral("Name/Extension")};
}

// Works from the laid-out rectangle and the total growth since then, never from the current place,
// so repeated resizing adds up no errors. Nothing is clamped: a negative growth shrinks a
// stretched control by its full amount. The two directions are worked out independently.
QRect Anchored(const QRect& base, unsigned anchors, QSize growth)
{
    QRect rect = base;
    // Each test picks one bit out of the mask: for LRB, 1 + 4 + 8 = 13, left, right and bottom
    // come out true and top false.
    const bool left = anchors & kLeft;
    const bool right = anchors & kRight;
    // setWidth keeps the left edge and moveLeft keeps the width. With a growth of 100,
    // edAddInsert1 widens from 327 to 427 and ends at 523 instead of 423, while StaticText4 moves
    // from 429 to 529, so the gap of 6 between them stays.
    if (left && right)
        rect.setWidth(base.width() + growth.width());
    else if (right)
        rect.moveLeft(base.left() + growth.width());
    const bool top = anchors & kTop;
    const bool bottom = anchors & kBottom;
    // The same rule for the height. With a growth of 50, the item list goes from 289 to 339 high
    // and ends at 353, and the tab panel moves from 309 to 359, so they stay 6 apart and do not
    // overlap.
    if (top && bottom)
        rect.setHeight(base.height() + growth.height());
    else if (bottom)
        rect.moveTop(base.top() + growth.height());
    // A direction with neither of its bits set, or with left or top alone, comes back as it was in
    // base.
    return rect;
}

// MakeWidget does the part that depends on the class, and the steps here apply to any widget. A
// row with a Listbox needs its model passed in; for the other classes the argument has no effect.
QWidget* CreateControl(const ControlLayout& layout, QWidget* parent, double scale, QAbstractItemModel* model)
{
    QWidget* widget = MakeWidget(layout, parent, model, scale);
    // MainWindow asks for its controls by these same names, such as "Listbox1" or
    // "cbOnlySelected", so a name changed in the table must be changed there too.
    widget->setObjectName(layout.name.toString());
    // The new font is derived from the widget's own, so family and style stay and only the size
    // differs. A textSize of 0 leaves the standard font alone.
    if (layout.textSize > 0)
        widget->setFont(LayoutScale::TextSize(widget->font(), layout.textSize));
    if (!layout.helpTag.isEmpty())
        widget->setToolTip(layout.helpTag.toString());
    // Without a name of its own, a check box or button is read out by its caption. Both insert
    // check boxes on the Add page show "Insert", and only the names set here, "First insert" and
    // "Second insert", tell them apart.
    if (!layout.accessibleName.isEmpty()) {
        widget->setAccessibleName(layout.accessibleName.toString());
        // A panel's tab bar takes the focus for it and is read under its name.
        if (auto* panel = qobject_cast<QTabWidget*>(widget))
            panel->tabBar()->setAccessibleName(layout.accessibleName.toString());
    }
    // The row's page, rect, anchors, tabOrder, labelFor and describes have not been applied at
    // this point; the caller picks the parent and has to see to the rest once the widgets
    // concerned exist.
    return widget;
}

} // namespace MainWindowLayout
