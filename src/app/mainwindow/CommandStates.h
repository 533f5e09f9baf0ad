// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether each command of the toolbar and the menus can be used. A command
// that both offer shows the same state in both; where they differ, each has
// a state of its own.
struct CommandStates
{
    bool add = false;
    bool remove = false; // the selected rows
    bool rename = false; // every row, or the selected ones
    bool stop = false;
    bool reset = false;
    bool undo = false;
    bool open = false; // Launch
    bool goTo = false; // the file manager
    bool copy = false; // each kind of Copy, and the menus that offer them
    bool preview = false;
    // The toolbar's Clear Opts, which asks for rows although it clears the
    // rules, while the File menu's Load options, Save options as... and
    // Clear all options do not.
    bool clearOpts = false;
    bool options = false;
    bool preferences = false;
    bool quit = false;
    bool rulePanel = false; // the rule tab panel, with every rule control on it
};
