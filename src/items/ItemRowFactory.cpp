// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemRowFactory.h"

#include "items/ItemIcons.h"
#include "support/Folders.h"
#include "support/PathBytes.h"
#include "support/SupDate.h"
#include "support/SupMisc.h"

#include <QDateTime>
#include <QDir>

#include <sys/stat.h>

namespace {

QString AbsoluteClean(const QString& path)
{
    if (path.startsWith(u'/'))
        return QDir::cleanPath(path);
    const QString current = Folders::Current();
    return current.isEmpty() ? QString() : QDir::cleanPath(current + path);
}

QDateTime Modified(const struct stat& item, const QTimeZone& zone)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(item.st_mtim.tv_sec) * 1000
                                              + item.st_mtim.tv_nsec / 1000000,
                                          zone);
}

} // namespace

ItemRowFactory::ItemRowFactory(ItemIcons* icons)
    : m_icons(icons)
    , m_zone(QTimeZone::systemTimeZone())
{
}

std::optional<ItemRow> ItemRowFactory::Make(const QString& path)
{
    // A NUL would end the path early on its way to the system, which would
    // then name another item.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return std::nullopt;
    const QString absolute = AbsoluteClean(path);
    const QString name = absolute.mid(absolute.lastIndexOf(u'/') + 1);
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = PathBytes::Encode(absolute);
    struct stat item;
    if (!bytes || ::lstat(bytes->constData(), &item) != 0)
        return std::nullopt;

    ItemRow row;
    row.originalName = name;
    row.rename = name;
    row.id = ItemId{quint64(item.st_dev), quint64(item.st_ino)};
    if (!S_ISDIR(item.st_mode) && item.st_size > 0)
        row.size = SupMisc::ToKB(qint64(item.st_size), true, true);
    const QDateTime modified = Modified(item, m_zone);
    row.modified = SupDate::LongDate(modified) + QStringLiteral(" @ ") + SupDate::LongTime(modified);
    const QString folder = SupMisc::GetFolderName(absolute, true);
    if (folder != m_lastFolder)
        m_lastFolder = folder;
    row.folder = m_lastFolder;
    if (m_icons != nullptr)
        row.icon = m_icons->IconFor(absolute, IconTypeOf(absolute, item.st_mode));
    return row;
}
