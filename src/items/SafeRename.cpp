// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/SafeRename.h"

#include "support/PathBytes.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include <dirent.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr unsigned NoReplaceFlag = 1; // RENAME_NOREPLACE
constexpr int TemporaryNameAttempts = 100;

int Result(int rc)
{
    return rc == 0 ? 0 : errno;
}

// A file system that does not know the no-replace flag says so with one of
// these; any other error is the rename's own.
bool FlagRefused(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// A file system without hard links (FAT, exFAT, many FUSE file systems), or
// an item that takes no more of them.
bool LinkRefused(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

int NameError(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return EINVAL;
    if (name.contains(u'/') || name.contains(QChar(u'\0')))
        return EINVAL;
    return 0;
}

// What the system calls take for name in folder: the name itself beside the
// folder's descriptor, else the whole path.
QByteArray At(const FileFolder& folder, const QByteArray& name)
{
    return folder.fd == AT_FDCWD ? folder.path + name : name;
}

// The descriptor of an opened folder, closed when the last copy of the
// folder goes.
class Descriptor
{
public:
    Descriptor(IFileOps& ops, int fd)
        : m_ops(ops)
        , m_fd(fd)
    {
    }
    ~Descriptor() { m_ops.CloseFolder(m_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

private:
    IFileOps& m_ops;
    int m_fd;
};

ItemId IdOf(const struct stat& st)
{
    return ItemId{quint64(st.st_dev), quint64(st.st_ino)};
}

// Only a folder, or a link that may stand for one, can be a step of a path.
bool MayBeOnAPath(quint32 mode)
{
    return S_ISDIR(mode) || S_ISLNK(mode);
}

// The renames of one item inside its folder, each without replacing
// anything. Every name it could not take back is noted.
class Mover
{
public:
    Mover(IFileOps& ops, const FileFolder& folder, bool isFolder)
        : m_ops(ops)
        , m_folder(folder)
        , m_isFolder(isFolder)
    {
    }

    int Move(const QByteArray& from, const QByteArray& to)
    {
        const int error = m_ops.RenameNoReplace(m_folder, from, to);
        if (!FlagRefused(error))
            return error;
        // A folder cannot be hard-linked.
        if (m_isFolder)
            return CheckedRename(from, to);
        // link() fails when to exists, which makes it the no-replace step.
        const int linked = m_ops.Link(m_folder, from, to);
        if (LinkRefused(linked))
            return CheckedRename(from, to);
        if (linked != 0)
            return linked;
        if (const int unlinked = m_ops.Unlink(m_folder, from)) {
            if (m_ops.Unlink(m_folder, to) != 0)
                m_leftBehind.append(PathBytes::Decode(m_folder.path + to));
            return unlinked;
        }
        return 0;
    }

    // For a name the file system takes to be the item's own (it ignores
    // case): a detour through a free temporary name, put back when the second
    // step fails.
    int MoveThroughTemporary(const QByteArray& from, const QByteArray& to)
    {
        for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
            const QByteArray temporary = TemporaryName();
            const int away = Move(from, temporary);
            if (away == EEXIST)
                continue;
            if (away != 0)
                return away;
            const int error = Move(temporary, to);
            if (error != 0 && Move(temporary, from) != 0)
                m_leftBehind.append(PathBytes::Decode(m_folder.path + temporary));
            return error;
        }
        return EEXIST;
    }

    QStringList LeftBehind() const { return m_leftBehind; }

private:
    // The target looked up as absent just before a plain rename, which would
    // replace it. A rename over an empty folder, or over anything on FAT and
    // exFAT, would succeed.
    int CheckedRename(const QByteArray& from, const QByteArray& to)
    {
        struct stat st;
        const int lookup = m_ops.Lstat(m_folder, to, st);
        if (lookup == 0)
            return EEXIST;
        if (lookup != ENOENT)
            return lookup;
        return m_ops.Rename(m_folder, from, to);
    }

    static QByteArray TemporaryName()
    {
        const quint64 random = QRandomGenerator::global()->generate64();
        return ".tessivar-rename-" + QByteArray::number(random, 16);
    }

    IFileOps& m_ops;
    const FileFolder& m_folder;
    bool m_isFolder;
    QStringList m_leftBehind;
};

// Whether the item found at name in folder is the item itself: the same
// file, or, on a file system that ignores case and gives each spelling its
// own inode number, a name that no entry of the folder bears as it is
// spelled. When it is another item after all, the detour's second step finds
// it taken.
bool IsTheItemItself(IFileOps& ops, const ItemLookup& item, const QByteArray& name)
{
    struct stat found;
    if (ops.Lstat(item.folder, name, found) != 0)
        return false;
    if (IdOf(found) == item.id)
        return true;
    return ops.FindEntry(item.folder, name) == ENOENT;
}

// The item at path, the folder part of its bytes made a folder by
// folderOf. A path that names no item inside a folder ("/", one ending with
// "//", one without "/") is looked up whole.
template <typename FolderOf>
ItemLookup LookUpAt(IFileOps& ops, const QString& path, FolderOf folderOf)
{
    ItemLookup item;
    const bool folderPath = path.size() > 1 && path.endsWith(u'/');
    item.path = folderPath ? path.chopped(1) : path;
    std::optional<QByteArray> bytes = PathBytes::Encode(item.path);
    // No name on disk can hold what has no bytes.
    if (!bytes || bytes->isEmpty()) {
        item.error = ENOENT;
        return item;
    }
    const qsizetype slash = bytes->lastIndexOf('/');
    if (slash < 0 || slash + 1 == bytes->size()) {
        item.name = std::move(bytes);
    } else {
        item.folder = folderOf(QByteArrayView(*bytes).first(slash + 1));
        item.name = bytes->sliced(slash + 1);
    }
    struct stat st;
    item.error = ops.Lstat(item.folder, *item.name, st);
    if (item.error != 0)
        return item;
    item.mode = st.st_mode;
    item.id = IdOf(st);
    item.isFolder = S_ISDIR(st.st_mode);
    if (folderPath && !item.isFolder)
        item.error = ENOTDIR;
    return item;
}

} // namespace

IFileOps& SystemFileOps::Instance()
{
    static SystemFileOps ops;
    return ops;
}

int SystemFileOps::RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    return Result(int(::syscall(SYS_renameat2, folder.fd, At(folder, from).constData(), folder.fd,
                                At(folder, to).constData(), NoReplaceFlag)));
}

int SystemFileOps::Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    return Result(::renameat(folder.fd, At(folder, from).constData(), folder.fd, At(folder, to).constData()));
}

int SystemFileOps::Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    return Result(
        ::linkat(folder.fd, At(folder, from).constData(), folder.fd, At(folder, to).constData(), 0));
}

int SystemFileOps::Unlink(const FileFolder& folder, const QByteArray& name)
{
    return Result(::unlinkat(folder.fd, At(folder, name).constData(), 0));
}

int SystemFileOps::Lstat(const FileFolder& folder, const QByteArray& name, struct stat& st)
{
    struct statx found;
    if (::statx(folder.fd, At(folder, name).constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC,
                STATX_TYPE | STATX_MODE | STATX_INO, &found)
        != 0)
        return errno;
    st = {};
    st.st_dev = makedev(found.stx_dev_major, found.stx_dev_minor);
    st.st_ino = found.stx_ino;
    st.st_mode = found.stx_mode;
    return 0;
}

int SystemFileOps::FindEntry(const FileFolder& folder, const QByteArray& name)
{
    const int fd = folder.fd == AT_FDCWD ? ::open(folder.path.isEmpty() ? "." : folder.path.constData(),
                                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                         : ::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int result = ENOENT;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (name == entry->d_name) {
            result = 0;
            break;
        }
    }
    if (result == ENOENT && errno != 0)
        result = errno;
    ::closedir(dir);
    return result;
}

long SystemFileOps::NameMax(const FileFolder& folder)
{
    const long max = folder.fd == AT_FDCWD ? ::pathconf(folder.path.constData(), _PC_NAME_MAX)
                                           : ::fpathconf(folder.fd, _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

int SystemFileOps::OpenFolder(const QByteArray& path, int& fd)
{
    fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? errno : 0;
}

void SystemFileOps::CloseFolder(int fd)
{
    ::close(fd);
}

bool ItemLookup::Missing() const
{
    return error == ENOENT || error == ENOTDIR;
}

ItemRenamer::ItemRenamer(IFileOps& ops)
    : m_ops(ops)
{
}

ItemLookup ItemRenamer::LookUp(const QString& path)
{
    return LookUpAt(m_ops, path, [this](QByteArrayView folder) {
        const Open* open = Folder(folder);
        return open != nullptr ? open->folder : FileFolder{folder.toByteArray()};
    });
}

RenameOutcome ItemRenamer::Rename(const ItemLookup& item, const QString& newName)
{
    const qsizetype slash = item.path.lastIndexOf(u'/');
    if (slash < 0 || NameError(QStringView(item.path).sliced(slash + 1)) != 0)
        return {EINVAL, {}, {}};
    if (const int error = NameError(newName))
        return {error, {}, {}};
    const std::optional<QByteArray> to = PathBytes::Encode(newName);
    if (!to || !item.name)
        return {EILSEQ, {}, {}};
    if (to->size() > NameMax(item.folder))
        return {ENAMETOOLONG, {}, {}};
    if (!item.Found())
        return {item.error, {}, {}};

    const QString newPath = item.path.left(slash + 1) + newName;
    const QByteArray& from = *item.name;
    if (from == *to)
        return {0, newPath, {}};

    Mover mover(m_ops, item.folder, item.isFolder);
    int error = mover.Move(from, *to);
    if (error == EEXIST && IsTheItemItself(m_ops, item, *to))
        error = mover.MoveThroughTemporary(from, *to);
    QStringList leftBehind = mover.LeftBehind();
    if (error == 0 || !leftBehind.isEmpty())
        Moved(item.folder, item.mode);
    if (error != 0) {
        // The old path is the failure's own.
        leftBehind.removeAll(item.path);
        return {error, {}, leftBehind};
    }
    return {0, newPath, {}};
}

ItemRenamer::Open* ItemRenamer::Folder(QByteArrayView path)
{
    const auto found = std::find_if(m_open.begin(), m_open.end(),
                                    [path](const Open& open) { return open.folder.path == path; });
    if (found != m_open.end()) {
        if (StillAtItsPath(*found)) {
            std::rotate(m_open.begin(), found, found + 1);
            return &m_open.front();
        }
        m_open.erase(found);
    }

    Open open;
    open.folder.path = path.toByteArray();
    if (m_ops.OpenFolder(open.folder.path, open.folder.fd) != 0)
        return nullptr;
    open.folder.keep = std::make_shared<Descriptor>(m_ops, open.folder.fd);
    struct stat identity;
    if (m_ops.Lstat(open.folder, ".", identity) != 0)
        return nullptr;
    open.identity = IdOf(identity);
    open.checked.start();
    if (m_open.size() >= size_t(OpenMax))
        m_open.pop_back();
    m_open.insert(m_open.begin(), std::move(open));
    return &m_open.front();
}

// The path may lead elsewhere since the folder was opened: another program
// may have moved the folder or one above it.
bool ItemRenamer::StillAtItsPath(Open& open)
{
    if (!open.checked.hasExpired(FolderCheckMs))
        return true;
    struct stat now;
    // A path ending with "/" is followed to the folder it leads to.
    if (m_ops.Lstat(FileFolder{}, open.folder.path, now) != 0 || IdOf(now) != open.identity)
        return false;
    open.checked.start();
    return true;
}

long ItemRenamer::NameMax(const FileFolder& folder)
{
    for (Open& open : m_open) {
        if (open.folder.fd == folder.fd && folder.fd != AT_FDCWD) {
            if (open.nameMax < 0)
                open.nameMax = m_ops.NameMax(open.folder);
            return open.nameMax;
        }
    }
    return m_ops.NameMax(folder);
}

void ItemRenamer::Moved(const FileFolder& folder, quint32 mode)
{
    if (!MayBeOnAPath(mode))
        return;
    // The folder of the rename itself stays where it is.
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                [&folder](const Open& open) { return open.folder.path != folder.path; }),
                 m_open.end());
}

ItemLookup LookUpItem(const QString& path, IFileOps& ops)
{
    // One lookup needs no folder opened for it.
    return LookUpAt(ops, path, [](QByteArrayView folder) { return FileFolder{folder.toByteArray()}; });
}

std::optional<ItemOnDisk> LookUpItem(const QString& path)
{
    const ItemLookup item = LookUpItem(path, SystemFileOps::Instance());
    if (!item.Found())
        return std::nullopt;
    return ItemOnDisk{item.isFolder};
}
