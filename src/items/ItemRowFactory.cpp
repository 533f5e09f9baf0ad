// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemRowFactory.h"

#include "items/ItemIcons.h"
#include "items/LongPath.h"
#include "support/Folders.h"
#include "support/PathBytes.h"
#include "support/SupMisc.h"

#include <QDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString AbsoluteClean(const QString& path)
{
    if (path.startsWith(u'/'))
        return QDir::cleanPath(path);
    const QString current = Folders::Current();
    return current.isEmpty() ? QString() : QDir::cleanPath(current + path);
}

// A last part of a path that cleaning leaves as it is.
bool PlainName(QStringView name)
{
    return !name.isEmpty() && name != u"." && name != u"..";
}

} // namespace

ItemRowFactory::ItemRowFactory(ItemIcons* icons)
    : m_icons(icons)
{
}

ItemRowFactory::Batch::~Batch()
{
    if (fd >= 0)
        ::close(fd);
}

std::optional<ItemRow> ItemRowFactory::Make(const QString& path)
{
    return MakeRow(path, nullptr);
}

std::vector<ItemRow> ItemRowFactory::MakeRows(const QStringList& paths)
{
    std::vector<ItemRow> rows;
    rows.reserve(size_t(paths.size()));
    Batch batch;
    for (const QString& path : paths) {
        if (std::optional<ItemRow> row = MakeRow(path, &batch))
            rows.push_back(*std::move(row));
    }
    return rows;
}

int ItemRowFactory::AppendRows(const QStringList& paths, ItemListModel& model)
{
    Batch batch;
    int made = 0;
    model.AppendRows(paths.size(), [&](qsizetype i) {
        std::optional<ItemRow> row = MakeRow(paths[i], &batch);
        made += row ? 1 : 0;
        return row;
    });
    return made;
}

bool ItemRowFactory::TakenAsGiven(QStringView path)
{
    if (!path.startsWith(u'/') || path.size() == 1 || path.contains(QChar(u'\0')))
        return false;
    qsizetype start = 1;
    while (start <= path.size()) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        if (!PlainName(path.sliced(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

bool ItemRowFactory::NamesAsWritten(const QString& path)
{
    return TakenAsGiven(path) || ItemIdOf(path).has_value();
}

std::optional<ItemRow> ItemRowFactory::MakeRow(const QString& path, Batch* batch)
{
    // A NUL would end the path early on its way to the system, which would
    // then name another item.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return std::nullopt;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView given = QStringView(path).first(qMax<qsizetype>(slash, 0));
    QString name = path.sliced(slash + 1);
    const bool plain = path.startsWith(u'/') && PlainName(name);
    // Cleaning leaves a plain last part alone, so paths of one folder, as
    // given, clean to the same folder followed by their names.
    if (!plain || !m_haveFolder || given != m_givenFolder) {
        const QString absolute = AbsoluteClean(path);
        name = absolute.mid(absolute.lastIndexOf(u'/') + 1);
        if (name.isEmpty())
            return std::nullopt;
        const QString folder = SupMisc::GetFolderName(absolute, true);
        if (!m_haveFolder || folder != m_folder) {
            const std::optional<QByteArray> folderBytes = PathBytes::Encode(folder);
            if (!folderBytes)
                return std::nullopt;
            m_folder = folder;
            m_folderBytes = *folderBytes;
        }
        m_haveFolder = plain;
        if (plain)
            m_givenFolder = given.toString();
    }
    const std::optional<QByteArray> nameBytes = PathBytes::Encode(name);
    struct statx item;
    if (!nameBytes || Lstat(*nameBytes, batch, item) != 0)
        return std::nullopt;

    ItemRow row;
    row.originalName = std::move(name);
    row.rename = row.originalName;
    row.folder = m_folder;
    row.id = ItemIdOf(item);
    row.length = row.id->size;
    row.modified = row.id->modified;
    if (m_icons != nullptr)
        row.icon = IconOf(row.originalName, quint32(item.stx_mode),
                          batch != nullptr ? &batch->lastIcon : nullptr);
    return row;
}

int ItemRowFactory::Lstat(const QByteArray& name, Batch* batch, struct statx& item)
{
    if (batch != nullptr) {
        // The first item of a folder is looked up by its whole path, one call
        // where opening the folder would take two more: a single item, or
        // one of a batch from many folders, costs no more than alone.
        if (batch->folder != m_folderBytes) {
            if (batch->fd >= 0)
                ::close(batch->fd);
            batch->folder = m_folderBytes;
            batch->opened = false;
            batch->fd = -1;
        } else if (!batch->opened) {
            batch->opened = true;
            batch->fd = LongPath::OpenFolder(m_folderBytes + '/');
        }
        // A folder that cannot be opened is left to the whole path's look-up
        // to tell of.
        if (batch->fd >= 0)
            return ::statx(batch->fd, name.constData(), AT_SYMLINK_NOFOLLOW, ItemIdFields(), &item) == 0
                       ? 0
                       : errno;
    }
    // One buffer for every path looked up: it keeps its room.
    m_pathBytes.truncate(0);
    m_pathBytes.append(m_folderBytes).append('/').append(name);
    // A path too long for one call is looked up from its folder.
    return LongPath::Lstat(m_pathBytes, item);
}

int ItemRowFactory::IconOf(const QString& name, quint32 mode, LastIcon* lastIcon)
{
    // A plain file or folder has the icon of the last one of its kind and
    // extension; a link's icon depends on its target.
    const bool shareable = lastIcon != nullptr && (S_ISREG(mode) || S_ISDIR(mode));
    const qsizetype dot = S_ISREG(mode) ? SupMisc::ExtensionDot(name) : -1;
    const QStringView extension = dot < 0 ? QStringView() : QStringView(name).sliced(dot + 1);
    const quint32 kind = mode & (S_IFMT | S_IXUSR | S_IXGRP | S_IXOTH);
    if (shareable && lastIcon->kind == kind && lastIcon->extension == extension)
        return lastIcon->icon;
    const QString absolute = SupMisc::MakeFullFolderAndName(m_folder, name);
    const int icon = m_icons->IconFor(absolute, IconTypeOf(absolute, mode));
    // An item with an escaped byte in its path may get its kind's generic
    // icon in place of its type's, which is not the type's to share.
    if (shareable && !PathBytes::HasEscapedBytes(absolute))
        *lastIcon = {kind, extension.toString(), icon};
    return icon;
}
