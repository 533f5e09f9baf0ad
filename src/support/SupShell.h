// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Dealings with other programs. The functions report what went wrong as the
// message to show the user (an empty text when all went well or when nothing
// is to be said); the window shows it.
namespace SupShell {

// Reveals a file in the file manager: "The file does not exist." when the
// path (symbolic links followed) names nothing, "Unable to display file in
// Finder." when the file manager cannot be asked; silent unless showErrors.
QString ShowFileInFinder(const QString& path, bool showErrors);

// The same for a folder, without the existence test; its failure message is
// "Unable to display the folder in Finder.".
QString ShowFolderInFinder(const QString& path, bool showErrors);

// Opens a document in the first PDF viewer found on PATH, or with its
// default application when none is found or none starts. False when both
// fail.
bool OpenWithPreview(const QString& document);

// Opens the help manual, manual.pdf in the resources folder; the message
// to show when it fails.
QString OpenHelpManual();

} // namespace SupShell

namespace Globals {

// "<major>.<minor as two digits> Beta", from the build's version.
QString GetVersionStr();

} // namespace Globals
