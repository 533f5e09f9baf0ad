// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemId.h"

#include <QList>
#include <QString>

#include <optional>

struct FoundItem;

// The rows as the renaming run and the undo see them. The count and the
// selection are asked afresh at every step: the user keeps working meanwhile.
class IRunRows
{
public:
    virtual ~IRunRows() = default;
    virtual int Count() const = 0;
    virtual QString Folder(int row) const = 0;
    virtual QString OriginalName(int row) const = 0;
    virtual QString Rename(int row) const = 0;
    virtual bool Selected(int row) const = 0;
    // The item the row names, as the disk told it when the row was made or
    // last renamed; none for a row not made from the disk.
    virtual std::optional<ItemId> Id(int row) const = 0;
    // Every row whose Folder and Original name cells are folder and name.
    virtual QList<int> RowsAt(const QString& folder, const QString& name) const = 0;
    // After the row's item was renamed to name; item is the lookup that
    // found it just before, its identity the one it has at its new name.
    virtual void SetOriginalName(int row, const QString& name, const FoundItem& item) = 0;
    // The row's icon made afresh (after a rename) for an item of the type
    // the lookup found, under the row's new name.
    virtual void RefreshIcon(int row, const FoundItem& item) = 0;
    // After the folder at path from was renamed to path to (a folder or a
    // link through which rows may reach their items): the rows of the items
    // inside it, at any depth, take its new path.
    virtual void FolderMoved(const QString& from, const QString& to) = 0;
};
