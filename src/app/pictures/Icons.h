// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The program's pictures. Each accessor reads its PNG file from the resources
// folder on its first successful call and hands out that same picture from
// then on. A picture that cannot be read comes back null, and the next call
// tries the file again. A picture holds, beside the file of its own size,
// its sharper copies at two and three times that size (IconScales) where
// they can be read, so that each screen is painted from the copy drawn for
// its device pixel ratio; a sharper copy is decoded when a screen first needs
// it (PictureFiles).
namespace Icons {

// Toolbar pictures (24 x 24).
QIcon add24();
QIcon remove24();
QIcon stop24();
QIcon folder24();
QIcon refresh24();
QIcon undo24();
QIcon launch24();
QIcon clipboard24();
QIcon reset24();
QIcon edit24();
QIcon Clear24();
QIcon Prefs24();
QIcon Quit24();

// Pictures of the dialog and message windows (48 x 48).
QIcon error48();
QIcon info48();
QIcon questionmark48();
QIcon App48();
QIcon Prefs48();

// The application icon, for the title bars and the task bar: every size
// drawn for it ("tessivar-rename-<size>.png") that can be read, each decoded
// when first asked for.
QIcon Application();

// Reads the pictures from folder from now on and forgets every picture read
// so far; an empty folder means the resources folder again. For tests.
void SetFolder(const QString& folder);

} // namespace Icons
