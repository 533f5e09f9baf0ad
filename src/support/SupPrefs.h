// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The preferences file: the executable's name with ".EXE", ".exe" and
// ".Debug" removed and ".prefs" added, in the user's config folder.
namespace SupPrefs {

QString GetPref(const QString& key);
void PutPref(const QString& key, const QString& value);

// The preferences file's path when the file exists, else "".
QString PrefFileName();

// The preferences file's name for an executable's file name.
QString PrefsNameFor(const QString& executableName);

} // namespace SupPrefs
