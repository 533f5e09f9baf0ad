// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/RenameOptions.h"
#include "rules/RenameRows.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>

class IClock;
class IItemLookup;
class WorkLanes;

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
