// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Which applications the desktop has to open a file, read as the desktop's
// own lookup reads them (the XDG MIME applications rules): the defaults and
// added associations of the mimeapps.list files, the applications' caches
// and their desktop entries, for the file's type and every type it derives
// from, less the removed associations.
namespace MimeApps {

// Whether an application other than the entry ignored (a desktop entry's
// file name, "" for none) is there to open the file or folder at path. The
// path need not exist: its name tells its type then.
bool HasApplication(const QString& path, const QString& ignored);

} // namespace MimeApps
