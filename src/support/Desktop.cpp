// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Desktop.h"

#include "support/MimeApps.h"
#include "support/PathBytes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kFileManagerInterface = QStringLiteral("org.freedesktop.FileManager1");

} // namespace

IDesktop& SystemDesktop::Instance()
{
    static SystemDesktop desktop;
    return desktop;
}

bool SystemDesktop::OpenUrl(const QUrl& url)
{
    // True means only that the URL was handed over, which is why OpenWithApplication asks
    // HasApplicationFor first.
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

bool SystemDesktop::ShowItem(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath,
                                                       kFileManagerInterface, QStringLiteral("ShowItems"));
    // The file manager is another process with its own working folder, so a relative path is
    // resolved here, against ours. A path that starts with "/" goes on unchanged.
    const QString absolute = path.startsWith(u'/') ? path : QFileInfo(path).absoluteFilePath();
    const QString uri = LocalFileUrl(absolute).toString(QUrl::FullyEncoded);
    // The second argument is the startup notification id; the file manager
    // raises its window without one.
    call << QStringList{uri} << QString();
    // The call waits for the answer or for the bus's time limit. An error, such as no service
    // owning the name, comes back as a message of another type and so gives false.
    return bus.call(call, QDBus::Block).type() == QDBusMessage::ReplyMessage;
}

bool SystemDesktop::HasApplicationFor(const QString& path)
{
    const QString own = QGuiApplication::desktopFileName();
    // Entry ids in the desktop's lists carry the suffix, so an own name "abc" is passed as
    // "abc.desktop" to be left out of the search. Without an own name nothing is left out.
    return MimeApps::HasApplication(path, own.isEmpty() ? QString() : own + QStringLiteral(".desktop"));
}

QString SystemDesktop::FindProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

bool SystemDesktop::StartProgram(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return false;
    // A started program is on its own: it reads nothing of ours and writes
    // nothing into our terminal.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Detached, the program outlives this local QProcess, whose destructor would otherwise kill
    // it. The redirections above need this member call, as they are set on the object.
    return process.startDetached();
}

bool IDesktop::HasApplicationFor(const QString&)
{
    // With this default, OpenWithApplication goes straight on to OpenUrl and its answer alone
    // decides.
    return true;
}

QUrl LocalFileUrl(const QString& path)
{
    if (!PathBytes::HasEscapedBytes(path))
        return QUrl::fromLocalFile(path);
    return QUrl(QStringLiteral("file://")
                + QString::fromLatin1(PathBytes::EncodeLossy(path).toPercentEncoding("/")));
}

bool OpenWithApplication(IDesktop& desktop, const QString& path)
{
    return desktop.HasApplicationFor(path) && desktop.OpenUrl(LocalFileUrl(path));
}
