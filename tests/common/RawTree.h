// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>

// Files and folders made and read by the bytes of their paths, for names that
// are not valid UTF-8 and that Qt's own file classes cannot reach.
namespace RawTree {

// A new file holding content; false when it cannot be made.
bool MakeFile(const QByteArray& path, const QByteArray& content = {});
bool MakeFolder(const QByteArray& path);
bool Exists(const QByteArray& path);
// Removes path and everything under it, whatever its names and permissions
// (a folder made read-only is opened up first); false when anything stays.
bool RemoveAll(const QByteArray& path);

// Everything under folder, by the bytes of its path relative to folder:
// "folder", "file:" and the content, or "link:" and the target.
QMap<QByteArray, QByteArray> Map(const QByteArray& folder);

} // namespace RawTree
