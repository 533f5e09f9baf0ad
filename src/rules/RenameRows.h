// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// What the rename computation knows of one row of the item list.
struct RenameRow
{
    QString originalName;
    QString folder; // the "Folder" cell: the parent's path without a trailing "/"
    bool selected = false;
};

// The cells of one row that the rules read, where the rows keep them.
struct RowCells
{
    const QString& originalName;
    const QString& folder; // the parent's path without a trailing "/"
};

// The rows of one computation as they are kept: the computation reads their
// cells in place and writes every row's new "Rename" cell once, in row order
// (or in parts, see WritesFromThreads). The texts of the cells must not
// change while it runs.
class IRenameRows
{
public:
    virtual ~IRenameRows() = default;
    virtual qsizetype Count() const = 0;
    virtual RowCells Cells(qsizetype row) const = 0;
    virtual bool Selected(qsizetype row) const = 0;
    // The row's new name, valid only during the call.
    virtual void SetRename(qsizetype row, QStringView name) = 0;
    // The row's new name is name itself, whose text the cell may share.
    virtual void ShareRename(qsizetype row, const QString& name) = 0;
    // Whether SetRename and ShareRename may be called for different rows
    // from several threads at once: a long list is then computed in parts
    // side by side, each part's rows still in order. Such rows are no
    // QObject, and their writes only store the cells: telling of the change
    // is left to the thread that started the computation, once it is done
    // (see WorkLanes).
    virtual bool WritesFromThreads() const { return false; }
};
