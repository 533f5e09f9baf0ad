// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <limits>
#include <optional>
#include <vector>

// What the file system tells of items and folders, asked by the bytes of
// their paths: paths are PathBytes texts, so a name that is not valid UTF-8
// is reached and listed as it is. A path that names no bytes (a lone
// surrogate that stands for none, or a NUL) names nothing.
namespace FileStatus {

// True when path names a folder, or a symbolic link that leads to one.
bool IsFolder(const QString& path);

// One entry of a folder's listing.
struct Entry
{
    static constexpr qint64 NoDate = std::numeric_limits<qint64>::min();

    QString name;        // the entry's name, the text of its bytes
    bool folder = false; // a folder, or a symbolic link that leads to one
    // A symbolic link tells its target's size and date, as a file manager
    // shows them; a dangling one its own. Left at 0 and NoDate when the
    // system would not tell, or when they were not asked for.
    qint64 size = 0;
    qint64 modified = NoDate; // milliseconds since the epoch
};

struct ListOptions
{
    bool hidden = false;      // also the entries whose name starts with "."
    bool foldersOnly = false; // only the entries that lead to folders, and
                              // neither their size nor their date
};

// The entries of folder, "." and ".." aside, in the order the system gives
// them; nothing when folder cannot be read. One lstat per entry (and one
// more per symbolic link); with foldersOnly, a look-up only where the
// folder's listing does not tell an entry's kind.
std::optional<std::vector<Entry>> List(const QString& folder, ListOptions options = {});

} // namespace FileStatus
