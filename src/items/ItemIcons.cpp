// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemIcons.h"

#include "items/ItemListModel.h"
#include "support/PathBytes.h"
#include "support/PictureMask.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <sys/stat.h>

namespace {

constexpr int IconSize = 16;

IconType::Kind KindOf(quint32 mode)
{
    if (S_ISDIR(mode))
        return IconType::Kind::Folder;
    if (S_ISREG(mode))
        return (mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 ? IconType::Kind::Executable
                                                           : IconType::Kind::File;
    return IconType::Kind::Other;
}

QString TypeKey(const IconType& type)
{
    QString key;
    key += QChar(u'0' + int(type.kind));
    key += type.link ? u'l' : u'-';
    key += type.extension;
    return key;
}

// The icon at 16 pixels joined with its own transparency as the mask, which
// also gives every row picture one 32-bit format.
QIcon RowPicture(const QIcon& icon)
{
    const QPixmap pixmap = icon.pixmap(QSize(IconSize, IconSize), 1.0);
    if (pixmap.isNull())
        return {};
    const QImage picture = pixmap.toImage();
    const QImage mask = picture.convertToFormat(QImage::Format_Alpha8);
    return QIcon(QPixmap::fromImage(Globals::CombinePictureMask(picture, mask)));
}

} // namespace

IconType IconTypeOf(const QString& path, quint32 mode)
{
    IconType type;
    type.kind = KindOf(mode);
    if (S_ISLNK(mode)) {
        type.link = true;
        struct stat target;
        type.kind = ::stat(PathBytes::EncodeLossy(path).constData(), &target) == 0 ? KindOf(target.st_mode)
                                                                                   : IconType::Kind::Missing;
    }
    if (type.kind == IconType::Kind::File || type.kind == IconType::Kind::Executable)
        type.extension = Text::ToLower(SupMisc::GetFileExt(SupMisc::GetFileName(path)));
    return type;
}

ItemIcons::ItemIcons(ItemListModel& model)
    : m_model(model)
{
}

void ItemIcons::SetProvider(const QAbstractFileIconProvider* provider)
{
    m_provider = provider;
    m_byType.clear();
}

int ItemIcons::IconFor(const QString& path, const IconType& type)
{
    if (m_provider == nullptr)
        return -1;
    const QString key = TypeKey(type);
    const auto known = m_byType.constFind(key);
    if (known != m_byType.cend())
        return known.value();

    // Plain folders and files without an extension get the provider's
    // generic pictures, so that the first item seen does not decide for all.
    const bool generic = type.kind == IconType::Kind::Missing
                         || (!type.link && type.kind == IconType::Kind::Folder)
                         || (!type.link && type.kind == IconType::Kind::File && type.extension.isEmpty());
    // The toolkit's file classes cannot reach a path that is not valid UTF-8:
    // until an item of its type that they can reach tells the type's picture,
    // such an item gets the generic one of its kind.
    if (!generic && PathBytes::HasEscapedBytes(path)) {
        IconType plain;
        plain.kind = type.kind == IconType::Kind::Folder ? IconType::Kind::Folder : IconType::Kind::File;
        return IconFor(path, plain);
    }
    QIcon icon;
    if (type.kind == IconType::Kind::Folder && generic)
        icon = m_provider->icon(QAbstractFileIconProvider::Folder);
    else if (generic)
        icon = m_provider->icon(QAbstractFileIconProvider::File);
    else
        icon = m_provider->icon(QFileInfo(path));

    const QIcon picture = icon.isNull() ? QIcon() : RowPicture(icon);
    const int id = picture.isNull() ? -1 : m_model.AddIcon(picture);
    m_byType.insert(key, id);
    return id;
}
