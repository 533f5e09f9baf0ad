// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowPlacement.h"

#include "support/SupMisc.h"

#include <algorithm>

namespace WindowPlacement {
namespace {

// The offset that centres length within span, relative to the span's start.
int Centred(int span, int length)
{
    return static_cast<int>(span / 2.0 - length / 2.0);
}

// One axis of the position: start and span of the available area.
int Position(const QString& stored, int start, int span, int length)
{
    const int centred = start + Centred(span, length);
    if (stored.isEmpty())
        return centred;
    const qint64 value = SupMisc::NumberFieldValue(stored);
    if (value < start || value > qint64(start) + span)
        return centred;
    return static_cast<int>(value);
}

// One axis of the size.
int Length(const QString& stored, int span, int minimum)
{
    if (stored.isEmpty())
        return minimum;
    const qint32 value = SupMisc::NumberFieldValue(stored);
    if (value < 0 || value > span)
        return minimum;
    return std::max(value, minimum);
}

} // namespace

QRect Place(const Stored& stored, const QRect& available, QSize current, QSize minimum)
{
    const int left = Position(stored.x, available.x(), available.width(), current.width());
    const int top = Position(stored.y, available.y(), available.height(), current.height());
    const int width = Length(stored.w, available.width(), minimum.width());
    const int height = Length(stored.h, available.height(), minimum.height());
    return {left, top, width, height};
}

} // namespace WindowPlacement
