// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RenameEngine.h"

#include "rules/BuildTemplate.h"
#include "rules/CharacterOffset.h"
#include "rules/RuleChain.h"
#include "support/StringHelpers.h"
#include "support/SupMisc.h"
#include "support/Text.h"
#include "support/WorkLanes.h"

#include <QObject>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <optional>

namespace {

enum ListMode { ReplaceAll, ReplaceFileName, ReplaceExtension };
enum PadSide { PadNone, PadAfter, PadBefore };

// The decimal text of n, "-" before a negative one, as QString::number
// writes it, without a QString of its own.
struct DecimalText
{
    explicit DecimalText(qint64 n)
        : size(qsizetype(std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr - digits.data()))
    {
    }

    std::array<char, 24> digits{};
    qsizetype size;
};

// Whether the rules and the numbers reach the row: every row, or only the
// selected ones while "Only change selected items" is checked.
bool TakesPart(const IRenameRows& rows, qsizetype row, const RenameOptions& options)
{
    return !options.cbOnlySelected || rows.Selected(row);
}

// The name a List line gives a row.
QString ListedName(const QString& line, const QString& originalName, int mode)
{
    switch (mode) {
    case ReplaceFileName: {
        const QString extension = SupMisc::GetFileExt(originalName);
        return extension.isEmpty() ? line : line + u'.' + extension;
    }
    case ReplaceExtension: return SupMisc::ChangeFileExt(SupMisc::GetFileName(originalName), line);
    default: return line;
    }
}

// The List pass, row by row: a row's source name is its List line's name
// where the pass writes one, else its original name. Line i always goes to
// row i, so rows left out do not move the lines up.
class SourceNames
{
public:
    explicit SourceNames(const RenameOptions& options)
        : m_options(options)
        , m_on(options.cbList && !options.cbBuild && !options.listLines.isEmpty())
        , m_mode(options.pmList >= ReplaceAll && options.pmList <= ReplaceExtension ? options.pmList
                                                                                    : ReplaceAll)
    {
    }

    // Row i's source name, until the next row's is asked for.
    const QString& Of(qsizetype i, const QString& originalName, bool takesPart)
    {
        if (!m_on || i >= m_options.listLines.size() || !takesPart)
            return originalName;
        m_listed = ListedName(m_options.listLines[i], originalName, m_mode);
        return m_listed;
    }

private:
    const RenameOptions& m_options;
    bool m_on;
    int m_mode;
    QString m_listed;
};

// The Number pass over the names the chain pass makes, one counted row
// after the other. The numbers are kept in 64 bits: a start and an
// increment at the limits of the fields still count on correctly over the
// longest list.
class Numbering
{
public:
    Numbering(const RenameOptions& options, qsizetype rowCount, std::optional<QString>& cutPad)
        : m_suffix(options.edNumSuffix)
    {
        if (!options.cbNumPos || options.edNumPos.isEmpty())
            return;
        m_position = SupMisc::NumberFieldValue(options.edNumPos);
        m_counter = SupMisc::NumberFieldValue(options.edNumStart);
        m_increment = SupMisc::NumberFieldValue(options.edNumInc);
        if (m_increment <= 0)
            m_increment = 1;
        if (m_position <= 0)
            return;
        m_on = true;

        // A pad text of several characters is cut to its first one, and
        // every row is numbered with the cut text: the caller shows the cut
        // field as it is, so these names are those of a computation with the
        // cut text.
        QString pad = options.edNumPad;
        if (Text::Length(pad) > 1) {
            pad = Text::Left(pad, 1);
            cutPad = pad;
        }

        // The width comes from the number one increment beyond the last
        // row's, over all rows, counted or not.
        m_width = qint32(DecimalText(m_counter + qint64(rowCount) * m_increment).size);
        m_side = options.pmNumPad <= PadNone ? PadNone : options.pmNumPad == PadAfter ? PadAfter : PadBefore;
        // One pad character, as Globals::PadLeft and PadRight put it.
        m_padUnit = Globals::PadLeft(QString(), pad, 1);
    }

    bool IsOn() const { return m_on; }

    // Goes on as if rows counted rows had been numbered.
    void Skip(qint64 rows) { m_counter += rows * m_increment; }

    // Numbers one counted row. A name too short for the position gets no
    // number but uses one up.
    void Number(NameText& name)
    {
        const qsizetype at = CharacterOffset(name.View(), m_position);
        if (at < name.Size() || Text::Length(name.View()) + 1 >= m_position) {
            const DecimalText number(m_counter);
            // Globals::PadLeft puts the pad after the number, PadRight before.
            const qsizetype missing = m_side == PadNone ? 0 : qMax<qsizetype>(m_width - number.size, 0);
            const qsizetype padSize = missing * m_padUnit.size();
            char16_t* out = name.Open(at, padSize + number.size + m_suffix.size());
            if (m_side == PadBefore)
                out = Pad(out, missing);
            out = std::copy(number.digits.data(), number.digits.data() + number.size, out);
            if (m_side == PadAfter)
                out = Pad(out, missing);
            std::copy(m_suffix.utf16(), m_suffix.utf16() + m_suffix.size(), out);
        }
        m_counter += m_increment;
    }

private:
    char16_t* Pad(char16_t* out, qsizetype missing) const
    {
        const QStringView unit(m_padUnit);
        for (qsizetype i = 0; i < missing; ++i)
            out = std::copy(unit.utf16(), unit.utf16() + unit.size(), out);
        return out;
    }

    bool m_on = false;
    qint32 m_position = 0;
    qint64 m_counter = 0;
    qint64 m_increment = 1;
    qint32 m_width = 0;
    PadSide m_side = PadNone;
    QString m_padUnit; // empty when there is nothing to pad with
    QStringView m_suffix;
};

// A list this long is computed in parts side by side: below it, handing the
// parts out costs more than it saves.
constexpr qsizetype PartedRows = 16384;
// The threads that compute parts beside the calling thread.
constexpr int PartLanes = 3;

// The List pass, the chain pass and the Number pass over rows [first, last)
// in one sweep: each pass reads only its own row, and the numbers follow the
// rows in order.
void Sweep(IRenameRows& rows, const RenameOptions& options, qsizetype first, qsizetype last, RuleChain& chain,
           Numbering& numbering)
{
    SourceNames sources(options);
    NameText name;
    for (qsizetype i = first; i < last; ++i) {
        const RowCells cells = rows.Cells(i);
        const bool takesPart = TakesPart(rows, i, options);
        const QString& source = sources.Of(i, cells.originalName, takesPart);
        if (!takesPart) {
            rows.ShareRename(i, source);
            continue;
        }
        chain.Apply(source, i, cells, name);
        if (numbering.IsOn())
            numbering.Number(name);
        // A name that came through unchanged shares the source's text.
        if (name.View() == QStringView(source))
            rows.ShareRename(i, source);
        else
            rows.SetRename(i, name.View());
    }
}

// The rows of a list, whose new names are gathered in a list of their own.
class RowList final : public IRenameRows
{
public:
    explicit RowList(std::span<const RenameRow> rows)
        : m_rows(rows)
    {
        m_names.reserve(qsizetype(rows.size()));
    }

    qsizetype Count() const override { return qsizetype(m_rows.size()); }

    RowCells Cells(qsizetype row) const override
    {
        const RenameRow& r = m_rows[size_t(row)];
        return {r.originalName, r.folder};
    }

    bool Selected(qsizetype row) const override { return m_rows[size_t(row)].selected; }
    void SetRename(qsizetype, QStringView name) override { m_names.append(name.toString()); }
    void ShareRename(qsizetype, const QString& name) override { m_names.append(name); }

    QStringList TakeNames() { return std::move(m_names); }

private:
    std::span<const RenameRow> m_rows;
    QStringList m_names;
};

} // namespace

RenameEngine::RenameEngine(const IClock& clock, const IItemLookup& items)
    : m_clock(clock)
    , m_items(items)
{
}

RenameEngine::~RenameEngine() = default;

WorkLanes& RenameEngine::Lanes() const
{
    if (!m_lanes)
        m_lanes = std::make_unique<WorkLanes>(PartLanes);
    return *m_lanes;
}

std::optional<QString> RenameEngine::Compute(IRenameRows& rows, const RenameOptions& options) const
{
    std::optional<QString> cutPad;
    const qsizetype count = rows.Count();
    if (count == 0)
        return cutPad;

    std::optional<BuildTemplate> build;
    if (options.cbBuild && !options.edBuild.isEmpty() && !options.cbList) {
        build.emplace(m_clock, m_items, options.buildEntries, options.edBuild);
        build->LookAhead(rows, [&rows, &options](qsizetype row) { return TakesPart(rows, row, options); });
    }
    RuleChain chain(options, build ? &*build : nullptr);
    Numbering numbering(options, count, cutPad);

    // The Build step reads the clock and the disk in row order; any other
    // computation of a long list goes in parts, each numbered from where the
    // counted rows before it leave off.
    if (build || count < PartedRows || !rows.WritesFromThreads() || Lanes().Lanes() == 0) {
        Sweep(rows, options, 0, count, chain, numbering);
        return cutPad;
    }
    const int parts = Lanes().Lanes() + 1;
    std::vector<qsizetype> bounds(size_t(parts) + 1);
    std::vector<qint64> countedBefore(size_t(parts), 0);
    qint64 counted = 0;
    for (int part = 0; part < parts; ++part) {
        bounds[size_t(part)] = count * part / parts;
        countedBefore[size_t(part)] = counted;
        const qsizetype end = count * (part + 1) / parts;
        for (qsizetype i = bounds[size_t(part)]; numbering.IsOn() && i < end; ++i)
            counted += TakesPart(rows, i, options) ? 1 : 0;
    }
    bounds[size_t(parts)] = count;
    // The rows are written from the lanes, which never touch a QObject.
    assert(dynamic_cast<const QObject*>(&rows) == nullptr);
    Lanes().Start([&](int lane) {
        const size_t part = size_t(lane) + 1;
        RuleChain laneChain(options, nullptr);
        std::optional<QString> sameCut;
        Numbering laneNumbering(options, count, sameCut);
        laneNumbering.Skip(countedBefore[part]);
        Sweep(rows, options, bounds[part], bounds[part + 1], laneChain, laneNumbering);
    });
    Lanes().Finish([&] { Sweep(rows, options, bounds[0], bounds[1], chain, numbering); });
    return cutPad;
}

RenameResult RenameEngine::Compute(std::span<const RenameRow> rows, const RenameOptions& options) const
{
    RowList list(rows);
    RenameResult result;
    result.cutPad = Compute(list, options);
    result.names = list.TakeNames();
    return result;
}

QString RenameEngine::ReplaceStrWithBuildStr(const QString& s, const RenameRow& row, int tokenIndex,
                                             int startPos, int endPos) const
{
    BuildTemplate build(m_clock, m_items, QStringList(), QString());
    return build.ReplaceToken(s, RowCells{row.originalName, row.folder}, tokenIndex, startPos, endPos);
}
