// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

// An item on disk as the Build template's file tokens see it.
struct ItemFacts
{
    QString path;       // the item's path; for a symbolic link, the path of the item it leads to
    QDateTime created;  // invalid when the file system keeps no birth time
    QDateTime modified; // both dates in any time zone form: the tokens show them in local time
};

// The creation date that the file system gives as a birth time since the
// epoch, or an invalid date when it gives none: one that keeps no birth time
// leaves it out (given is false), and items unpacked from images and
// archives carry the epoch itself, which no item was ever made at.
QDateTime BirthTime(bool given, qint64 seconds, quint32 nanoseconds);

// The lookups of one computation, asked row by row with the row's "Folder"
// cell and its name. Each answer is the one IItemLookup::Find gives for the
// joined path; a row lookup may keep what it opened for the rows after, and
// lives no longer than its computation.
class IRowItems
{
public:
    virtual ~IRowItems() = default;
    virtual std::optional<ItemFacts> Find(const QString& folder, const QString& name) = 0;
};

// Looks an item up by path, following symbolic links; nothing for a missing
// item or a dangling link. Asked again for every file token.
class IItemLookup
{
public:
    virtual ~IItemLookup() = default;
    virtual std::optional<ItemFacts> Find(const QString& path) const = 0;

    // A row lookup for one computation. This one joins each row's path and
    // asks Find.
    virtual std::unique_ptr<IRowItems> ForRows() const;
};

class DiskItemLookup final : public IItemLookup
{
public:
    std::optional<ItemFacts> Find(const QString& path) const override;

    // Keeps the folder of the rows open while the rows that follow share it,
    // so that each lookup resolves the item's name alone, not its whole path.
    std::unique_ptr<IRowItems> ForRows() const override;
};
