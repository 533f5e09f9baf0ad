// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// The places a file chooser offers beside a folder's listing: the user's own
// folders, the folders bookmarked in the desktop's file manager and the
// volumes mounted for removable media, where many renames happen. Paths are
// PathBytes texts of folders, without a trailing "/" but for the root.
namespace Places {

struct Place
{
    enum class Kind { Home, Standard, Bookmark, Volume };

    QString label; // the place's name as shown, odd bytes as marks
    QString path;
    Kind kind = Kind::Home;
};

// The user's home folder exactly as the system gives it (the bytes of HOME);
// "/" when that names no folder.
QString Home();

// Home, Desktop, Documents and Downloads, those that are folders, each once.
std::vector<Place> Standard();

// The bookmarks of a GTK bookmarks file's text, one "file://" URI a line
// with an optional label after a blank: each URI's path decoded to its exact
// bytes, the label being the folder's name when the line has none. A line
// that names no local path (another scheme, another host, a broken escape,
// a NUL) gives nothing. The disk is not asked.
std::vector<Place> ParseBookmarks(QByteArrayView text);

// The volumes of removable media in a mount table's text (the form of
// /proc/self/mountinfo): the mounts under /media and /mnt (and on them),
// and under /run/media/<user> for the user named, labelled by the mount
// point's name; each mount point once. The disk is not asked.
std::vector<Place> ParseVolumes(QByteArrayView table, QByteArrayView user);

// Every place in the order a file chooser lists them: Standard(), the
// bookmarked folders of the GTK bookmarks file in the config folder that
// are folders, and the mounted volumes of the mount table.
std::vector<Place> All();

// Makes All() read the mount table from path for the rest of the process,
// so that tests can stand volumes in; "" restores the system's own table.
void SetMountTable(const QString& path);

} // namespace Places
