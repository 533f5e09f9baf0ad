// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemListModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ItemIcons;
struct statx;

// Makes the item list's rows from paths: a dropped file or folder, an item
// handed over by the file manager or a line of the saved list. Reads one
// statx per item (two for a symbolic link) and nothing of the item's content.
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

    // The rows Make gives for paths, in their order, leaving out the paths
    // that give none. Items of one type share the look-up of their icon.
    std::vector<ItemRow> MakeRows(const QStringList& paths);
    // The same rows appended to model as they are made (ItemListModel::
    // AppendRows); the number of paths that gave a row, listed already or
    // not.
    int AppendRows(const QStringList& paths, ItemListModel& model);

    // True when path is absolute and holds no "." or ".." part, no doubled
    // "/", no trailing "/" and no NUL: Make then looks the item up at path
    // exactly as given, so the row, or none, is what the system says of path.
    static bool TakenAsGiven(QStringView path);

    // True when the row Make gives for path, or none, is what path names as
    // it stands: path is TakenAsGiven, or it names an item itself. A "." or
    // ".." part after a folder that is missing names nothing, though
    // cleaning would take the part away.
    static bool NamesAsWritten(const QString& path);

private:
    // The icon last chosen in one MakeRows, for the next item of its type.
    struct LastIcon
    {
        quint32 kind = 0; // the type and execute bits of the mode; 0 for none yet
        QString extension;
        int icon = -1;
    };
    // What the rows of one batch share: the icon last chosen, and the folder
    // of the last row, open from its second item on, so that the system
    // looks an item up by its name alone, not by the whole path. The folder
    // is let go with the batch: an open folder would keep its volume from
    // being unmounted.
    struct Batch
    {
        Batch() = default;
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

        LastIcon lastIcon;
        QByteArray folder;   // the folder of the last item looked up
        bool opened = false; // whether the folder was opened, at fd, or failed to
        int fd = -1;
    };

    std::optional<ItemRow> MakeRow(const QString& path, Batch* batch);
    // The statx of the item name itself in the folder of the last row made,
    // with the fields of an ItemId: 0 or an errno value.
    int Lstat(const QByteArray& name, Batch* batch, struct statx& item);
    // The icon of the item name in the folder of the last row made, whose
    // own mode is mode.
    int IconOf(const QString& name, quint32 mode, LastIcon* lastIcon);

    ItemIcons* m_icons;
    // The folder part of the last absolute path, as given, and the folder
    // it names once cleaned, as text and bytes: paths of one folder share
    // them, and each row shares the one folder text.
    QString m_givenFolder;
    QString m_folder;
    QByteArray m_folderBytes;
    bool m_haveFolder = false;
    QByteArray m_pathBytes; // the path of the item being looked up
};
