// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The saved item list: the paths of the item list's rows, one per line, in
// list order, each line the path's own bytes (PathBytes): UTF-8 for every
// name that is, the legacy bytes of one that is not. "\n" line endings;
// "\r\n" is read too.
namespace SavedItemList {

// "Tessivar Rename.items" in the user's Documents folder; "" when the system
// gives no Documents folder.
QString FileName();

// Deletes the file at path when there is one; a symbolic link goes itself,
// its target stays. A folder is left alone.
void Remove(const QString& path);

// Writes one line per item path, through a temporary file, so that a failed
// write leaves no cut-off list. A path holding a line break could not be read
// back as itself (its pieces would name other items): it is left out. The
// Documents folder is made first when path is FileName(). False when nothing
// was written.
bool Write(const QString& path, const QStringList& itemPaths);

// The paths of the file at path, in order: each line as written, only its
// line ending removed (a blank is part of a name, never trimmed), as the text
// of its bytes; empty lines are left out. Nothing when the file cannot be
// read or is not a regular file.
QStringList ReadLines(const QString& path);

// The lines of ReadLines that may name an item: the absolute ones. A line
// that the item list's rows are not made from as it stands (ItemRowFactory::
// TakenAsGiven: a "." or ".." part, a doubled "/") is kept only when it names
// an existing item itself; the others are looked up once, when their rows
// are made.
QStringList ItemLines(const QString& path);

} // namespace SavedItemList
