// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// Where the main window opens, worked out from the stored preferences alone,
// so that every screen size can be tried without a screen.
namespace WindowPlacement {

// The stored texts of the preferences X, Y, W and H.
struct Stored
{
    QString x, y, w, h;
};

// The window's frame position (left, top) and content size (width, height).
//
// A stored text counts by its leading number ("" reads as "not stored").
// The position comes first and centres the window at its current content
// size: an empty position, or one left of or above the available area, or
// beyond its width or height, is replaced by the centred one. An edge exactly
// at the available width or height stays. Then a stored size that is empty,
// negative or larger than the available area gives the minimum size; a
// smaller one is raised to the minimum, which the window cannot go below.
// Halves are taken in real numbers and the difference is cut to whole pixels
// toward zero.
QRect Place(const Stored& stored, const QRect& available, QSize current, QSize minimum);

} // namespace WindowPlacement
