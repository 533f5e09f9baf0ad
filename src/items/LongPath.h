// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct statx;

// Paths of any length. The system takes a path of fewer than PATH_MAX bytes
// in one call; an item may lie deeper (a folder above it was renamed to a
// longer name). Such a path is walked a part at a time: each part, a run of
// whole names short enough for one call, is opened from the folder before
// it, as the system would walk the whole path (links followed on the way).
namespace LongPath {

// Opens the folder at path (O_PATH); its descriptor, or -1 with errno set.
int OpenFolder(const QByteArray& path);

// The item at path itself (a symbolic link is not followed), with the fields
// of an ItemId; 0 or an errno value.
int Lstat(const QByteArray& path, struct statx& st);

} // namespace LongPath
