// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PictureMask.h"

#include <algorithm>

namespace {

// A mask without an alpha channel reads as grey levels, black opaque and
// white transparent, as a bitmap mask does.
int MaskAlpha(const QImage& mask, int x, int y)
{
    const QRgb p = mask.pixel(x, y);
    if (mask.hasAlphaChannel())
        return qAlpha(p);
    return 255 - qGray(p);
}

} // namespace

namespace Globals {

QImage CombinePictureMask(const QImage& picture, const QImage& mask)
{
    if (picture.isNull())
        return {};
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    if (mask.isNull())
        return result;
    // Pixels beyond a smaller mask keep the picture's own alpha.
    const int width = std::min(result.width(), mask.width());
    const int height = std::min(result.height(), mask.height());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), MaskAlpha(mask, x, y));
    }
    return result;
}

} // namespace Globals
