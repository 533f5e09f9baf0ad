// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MimeApps.h"

#include "support/FileStatus.h"
#include "support/PathBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

namespace MimeApps {
namespace {

// The groups of an ini-like file of the desktop: group -> key -> value.
using Groups = QHash<QString, QHash<QString, QString>>;

// A file that cannot be opened gives an empty result, so a missing list or cache simply adds no
// entries. When a key occurs twice in a group, the later value wins.
Groups ReadGroups(const QString& path)
{
    Groups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // The split is at the first "=", so "Exec=run a=b" gives the key "Exec" and the value "run
        // a=b". A line without "=", or with nothing before it, is dropped.
        if (equals > 0)
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

QStringList Entries(const Groups& groups, const QString& group, const QString& type)
{
    // A missing group or key gives an empty list. The usual closing ";" adds no entry:
    // "a.desktop;b.desktop;" gives two ids.
    return groups.value(group).value(type).split(u';', Qt::SkipEmptyParts);
}

// The folders that hold the desktop entries, the user's first.
QStringList ApplicationFolders()
{
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(QDir(data).filePath(QStringLiteral("applications")));
    return folders;
}

// The mimeapps.list files, the user's first.
QStringList ListFiles(const QStringList& applicationFolders)
{
    QStringList files;
    for (const QString& config : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files.append(QDir(config).filePath(QStringLiteral("mimeapps.list")));
    for (const QString& folder : applicationFolders)
        files.append(QDir(folder).filePath(QStringLiteral("mimeapps.list")));
    return files;
}

// The file of the desktop entry id below folder: a file in a subfolder has
// the subfolder's name and a "-" before its own in its id, so "kde-okular.
// desktop" may lie at "kde/okular.desktop". "" when there is none.
QString EntryFile(const QString& folder, const QString& id)
{
    const QString path = QDir(folder).filePath(id);
    if (QFileInfo(path).isFile())
        return path;
    // Any "-" may stand for a folder boundary, so each is tried from the left: "a-b-c.desktop" is
    // looked for as "b-c.desktop" in "a", then as "c.desktop" in "a-b". Each recursive call gets a
    // shorter id, so the search ends.
    for (qsizetype dash = id.indexOf(u'-'); dash > 0; dash = id.indexOf(u'-', dash + 1)) {
        const QString subfolder = QDir(folder).filePath(id.left(dash));
        if (!FileStatus::IsFolder(subfolder))
            continue;
        const QString found = EntryFile(subfolder, id.mid(dash + 1));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// The ids of the desktop entries below folder, subfolders included.
QStringList EntryIds(const QString& folder)
{
    QStringList ids;
    QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    // The reverse of EntryFile: "kde/okular.desktop" below folder becomes the id
    // "kde-okular.desktop".
    while (entries.hasNext())
        ids.append(QDir(folder).relativeFilePath(entries.next()).replace(u'/', u'-'));
    return ids;
}

// Answers whether some usable application takes a MIME type. The lists and caches are read once,
// on construction, so that one Lookup can serve an item's type and all its ancestors; the desktop
// entries themselves are read as they are needed.
class Lookup
{
public:
    Lookup(QString ignored)
        : m_ignored(std::move(ignored))
        , m_folders(ApplicationFolders())
    {
        for (const QString& file : ListFiles(m_folders))
            m_lists.append(ReadGroups(file));
        for (const QString& folder : m_folders)
            m_caches.append(ReadGroups(QDir(folder).filePath(QStringLiteral("mimeinfo.cache"))));
    }

    // Goes from the cheapest source to the dearest: the mimeapps.list files, the caches, then
    // every desktop entry on disk. The first usable entry ends the search.
    bool ForType(const QString& type)
    {
        // Grows from list to list, the user's first. A removal therefore holds for its own list,
        // since it is read before that list's additions, and for later lists, the caches and the
        // entries on disk, but not for an earlier list.
        QSet<QString> removed;
        for (const Groups& list : std::as_const(m_lists)) {
            for (const QString& entry : Entries(list, QStringLiteral("Removed Associations"), type))
                removed.insert(entry);
            for (const char* group : {"Default Applications", "Added Associations"}) {
                for (const QString& entry : Entries(list, QString::fromLatin1(group), type)) {
                    if (Usable(entry, removed))
                        return true;
                }
            }
        }
        for (const Groups& cache : std::as_const(m_caches)) {
            for (const QString& entry : Entries(cache, QStringLiteral("MIME Cache"), type)) {
                if (Usable(entry, removed))
                    return true;
            }
        }
        // An entry the caches do not know yet names its types itself.
        for (const QString& folder : std::as_const(m_folders)) {
            for (const QString& entry : EntryIds(folder)) {
                // Usable comes first, so the types of a removed or hidden entry are not read. The
                // id has to go back through EntryFile because its "-" may stand for a subfolder.
                if (Usable(entry, removed) && Types(EntryFile(folder, entry)).contains(type))
                    return true;
            }
        }
        return false;
    }

private:
    bool Usable(const QString& entry, const QSet<QString>& removed)
    {
        if (entry == m_ignored || removed.contains(entry))
            return false;
        // The first folder that has the entry decides. A user's copy with Hidden=true thus masks a
        // system entry of the same id, and an id that a list or cache still names but no folder
        // holds does not count.
        for (const QString& folder : std::as_const(m_folders)) {
            const QString path = EntryFile(folder, entry);
            if (!path.isEmpty())
                return ReadGroups(path).value(QStringLiteral("Desktop Entry")).value(QStringLiteral("Hidden"))
                       != u"true";
        }
        return false;
    }

    QStringList Types(const QString& entryPath)
    {
        // The search goes by key and not by value, so an entry without any MimeType is remembered
        // too. Without this store, every entry file would be parsed again for each ancestor type.
        const auto found = m_types.constFind(entryPath);
        if (found != m_types.constEnd())
            return found.value();
        const QStringList types = ReadGroups(entryPath)
                                      .value(QStringLiteral("Desktop Entry"))
                                      .value(QStringLiteral("MimeType"))
                                      .split(u';', Qt::SkipEmptyParts);
        m_types.insert(entryPath, types);
        return types;
    }

    QString m_ignored;
    QStringList m_folders;
    QList<Groups> m_lists;
    QList<Groups> m_caches;
    QHash<QString, QStringList> m_types;
};

// The item's type from its bytes on disk where it can be read, else from its
// name; a folder is an inode/directory.
QMimeType TypeOf(const QString& path)
{
    const QMimeDatabase database;
    // Folders are settled before the open below, which would succeed on a folder but give no
    // content to judge by.
    if (FileStatus::IsFolder(path))
        return database.mimeTypeForName(QStringLiteral("inode/directory"));
    const QByteArray bytes = PathBytes::EncodeLossy(path);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // The path's own bytes are used, so a name that is not valid UTF-8 is still reached.
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer.
    const int descriptor = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QFile content;
    // AutoCloseHandle gives the descriptor to content, which closes it on return; nothing else
    // here does.
    content.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return database.mimeTypeForFileNameAndData(name, &content);
}

} // namespace

bool HasApplication(const QString& path, const QString& ignored)
{
    const QMimeType type = TypeOf(path);
    QStringList types{type.name()};
    // An application for a more general type counts as well: an editor that names only text/plain
    // can take a C++ source file. The item's own type stays first, so the ancestors are asked only
    // when it finds nothing.
    types += type.allAncestors();
    Lookup lookup(ignored);
    for (const QString& name : types) {
        if (lookup.ForType(name))
            return true;
    }
    return false;
}

} // namespace MimeApps
