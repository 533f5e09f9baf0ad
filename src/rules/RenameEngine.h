// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/ItemLookup.h"
#include "rules/RenameOptions.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>

class IClock;
class WorkLanes;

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
    // QObject and their writes reach none (see WorkLanes).
    virtual bool WritesFromThreads() const { return false; }
};

struct RenameResult
{
    QStringList names; // the new "Rename" cell of every row, in row order
    // Set when the pad field held more than one character: the one character
    // the numbers were padded with, which the field is to show from now on.
    std::optional<QString> cutPad;
};

// The preview computation: List pass, chain pass, Number pass. Every row
// starts afresh from its "Original name" (or its List line); no earlier
// preview is read. A popup index outside the popup's items acts as its first
// item, except the pad side, where every index above 1 pads on the right.
// Numbers count in 64 bits, so a start or an increment at the 32-bit limit
// goes on counting instead of wrapping.
class RenameEngine
{
public:
    RenameEngine(const IClock& clock, const IItemLookup& items);
    ~RenameEngine();

    // Writes the new "Rename" cell of every row; gives the cut pad text
    // (RenameResult::cutPad) where the pad field held several characters.
    std::optional<QString> Compute(IRenameRows& rows, const RenameOptions& options) const;
    // The same for rows handed over as a list: the new names come back as one.
    RenameResult Compute(std::span<const RenameRow> rows, const RenameOptions& options) const;

    // s with the characters from startPos up to endPos (1-based, endPos just
    // after the token) replaced by the value of Build entry tokenIndex for
    // row. An index outside the entries gives the empty value.
    QString ReplaceStrWithBuildStr(const QString& s, const RenameRow& row, int tokenIndex, int startPos,
                                   int endPos) const;

private:
    // The lanes that compute the parts of a long list beside the calling
    // thread.
    WorkLanes& Lanes() const;

    const IClock& m_clock;
    const IItemLookup& m_items;
    mutable std::unique_ptr<WorkLanes> m_lanes;
};
