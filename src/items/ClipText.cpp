// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ClipText.h"

#include "items/ItemListModel.h"
#include "support/SupMisc.h"

QString ClipText(const ItemListModel& items, const QList<int>& rows, ClipParts parts)
{
    QString text;
    for (const int r : rows) {
        const bool listed = r >= 0 && r < items.Count();
        const QString folder = listed ? items.FolderOf(r) : QString();
        const QString name = listed ? items.OriginalNameOf(r) : QString();
        if (!text.isEmpty())
            text += u'\n';
        // The folder text of an item right under "/" is empty; as a folder
        // on its own it is "/", and the name follows it without a second "/".
        if (parts.folder)
            text += folder.isEmpty() ? QStringLiteral("/") : folder;
        if (parts.name) {
            if (parts.folder && !text.endsWith(u'/'))
                text += u'/';
            text += SupMisc::RemoveFileExt(SupMisc::GetFileName(name));
        }
        if (parts.extension) {
            const QString ext = SupMisc::GetFileExt(name);
            if (!ext.isEmpty() && (parts.folder || parts.name))
                text += u'.';
            text += ext;
        }
    }
    return text;
}
