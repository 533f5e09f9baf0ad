// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/BuildEntries.h"

// Builds the picker's labels once, on the first call, and hands every caller the same list by
// reference. Position and wording both carry meaning when the list goes to BuildTemplate: its
// Entry enum picks the value by index, and the token is the label in upper case between angle
// brackets. "Day number" at index 8 is thus DayNumber, written <DAY NUMBER>, so a change in order
// here needs the same change there.
const QStringList& BuildEntries()
{
    static const QStringList entries = {
        QStringLiteral("Folder name"),
        QStringLiteral("Filename and extension"),
        QStringLiteral("Filename only"),
        QStringLiteral("Extension only"),
        QStringLiteral("Date - long format"),
        QStringLiteral("Date - short format"),
        QStringLiteral("Time - long format"),
        QStringLiteral("Time - short format"),
        QStringLiteral("Day number"),
        QStringLiteral("Day number zero padded"),
        QStringLiteral("Day name - short"),
        QStringLiteral("Day name - long"),
        QStringLiteral("Month number"),
        QStringLiteral("Month number zero padded"),
        QStringLiteral("Month name - short"),
        QStringLiteral("Month name - long"),
        QStringLiteral("Year - short"),
        QStringLiteral("Year - long"),
        QStringLiteral("File created date - short"),
        QStringLiteral("File created date - long"),
        QStringLiteral("File created time - short"),
        QStringLiteral("File created time - long"),
        QStringLiteral("File modified date - short"),
        QStringLiteral("File modified date - long"),
        QStringLiteral("File modified time - short"),
        QStringLiteral("File modified time - long"),
    };
    return entries;
}
