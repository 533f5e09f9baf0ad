// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QLabel;

// A label's text colour kept readable on the window behind it, on light and
// dark desktops alike, and again whenever the desktop's palette changes: the
// colour asked for, moved no further than it takes to read (TextContrast).
namespace ReadableText {

// Text in wanted, or as near to it as reads.
void KeepColour(QLabel* label, const QColor& wanted);

// Text in the palette's link colour, or as near to it as reads.
void KeepLinkColour(QLabel* label);

} // namespace ReadableText
