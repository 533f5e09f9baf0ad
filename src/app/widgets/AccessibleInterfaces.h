// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader finds in the program's own widgets where the toolkit's
// reading would mislead: the tab bar of a TabPanelView, read under its own
// name, and its tabs, which tell which one is selected; and a LinkLabel, a
// link rather than a plain text.
namespace AccessibleInterfaces {

// Makes these readings the ones clients get; once is enough, and more calls
// change nothing. The widgets concerned call it as they are made.
void Install();

} // namespace AccessibleInterfaces
