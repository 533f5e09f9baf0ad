// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SaveFailure.h"

#include <QString>
#include <QStringList>

// The saved item list: the paths of the item list's rows, one per line, in
// list order, each line the path's own bytes (PathBytes): UTF-8 for every
// name that is, the legacy bytes of one that is not. "\n" line endings;
// "\r\n" is read too.
//
// A path that holds a line break ("\n" or "\r") takes a line of another
// form: "\", then its bytes with "\\" for a backslash and "\n" and "\r" for
// the breaks. No item's path begins with "\" (it is absolute), so a list
// without such a path is written as ever, and an earlier version, which
// reads absolute lines only, skips such a line rather than taking its
// pieces for other items.
namespace SavedItemList {

// "Tessivar Rename.items" in the user's Documents folder; "" when the system
// gives no Documents folder.
QString FileName();

// Deletes the file at path when there is one; a symbolic link goes itself,
// its target stays. A folder is left alone.
void Remove(const QString& path);

// Writes one line per item path, through a temporary file, so that a failed
// write leaves no cut-off list, and says why it failed. A path holding a line
// break, or beginning with "\", takes the line of the other form. The
// Documents folder is made first when path is FileName(). A path that is not
// absolute names no file: nothing is written there, and that fails.
SaveResult Write(const QString& path, const QStringList& itemPaths);

// The paths of the file at path, in order: each line as written, only its
// line ending removed (a blank is part of a name, never trimmed), as the text
// of its bytes; a line of the other form as the path it stands for. Empty
// lines, and lines of the other form that hold an escape this program does
// not write, are left out. Nothing when the file cannot be read or is not a
// regular file.
QStringList ReadLines(const QString& path);

// The lines of ReadLines that may name an item: the absolute ones. A line
// that the item list's rows are not made from as it stands (ItemRowFactory::
// TakenAsGiven: a "." or ".." part, a doubled "/") is kept only when it names
// an existing item itself; the others are looked up once, when their rows
// are made.
QStringList ItemLines(const QString& path);

} // namespace SavedItemList
