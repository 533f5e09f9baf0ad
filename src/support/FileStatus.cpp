// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileStatus.h"

#include "support/PathBytes.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileStatus {
namespace {

// The bytes of a path, or nothing when the text names no bytes or holds a
// NUL, which would end the path early and name another item.
std::optional<QByteArray> BytesOf(const QString& path)
{
    std::optional<QByteArray> bytes = PathBytes::Encode(path);
    if (!bytes || bytes->isEmpty() || bytes->contains('\0'))
        return std::nullopt;
    return bytes;
}

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Fills in the kind of the entry found in the open folder, and unless
// kindOnly its size and date; false when the entry went meanwhile. An entry
// the system will not tell more of (a folder that may be listed but not
// entered) keeps the kind its listing gives.
bool Look(int folder, const dirent& found, bool kindOnly, Entry* entry)
{
    if (kindOnly && found.d_type != DT_UNKNOWN && found.d_type != DT_LNK) {
        entry->folder = found.d_type == DT_DIR;
        return true;
    }
    struct stat item;
    if (::fstatat(folder, found.d_name, &item, AT_SYMLINK_NOFOLLOW) != 0) {
        entry->folder = found.d_type == DT_DIR;
        return errno != ENOENT;
    }
    if (S_ISLNK(item.st_mode)) {
        struct stat target;
        if (::fstatat(folder, found.d_name, &target, 0) == 0)
            item = target;
    }
    entry->folder = S_ISDIR(item.st_mode);
    if (!kindOnly) {
        entry->size = qint64(item.st_size);
        entry->modified = qint64(item.st_mtim.tv_sec) * 1000 + qint64(item.st_mtim.tv_nsec) / 1000000;
    }
    return true;
}

} // namespace

bool IsFolder(const QString& path)
{
    const std::optional<QByteArray> bytes = BytesOf(path);
    struct stat item;
    return bytes && ::stat(bytes->constData(), &item) == 0 && S_ISDIR(item.st_mode);
}

std::optional<std::vector<Entry>> List(const QString& folder, ListOptions options)
{
    const std::optional<QByteArray> bytes = BytesOf(folder);
    if (!bytes)
        return std::nullopt;
    const int descriptor = ::open(bytes->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    DIR* listing = ::fdopendir(descriptor);
    if (listing == nullptr) {
        ::close(descriptor);
        return std::nullopt;
    }
    std::vector<Entry> entries;
    while (const dirent* found = ::readdir(listing)) {
        if (IsDotOrDotDot(found->d_name) || (found->d_name[0] == '.' && !options.hidden))
            continue;
        Entry entry;
        if (!Look(descriptor, *found, options.foldersOnly, &entry) || (options.foldersOnly && !entry.folder))
            continue;
        entry.name = PathBytes::Decode(found->d_name);
        entries.push_back(std::move(entry));
    }
    ::closedir(listing);
    return entries;
}

} // namespace FileStatus
