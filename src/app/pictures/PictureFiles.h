// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// A picture drawn in several files, one per size, as an icon that reads only
// the headers of its files when it is made and each file the first time a
// screen needs that size: a screen of ordinary density never decodes the
// sharper copies, and a start of the program paints its first frame without
// decoding pictures nobody sees yet. The copy a size is painted from is the
// smallest at least that large, else the largest, made smaller where it is
// larger, as Qt's own icons choose; a copy that cannot be read when it is
// needed leaves its sizes to the others.
namespace PictureFiles {

// The icon of the files that hold a PNG picture, null when none does.
QIcon Icon(const QStringList& paths);

// The icon of a picture at its own size, read at once, and its sharper
// copies, null when the file of its own size does not hold a PNG picture.
QIcon Icon(const QString& own, const QStringList& sharper);

} // namespace PictureFiles
