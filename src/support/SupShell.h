// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class IDesktop;

// Dealings with other programs, through the desktop's services. The functions
// report what went wrong as the message to show the user (an empty text when
// all went well or when nothing is to be said); the window shows it.
namespace SupShell {

// Reveals a file in the file manager (a symbolic link reveals the item it
// points to); when no file manager answers, the folder that holds the file
// opens in the default application. "The file does not exist." when the
// absolute path (links followed) names nothing, "Unable to display file in
// the file manager." when both ways fail; silent unless showErrors.
QString ShowFileInFinder(IDesktop& desktop, const QString& path, bool showErrors);

// The same for a folder, without the existence test: a path that names no
// place (empty, relative, or inside a folder that does not exist) is passed
// over in silence. Its failure message is "Unable to display the folder in
// the file manager.".
QString ShowFolderInFinder(IDesktop& desktop, const QString& path, bool showErrors);

// Opens a document in the first PDF viewer found on PATH, or with its
// default application when none is found or the one found does not start.
// False when both fail.
bool OpenWithPreview(IDesktop& desktop, const QString& document);

// Opens the help manual, manual.pdf in the resources folder, with
// OpenWithPreview; the message to show when it fails: "Help manual was not
// found, it is missing from the resources." without the file, "Unable to open
// the help manual." without the resources folder or when nothing opens it.
QString OpenHelpManual(IDesktop& desktop);

} // namespace SupShell
