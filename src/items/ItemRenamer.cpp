// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemRenamer.h"

#include "support/PathBytes.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

namespace {

constexpr int TemporaryNameAttempts = 100;

// File systems whose driver loses items it is asked to rename, whatever
// program asks: the FUSE FAT driver empties a renamed folder (fsck then
// reclaims the clusters of its files) and deletes a file whose rename it
// refuses (a name it does not allow, a folder with no room left). No check
// foresees every refusal, so nothing is renamed there.
bool LosesRenamedItems(const QByteArray& type)
{
    return type == "fuse.fusefat";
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

// The renames of one item inside its folder, each without replacing
// anything. Every name it could not take back is noted, and so is every name
// the item may be left under besides its old one.
//
// A call may take effect and still report an error (a network or FUSE file
// system whose connection drops before the answer, an NFS server that
// answers a repeated request): after an error the names are looked at again
// before anything else is done, and no name is removed unless another name
// is known to hold the item.
class Mover
{
public:
    // numbersKept: the item's file system keeps its numbers (IsSameItem).
    Mover(IFileOps& ops, const FileFolder& folder, const ItemId& id, bool isFolder, bool numbersKept)
        : m_ops(ops)
        , m_folder(folder)
        , m_id(id)
        , m_isFolder(isFolder)
        , m_numbersKept(numbersKept)
    {
    }

    int Move(const QByteArray& from, const QByteArray& to)
    {
        const int error = m_ops.RenameNoReplace(m_folder, from, to);
        if (error == 0)
            return 0;
        if (!FlagRefused(error))
            return Settled(error, from, to);
        // A folder cannot be hard-linked.
        if (m_isFolder)
            return CheckedRename(from, to);
        return LinkThenUnlink(from, to);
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
    // A step went another way than the rename that keeps the item's number:
    // a second name and the first one removed, or a plain rename, after
    // which some file systems number the item afresh.
    bool Renumbered() const { return m_renumbered; }

private:
    enum class Holder { Nothing, Item, Other, Unknown };

    // What name in the folder holds (asked afresh): nothing, the item,
    // another item, or Unknown when the file system cannot tell.
    Holder At(const QByteArray& name)
    {
        struct statx st;
        const int error = m_ops.Lstat(m_folder, name, st);
        if (error == ENOENT || error == ENOTDIR)
            return Holder::Nothing;
        if (error != 0)
            return Holder::Unknown;
        return IsSameItem(m_id, ItemIdOf(st), m_numbersKept) ? Holder::Item : Holder::Other;
    }

    // Whether name holds the item; nothing when the file system cannot tell.
    std::optional<bool> Holds(const QByteArray& name)
    {
        const Holder holder = At(name);
        if (holder == Holder::Unknown)
            return std::nullopt;
        return holder == Holder::Item;
    }

    // After a step that was to take the item from `from` to `to` reported
    // error: done after all when `to` holds the item and `from` no longer
    // does.
    int Settled(int error, const QByteArray& from, const QByteArray& to)
    {
        return Holds(to) == true && Holds(from) == false ? 0 : error;
    }

    // After a step that reported error, `to` having been free just before:
    // whatever bears it now may be the item under a number the file system
    // gave it afresh, or one it cannot tell. The item may be left there.
    void MayBeLeftAt(const QByteArray& to)
    {
        if (At(to) != Holder::Nothing)
            m_leftBehind.append(PathBytes::Decode(m_folder.path + to));
    }

    // The no-replace rename of a file where the file system refuses the
    // flag: a second name, then the first one removed. The new name is
    // looked up as absent first, so that a link that reports an error and
    // holds the item afterwards is known to be this step's own.
    int LinkThenUnlink(const QByteArray& from, const QByteArray& to)
    {
        if (const int taken = Absent(to))
            return taken;
        const int linked = m_ops.Link(m_folder, from, to);
        if (LinkRefused(linked))
            return CheckedRename(from, to);
        if (linked != 0) {
            const Holder holder = At(to);
            if (holder != Holder::Item) {
                if (holder != Holder::Nothing)
                    m_leftBehind.append(PathBytes::Decode(m_folder.path + to));
                return linked;
            }
        }
        m_renumbered = true;
        const int unlinked = m_ops.Unlink(m_folder, from);
        if (unlinked == 0)
            return 0;
        const std::optional<bool> fromHolds = Holds(from);
        if (fromHolds == false)
            return Holds(to) == true ? 0 : unlinked;
        // The second name is taken back only while the first one is known to
        // hold the item; else both names stay and are told.
        if (fromHolds == true && (m_ops.Unlink(m_folder, to) == 0 || Holds(to) == false))
            return unlinked;
        m_leftBehind.append(PathBytes::Decode(m_folder.path + to));
        return unlinked;
    }

    // 0 when nothing bears name; EEXIST when something does; else the
    // error of looking.
    int Absent(const QByteArray& name)
    {
        struct statx st;
        const int lookup = m_ops.Lstat(m_folder, name, st);
        if (lookup == 0)
            return EEXIST;
        return lookup == ENOENT ? 0 : lookup;
    }

    // The target looked up as absent just before a plain rename, which would
    // replace it. A rename over an empty folder, or over anything on FAT and
    // exFAT, would succeed.
    int CheckedRename(const QByteArray& from, const QByteArray& to)
    {
        if (const int taken = Absent(to))
            return taken;
        m_renumbered = true;
        const int error = m_ops.Rename(m_folder, from, to);
        if (error == 0 || Settled(error, from, to) == 0)
            return 0;
        // Still at its old name, the item is nowhere else.
        if (Holds(from) != true)
            MayBeLeftAt(to);
        return error;
    }

    static QByteArray TemporaryName()
    {
        const quint64 random = QRandomGenerator::global()->generate64();
        return ".tessivar-rename-" + QByteArray::number(random, 16);
    }

    IFileOps& m_ops;
    const FileFolder& m_folder;
    ItemId m_id;
    bool m_isFolder;
    bool m_numbersKept;
    bool m_renumbered = false;
    QStringList m_leftBehind;
};

// Whether the item found at name in folder is the item itself: the same
// file, or, on a file system that ignores case and gives each spelling its
// own inode number, a name that no entry of the folder bears as it is
// spelled. When it is another item after all, the detour's second step finds
// it taken.
bool IsTheItemItself(IFileOps& ops, const FoundItem& item, const QByteArray& name, bool numbersKept)
{
    struct statx found;
    if (ops.Lstat(item.folder, name, found) != 0)
        return false;
    if (IsSameItem(item.id, ItemIdOf(found), numbersKept))
        return true;
    return ops.FindEntry(item.folder, name) == ENOENT;
}

} // namespace

ItemRenamer::ItemRenamer(IFileOps& ops, const ITickClock& ticks)
    : m_ops(ops)
    , m_ticks(ticks)
{
}

FoundItem ItemRenamer::LookUp(const QString& path)
{
    return LookUpItem(path, m_ops, [this](QByteArrayView folder) {
        const Open* open = Folder(folder);
        return open != nullptr ? open->folder : FileFolder{folder.toByteArray()};
    });
}

RenameOutcome ItemRenamer::Rename(const FoundItem& item, const QString& newName)
{
    const qsizetype slash = item.path.lastIndexOf(u'/');
    if (slash < 0 || NameError(QStringView(item.path).sliced(slash + 1)) != 0)
        return RenameOutcome::Failed(EINVAL);
    if (const int error = NameError(newName))
        return RenameOutcome::Failed(error);
    const std::optional<QByteArray> to = PathBytes::Encode(newName);
    if (!to || !item.name)
        return RenameOutcome::Failed(EILSEQ);
    if (to->size() > NameMax(item.folder))
        return RenameOutcome::Failed(ENAMETOOLONG);
    if (!item.Found())
        return RenameOutcome::Failed(item.error);
    if (const QByteArray type = FileSystemType(item.id.device); LosesRenamedItems(type))
        return RenameOutcome::Failed(
            EOPNOTSUPP, {},
            QStringLiteral("Not renamed: the driver of this file system (%1) may delete an item, or empty "
                           "a folder, that it renames.")
                .arg(QString::fromLatin1(type)));

    const QString newPath = item.path.left(slash + 1) + newName;
    const QByteArray& from = *item.name;
    if (from == *to)
        return RenameOutcome::Done(newPath, item.id);

    const bool numbersKept = NumbersKept(item.id.device);
    Mover mover(m_ops, item.folder, item.id, item.isFolder, numbersKept);
    int error = mover.Move(from, *to);
    if (error == EEXIST && IsTheItemItself(m_ops, item, *to, numbersKept))
        error = mover.MoveThroughTemporary(from, *to);
    QStringList leftBehind = mover.LeftBehind();
    if (error == 0 || !leftBehind.isEmpty())
        Moved(item);
    if (error != 0) {
        // The old path is the failure's own.
        leftBehind.removeAll(item.path);
        return RenameOutcome::Failed(error, leftBehind);
    }
    return RenameOutcome::Done(newPath, mover.Renumbered() ? FoundAgain(item, *to) : item.id);
}

bool ItemRenamer::IsItem(const FoundItem& now, const ItemId& known)
{
    return now.Found() && IsSameItem(known, now.id, NumbersKept(now.id.device));
}

// The item has just taken name in its folder by a way that may have given
// it a new number: it is known by what is found there from now on, provided
// that looks like the item (its type, size and time, which a rename leaves
// as they are). Another program that put another item there in between is
// not taken for it.
ItemId ItemRenamer::FoundAgain(const FoundItem& item, const QByteArray& name)
{
    struct statx st;
    if (m_ops.Lstat(item.folder, name, st) != 0)
        return item.id;
    const ItemId found = ItemIdOf(st);
    return found.SameLook(item.id) ? found : item.id;
}

bool ItemRenamer::NumbersKept(quint64 device)
{
    // Asked twice for every row, of the file system of the row before.
    if (!m_kept || m_kept->first != device)
        m_kept = std::pair(device, KeepsItemNumbers(FileSystemType(device)));
    return m_kept->second;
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
    struct statx identity;
    if (m_ops.Lstat(open.folder, ".", identity) != 0)
        return nullptr;
    open.identity = ItemIdOf(identity);
    open.checkedMs = m_ticks.NowMs();
    if (m_open.size() >= size_t(OpenMax))
        m_open.pop_back();
    m_open.insert(m_open.begin(), std::move(open));
    return &m_open.front();
}

// The path may lead elsewhere since the folder was opened: another program
// may have moved the folder or one above it.
bool ItemRenamer::StillAtItsPath(Open& open)
{
    const qint64 nowMs = m_ticks.NowMs();
    if (nowMs - open.checkedMs <= FolderCheckMs)
        return true;
    struct statx now;
    // A path ending with "/" is followed to the folder it leads to. The open
    // folder keeps its number while it is open, on any file system.
    if (m_ops.Lstat(FileFolder{}, open.folder.path, now) != 0 || !ItemIdOf(now).SameNumber(open.identity))
        return false;
    open.checkedMs = nowMs;
    return true;
}

QByteArray ItemRenamer::FileSystemType(quint64 device)
{
    for (const auto& [known, type] : m_types) {
        if (known == device)
            return type;
    }
    m_types.emplace_back(device, m_ops.FileSystemType(device));
    return m_types.back().second;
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

void ItemRenamer::Moved(const FoundItem& item)
{
    if (!item.OnPaths())
        return;
    const FileFolder& folder = item.folder;
    // The folder of the rename itself stays where it is.
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                [&folder](const Open& open) { return open.folder.path != folder.path; }),
                 m_open.end());
}
