// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RenameEngine.h"

#include "rules/BuildTemplate.h"
#include "rules/RuleChain.h"
#include "support/StringHelpers.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <array>
#include <charconv>
#include <optional>

namespace {

enum ListMode { ReplaceAll, ReplaceFileName, ReplaceExtension };
enum PadSide { PadNone, PadAfter, PadBefore };

// The decimal text of n, "-" before a negative one, as QString::number
// writes it, at a fraction of its cost.
QString DecimalText(qint64 n)
{
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    return QString::fromLatin1(digits.data(), end - digits.data());
}

// Whether the rules and the numbers reach the row: every row, or only the
// selected ones while "Only change selected items" is checked.
bool TakesPart(const RenameRow& row, const RenameOptions& options)
{
    return !options.cbOnlySelected || row.selected;
}

// The name a List line gives a row.
QString ListedName(const QString& line, const QString& originalName, int mode)
{
    switch (mode) {
    case ReplaceFileName: {
        const QString extension = SupMisc::GetFileExt(originalName);
        return extension.isEmpty() ? line : line + u'.' + extension;
    }
    case ReplaceExtension:
        return SupMisc::ChangeFileExt(SupMisc::GetFileName(originalName), line);
    default:
        return line;
    }
}

// The List pass: every row's source name, its List line's name where the
// pass writes one, else its original name. Line i always goes to row i, so
// rows left out do not move the lines up.
QStringList SourceNames(std::span<const RenameRow> rows, const RenameOptions& options)
{
    const bool listOn = options.cbList && !options.cbBuild && !options.listLines.isEmpty();
    const int mode = options.pmList >= ReplaceAll && options.pmList <= ReplaceExtension
                         ? options.pmList
                         : ReplaceAll;
    QStringList sources;
    sources.reserve(qsizetype(rows.size()));
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
        const RenameRow& row = rows[size_t(i)];
        if (listOn && i < options.listLines.size() && TakesPart(row, options))
            sources.append(ListedName(options.listLines[i], row.originalName, mode));
        else
            sources.append(row.originalName);
    }
    return sources;
}

// The Number pass over the names the chain pass wrote. The numbers are kept
// in 64 bits: a start and an increment at the limits of the fields still
// count on correctly over the longest list.
void NumberNames(QStringList& names, std::span<const RenameRow> rows,
                 const RenameOptions& options, RenameResult& result)
{
    if (!options.cbNumPos || options.edNumPos.isEmpty())
        return;
    const qint32 position = SupMisc::NumberFieldValue(options.edNumPos);
    const qint64 start = SupMisc::NumberFieldValue(options.edNumStart);
    qint64 increment = SupMisc::NumberFieldValue(options.edNumInc);
    if (increment <= 0)
        increment = 1;
    if (position <= 0)
        return;

    // A pad text of several characters is cut to its first one, and every
    // row is numbered with the cut text: the caller shows the cut field as it
    // is, so these names are those of a computation with the cut text.
    QString pad = options.edNumPad;
    if (Text::Length(pad) > 1) {
        pad = Text::Left(pad, 1);
        result.cutPad = pad;
    }

    // The width comes from the number one increment beyond the last row's,
    // over all rows, counted or not.
    const qint64 beyond = start + qint64(rows.size()) * increment;
    const qint32 width = qint32(DecimalText(beyond).size());
    const PadSide side = options.pmNumPad <= PadNone    ? PadNone
                         : options.pmNumPad == PadAfter ? PadAfter
                                                        : PadBefore;

    qint64 counter = start;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!TakesPart(rows[size_t(i)], options))
            continue;
        QString& name = names[i];
        // A name too short for the position gets no number but uses one up.
        if (position <= Text::Length(name) + 1) {
            QString number = DecimalText(counter);
            if (side == PadAfter)
                number = Globals::PadLeft(number, pad, width);
            else if (side == PadBefore)
                number = Globals::PadRight(number, pad, width);
            number += options.edNumSuffix;
            name.insert(CharacterOffset(name, position), number);
        }
        counter += increment;
    }
}

} // namespace

RenameEngine::RenameEngine(const IClock& clock, const IItemLookup& items)
    : m_clock(clock)
    , m_items(items)
{
}

RenameResult RenameEngine::Compute(std::span<const RenameRow> rows,
                                   const RenameOptions& options) const
{
    RenameResult result;
    if (rows.empty())
        return result;

    const QStringList sources = SourceNames(rows, options);

    std::optional<BuildTemplate> build;
    if (options.cbBuild && !options.edBuild.isEmpty() && !options.cbList)
        build.emplace(m_clock, m_items, options.buildEntries, options.edBuild);
    const RuleChain chain(options, build ? &*build : nullptr);

    result.names.reserve(qsizetype(rows.size()));
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
        const RenameRow& row = rows[size_t(i)];
        result.names.append(TakesPart(row, options) ? chain.Apply(sources[i], row) : sources[i]);
    }

    NumberNames(result.names, rows, options, result);
    return result;
}

QString RenameEngine::ReplaceStrWithBuildStr(const QString& s, const RenameRow& row,
                                             int tokenIndex, int startPos, int endPos) const
{
    BuildTemplate build(m_clock, m_items, QStringList(), QString());
    return build.ReplaceToken(s, row, tokenIndex, startPos, endPos);
}
