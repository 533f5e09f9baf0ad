// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The scales each of the program's pictures is drawn at, every one a file of
// its own under the name Qt gives such files: "118.png" at its size,
// "118@2x.png" and "118@3x.png" at two and three times it. A screen between
// two scales (1.5, say) takes the larger picture, made smaller, rather than
// the smaller one made larger and blurred.
namespace IconScales {

inline constexpr int kScales[] = {1, 2, 3};

// The file of the picture file drawn at scale.
inline QString FileAt(const QString& file, int scale)
{
    if (scale == 1)
        return file;
    const qsizetype dot = file.lastIndexOf(u'.');
    return file.left(dot) + QStringLiteral("@%1x").arg(scale) + file.mid(dot);
}

} // namespace IconScales
