// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Folders {
namespace {

QString& ResourcesOverride()
{
    static QString folder;
    return folder;
}

QString AsFolder(const QString& path)
{
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

} // namespace

QString Documents()
{
    return AsFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

bool EnsureDocuments()
{
    const QString folder = Documents();
    return !folder.isEmpty() && QDir().mkpath(folder);
}

QString Preferences()
{
    return AsFolder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString Resources()
{
    if (!ResourcesOverride().isEmpty())
        return ResourcesOverride();
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString beside = programFolder + QStringLiteral("/Resources");
    if (QFileInfo(beside).isDir())
        return AsFolder(beside);
    return AsFolder(QDir::cleanPath(programFolder + QStringLiteral("/../")
                                    + QStringLiteral(TESSIVAR_SHARE_DIR)));
}

void SetResources(const QString& folder)
{
    ResourcesOverride() = AsFolder(folder);
}

QString ExecutableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace Folders
