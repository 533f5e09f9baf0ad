// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemListModel.h"

#include <QString>
#include <QTimeZone>

#include <optional>

class ItemIcons;

// Makes the item list's rows from paths: a dropped file or folder, an item
// handed over by the file manager or a line of the saved list. Reads one
// lstat per item (two for a symbolic link) and nothing of the item's content.
class ItemRowFactory
{
public:
    // Without icons the rows get none.
    explicit ItemRowFactory(ItemIcons* icons = nullptr);

    // The row of the item at path, the item being the path itself: a
    // symbolic link is listed as the link (its own size and date), never as
    // its target. A relative path is taken from the current folder; "." and
    // ".." parts and a trailing "/" are cleaned away. The path is the text
    // of its bytes (PathBytes), so a name that is not valid UTF-8 is listed
    // as it is. Nothing when the path names nothing, and nothing for the
    // root folder, which has no name.
    std::optional<ItemRow> Make(const QString& path);

private:
    ItemIcons* m_icons;
    // The local time zone, read once: asking the C library for local time
    // rereads the zone file for every item, the dearest step of a row.
    QTimeZone m_zone;
    QString m_lastFolder; // rows of one folder share its text
};
