// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The desktop's services: the file manager, the default applications and
// other programs. Whoever needs them is handed them, so that tests can put a
// double in their place.
class IDesktop
{
public:
    virtual ~IDesktop() = default;

    // Opens a file, folder, web or mailto URL with its default application.
    virtual bool OpenUrl(const QUrl& url) = 0;

    // Whether the desktop has an application, other than this program, to
    // open the file or folder at path: OpenUrl hands a file over without
    // knowing, and nothing shows when none takes it. A desktop that cannot
    // tell answers yes.
    virtual bool HasApplicationFor(const QString& path);

    // Asks the file manager to show and select one item
    // (org.freedesktop.FileManager1.ShowItems); false when nothing answered.
    virtual bool ShowItem(const QString& path) = 0;

    // The full path of a program found on PATH, or "".
    virtual QString FindProgram(const QString& name) = 0;

    // Starts a program with an argument list, never through a shell.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
};

// The desktop's own services: the session bus's file manager, the desktop's
// default applications, the programs on PATH.
class SystemDesktop final : public IDesktop
{
public:
    // One for every caller: the services keep no state.
    static IDesktop& Instance();

    bool OpenUrl(const QUrl& url) override;
    bool HasApplicationFor(const QString& path) override;
    bool ShowItem(const QString& path) override;
    QString FindProgram(const QString& name) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
};

// The file URL of a path (a PathBytes text). A name that is not valid UTF-8
// keeps its own bytes, percent-encoded, where QUrl would write U+FFFD.
QUrl LocalFileUrl(const QString& path);

// Opens the file or folder at path (a PathBytes text) with its default
// application; false when the desktop has none for it or could not start it.
bool OpenWithApplication(IDesktop& desktop, const QString& path);
