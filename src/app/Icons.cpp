// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Icons.h"

#include "app/IconScales.h"
#include "support/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPixmap>

namespace Icons {
namespace {

QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// One cache entry per file name. The pictures are dropped while the
// application object still exists, never by static destruction after it.
QHash<QString, QIcon>& Cache()
{
    static QHash<QString, QIcon>* cache = [] {
        qAddPostRoutine([] { Cache().clear(); });
        return new QHash<QString, QIcon>;
    }();
    return *cache;
}

QString Folder()
{
    return FolderOverride().isEmpty() ? Folders::Resources() : FolderOverride();
}

// The picture in the resources folder's file, null when it cannot be read.
// It is taken at its pixel size: the reader would mark a copy from an "@2x"
// file as one for a device pixel ratio of 2, and an icon that chooses by
// those marks paints a screen between two of them (1.5) from the smallest
// copy made larger, where by pixel size alone it takes the next larger copy
// made smaller.
QPixmap Read(const QString& fileName)
{
    const QString folder = Folder();
    QPixmap picture;
    if (folder.isEmpty() || !picture.load(QDir(folder).filePath(fileName), "PNG"))
        return {};
    picture.setDevicePixelRatio(1);
    return picture;
}

QIcon Picture(const QString& fileName)
{
    auto& cache = Cache();
    const auto found = cache.constFind(fileName);
    if (found != cache.constEnd())
        return found.value();

    // The file of the picture's own size makes the picture; a sharper copy
    // that cannot be read only leaves its screens to the others.
    QIcon picture;
    for (const int scale : IconScales::kScales) {
        const QPixmap copy = Read(IconScales::FileAt(fileName, scale));
        if (copy.isNull() && scale == 1)
            return {};
        if (!copy.isNull())
            picture.addPixmap(copy);
    }
    cache.insert(fileName, picture);
    return picture;
}

} // namespace

QIcon add24()
{
    return Picture(QStringLiteral("118.png"));
}
QIcon remove24()
{
    return Picture(QStringLiteral("116.png"));
}
QIcon stop24()
{
    return Picture(QStringLiteral("110.png"));
}
QIcon folder24()
{
    return Picture(QStringLiteral("107.png"));
}
QIcon refresh24()
{
    return Picture(QStringLiteral("61.png"));
}
QIcon undo24()
{
    return Picture(QStringLiteral("78.png"));
}
QIcon launch24()
{
    return Picture(QStringLiteral("98.png"));
}
QIcon clipboard24()
{
    return Picture(QStringLiteral("38.png"));
}
QIcon reset24()
{
    return Picture(QStringLiteral("100.png"));
}
QIcon edit24()
{
    return Picture(QStringLiteral("1.png"));
}
QIcon error48()
{
    return Picture(QStringLiteral("10.png"));
}
QIcon info48()
{
    return Picture(QStringLiteral("2.png"));
}
QIcon questionmark48()
{
    return Picture(QStringLiteral("30.png"));
}
QIcon App48()
{
    return Picture(QStringLiteral("App48.png"));
}
QIcon Clear24()
{
    return Picture(QStringLiteral("11.png"));
}
QIcon Prefs24()
{
    return Picture(QStringLiteral("121.png"));
}
QIcon Prefs48()
{
    return Picture(QStringLiteral("1211.png"));
}
QIcon Quit24()
{
    return Picture(QStringLiteral("48.png"));
}

QIcon Application()
{
    QIcon icon;
    if (Folder().isEmpty())
        return icon;
    const QStringList sizes = QDir(Folder()).entryList({QStringLiteral("tessivar-rename-*.png")},
                                                       QDir::Files);
    for (const QString& file : sizes) {
        const QPixmap picture = Read(file);
        if (!picture.isNull())
            icon.addPixmap(picture);
    }
    return icon;
}

void SetFolder(const QString& folder)
{
    FolderOverride() = folder;
    Cache().clear();
}

} // namespace Icons
