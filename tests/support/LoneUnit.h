// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// A text of one UTF-16 unit alone: with a surrogate half, a text no valid
// UTF-8 could give, which the text functions must still handle.
inline QString Lone(char16_t unit)
{
    return QString(QChar(unit));
}
