// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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
    virtual void SetOriginalName(int row, const QString& name) = 0;
    // The row's icon made afresh from its item on disk (after a rename).
    virtual void RefreshIcon(int row) = 0;
};
