// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// How well text of one colour reads on another, as the web's accessibility
// guidelines measure it, and a text colour moved just far enough to read.
namespace TextContrast {

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white); 4.5 is the least for ordinary text.
double Ratio(const QColor& a, const QColor& b);

inline constexpr double kReadable = 4.5;

// wanted when it reads on background with at least the ratio minimum;
// otherwise wanted mixed with black (on a light background) or white (on a
// dark one), no more than it takes to reach minimum, so that its hue stays.
QColor Readable(const QColor& wanted, const QColor& background, double minimum = kReadable);

} // namespace TextContrast
