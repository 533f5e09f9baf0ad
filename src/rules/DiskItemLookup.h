// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/ItemLookup.h"

#include <QDateTime>

#include <memory>
#include <optional>

// The creation date that the file system gives as a birth time since the
// epoch, or an invalid date when it gives none: one that keeps no birth time
// leaves it out (given is false), and items unpacked from images and
// archives carry the epoch itself, which no item was ever made at.
QDateTime BirthTime(bool given, qint64 seconds, quint32 nanoseconds);

// Looks items up on the disk itself.
class DiskItemLookup final : public IItemLookup
{
public:
    std::optional<ItemFacts> Find(const QString& path) const override;

    // Keeps the folder of the rows open while the rows that follow share it,
    // so that each lookup resolves the item's name alone, not its whole path.
    std::unique_ptr<IRowItems> ForRows() const override;
};
