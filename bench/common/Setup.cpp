// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Setup.h"

#include <QDir>
#include <QFile>

namespace Bench {

// Prepares the environment variables and folders that keep benchmark runs off the display and out
// of the user's own files. UseOffscreenUnlessSet and PrivateHome change this process, while the
// other two serve a child process: MakeLaunchHome fills a temporary home, and
// ProbedLaunchEnvironment points a copy of the environment at the same folders.
void UseOffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

PrivateHome::PrivateHome()
    : m_dir(QDir::tempPath() + QStringLiteral("/tessivar-bench-home-XXXXXX"))
{
    // Without a folder the environment stays as it was, so callers have to check IsValid().
    if (!m_dir.isValid())
        return;
    const QByteArray home = QFile::encodeName(m_dir.path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    // An inherited value could lead out of the private home.
    qunsetenv("XDG_DOCUMENTS_DIR");
}

bool MakeLaunchHome(const QTemporaryDir& home, bool keepList)
{
    // mkdir fails when the folder is already there, so a home can be prepared just once. The
    // runtime folder is open to its owner alone.
    if (!home.isValid() || !QDir().mkpath(home.filePath(QStringLiteral(".config")))
        || !QDir().mkdir(home.filePath(QStringLiteral("run")),
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    QFile prefs(home.filePath(QStringLiteral(".config/tessivar-rename.prefs")));
    return prefs.open(QIODevice::WriteOnly)
           && prefs.write(keepList ? "ShowNotice=False\nSave=True\n" : "ShowNotice=False\nSave=False\n") > 0;
}

QProcessEnvironment ProbedLaunchEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSIVAR_START_PROBE"), QStringLiteral("1"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    return environment;
}

} // namespace Bench
