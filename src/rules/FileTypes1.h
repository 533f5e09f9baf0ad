// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A kind of file the program knows by name: its extension (without the
// ".", empty for any file) and the four-letter type and creator codes that
// other desktops tag files with.
struct FileType
{
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;

    bool operator==(const FileType&) const = default;
};

// The program's two file types: any file or folder ("special/any", the type
// the item list takes drops of) and the rule-set file ("vollix").
namespace FileTypes1 {

extern FileType pAny;
extern FileType pVollix;

// Fills in both types; the start-up routine calls it once.
void _Initialize();

// The rule-set file type; the types are filled in first when start-up has
// not done so yet.
FileType Vollix();

} // namespace FileTypes1
