// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Places.h"

#include "support/FileStatus.h"
#include "support/Folders.h"
#include "support/PathBytes.h"
#include "support/SupMisc.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace Places {
namespace {

const QString kSystemMountTable = QStringLiteral("/proc/self/mountinfo");
// In the config folder; GTK 4 keeps its bookmarks there too.
const QString kBookmarksFile = QStringLiteral("gtk-3.0/bookmarks");

QString& MountTableOverride()
{
    static QString path;
    return path;
}

// Calls visit with each line of text, without its line break.
template <typename Visit>
void ForEachLine(QByteArrayView text, Visit visit)
{
    while (!text.isEmpty()) {
        qsizetype end = text.indexOf('\n');
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        visit(line);
        text = text.sliced(std::min(end + 1, text.size()));
    }
}

// The bytes of a path without the trailing "/" a folder may be written with.
QByteArrayView WithoutTrailingSlash(QByteArrayView path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// A place named after the last component of its path, as shown.
Place NamedAfterFolder(QByteArrayView path, Place::Kind kind)
{
    const QString text = PathBytes::Decode(path);
    const QString name = text == u"/" ? text : SupMisc::GetFileName(text);
    return {PathBytes::Display(name), text, kind};
}

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The bytes a URI's path stands for; nothing for a broken escape, a NUL or a
// fragment, which no local path carries.
std::optional<QByteArray> Unpercented(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '#')
            return std::nullopt;
        if (text[i] == '%' && (i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2])))
            return std::nullopt;
    }
    QByteArray bytes = QByteArray::fromPercentEncoding(text.toByteArray());
    if (bytes.contains('\0'))
        return std::nullopt;
    return bytes;
}

bool SameAscii(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

// The local path of a "file:" URI, with an empty host or "localhost".
std::optional<QByteArray> LocalPath(QByteArrayView uri)
{
    const QByteArrayView scheme("file://");
    if (uri.size() <= scheme.size() || !SameAscii(uri.first(scheme.size()), scheme))
        return std::nullopt;
    uri = uri.sliced(scheme.size());
    const qsizetype pathStart = uri.indexOf('/');
    if (pathStart < 0)
        return std::nullopt;
    const QByteArrayView host = uri.first(pathStart);
    if (!host.isEmpty() && !SameAscii(host, "localhost"))
        return std::nullopt;
    return Unpercented(uri.sliced(pathStart));
}

// The bytes of a mount table field: a blank, a tab, a line break or a
// backslash in a path is written as "\" and three octal digits.
QByteArray Unescaped(QByteArrayView field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2])
            && octal(field[i + 3])) {
            bytes.append(char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
            continue;
        }
        bytes.append(field[i]);
    }
    return bytes;
}

// The fifth field of a mount table line, its mount point, as written.
QByteArrayView MountPointField(QByteArrayView line)
{
    for (int field = 0; field < 4; ++field) {
        const qsizetype blank = line.indexOf(' ');
        if (blank < 0)
            return {};
        line = line.sliced(blank + 1);
    }
    const qsizetype blank = line.indexOf(' ');
    return blank < 0 ? line : line.first(blank);
}

bool IsUnder(QByteArrayView path, QByteArrayView root)
{
    return path.size() > root.size() && path.startsWith(root) && path[root.size()] == '/';
}

bool IsRemovableMount(QByteArrayView path, QByteArrayView user)
{
    for (const QByteArrayView root : {QByteArrayView("/media"), QByteArrayView("/mnt")}) {
        if (path == root || IsUnder(path, root))
            return true;
    }
    return !user.isEmpty() && !user.contains('/') && IsUnder(path, QByteArray("/run/media/").append(user));
}

// The name of the user the program runs as; "" when the system has none.
QByteArray UserName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? qsizetype(size) : 16384, Qt::Uninitialized);
    passwd entry;
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found)
        return {};
    return QByteArray(found->pw_name);
}

QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

QString Home()
{
    const QString home = PathBytes::Decode(qgetenv("HOME"));
    return home.startsWith(u'/') && FileStatus::IsFolder(home) ? QDir::cleanPath(home) : QStringLiteral("/");
}

std::vector<Place> Standard()
{
    const QString home = Home();
    std::vector<Place> places{{QStringLiteral("Home"), home, Place::Kind::Home}};
    const std::pair<QStandardPaths::StandardLocation, QString> folders[] = {
        {QStandardPaths::DesktopLocation, QStringLiteral("Desktop")},
        {QStandardPaths::DocumentsLocation, QStringLiteral("Documents")},
        {QStandardPaths::DownloadLocation, QStringLiteral("Downloads")},
    };
    // The toolkit reads HOME as UTF-8 text and gives the user's folders
    // below that text: under a home whose name is not, they lie below its
    // exact bytes.
    const QString homeText = QDir::homePath();
    const bool homeAsText = PathBytes::Display(home) == homeText;
    for (const auto& [location, label] : folders) {
        const QString written = QStandardPaths::writableLocation(location);
        if (written.isEmpty())
            continue;
        QString path = QDir::cleanPath(written);
        if (homeAsText && (path == homeText || path.startsWith(homeText + u'/')))
            path = home + path.sliced(homeText.size());
        const bool known = std::any_of(places.begin(), places.end(),
                                       [&](const Place& place) { return place.path == path; });
        if (!known && FileStatus::IsFolder(path))
            places.push_back({label, path, Place::Kind::Standard});
    }
    return places;
}

std::vector<Place> ParseBookmarks(QByteArrayView text)
{
    std::vector<Place> places;
    ForEachLine(text, [&](QByteArrayView line) {
        const qsizetype blank = line.indexOf(' ');
        const std::optional<QByteArray> path = LocalPath(blank < 0 ? line : line.first(blank));
        if (!path)
            return;
        Place place = NamedAfterFolder(WithoutTrailingSlash(*path), Place::Kind::Bookmark);
        const QByteArrayView label = blank < 0 ? QByteArrayView() : line.sliced(blank + 1);
        if (!label.isEmpty())
            place.label = QString::fromUtf8(label);
        places.push_back(std::move(place));
    });
    return places;
}

std::vector<Place> ParseVolumes(QByteArrayView table, QByteArrayView user)
{
    std::vector<Place> places;
    QSet<QByteArray> seen;
    ForEachLine(table, [&](QByteArrayView line) {
        const QByteArray path = Unescaped(MountPointField(line));
        if (!IsRemovableMount(path, user) || seen.contains(path))
            return;
        seen.insert(path);
        places.push_back(NamedAfterFolder(path, Place::Kind::Volume));
    });
    return places;
}

std::vector<Place> All()
{
    std::vector<Place> places = Standard();
    const QString config = Folders::Preferences();
    const QByteArray bookmarks = config.isEmpty() ? QByteArray() : ReadWhole(config + kBookmarksFile);
    for (Place& place : ParseBookmarks(bookmarks)) {
        if (FileStatus::IsFolder(place.path))
            places.push_back(std::move(place));
    }
    const QString table = MountTableOverride().isEmpty() ? kSystemMountTable : MountTableOverride();
    for (Place& place : ParseVolumes(ReadWhole(table), UserName()))
        places.push_back(std::move(place));
    return places;
}

void SetMountTable(const QString& path)
{
    MountTableOverride() = path;
}

} // namespace Places
