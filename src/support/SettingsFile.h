// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The key=value text files behind the preferences and the rule sets. Every
// call goes to the disk; nothing is cached. Keys compare regardless of case,
// the first matching line is the entry, and no call reports a failure: a file
// that cannot be read reads "", one that cannot be written stays as it was.
namespace SettingsFile {

// The value after the first "=" of the first line whose key matches, or "".
QString Read(const QString& path, const QString& key);

// Stores key=value: a missing file is created with that one line; otherwise
// the first matching line gets the new value in its place and keeps its key's
// spelling, or the line is appended. Every other line, also one without "=",
// is written back as it was. The rewrite goes through a temporary file, so a
// failed write leaves the old file whole.
void Write(const QString& path, const QString& key, const QString& value);

} // namespace SettingsFile
