// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class ItemListModel;

// The parts of an item's path that the Copy commands put on the clipboard.
struct ClipParts
{
    bool folder = false;
    bool name = false; // without its extension
    bool extension = false;
};

// One line per row of rows, in that order: the row's folder, "/", the name
// without its extension, "." and the extension, each part as parts asks.
// A line goes after a line break only once the text holds something, so
// rows that give nothing before the first one that does leave no line.
QString ClipText(const ItemListModel& items, const QList<int>& rows, ClipParts parts);
