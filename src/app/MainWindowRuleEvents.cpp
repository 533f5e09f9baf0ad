// SPDX-License-Identifier: GPL-3.0-or-later
// The rule controls' events. A rule's own check box settles the enabling and
// the exclusions first; every other rule control only recomputes the preview.
// A change the program makes to a control raises the same event as the
// user's, so loading or clearing a rule set needs no recompute call of its own.
// The List and Build tab buttons and the template's change are in
// MainWindowRules.cpp.
#include "app/MainWindow.h"

// Turns the events of the rule controls into calls on the rest of the window; no handler here
// reads a value or keeps a state of its own. Changes end in UpdateRenameCol, the same call the
// toolbar's preview button makes, which takes no argument and so is not told which control
// changed. The Action handlers of the check boxes that switch a rule run OptionsStatus before it.
// The MouseDown handlers stay out of that path: they emit EditMenuAsked with the field and the
// position, and recompute nothing.
void MainWindow::cbRemoveFirst_Action()
{
    // The order matters: with the two calls swapped, the preview would be computed before the
    // enabling and the exclusions had followed the click, and nothing in this handler would
    // compute it again.
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edRemoveFirst_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::edRemoveLast_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbRemoveLast_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edRemoveFrom_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbRemoveFrom_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edRemoveTo_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbRemoveText_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edRemoveText_MouseDown(const QPoint& pos)
{
    // The field is looked up by its name at run time, so a control that is renamed needs the same
    // change in this string; the compiler does not notice a mismatch. Sending the field along lets
    // one receiver serve all the fields that ask for a menu.
    Q_EMIT EditMenuAsked(Control(u"edRemoveText"), pos);
}

void MainWindow::edRemoveText_TextChange()
{
    UpdateRenameCol();
}

// This check box changes how a rule works and not whether it applies, so OptionsStatus is not run
// and the enabling stays as it was.
void MainWindow::cbRemoveCaseSen_Action()
{
    UpdateRenameCol();
}

void MainWindow::edAddPrefix_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edAddPrefix"), pos);
}

void MainWindow::edAddPrefix_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbAddPrefix_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edAddSuffix_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edAddSuffix"), pos);
}

void MainWindow::edAddSuffix_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbAddSuffix_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edAddInsert1_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edAddInsert1"), pos);
}

void MainWindow::edAddInsert1_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbAddInsert1_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

// The position has its own event beside that of the inserted text, so changing either one alone
// brings the preview up to date.
void MainWindow::edAddInsertPos1_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::edAddInsert2_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edAddInsert2"), pos);
}

void MainWindow::edAddInsert2_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbAddInsert2_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edAddInsertPos2_TextChange()
{
    UpdateRenameCol();
}

// The second replacement has its own handlers below; both pairs end in the same two calls, so a
// change to this sequence belongs in cbReplace2_Action too.
void MainWindow::cbReplace1_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edReplace1_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edReplace1"), pos);
}

void MainWindow::edReplace1_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::edReplaceWith1_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edReplaceWith1"), pos);
}

void MainWindow::edReplaceWith1_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbReplaceCaseSen1_Action()
{
    UpdateRenameCol();
}

void MainWindow::edReplace2_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edReplace2"), pos);
}

void MainWindow::edReplace2_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::edReplaceWith2_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edReplaceWith2"), pos);
}

void MainWindow::edReplaceWith2_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbReplace2_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::cbReplaceCaseSen2_Action()
{
    UpdateRenameCol();
}

void MainWindow::cbNumPos_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edNumPos_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::edNumStart_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::edNumInc_TextChange()
{
    UpdateRenameCol();
}

// A choice from this menu reaches the preview only. If a choice should ever enable or disable
// another control, OptionsStatus has to run here first, as in cbNumPos_Action.
void MainWindow::pmNumPad_Change()
{
    UpdateRenameCol();
}

void MainWindow::edNumPad_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::edNumSuffix_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edNumSuffix"), pos);
}

void MainWindow::edNumSuffix_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::cbList_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

// Like pmList_Change, this leaves the enabling alone; of the list rule's three handlers here, only
// cbList_Action settles it.
void MainWindow::lbList_Change()
{
    UpdateRenameCol();
}

void MainWindow::pmList_Change()
{
    UpdateRenameCol();
}

void MainWindow::cbBuild_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::cbFileName_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::pmFileName_Change()
{
    UpdateRenameCol();
}

void MainWindow::edFileName_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edFileName"), pos);
}

void MainWindow::edFileName_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::pmFileNameCase_Change()
{
    UpdateRenameCol();
}

void MainWindow::pmExtCase_Change()
{
    UpdateRenameCol();
}

void MainWindow::pmExt_Change()
{
    UpdateRenameCol();
}

void MainWindow::cbExt_Action()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::edExt_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edExt"), pos);
}

void MainWindow::edExt_TextChange()
{
    UpdateRenameCol();
}

void MainWindow::edBuild_MouseDown(const QPoint& pos)
{
    Q_EMIT EditMenuAsked(Control(u"edBuild"), pos);
}

// Although this is an Action handler, it skips OptionsStatus, as the two case check boxes of the
// replacements do: the click recomputes the preview and leaves the enabling of the rules
// untouched.
void MainWindow::cbOnlySelected_Action()
{
    UpdateRenameCol();
}
