// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ThemeColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// The row colours of the item list: the palette's Base and AlternateBase,
// which is what a list view shows on this desktop.
class PaletteBrushes final : public IThemeBrushes
{
public:
    bool Available() const override { return qGuiApp != nullptr; }

    std::vector<float> Components(int brush) const override
    {
        QPalette::ColorRole role;
        if (brush == 56)
            role = QPalette::Base;
        else if (brush == 57)
            role = QPalette::AlternateBase;
        else
            return {};
        const QColor c = QGuiApplication::palette().color(QPalette::Active, role).toRgb();
        return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
    }
};

PaletteBrushes g_palette;
IThemeBrushes* g_brushes = &g_palette;

// The brush asked for last and its colour; brush 0 and black at start, so a
// first request for brush 0 is answered without asking the brushes.
int g_lastBrush = 0;
QColor g_lastColor(0, 0, 0);

// A component of 0 to 1 as 0 to 255, rounded to the nearest: a component
// in single precision may lie a hair below the whole number it stands for.
int Channel(float component)
{
    const long scaled = std::lround(double(component) * 255.0);
    return int(std::clamp(scaled, 0L, 255L));
}

} // namespace

namespace Globals {

QColor GetThemeColor(int brush)
{
    if (!g_brushes->Available())
        return QColor(0, 0, 0);
    if (brush == g_lastBrush)
        return g_lastColor;

    const std::vector<float> components = g_brushes->Components(brush);
    std::vector<int> channels;
    channels.reserve(components.size() + 3);
    for (const float c : components)
        channels.push_back(Channel(c));
    if (channels.size() == 2) {
        // Grey and alpha: the grey stands for all three channels.
        const int grey = channels[0];
        channels.insert(channels.begin() + 1, {grey, grey});
    }
    while (channels.size() < 3)
        channels.push_back(255);

    g_lastBrush = brush;
    g_lastColor = QColor(channels[0], channels[1], channels[2]);
    return g_lastColor;
}

} // namespace Globals

void SetThemeBrushes(IThemeBrushes* brushes)
{
    g_brushes = brushes != nullptr ? brushes : &g_palette;
    g_lastBrush = 0;
    g_lastColor = QColor(0, 0, 0);
}
