// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SaveFailure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The key=value text files behind the preferences and the rule sets: UTF-8,
// one entry per line, "\n" line endings written and "\r\n" read too. Every
// call goes to the disk; nothing is cached. Keys compare as Text::SameText,
// and the first matching line is the entry. A file that cannot be read reads
// "", one that cannot be written stays as it was, and its write says why.
// A path that is not absolute, or names something other than a regular file
// (a folder, a pipe, a device), is no settings file.
//
// A value's text and its bytes carry each other without loss (PathBytes): a
// leading U+FEFF is a character of the value, and bytes that are not UTF-8
// read as escaped bytes and are written back as themselves.
//
// A value is stored as it stands, so every file written before values could
// hold line breaks reads as it always did. A value that holds a line break
// ("\n" or "\r") is stored in the shell's ANSI-C quoting instead: "$'", the
// value with "\" written "\\", "'" written "\'", "\n" and "\r" written as
// these two characters each, then "'". So no text of a value ever stands on a
// line of its own. A stored text is read as quoted only when it is exactly of
// that form and stands for a line break (directly, or through a quoted text
// it stands for); a value that would otherwise be taken for one (it is itself
// "$'...\n...'" made that way) is quoted too, so every value reads back as
// stored.
namespace SettingsFile {

// A key and the value to store under it.
struct Entry
{
    QString key;
    QString value;
};

// The value after the first "=" of the first line whose key matches, or "".
// Blanks beside the "=" belong to the key and the value.
QString Read(const QString& path, const QString& key);

// What Read gives for each of keys, in their order, from one reading of the
// file.
QStringList ReadValues(const QString& path, const QStringList& keys);

// Stores key=value: a missing file is created with that one line (its folder
// is not created); otherwise the first matching line gets the new value in
// its place and keeps its key's spelling, or the line is appended. A key
// holding "=" or a line break is stored nowhere. Every other line, also one
// without "=", is written back byte for byte (only a "\r\n" ending becomes
// "\n"), except the lines without "=" right after the stored entry: they are
// what an earlier version left of a value with line breaks, and go with it.
// The rewrite goes through a temporary file, so a failed write leaves the old
// file whole. A file that is there but cannot be read (or is no regular
// file) is not written either: its lines would be lost.
SaveResult Write(const QString& path, const QString& key, const QString& value);

// Stores every entry, in their order, in one write of the file: it then holds
// what Write of each entry in turn would leave. Nothing is written, and
// nothing fails, when no key can be stored or the path is not absolute.
SaveResult WriteValues(const QString& path, const QList<Entry>& entries);

// What ReadValues finds in a file holding content.
QStringList ValuesIn(const QByteArray& content, const QStringList& keys);

// What WriteValues makes of a file holding content (of no file when it is
// empty).
QByteArray WithValues(const QByteArray& content, const QList<Entry>& entries);

} // namespace SettingsFile
