// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

// The windows' layout tables count in pixels for the system font they were
// drawn for. On a desktop whose font is larger, every place and size of the
// tables grows by one factor, so the proportions stay and no text is cut;
// it never shrinks below the tables.
namespace LayoutScale {

// The factor for font: the larger of how much wider its letters run and
// how much taller its lines stand than the tables' font, in hundredths; 1 at
// the least.
double Factor(const QFont& font);

// The factor for the application's font.
double Factor();

// A table's rectangle at the factor: its edges are scaled, so that controls
// that touch in the table still touch.
QRect Scaled(const QRect& rect, double factor);
QSize Scaled(QSize size, double factor);
int Scaled(int length, double factor);

// A column width list ("50%,50%,95": pixels or percent): the pixel widths
// scaled, the percentages kept.
QString ScaledColumnWidths(const QString& widths, double factor);

// The tables give text sizes in points of a 13-point system font: base at
// that share of its own size. 0 or less keeps base.
QFont TextSize(const QFont& base, int points);

} // namespace LayoutScale
