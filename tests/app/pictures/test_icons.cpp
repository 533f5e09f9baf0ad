// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pictures/Icons.h"

#include "app/mainwindow/Toolbar1.h"
#include "app/pictures/IconScales.h"
#include "app/windows/AboutWindow.h"
#include "app/windows/DialogParts.h"
#include "app/windows/MessageBoxes.h"
#include "app/windows/NoticeWindow.h"
#include "app/windows/PrefsWindow.h"
#include "common/CaseName.h"
#include "support/Desktop.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

namespace {

struct Accessor
{
    const char* name;
    std::function<QIcon()> get;
    const char* file;
    int size;
};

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

QString ResourceFile(const QString& name)
{
    return QDir(Folders::Resources()).filePath(name);
}

QString ResourceFile(const char* name)
{
    return ResourceFile(QString::fromLatin1(name));
}

// The file of a picture drawn at scale, as the build drew it.
QImage DrawnAt(const char* file, int scale)
{
    return QImage(ResourceFile(IconScales::FileAt(QString::fromLatin1(file), scale)));
}

QImage Premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// How far apart two pictures of one size are: the mean difference of their
// colour and alpha values, 0 to 255.
double MeanDifference(const QImage& one, const QImage& other)
{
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
    return sum / (4.0 * a.width() * a.height());
}

// The most a sharper copy made as small as its picture may differ from it:
// the softening of making it smaller. Two different pictures differ by more.
constexpr double kSameDrawing = 4.0;

// A picture at the size of its own file, as a screen of ordinary density
// shows it.
QPixmap Own(const QIcon& picture, int size)
{
    return picture.pixmap(QSize(size, size), 1.0);
}

// Each test reads from a folder of its own, holding copies of the pictures
// it asks for, so it can take files away without touching the build's.
class IconFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        Icons::SetFolder(m_folder.path());
    }
    void TearDown() override { Icons::SetFolder(QString()); }

    QString Path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
    QString Path(const char* name) const { return Path(QString::fromLatin1(name)); }
    bool CopyIn(const QString& name) const { return QFile::copy(ResourceFile(name), Path(name)); }
    bool CopyIn(const char* name) const { return CopyIn(QString::fromLatin1(name)); }

    QTemporaryDir m_folder;
};

class EveryPicture : public ::testing::TestWithParam<Accessor>
{
protected:
    void SetUp() override { Icons::SetFolder(QString()); }
};

TEST_P(EveryPicture, IsReadFromItsFileAtItsSize)
{
    const Accessor accessor = GetParam();
    ASSERT_TRUE(QFile::exists(ResourceFile(accessor.file))) << accessor.file;
    const QIcon icon = accessor.get();
    ASSERT_FALSE(icon.isNull());
    // Its smallest copy is the picture at its size, read from its file.
    EXPECT_EQ(icon.availableSizes().value(0), QSize(accessor.size, accessor.size));
    const QPixmap picture = Own(icon, accessor.size);
    EXPECT_EQ(picture.size(), QSize(accessor.size, accessor.size));
    EXPECT_EQ(picture.toImage(),
              QImage(ResourceFile(accessor.file)).convertToFormat(picture.toImage().format()));
}

TEST_P(EveryPicture, IsDrawnOnAClearBackground)
{
    const QImage image = Own(GetParam().get(), GetParam().size).toImage();
    int clear = 0;
    int solid = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            clear += alpha == 0;
            solid += alpha == 255;
        }
    }
    EXPECT_GT(clear, 0) << "no transparent pixel";
    EXPECT_GT(solid, image.width() * image.height() / 10) << "hardly anything drawn";
}

TEST_P(EveryPicture, LaterCallsShareTheFirstPicture)
{
    const Accessor accessor = GetParam();
    const QIcon first = accessor.get();
    EXPECT_EQ(accessor.get().cacheKey(), first.cacheKey());
}

// A screen of more pixels to the point is painted from the copy drawn for
// it, read from its own file, not from the small picture made larger.
TEST_P(EveryPicture, OffersACopyDrawnForEachScale)
{
    const Accessor accessor = GetParam();
    const QIcon icon = accessor.get();
    const QSize size(accessor.size, accessor.size);
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{size, size * 2, size * 3}));
    // As a pixmap icon: the greyed pictures are made from these, not held.
    EXPECT_TRUE(icon.availableSizes(QIcon::Disabled).isEmpty());
    for (const int scale : IconScales::kScales) {
        SCOPED_TRACE(scale);
        const QPixmap copy = icon.pixmap(size, scale);
        EXPECT_EQ(copy.deviceIndependentSize(), QSizeF(size));
        EXPECT_EQ(copy.size(), size * scale);
        const QImage drawn = DrawnAt(accessor.file, scale);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(copy.toImage(), drawn.convertToFormat(copy.toImage().format()));
    }
}

// Made as small as the picture, each sharper copy is the picture itself,
// give or take the softening of making it smaller.
TEST_P(EveryPicture, EveryCopyShowsThePictureItself)
{
    const Accessor accessor = GetParam();
    const QImage own = DrawnAt(accessor.file, 1);
    for (const int scale : IconScales::kScales) {
        SCOPED_TRACE(scale);
        const QImage copy = Premultiplied(DrawnAt(accessor.file, scale));
        ASSERT_EQ(copy.size(), own.size() * scale);
        const QImage smaller = copy.scaled(own.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(MeanDifference(smaller, own), kSameDrawing);
    }
}

INSTANTIATE_TEST_SUITE_P(Accessors, EveryPicture, ::testing::ValuesIn(kAccessors),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Pictures, NoTwoAccessorsShowTheSamePicture)
{
    Icons::SetFolder(QString());
    QSet<QByteArray> seen;
    for (const Accessor& accessor : kAccessors) {
        const QImage image = Own(accessor.get(), accessor.size).toImage();
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << accessor.name << " repeats another picture";
        seen.insert(bytes);
    }
}

TEST(Pictures, TheApplicationIconIsDrawnAtTheIconThemesSizes)
{
    Icons::SetFolder(QString());
    const QList<QSize> sizes = Icons::Application().availableSizes();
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
    EXPECT_EQ(Icons::Application().availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
}

TEST_F(IconFolder, AFileIsReadOnceAndKeptAfterItIsGone)
{
    ASSERT_TRUE(CopyIn("118.png"));
    const QIcon first = Icons::add24();
    ASSERT_FALSE(first.isNull());
    ASSERT_TRUE(QFile::remove(Path("118.png")));
    const QIcon again = Icons::add24();
    EXPECT_FALSE(again.isNull());
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
}

TEST_F(IconFolder, AMissingFileGivesNoPictureAndIsTriedAgain)
{
    EXPECT_TRUE(Icons::add24().isNull());
    ASSERT_TRUE(CopyIn("118.png"));
    EXPECT_FALSE(Icons::add24().isNull());
}

TEST_F(IconFolder, AFileThatIsNoPictureGivesNoPictureUntilItIsMended)
{
    {
        QFile broken(Path("10.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    EXPECT_TRUE(Icons::error48().isNull());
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
    const QIcon small = Icons::Prefs24();
    const QIcon large = Icons::Prefs48();
    EXPECT_EQ(small.availableSizes(), QList<QSize>{QSize(24, 24)});
    EXPECT_EQ(large.availableSizes(), QList<QSize>{QSize(48, 48)});
    EXPECT_NE(small.cacheKey(), large.cacheKey());
    // A failure of one accessor leaves the others' pictures alone.
    EXPECT_TRUE(Icons::Quit24().isNull());
    EXPECT_EQ(Icons::Prefs24().cacheKey(), small.cacheKey());
}

// A sharper copy is read when a screen first needs it, from the file as it
// is then; one that no longer reads leaves its screens to the others.
TEST_F(IconFolder, ASharperCopyIsReadWhenAScreenFirstNeedsIt)
{
    for (const int scale : IconScales::kScales)
        ASSERT_TRUE(CopyIn(IconScales::FileAt(QStringLiteral("118.png"), scale)));
    const QIcon picture = Icons::add24();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(QFile::remove(Path("118@3x.png")));
    ASSERT_TRUE(QFile::copy(ResourceFile("116@3x.png"), Path("118@3x.png")));
    ASSERT_TRUE(QFile::remove(Path("118@2x.png")));
    {
        QFile broken(Path("118@2x.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    const QPixmap atThree = picture.pixmap(QSize(24, 24), 3.0);
    EXPECT_EQ(atThree.toImage(), DrawnAt("116.png", 3).convertToFormat(atThree.toImage().format()));
    // The copy for two times, unreadable now, gives way to the one read.
    const QPixmap atTwo = picture.pixmap(QSize(24, 24), 2.0);
    EXPECT_EQ(atTwo.deviceIndependentSize(), QSizeF(24, 24));
    EXPECT_EQ(atTwo.size(), QSize(48, 48));
    EXPECT_EQ(picture.availableSizes(), (QList<QSize>{QSize(24, 24), QSize(72, 72)}));
    // A disabled button greys whichever copy it is painted from.
    const QImage disabled = picture.pixmap(QSize(24, 24), 3.0, QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.size(), QSize(72, 72));
    EXPECT_NE(disabled, atThree.toImage().convertToFormat(disabled.format()));
}

// The files of a picture that a folder holds, and the sizes the picture
// then offers.
struct Copies
{
    const char* name;
    std::vector<int> scales;
    QList<QSize> sizes; // empty: no picture
};

void PrintTo(const Copies& copies, std::ostream* out)
{
    *out << copies.name;
}

class CopiesThere : public IconFolder, public ::testing::WithParamInterface<Copies>
{
};

TEST_P(CopiesThere, ThePictureOffersTheCopiesThatCanBeRead)
{
    for (const int scale : GetParam().scales)
        ASSERT_TRUE(CopyIn(IconScales::FileAt(QStringLiteral("118.png"), scale))) << scale;
    const QIcon picture = Icons::add24();
    EXPECT_EQ(picture.isNull(), GetParam().sizes.isEmpty());
    EXPECT_EQ(picture.availableSizes(), GetParam().sizes);
}

const Copies kCopies[] = {
    {"EveryScale", {1, 2, 3}, {QSize(24, 24), QSize(48, 48), QSize(72, 72)}},
    {"OnlyItsOwnSize", {1}, {QSize(24, 24)}},
    {"ItsOwnSizeAndThreeTimes", {1, 3}, {QSize(24, 24), QSize(72, 72)}},
    // The file of the picture's own size is the picture: without it there
    // is none, as the toolbar's button without its file shows no icon.
    {"OnlySharperCopies", {2, 3}, {}},
};

INSTANTIATE_TEST_SUITE_P(Folders, CopiesThere, ::testing::ValuesIn(kCopies), CaseName<Copies>);

TEST(Pictures, TheApplicationIconServesTitleBarsAtEveryScale)
{
    Icons::SetFolder(QString());
    const QIcon icon = Icons::Application();
    for (const int size : {16, 24, 32, 48}) {
        for (const double scale : {1.0, 1.5, 2.0, 3.0}) {
            const QPixmap shown = icon.pixmap(QSize(size, size), scale);
            EXPECT_EQ(shown.size(), QSize(size, size) * scale) << size << " at " << scale;
        }
    }
}

// ------------------------------------------------------- On a scaled screen

// A process takes its screens' device pixel ratio from QT_SCALE_FACTOR once,
// when it starts: the cases of OnScaledScreen run only in a process of their
// own, which ScaledScreens starts at each scale.
constexpr char kScreenScale[] = "TESSIVAR_TEST_SCREEN_SCALE";

// What a screen at scale shows of a picture of the given size: its copy drawn
// at that scale, or else the next larger copy made smaller.
QImage ShownAt(const char* file, int size, double scale)
{
    const auto drawn = std::find_if(std::begin(IconScales::kScales), std::end(IconScales::kScales),
                                    [scale](int drawnScale) { return drawnScale >= scale; });
    const QImage copy = Premultiplied(DrawnAt(file, *drawn));
    const int pixels = qRound(size * scale);
    if (copy.width() == pixels)
        return copy;
    return copy.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The widget as its screen paints it, in the screen's pixels, over a clear
// background.
QImage Shot(QWidget* widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    QImage shot(qCeil(widget->width() * ratio), qCeil(widget->height() * ratio),
                QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::transparent);
    widget->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    return shot;
}

// Whether picture appears in shot pixel for pixel somewhere.
bool Shows(const QImage& shot, const QImage& picture)
{
    const auto rowBytes = size_t(picture.width()) * sizeof(QRgb);
    for (int top = 0; top + picture.height() <= shot.height(); ++top) {
        for (int left = 0; left + picture.width() <= shot.width(); ++left) {
            int row = 0;
            while (row < picture.height()
                   && std::memcmp(shot.constScanLine(top + row) + size_t(left) * sizeof(QRgb),
                                  picture.constScanLine(row), rowBytes)
                          == 0)
                ++row;
            if (row == picture.height())
                return true;
        }
    }
    return false;
}

class OnScaledScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kScreenScale))
            GTEST_SKIP() << "runs only in the process of a scaled screen that ScaledScreens starts";
        Icons::SetFolder(QString());
        m_scale = qEnvironmentVariable(kScreenScale).toDouble();
        ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), m_scale);
    }

    double m_scale = 1;
};

TEST_F(OnScaledScreen, ToolbarButtonsPaintTheCopyDrawnForTheScreen)
{
    const std::pair<const char*, const char*> pictures[] = {
        {"btnAdd", "118.png"},  {"btnRemove", "116.png"},      {"btnRename", "1.png"},
        {"btnStop", "110.png"}, {"btnPreview", "61.png"},      {"btnReset", "100.png"},
        {"btnUndo", "78.png"},  {"btnGoTo", "107.png"},        {"btnOpen", "98.png"},
        {"btnCopy", "38.png"},  {"btnClearOptions", "11.png"}, {"btnPrefs", "121.png"},
        {"btnQuit", "48.png"},
    };
    QMainWindow window;
    auto* toolbar = new Toolbar1(&window);
    window.addToolBar(toolbar);
    window.setCentralWidget(new QWidget(&window));
    window.resize(1000, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const auto& [name, file] : pictures) {
        SCOPED_TRACE(name);
        auto* item = toolbar->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        // A disabled item shows its picture greyed; the copy it starts from
        // is the same.
        item->setEnabled(true);
        QWidget* button = toolbar->widgetForAction(item);
        // A button under the pointer paints its panel behind the picture;
        // here each shows the picture alone.
        button->setAttribute(Qt::WA_UnderMouse, false);
        EXPECT_TRUE(Shows(Shot(button), ShownAt(file, 24, m_scale)));
    }
}

TEST_F(OnScaledScreen, PictureAreasPaintTheCopyDrawnForTheScreen)
{
    struct Area
    {
        const char* window;
        std::function<QDialog*()> open;
        const char* file;
    };
    // A message box shows the picture its message function hands it.
    const auto message = [](auto picture) {
        NotifyBoxWindow* box = NotifyBoxWindow::Shared();
        box->SetIcon(picture());
        return box;
    };
    const Area areas[] = {
        {"AskWindow", [] { return new AskWindow; }, "30.png"},
        {"error", [&] { return message(Icons::error48); }, "10.png"},
        {"information", [&] { return message(Icons::info48); }, "2.png"},
        {"NoticeWindow", [] { return NoticeWindow::Shared(); }, "2.png"},
        {"AboutWindow", [] { return AboutWindow::Shared(SystemDesktop::Instance()); }, "App48.png"},
        {"PrefsWindow", [] { return PrefsWindow::Shared(); }, "1211.png"},
    };
    for (const Area& area : areas) {
        SCOPED_TRACE(area.window);
        QPointer<QDialog> window = area.open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        auto* canvas = window->findChild<PictureCanvas*>(QStringLiteral("Canvas1"));
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(Shot(canvas), ShownAt(area.file, 48, m_scale));
        delete window;
    }
}

struct Scale
{
    const char* name;
    const char* factor;
};

void PrintTo(const Scale& scale, std::ostream* out)
{
    *out << scale.name;
}

class ScaledScreens : public ::testing::TestWithParam<Scale>
{
};

TEST_P(ScaledScreens, PaintEveryPictureFromTheCopyDrawnForThem)
{
    if (!qEnvironmentVariableIsEmpty(kScreenScale))
        GTEST_SKIP() << "already on a scaled screen";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(GetParam().factor));
    environment.insert(QString::fromLatin1(kScreenScale), QString::fromLatin1(GetParam().factor));
    // The process runs its cases whole, whatever share of them this one runs.
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(name));
    QProcess screen;
    screen.setProcessEnvironment(environment);
    screen.setProcessChannelMode(QProcess::MergedChannels);
    screen.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=OnScaledScreen.*")});
    ASSERT_TRUE(screen.waitForFinished(120000));
    const QString report = QString::fromUtf8(screen.readAll());
    EXPECT_EQ(screen.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(screen.exitCode(), 0) << report.toStdString();
    // Every case ran there and passed; none was skipped.
    const qsizetype ran = report.count(QStringLiteral("[ RUN      ] OnScaledScreen."));
    EXPECT_GT(ran, 0) << report.toStdString();
    EXPECT_EQ(report.count(QStringLiteral("[       OK ] OnScaledScreen.")), ran) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledScreens,
                         ::testing::Values(Scale{"Ordinary", "1"}, Scale{"OneAndAHalf", "1.5"},
                                           Scale{"Double", "2"}, Scale{"Triple", "3"}),
                         CaseName<Scale>);

} // namespace
