// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PictureMask.h"

#include <gtest/gtest.h>

namespace {

// Pictures for the mask tests: a pattern of opaque colours and a mask whose
// alpha differs from pixel to pixel.
QImage Pattern(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, qRgb(x * 15, y * 15, (x + y) * 7));
    }
    return image;
}

QImage AlphaMask(int size)
{
    QImage mask(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            mask.setPixel(x, y, qRgba(0, 0, 0, (x * 16 + y) % 256));
    }
    return mask;
}

TEST(CombinePictureMask, NewThirtyTwoBitPictureWithTheMasksAlpha)
{
    const QImage picture = Pattern(16);
    const QImage mask = AlphaMask(16);
    const QImage result = Globals::CombinePictureMask(picture, mask);

    ASSERT_EQ(result.size(), QSize(16, 16));
    EXPECT_EQ(result.depth(), 32);
    EXPECT_TRUE(result.hasAlphaChannel());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb p = result.pixel(x, y);
            ASSERT_EQ(qRed(p), x * 15);
            ASSERT_EQ(qGreen(p), y * 15);
            ASSERT_EQ(qBlue(p), (x + y) * 7);
            ASSERT_EQ(qAlpha(p), (x * 16 + y) % 256) << x << "," << y;
        }
    }
    // The two pictures passed in are as they were made.
    EXPECT_EQ(picture, Pattern(16));
    EXPECT_EQ(mask, AlphaMask(16));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
}

TEST(CombinePictureMask, PictureOfThirtyTwoBitsIsCopiedNotChanged)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgba(1, 2, 3, 255));
    const QImage before = picture.copy();
    QImage mask(16, 16, QImage::Format_ARGB32);
    mask.fill(qRgba(0, 0, 0, 0));
    const QImage result = Globals::CombinePictureMask(picture, mask);
    EXPECT_EQ(qAlpha(result.pixel(5, 5)), 0);
    EXPECT_EQ(picture, before);
}

TEST(CombinePictureMask, GreyMaskIsBlackOpaqueWhiteTransparent)
{
    QImage mask(16, 16, QImage::Format_Grayscale8);
    mask.fill(Qt::white);
    for (int x = 0; x < 16; ++x)
        mask.setPixel(x, 0, qRgb(0, 0, 0));
    const QImage result = Globals::CombinePictureMask(Pattern(16), mask);
    EXPECT_EQ(qAlpha(result.pixel(3, 0)), 255);
    EXPECT_EQ(qAlpha(result.pixel(3, 1)), 0);
}

TEST(CombinePictureMask, NoPictureGivesNoPicture)
{
    EXPECT_TRUE(Globals::CombinePictureMask(QImage(), AlphaMask(16)).isNull());
}

TEST(CombinePictureMask, NoMaskKeepsThePicturesAlpha)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgba(9, 8, 7, 100));
    const QImage result = Globals::CombinePictureMask(picture, QImage());
    ASSERT_EQ(result.size(), QSize(16, 16));
    EXPECT_EQ(result.pixel(0, 0), qRgba(9, 8, 7, 100));
}

TEST(CombinePictureMask, SmallerMaskLeavesTheRestAsThePictureWas)
{
    const QImage result = Globals::CombinePictureMask(Pattern(16), AlphaMask(8));
    ASSERT_EQ(result.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(result.pixel(7, 7)), (7 * 16 + 7) % 256);
    EXPECT_EQ(qAlpha(result.pixel(8, 8)), 255);
    EXPECT_EQ(qAlpha(result.pixel(15, 0)), 255);
}

} // namespace
