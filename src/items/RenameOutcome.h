// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemId.h"

#include <QString>
#include <QStringList>

struct RenameOutcome
{
    int error = 0;   // 0 on success, else an errno value
    QString newPath; // on success: where the item now is (no trailing "/")
    ItemId id;       // on success: the item as known at newPath
    // On failure: every path the item bears besides its old one, or may bear
    // after a call that reported an error, when a step could not be taken
    // back (a second name that could not be removed, a temporary name it
    // could not leave again).
    QStringList leftBehind;
    // On failure, when the rename was refused for a reason the user should
    // read rather than for an error of the file system: that reason.
    QString reason;
    bool Ok() const { return error == 0; }

    static RenameOutcome Done(const QString& newPath, const ItemId& id) { return {0, newPath, id, {}, {}}; }
    static RenameOutcome Failed(int error, const QStringList& leftBehind = {}, const QString& reason = {})
    {
        return {error, {}, {}, leftBehind, reason};
    }
};
