// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Icons.h"

#include "support/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace Icons {
namespace {

QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// One cache entry per file name. The pixmaps are dropped while the
// application object still exists, never by static destruction after it.
QHash<QString, QPixmap>& Cache()
{
    static QHash<QString, QPixmap>* cache = [] {
        qAddPostRoutine([] { Cache().clear(); });
        return new QHash<QString, QPixmap>;
    }();
    return *cache;
}

QString Folder()
{
    return FolderOverride().isEmpty() ? Folders::Resources() : FolderOverride();
}

QPixmap Picture(const QString& fileName)
{
    auto& cache = Cache();
    const auto found = cache.constFind(fileName);
    if (found != cache.constEnd())
        return found.value();

    const QString folder = Folder();
    if (folder.isEmpty())
        return {};
    QPixmap picture;
    if (!picture.load(QDir(folder).filePath(fileName), "PNG"))
        return {};
    cache.insert(fileName, picture);
    return picture;
}

} // namespace

QPixmap add24()
{
    return Picture(QStringLiteral("118.png"));
}
QPixmap remove24()
{
    return Picture(QStringLiteral("116.png"));
}
QPixmap stop24()
{
    return Picture(QStringLiteral("110.png"));
}
QPixmap folder24()
{
    return Picture(QStringLiteral("107.png"));
}
QPixmap refresh24()
{
    return Picture(QStringLiteral("61.png"));
}
QPixmap undo24()
{
    return Picture(QStringLiteral("78.png"));
}
QPixmap launch24()
{
    return Picture(QStringLiteral("98.png"));
}
QPixmap clipboard24()
{
    return Picture(QStringLiteral("38.png"));
}
QPixmap reset24()
{
    return Picture(QStringLiteral("100.png"));
}
QPixmap edit24()
{
    return Picture(QStringLiteral("1.png"));
}
QPixmap error48()
{
    return Picture(QStringLiteral("10.png"));
}
QPixmap info48()
{
    return Picture(QStringLiteral("2.png"));
}
QPixmap questionmark48()
{
    return Picture(QStringLiteral("30.png"));
}
QPixmap App48()
{
    return Picture(QStringLiteral("App48.png"));
}
QPixmap Clear24()
{
    return Picture(QStringLiteral("11.png"));
}
QPixmap Prefs24()
{
    return Picture(QStringLiteral("121.png"));
}
QPixmap Prefs48()
{
    return Picture(QStringLiteral("1211.png"));
}
QPixmap Quit24()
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
        const QPixmap picture = Picture(file);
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
