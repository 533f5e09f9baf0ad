// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Icons.h"

#include "app/IconScales.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {

// One function of Icons with the file it should read and the size it should give. The rows drive
// every EveryPicture case and the search for repeated pictures.
struct Accessor
{
    const char* name;
    std::function<QPixmap()> get;
    const char* file;
    // Width and height in pixels of the picture at scale 1; the pictures are square.
    int size;
};

// Only functions listed here are covered by the tests that go through the table, so a new one
// needs a row. The file must be the one for its size: Prefs24 and Prefs48 read different files.
const Accessor kAccessors[] = {
    {"add24", Icons::add24, "118.png", 24},
    {"remove24", Icons::remove24, "116.png", 24},
    {"stop24", Icons::stop24, "110.png", 24},
    {"folder24", Icons::folder24, "107.png", 24},
    {"refresh24", Icons::refresh24, "61.png", 24},
    {"undo24", Icons::undo24, "78.png", 24},
    {"launch24", Icons::launch24, "98.png", 24},
    {"clipboard24", Icons::clipboard24, "38.png", 24},
    {"reset24", Icons::reset24, "100.png", 24},
    {"edit24", Icons::edit24, "1.png", 24},
    {"error48", Icons::error48, "10.png", 48},
    {"info48", Icons::info48, "2.png", 48},
    {"questionmark48", Icons::questionmark48, "30.png", 48},
    {"App48", Icons::App48, "App48.png", 48},
    {"Clear24", Icons::Clear24, "11.png", 24},
    {"Prefs24", Icons::Prefs24, "121.png", 24},
    {"Prefs48", Icons::Prefs48, "1211.png", 48},
    {"Quit24", Icons::Quit24, "48.png", 24},
};

void PrintTo(const Accessor& accessor, std::ostream* out)
{
    *out << accessor.name;
}

QString ResourceFile(const char* name)
{
    return QDir(Folders::Resources()).filePath(QString::fromLatin1(name));
}

// The file of a picture drawn at scale, as the build drew it.
QImage DrawnAt(const char* file, int scale)
{
    return QImage(QDir(Folders::Resources()).filePath(IconScales::FileAt(QString::fromLatin1(file), scale)));
}

// Brings both pictures to one format. Premultiplying also turns the colour of fully transparent
// pixels to zero, so a colour nobody can see does not count as a difference.
QImage Premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// How far apart two pictures of one size are: the mean difference of their
// colour and alpha values, 0 to 255.
double MeanDifference(const QImage& one, const QImage& other)
{
    // Both pictures must have the same size and must not be empty: the loops run over the first
    // one's size, and the sum is divided by its area.
    const QImage a = Premultiplied(one);
    const QImage b = Premultiplied(other);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                   + std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    // Four values are compared for each pixel. If all 576 pixels of a 24 by 24 picture differ by 4
    // in alpha alone, the sum is 2304 and the result 1.0.
    return sum / (4.0 * a.width() * a.height());
}

// The most a sharper copy made as small as its picture may differ from it:
// the softening of making it smaller. Two different pictures differ by more.
constexpr double kSameDrawing = 4.0;

// Each test reads from a folder of its own, holding copies of the pictures
// it asks for, so it can take files away without touching the build's.
class IconFolder : public ::testing::Test
{
protected:
    // Starts each test with an empty folder. The tests count on SetFolder to forget pictures read
    // earlier, or a missing file would seem to be there.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        Icons::SetFolder(m_folder.path());
    }
    // Leaves the temporary folder before m_folder removes it, so that Icons does not go on
    // pointing at a deleted one.
    void TearDown() override { Icons::SetFolder(QString()); }

    QString Path(const char* name) const { return QDir(m_folder.path()).filePath(QString::fromLatin1(name)); }
    // QFile::copy does not overwrite: it returns false if the file is already there, so a test has
    // to remove the old file first.
    bool CopyIn(const char* name) const { return QFile::copy(ResourceFile(name), Path(name)); }

    QTemporaryDir m_folder;
};

class EveryPicture : public ::testing::TestWithParam<Accessor>
{
protected:
    // Sets the folder anew for each case, whatever folder an earlier test used.
    void SetUp() override { Icons::SetFolder(QString()); }
};

TEST_P(EveryPicture, IsReadFromItsFileAtItsSize)
{
    const Accessor accessor = GetParam();
    // Checked first, so that a missing file is reported by its name and not just as a null
    // picture.
    ASSERT_TRUE(QFile::exists(ResourceFile(accessor.file))) << accessor.file;
    const QPixmap picture = accessor.get();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(accessor.size, accessor.size));
    // The file's image is converted to the pixmap's format, because the two may store the same
    // pixels differently.
    EXPECT_EQ(picture.toImage(),
              QImage(ResourceFile(accessor.file)).convertToFormat(picture.toImage().format()));
}

TEST_P(EveryPicture, IsDrawnOnAClearBackground)
{
    const QImage image = GetParam().get().toImage();
    int clear = 0;
    int solid = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // Each comparison adds 0 or 1. Half-transparent pixels, as on smoothed edges, count in
            // neither sum.
            clear += alpha == 0;
            solid += alpha == 255;
        }
    }
    EXPECT_GT(clear, 0) << "no transparent pixel";
    // More than a tenth must be solid. For 24 by 24 the division gives 57, so at least 58 pixels;
    // for 48 by 48 it gives 230, so at least 231.
    EXPECT_GT(solid, image.width() * image.height() / 10) << "hardly anything drawn";
}

TEST_P(EveryPicture, LaterCallsShareTheFirstPicture)
{
    const Accessor accessor = GetParam();
    const QPixmap first = accessor.get();
    // Copies of one QPixmap share a cache key, while a picture loaded again gets a new one. Equal
    // keys therefore show that the file was not read a second time.
    EXPECT_EQ(accessor.get().cacheKey(), first.cacheKey());
}

// Made as small as the picture, each sharper copy is the picture itself,
// give or take the softening of making it smaller.
TEST_P(EveryPicture, EveryCopyShowsThePictureItself)
{
    const Accessor accessor = GetParam();
    const QImage own = DrawnAt(accessor.file, 1);
    for (const int scale : IconScales::kScales) {
        // Adds the scale to any failure below, since the loop runs the same checks for each.
        SCOPED_TRACE(scale);
        const QImage copy = Premultiplied(DrawnAt(accessor.file, scale));
        // At a scale of 2, a 24 by 24 picture must have a copy of 48 by 48. Its size must be right
        // before it is reduced, as the scaling below would hide a wrong one.
        ASSERT_EQ(copy.size(), own.size() * scale);
        const QImage smaller = copy.scaled(own.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(MeanDifference(smaller, own), kSameDrawing);
    }
}

// The accessor's name becomes the end of the case's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Accessors, EveryPicture, ::testing::ValuesIn(kAccessors),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Pictures, NoTwoAccessorsShowTheSamePicture)
{
    Icons::SetFolder(QString());
    QSet<QByteArray> seen;
    for (const Accessor& accessor : kAccessors) {
        const QImage image = accessor.get().toImage();
        // This constructor copies the pixels, so the set can keep them after the image is gone.
        // Pictures of different sizes differ in byte count and cannot match.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << accessor.name << " repeats another picture";
        seen.insert(bytes);
    }
}

TEST(Pictures, TheApplicationIconIsDrawnAtTheIconThemesSizes)
{
    Icons::SetFolder(QString());
    const QList<QSize> sizes = Icons::Application().availableSizes();
    // For each size two things must hold: the file, such as tessivar-rename-16.png, has that size
    // and an alpha channel, and the application icon offers it.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QByteArray file = "tessivar-rename-" + QByteArray::number(size) + ".png";
        const QImage icon(ResourceFile(file.constData()));
        ASSERT_FALSE(icon.isNull()) << file.constData();
        EXPECT_EQ(icon.size(), QSize(size, size)) << file.constData();
        EXPECT_TRUE(icon.hasAlphaChannel()) << file.constData();
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
}

TEST_F(IconFolder, TheApplicationIconTakesTheSizesThereAre)
{
    EXPECT_TRUE(Icons::Application().isNull());
    ASSERT_TRUE(CopyIn("tessivar-rename-16.png"));
    ASSERT_TRUE(CopyIn("tessivar-rename-48.png"));
    // The icon was empty a moment ago and now has both sizes, so an empty result must not be kept.
    // The list comparison also fixes the order, smaller first.
    EXPECT_EQ(Icons::Application().availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
}

TEST_F(IconFolder, AFileIsReadOnceAndKeptAfterItIsGone)
{
    ASSERT_TRUE(CopyIn("118.png"));
    const QPixmap first = Icons::add24();
    ASSERT_FALSE(first.isNull());
    ASSERT_TRUE(QFile::remove(Path("118.png")));
    const QPixmap again = Icons::add24();
    EXPECT_FALSE(again.isNull());
    // The same key after the file was removed shows that the picture came from memory.
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
}

TEST_F(IconFolder, AMissingFileGivesNoPictureAndIsTriedAgain)
{
    // A failed read must not be remembered, or the second call would still give nothing once the
    // file is there.
    EXPECT_TRUE(Icons::add24().isNull());
    ASSERT_TRUE(CopyIn("118.png"));
    EXPECT_FALSE(Icons::add24().isNull());
}

TEST_F(IconFolder, AFileThatIsNoPictureGivesNoPictureUntilItIsMended)
{
    {
        // The block closes the file at its end, so the text is written out before error48 reads
        // it.
        QFile broken(Path("10.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    EXPECT_TRUE(Icons::error48().isNull());
    // The broken file has to go first, as CopyIn fails when the name is taken.
    ASSERT_TRUE(QFile::remove(Path("10.png")));
    ASSERT_TRUE(CopyIn("10.png"));
    EXPECT_FALSE(Icons::error48().isNull());
}

TEST_F(IconFolder, AMissingFolderGivesNoPicture)
{
    Icons::SetFolder(Path("no such folder"));
    EXPECT_TRUE(Icons::info48().isNull());
}

TEST_F(IconFolder, EachAccessorKeepsItsOwnPicture)
{
    ASSERT_TRUE(CopyIn("121.png"));
    ASSERT_TRUE(CopyIn("1211.png"));
    // Only these two files are in the folder, so Quit24 below must fail, and Prefs24 must keep its
    // key after that.
    const QPixmap small = Icons::Prefs24();
    const QPixmap large = Icons::Prefs48();
    EXPECT_EQ(small.size(), QSize(24, 24));
    EXPECT_EQ(large.size(), QSize(48, 48));
    EXPECT_NE(small.cacheKey(), large.cacheKey());
    // A failure of one accessor leaves the others' pictures alone.
    EXPECT_TRUE(Icons::Quit24().isNull());
    EXPECT_EQ(Icons::Prefs24().cacheKey(), small.cacheKey());
}

} // namespace
