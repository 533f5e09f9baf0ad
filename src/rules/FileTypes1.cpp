// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/FileTypes1.h"

namespace FileTypes1 {

FileType pAny;
FileType pVollix;

void _Initialize()
{
    pAny = {QStringLiteral("special/any"), QString(), QStringLiteral("????"), QStringLiteral("????")};
    pVollix = {QStringLiteral("vollix"), QStringLiteral("vollix"), QString(), QString()};
}

FileType Vollix()
{
    // An empty Name marks the types as not filled in yet; _Initialize gives pVollix a non-empty
    // one, so later calls skip it.
    if (pVollix.Name.isEmpty())
        _Initialize();
    return pVollix;
}

} // namespace FileTypes1
