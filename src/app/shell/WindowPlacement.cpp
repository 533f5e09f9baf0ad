// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/WindowPlacement.h"

#include <algorithm>
#include <optional>

namespace WindowPlacement {
namespace {

bool Within(qint64 value, int start, int span)
{
    return value >= start && value < qint64(start) + span;
}

// The offset that centres length within span, relative to the span's start.
int Centred(int span, int length)
{
    return static_cast<int>(span / 2.0 - length / 2.0);
}

// One axis of the position before the frame is kept in: start and span of
// the area.
int Position(std::optional<qint64> stored, int start, int span, int frame)
{
    if (stored && Within(*stored, start, span))
        return static_cast<int>(*stored);
    return start + Centred(span, frame);
}

// One axis of the size.
int Length(std::optional<qint32> stored, int span, int current, int minimum, int laidOut, int chrome)
{
    int length = current;
    if (stored && *stored >= 0 && *stored <= span)
        length = std::max(*stored, minimum);
    // Smaller than its layout, the window would scroll or hide some of its
    // controls: only an area too small for the layout makes it so.
    if (laidOut + chrome <= span)
        length = std::max(length, laidOut);
    // The frame fits the area when the minimum lets it.
    if (length + chrome > span)
        length = std::max(minimum, span - chrome);
    return length;
}

// One axis of a window that scrolls along the other: the length that holds
// the content whole beside the scroll bar, as far as the area has room.
int BesideScrollBar(int length, int whole, int scrollBar, int span, int chrome)
{
    if (length < whole)
        return length;
    return std::max(length, std::min(whole + scrollBar, span - chrome));
}

// A frame's start moved in so that it ends within the area; its start stays
// on the area when it is longer than the area.
int KeptIn(int position, int start, int span, int frame)
{
    return std::max(start, std::min(position, start + span - frame));
}

// The screen whose area holds the stored point; a coordinate not stored
// counts as the middle of the area.
const QRect* Holding(const QList<QRect>& screens, std::optional<qint64> x, std::optional<qint64> y)
{
    for (const QRect& area : screens) {
        const qint64 px = x.value_or(area.center().x());
        const qint64 py = y.value_or(area.center().y());
        if (Within(px, area.x(), area.width()) && Within(py, area.y(), area.height()))
            return &area;
    }
    return nullptr;
}

} // namespace

QRect Place(const Stored& stored, const QList<QRect>& screens, const Window& window)
{
    if (screens.isEmpty())
        return {QPoint(), window.current};
    const std::optional<qint64> x = stored.x;
    const std::optional<qint64> y = stored.y;
    const QRect* holding = Holding(screens, x, y);
    const QRect& area = holding != nullptr ? *holding : screens.first();

    const QSize frame = window.current + window.chrome;
    int left = Position(x, area.x(), area.width(), frame.width());
    int top = Position(y, area.y(), area.height(), frame.height());
    int width = Length(stored.w, area.width(), window.current.width(), window.minimum.width(),
                       window.laidOut.width(), window.chrome.width());
    int height = Length(stored.h, area.height(), window.current.height(), window.minimum.height(),
                        window.laidOut.height(), window.chrome.height());
    if (height < window.whole.height())
        width = BesideScrollBar(width, window.whole.width(), window.scrollBar, area.width(),
                                window.chrome.width());
    else if (width < window.whole.width())
        height = BesideScrollBar(height, window.whole.height(), window.scrollBar, area.height(),
                                 window.chrome.height());
    left = KeptIn(left, area.x(), area.width(), width + window.chrome.width());
    top = KeptIn(top, area.y(), area.height(), height + window.chrome.height());
    return {left, top, width, height};
}

} // namespace WindowPlacement
