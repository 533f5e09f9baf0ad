// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <vector>

// The system's colour for a theme brush, as red, green and blue; the item
// list asks for 56 on even rows and 57 on odd rows. The brush asked for last
// is answered again without asking the platform.
namespace Globals {

QColor GetThemeColor(int brush);

} // namespace Globals

// Where GetThemeColor's colours come from: a colour's components, 0 to 1,
// channels first and alpha last. The real one reads the application palette
// (56: Base, 57: AlternateBase; other brushes have no components and give
// white) and is available while a QGuiApplication exists.
class IThemeBrushes
{
public:
    virtual ~IThemeBrushes() = default;
    virtual bool Available() const = 0;
    virtual std::vector<float> Components(int brush) const = 0;
};

// Installs the brushes for the rest of the process (nullptr: the palette).
// The one-entry cache is forgotten with the change.
void SetThemeBrushes(IThemeBrushes* brushes);
