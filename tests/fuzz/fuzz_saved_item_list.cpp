// SPDX-License-Identifier: GPL-3.0-or-later
// The saved item list as it may lie on disk, read as the program reads it
// at start; the paths it gives, written again, read the same.
#include "FuzzTarget.h"

#include "items/SavedItemList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = InputFile(data, size);
    const QStringList lines = SavedItemList::ReadLines(path);
    const QStringList items = SavedItemList::ItemLines(path);
    FuzzCheck(items.size() <= lines.size(), "no more items than lines");
    const QString again = path + QStringLiteral(".again");
    FuzzCheck(SavedItemList::Write(again, lines).Saved(), "the paths read can be written");
    FuzzCheck(SavedItemList::ReadLines(again) == lines, "the paths written read the same");
    return 0;
}
