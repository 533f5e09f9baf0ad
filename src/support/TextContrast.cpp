// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace TextContrast {
namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

// In whole channel steps, as the colour is drawn.
QColor Mixed(const QColor& from, const QColor& to, double share)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto channel = [share](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * share)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

} // namespace

double Ratio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& wanted, const QColor& background, double minimum)
{
    if (Ratio(wanted, background) >= minimum)
        return wanted;
    // Towards the end that stands further from the background.
    const QColor end = Ratio(Qt::black, background) >= Ratio(Qt::white, background) ? QColor(Qt::black)
                                                                                    : QColor(Qt::white);
    // The least share of that end that reaches minimum; the end itself when
    // nothing less does.
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        if (Ratio(Mixed(wanted, end, middle), background) >= minimum)
            high = middle;
        else
            low = middle;
    }
    return Mixed(wanted, end, high);
}

} // namespace TextContrast
