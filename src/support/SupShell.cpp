// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupShell.h"

#include "support/Desktop.h"
#include "support/FileStatus.h"
#include "support/Folders.h"
#include "support/PathBytes.h"
#include "support/SupMisc.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <array>
#include <optional>

#include <sys/stat.h>

namespace SupShell {
namespace {

const QString kFileMissing = QStringLiteral("The file does not exist.");
const QString kFileNotShown = QStringLiteral("Unable to display file in the file manager.");
const QString kFolderNotShown = QStringLiteral("Unable to display the folder in the file manager.");
const QString kManualMissing = QStringLiteral("Help manual was not found, it is missing from the resources.");
const QString kManualNotOpened = QStringLiteral("Unable to open the help manual.");
const QString kManualName = QStringLiteral("manual.pdf");

// The PDF viewers that take the place of a preview application, in order of
// preference.
const std::array<QString, 7> kViewers = {
    QStringLiteral("evince"),  QStringLiteral("okular"),   QStringLiteral("atril"),
    QStringLiteral("xreader"), QStringLiteral("qpdfview"), QStringLiteral("mupdf"),
    QStringLiteral("zathura"),
};

// A path stands for an item only when it is absolute: a relative one would
// name whatever lies below the current folder.
QString Cleaned(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return QDir::cleanPath(path);
}

// The item at path, a link followed; nothing when there is none. Paths are
// looked up by their bytes: the toolkit's file classes cannot reach a name
// that is not valid UTF-8.
std::optional<struct stat> Followed(const QString& path)
{
    struct stat item;
    if (::stat(PathBytes::EncodeLossy(path).constData(), &item) != 0)
        return std::nullopt;
    return item;
}

// A symbolic link stands for the item it points to.
QString Target(const QString& path)
{
    struct stat item;
    if (::lstat(PathBytes::EncodeLossy(path).constData(), &item) == 0 && S_ISLNK(item.st_mode))
        return PathBytes::Resolved(path).value_or(path);
    return path;
}

// The file manager shows and selects the item; when none answers, the folder
// that holds the item opens in the default application.
bool Reveal(IDesktop& desktop, const QString& item)
{
    return desktop.ShowItem(item) || desktop.OpenUrl(LocalFileUrl(SupMisc::HoldingFolder(item)));
}

} // namespace

QString ShowFileInFinder(IDesktop& desktop, const QString& path, bool showErrors)
{
    const QString cleaned = Cleaned(path);
    if (cleaned.isEmpty() || !Followed(cleaned))
        return showErrors ? kFileMissing : QString();
    if (Reveal(desktop, Target(cleaned)))
        return {};
    return showErrors ? kFileNotShown : QString();
}

QString ShowFolderInFinder(IDesktop& desktop, const QString& path, bool showErrors)
{
    const QString cleaned = Cleaned(path);
    if (cleaned.isEmpty())
        return {};
    if (!FileStatus::IsFolder(SupMisc::HoldingFolder(cleaned)))
        return {};
    if (Reveal(desktop, Target(cleaned)))
        return {};
    return showErrors ? kFolderNotShown : QString();
}

bool OpenWithPreview(IDesktop& desktop, const QString& document)
{
    if (document.isEmpty())
        return false;
    // An absolute path cannot be taken for an option by the viewer.
    const QString file = QFileInfo(document).absoluteFilePath();
    for (const QString& viewer : kViewers) {
        const QString program = desktop.FindProgram(viewer);
        if (program.isEmpty())
            continue;
        if (desktop.StartProgram(program, {file}))
            return true;
        break;
    }
    return desktop.OpenUrl(QUrl::fromLocalFile(file));
}

QString OpenHelpManual(IDesktop& desktop)
{
    const QString folder = Folders::Resources();
    if (folder.isEmpty() || !FileStatus::IsFolder(folder))
        return kManualNotOpened;
    const QFileInfo manual(QDir(folder).filePath(kManualName));
    if (!manual.isFile())
        return kManualMissing;
    if (!OpenWithPreview(desktop, manual.absoluteFilePath()))
        return kManualNotOpened;
    return {};
}

} // namespace SupShell
