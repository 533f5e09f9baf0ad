// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Folders.h"

#include "support/PathBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace Folders {
namespace {

QString& ResourcesOverride()
{
    // Made on first use and shared by Resources() and SetResources(); while it is empty, the
    // normal lookup runs.
    static QString folder;
    return folder;
}

QString AsFolder(const QString& path)
{
    // An empty path stays empty: with a "/" added, "no such folder" would turn into the root
    // folder.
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
    // mkpath also makes missing parent folders, and succeeds when the folder is already there.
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
    // cleanPath takes out the ".." by text alone, so "/usr/bin/../share" becomes "/usr/share"
    // without a look at the disk. It leaves no "/" at the end, which AsFolder puts back.
    return AsFolder(
        QDir::cleanPath(programFolder + QStringLiteral("/../") + QStringLiteral(TESSIVAR_SHARE_DIR)));
}

void SetResources(const QString& folder)
{
    ResourcesOverride() = AsFolder(folder);
}

QString Current()
{
    QByteArray path(256, Qt::Uninitialized);
    // ERANGE means the buffer is too small, so it doubles (256, 512, 1024) until the path fits.
    // Any other error ends the search.
    while (::getcwd(path.data(), size_t(path.size())) == nullptr) {
        if (errno != ERANGE)
            return {};
        path.resize(path.size() * 2);
    }
    // The bytes after the terminating NUL were never set, so the array is cut there before it is
    // decoded.
    path.truncate(qsizetype(qstrlen(path.constData())));
    // A folder that was removed is told as "(unreachable)/...", no path.
    if (!path.startsWith('/'))
        return {};
    return AsFolder(PathBytes::Decode(path));
}

QString ExecutableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace Folders
