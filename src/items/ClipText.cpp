// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ClipText.h"

#include "items/ItemListModel.h"
#include "support/SupMisc.h"

QString ClipText(const ItemListModel& items, const QList<int>& rows, ClipParts parts)
{
    QString text;
    for (const int r : rows) {
        const ItemRow& row = items.Row(r);
        if (!text.isEmpty())
            text += u'\n';
        // The folder text of an item right under "/" is empty; as a folder
        // on its own it is "/", and the name follows it without a second "/".
        if (parts.folder)
            text += row.folder.isEmpty() ? QStringLiteral("/") : row.folder;
        if (parts.name) {
            if (parts.folder && !text.endsWith(u'/'))
                text += u'/';
            text += SupMisc::RemoveFileExt(SupMisc::GetFileName(row.originalName));
        }
        if (parts.extension) {
            const QString ext = SupMisc::GetFileExt(row.originalName);
            if (!ext.isEmpty() && (parts.folder || parts.name))
                text += u'.';
            text += ext;
        }
    }
    return text;
}
