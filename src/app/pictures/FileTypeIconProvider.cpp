// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pictures/FileTypeIconProvider.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeType>

QIcon FileTypeIconProvider::icon(const QFileInfo& info) const
{
    // A link keeps the toolkit's picture, which marks it as a link.
    if (info.isFile() && !info.isSymLink()) {
        // By name alone: one picture per extension, and no file is read.
        const QMimeType type = m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        for (const QString& name : {type.iconName(), type.genericIconName()}) {
            const QIcon themed = QIcon::fromTheme(name);
            if (!themed.isNull())
                return themed;
        }
    }
    return QFileIconProvider::icon(info);
}
