// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupPrefs.h"

#include "support/Folders.h"
#include "support/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

namespace SupPrefs {
namespace {

// Where the preferences file lies, whether or not it exists; "" when the
// system gives no config folder.
QString PrefsPath()
{
    const QString folder = Folders::Preferences();
    if (folder.isEmpty())
        return {};
    return folder + PrefsNameFor(Folders::ExecutableName());
}

} // namespace

QString PrefsNameFor(const QString& executableName)
{
    QString name = executableName;
    name.remove(QStringLiteral(".EXE"));
    name.remove(QStringLiteral(".exe"));
    name.remove(QStringLiteral(".Debug"));
    return name + QStringLiteral(".prefs");
}

QString GetPref(const QString& key)
{
    return SettingsFile::Read(PrefsPath(), key);
}

SaveResult PutPref(const QString& key, const QString& value)
{
    return PutPrefs({{key, value}});
}

SaveResult PutPrefs(const QList<SettingsFile::Entry>& entries)
{
    const QString path = PrefsPath();
    if (path.isEmpty())
        return SaveResult::Done();
    // A fresh home may not have its config folder yet; one made here is the
    // user's own (0700), as the XDG base directory rules ask.
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).path());
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return SettingsFile::WriteValues(path, entries);
}

QString PrefFileName()
{
    const QString path = PrefsPath();
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace SupPrefs
