// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's and the program's folders. Each path ends with "/"; an empty
// text means the system gives no such folder.
namespace Folders {

// The user's Documents folder (created when the program first writes there).
QString Documents();

// Creates the Documents folder when it is missing; false when it cannot.
bool EnsureDocuments();

// The folder that holds the preferences file (the XDG config folder).
QString Preferences();

// The program's resources (icons, manual.pdf): "Resources" next to the
// executable in the build tree, share/tessivar-rename under the install
// prefix once installed.
QString Resources();

// Makes Resources() answer folder for the rest of the process, so that tests
// can stand a manual in or take it away; an empty folder restores the lookup.
void SetResources(const QString& folder);

// The folder the program runs in, its path taken exactly from the system
// (a name that is not valid UTF-8 kept through PathBytes); "" when the
// system cannot tell, as for a folder removed meanwhile.
QString Current();

// The file name of the running executable.
QString ExecutableName();

} // namespace Folders
