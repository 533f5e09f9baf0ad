// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace Globals {

// A new picture of picture's size holding picture with mask's alpha, 32 bits
// per pixel; the two pictures passed in stay unchanged. A mask without an
// alpha channel is read as grey levels, black opaque and white transparent.
// No picture gives no picture; no mask, or pixels beyond a smaller mask,
// keep the picture's own alpha.
QImage CombinePictureMask(const QImage& picture, const QImage& mask);

} // namespace Globals
