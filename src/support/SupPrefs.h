// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SettingsFile.h"

#include <QList>
#include <QString>

// The preferences file: the executable's name with every ".EXE", then every
// ".exe", then every ".Debug" removed (matched with their letter case) and
// ".prefs" added, in the user's config folder (XDG_CONFIG_HOME).
namespace SupPrefs {

// The value stored under key, or "" (also when there is no file).
QString GetPref(const QString& key);

// Stores key=value; the first store creates the file, and the config folder
// when it is missing. Nothing is saved, and nothing fails, when the system
// gives no config folder.
SaveResult PutPref(const QString& key, const QString& value);

// Stores every entry, in their order, in one write of the file, as PutPref
// of each in turn would leave it.
SaveResult PutPrefs(const QList<SettingsFile::Entry>& entries);

// The preferences file's path when the file exists, else "".
QString PrefFileName();

// The preferences file's name for an executable's file name.
QString PrefsNameFor(const QString& executableName);

} // namespace SupPrefs
