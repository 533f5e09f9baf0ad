// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

struct RunOutcome;

// What the renaming run and the undo need of the main window.
class IRunView
{
public:
    virtual ~IRunView() = default;
    // Enables the toolbar and the rule tabs afresh from the run state.
    virtual void ToolbarStatus() = 0;
    // Shows or hides the item list's horizontal scroll bar.
    virtual void SetHorizontalScrollBar(bool on) = 0;
    // Handles the pending events (a click on the stop command among them).
    virtual void ProcessEvents() = 0;
    // Tells the user an outcome that must be heard (RunOutcome::ToTell),
    // where the run stands when it is known: a refusal before anything
    // changed, failures before the commands come back at the end. Returns
    // once the user answered.
    virtual void TellOutcome(const RunOutcome& outcome) = 0;
    // Shows the number of rows under the item list.
    virtual void UpdateCount() = 0;
};

// The "Rename" column, written whole in one step.
class IRenameColumn
{
public:
    virtual ~IRenameColumn() = default;
    virtual void SetRenames(const QStringList& names) = 0;
};
