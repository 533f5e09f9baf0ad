// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

// Where the main window opens, worked out from the stored preferences alone,
// so that every arrangement of screens can be tried without a screen.
namespace WindowPlacement {

// The values of the preferences X, Y, W and H; none where none is stored.
struct Stored
{
    std::optional<qint32> x, y, w, h;
};

// What the window brings: its content area's current size (the laid-out one
// while it opens) and its smallest size, and what its frame adds around the
// content (menu bar, toolbar and, once the desktop has framed the window,
// its title bar and borders). Below the size whole, the content area scrolls
// its content, and a scroll bar takes scrollBar pixels across. The content
// area at laidOut shows every control and toolbar item whole.
struct Window
{
    QSize current;
    QSize minimum;
    QSize chrome;
    QSize whole = {};
    int scrollBar = 0;
    QSize laidOut = {};
};

// The window's frame position (left, top) and content size (width, height),
// on screens given by their available areas, the primary screen first.
//
// The stored position is kept on the screen whose area holds it. Held by no
// screen, it goes to the primary one, where a coordinate within the area's
// span stays and any other is replaced by the one that centres the window
// at its current size. Then a size not stored, or stored negative or larger
// than the area gives the current size, and one below the minimum is raised
// to it; along each axis whose area holds the frame at the laid-out size,
// a size below that is raised to it, whatever was stored, and a larger one
// is kept. Last, the whole frame is kept within the area: the size shrinks to
// the area (never below the minimum) and the position moves in, the top-left
// corner staying on the area when the frame is larger. A window cut shorter
// than whole but as wide as it gets the scroll bar's breadth on its width
// where the area has room, so that it scrolls up and down alone; one cut
// narrower but as tall gets it on its height. Halves are taken in real
// numbers and the difference is cut to whole pixels toward zero. No screen
// at all leaves the window where it is.
QRect Place(const Stored& stored, const QList<QRect>& screens, const Window& window);

} // namespace WindowPlacement
