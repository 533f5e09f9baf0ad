// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pictures/Icons.h"

#include "app/pictures/IconScales.h"
#include "app/pictures/PictureFiles.h"
#include "support/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace Icons {
namespace {

// Empty means no override is set, which Folder() turns into the resources folder.
QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// One cache entry per file name. The pictures are dropped while the
// application object still exists, never by static destruction after it.
QHash<QString, QIcon>& Cache()
{
    // The hash is allocated once and never deleted; the routine registered along with it only
    // empties it.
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

// The cache key is the bare file name without its folder, so a change of folder has to clear the
// cache.
QIcon Picture(const QString& fileName)
{
    auto& cache = Cache();
    const auto found = cache.constFind(fileName);
    if (found != cache.constEnd())
        return found.value();

    // The file of the picture's own size makes the picture; a sharper copy
    // that cannot be read only leaves its screens to the others.
    const QString folder = Folder();
    // With an empty folder, QDir would look the name up in the working directory.
    if (folder.isEmpty())
        return {};
    QStringList sharper;
    for (const int scale : IconScales::kScales) {
        if (scale > 1)
            sharper.append(QDir(folder).filePath(IconScales::FileAt(fileName, scale)));
    }
    const QIcon picture = PictureFiles::Icon(QDir(folder).filePath(fileName), sharper);
    // A null picture, once stored, would be found by the lookup above and the file never tried
    // again.
    if (!picture.isNull())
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
// Has a file of its own, not the one of Prefs24 enlarged.
QIcon Prefs48()
{
    return Picture(QStringLiteral("1211.png"));
}
QIcon Quit24()
{
    return Picture(QStringLiteral("48.png"));
}

// Bypasses the cache: each call lists the folder again and builds a new icon.
QIcon Application()
{
    if (Folder().isEmpty())
        return {};
    const QDir folder(Folder());
    QStringList sizes;
    // The listing's order does not matter, even with 128 ahead of 16, since the icon engine sorts
    // its copies by area.
    for (const QString& file : folder.entryList({QStringLiteral("tessivar-rename-*.png")}, QDir::Files))
        sizes.append(folder.filePath(file));
    return PictureFiles::Icon(sizes);
}

void SetFolder(const QString& folder)
{
    FolderOverride() = folder;
    // Icons handed out earlier are copies and keep the old folder's pictures.
    Cache().clear();
}

} // namespace Icons
