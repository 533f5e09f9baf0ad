// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures. Each accessor reads its PNG file from the resources
// folder on its first successful call and hands out that same picture from
// then on. A picture that cannot be read comes back null, and the next call
// tries the file again.
namespace Icons {

// Toolbar pictures (24 x 24).
QPixmap add24();
QPixmap remove24();
QPixmap stop24();
QPixmap folder24();
QPixmap refresh24();
QPixmap undo24();
QPixmap launch24();
QPixmap clipboard24();
QPixmap reset24();
QPixmap edit24();
QPixmap Clear24();
QPixmap Prefs24();
QPixmap Quit24();

// Pictures of the dialog and message windows (48 x 48).
QPixmap error48();
QPixmap info48();
QPixmap questionmark48();
QPixmap App48();
QPixmap Prefs48();

// The application icon, for the title bars and the task bar: every size
// drawn for it ("tessivar-rename-<size>.png") that can be read.
QIcon Application();

// Reads the pictures from folder from now on and forgets every picture read
// so far; an empty folder means the resources folder again. For tests.
void SetFolder(const QString& folder);

} // namespace Icons
