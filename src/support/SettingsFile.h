// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The key=value text files behind the preferences and the rule sets: UTF-8,
// one entry per line, "\n" line endings written and "\r\n" read too. Every
// call goes to the disk; nothing is cached. Keys compare as Text::SameText,
// the first matching line is the entry, and no call reports a failure: a file
// that cannot be read reads "", one that cannot be written stays as it was.
// A path that is not absolute, or names something other than a regular file
// (a folder, a pipe, a device), is no settings file.
namespace SettingsFile {

// The value after the first "=" of the first line whose key matches, or "".
// Blanks beside the "=" belong to the key and the value.
QString Read(const QString& path, const QString& key);

// Stores key=value: a missing file is created with that one line (its folder
// is not created); otherwise the first matching line gets the new value in
// its place and keeps its key's spelling, or the line is appended. Every
// other line, also one without "=", is written back byte for byte (only a
// "\r\n" ending becomes "\n"). A line
// break in value is written as it stands, so the text after it becomes lines
// of its own. The rewrite goes through a temporary file, so a failed write
// leaves the old file whole.
void Write(const QString& path, const QString& key, const QString& value);

} // namespace SettingsFile
