// SPDX-License-Identifier: GPL-3.0-or-later
// The saved item list as it may lie on disk, read as the program reads it
// at start.
#include "FuzzTarget.h"

#include "items/SavedItemList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = InputFile(data, size);
    const QStringList lines = SavedItemList::ReadLines(path);
    const QStringList items = SavedItemList::ItemLines(path);
    FuzzCheck(items.size() <= lines.size(), "no more items than lines");
    for (const QString& line : lines)
        FuzzCheck(!line.contains(u'\n'), "a line is one whole line");
    return 0;
}
