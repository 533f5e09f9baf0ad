// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/BuildTemplate.h"

#include "support/Clock.h"
#include "support/SupDate.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <QSet>

#include <algorithm>

namespace {

// The entries by their place in the picker.
enum Entry {
    FolderName,
    NameAndExtension,
    NameOnly,
    ExtensionOnly,
    DateLong,
    DateShort,
    TimeLong,
    TimeShort,
    DayNumber,
    DayNumberPadded,
    DayNameShort,
    DayNameLong,
    MonthNumber,
    MonthNumberPadded,
    MonthNameShort,
    MonthNameLong,
    YearShort,
    YearLong,
    CreatedDateShort,
    CreatedDateLong,
    CreatedTimeShort,
    CreatedTimeLong,
    ModifiedDateShort,
    ModifiedDateLong,
    ModifiedTimeShort,
    ModifiedTimeLong,
    EntryCount
};

bool IsClockEntry(int index)
{
    return index >= DateLong && index <= YearLong;
}

bool IsFileEntry(int index)
{
    return index >= 0 && index < EntryCount && !IsClockEntry(index);
}

// The rows of a stretch whose items are looked up ahead: enough to keep a
// few threads busy for a while, few enough that the answers waiting to be
// used take little room on any list. The first stretches are shorter, so
// that the first rows wait little for theirs.
constexpr qsizetype AheadRows = 4096;
constexpr qsizetype FirstAheadRows = 256;

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// Sunday is day 1 of the week, as the day names count.
int SundayFirstDayOfWeek(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;
}

// The UTF-16 offset of the first occurrence of token in t regardless of
// case, or -1: what Text::IndexOf finds, found faster. Every token begins
// with "<", and no other character folds to "<", so only the places of a
// "<" can hold one; a general search over every place of every row for
// each of the 26 tokens would cost more than the rest of the computation.
qsizetype FindToken(QStringView t, QStringView token)
{
    for (qsizetype i = t.indexOf(u'<'); i >= 0 && i + token.size() <= t.size(); i = t.indexOf(u'<', i + 1)) {
        if (t.mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A value that is the whole of a text.
template <typename Value>
Value Whole(QString text)
{
    Value value{std::move(text), {}};
    value.text = value.holder;
    return value;
}

// Whether a value could hold a token or make one with the text around it.
// Brackets are rare: the whole value is looked at, in a loop the compiler
// runs on several characters at a time.
bool HasAngleBracket(QStringView value)
{
    const char16_t* units = value.utf16();
    unsigned found = 0;
    for (qsizetype i = 0; i < value.size(); ++i)
        found |= unsigned(units[i] == u'<') | unsigned(units[i] == u'>');
    return found != 0;
}

} // namespace

BuildTemplate::BuildTemplate(const IClock& clock, const IItemLookup& items, const QStringList& entries,
                             const QString& templateText)
    : m_clock(clock)
    , m_items(items.ForRows())
    , m_template(templateText)
    , m_clockSteps(EntryCount)
    , m_clockValues(EntryCount)
{
    m_tokens.reserve(size_t(entries.size()));
    for (const QString& entry : entries)
        m_tokens.push_back(u'<' + entry.toUpper() + u'>');
    m_values.resize(m_tokens.size());
    m_valueRows.resize(m_tokens.size());
    PlanPlaces();
}

BuildTemplate::~BuildTemplate()
{
    if (!m_nextUnderWay)
        return;
    // The lookups under way write into the stretch, which goes with this
    // template. Their failure reaches no one: the computation is over, done
    // or failed already.
    try {
        m_items->FinishEach();
    } catch (...) {
    }
}

// Searching all 26 tokens anew in every row would cost more than all other
// rules together. When every angle bracket of the template belongs to a
// token, a value without angle brackets can neither hold a token nor make
// one with the text around it, so every row's search finds what the search
// of the template alone finds: the first place of each token.
void BuildTemplate::PlanPlaces()
{
    QSet<QString> distinct;
    for (const QString& token : m_tokens) {
        const QStringView inner = QStringView(token).mid(1, token.size() - 2);
        if (inner.contains(u'<') || inner.contains(u'>') || distinct.contains(token.toCaseFolded()))
            return;
        distinct.insert(token.toCaseFolded());
    }
    const QStringView t(m_template);
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] == u'>')
            return;
        if (t[i] != u'<') {
            ++i;
            continue;
        }
        const auto token = std::find_if(m_tokens.cbegin(), m_tokens.cend(), [&](const QString& k) {
            return t.mid(i, k.size()).compare(k, Qt::CaseInsensitive) == 0;
        });
        if (token == m_tokens.cend())
            return;
        i += token->size();
    }
    for (int j = 0; j < int(m_tokens.size()); ++j) {
        const qsizetype found = FindToken(t, m_tokens[size_t(j)]);
        if (found >= 0) {
            m_places.push_back(Place{found, j});
            m_placedEntries.push_back(j);
        }
    }
    std::sort(m_places.begin(), m_places.end(),
              [](const Place& a, const Place& b) { return a.offset < b.offset; });
    m_planned = true;
}

// While the search follows the plan, every row it is applied to asks for
// the value of every placed entry: either in the plan's check for angle
// brackets or in the search, which finds each placed token (no two tokens
// overlap, and a value only adds text). So the lookups of the placed file
// entries are known before the row comes.
void BuildTemplate::LookAhead(const IRenameRows& rows, std::function<bool(qsizetype)> appliedTo)
{
    if (!m_planned)
        return;
    m_aheadSlots.assign(m_tokens.size(), -1);
    m_aheadPerRow = 0;
    for (const int j : m_placedEntries) {
        if (IsFileEntry(j))
            m_aheadSlots[size_t(j)] = m_aheadPerRow++;
    }
    if (m_aheadPerRow == 0)
        return;
    m_rows = &rows;
    m_appliedTo = std::move(appliedTo);
}

void BuildTemplate::Apply(qsizetype row, const RowCells& cells, NameText& name)
{
    ++m_row;
    if (!m_planned) {
        name.Assign(Search(row, cells));
        return;
    }
    // The values in picker order, as the search would ask for them.
    for (const int j : m_placedEntries) {
        if (HasAngleBracket(KnownValue(row, cells, j))) {
            name.Assign(Search(row, cells));
            return;
        }
    }
    const QStringView t(m_template);
    name.Clear();
    qsizetype from = 0;
    for (const Place& place : m_places) {
        name.Append(t.sliced(from, place.offset - from));
        name.Append(m_values[size_t(place.entry)].text);
        from = place.offset + m_tokens[size_t(place.entry)].size();
    }
    name.Append(t.sliced(from));
}

// The search itself, token after token over the text as the values before
// have changed it.
QString BuildTemplate::Search(qsizetype row, const RowCells& cells)
{
    QString t = m_template;
    for (int j = 0; j < int(m_tokens.size()); ++j) {
        const QString& token = m_tokens[size_t(j)];
        const qsizetype found = FindToken(t, token);
        // The token's characters are matched one for one, so the token's own
        // length says where it ends.
        if (found >= 0) {
            const QStringView value = KnownValue(row, cells, j);
            t.replace(found, token.size(), value.data(), value.size());
        }
    }
    return t;
}

QStringView BuildTemplate::KnownValue(qsizetype row, const RowCells& cells, int tokenIndex)
{
    const size_t j = size_t(tokenIndex);
    if (m_valueRows[j] != m_row) {
        m_values[j] = Value(row, cells, tokenIndex);
        m_valueRows[j] = m_row;
    }
    return m_values[j].text;
}

QString BuildTemplate::ReplaceToken(const QString& s, const RowCells& cells, int tokenIndex, int startPos,
                                    int endPos)
{
    QString result = Text::Left(s, startPos - 1);
    result += Value(-1, cells, tokenIndex).text;
    result += Text::Mid(s, endPos);
    return result;
}

BuildTemplate::TokenValue BuildTemplate::Value(qsizetype row, const RowCells& cells, int tokenIndex)
{
    if (tokenIndex < 0 || tokenIndex >= EntryCount)
        return {};
    if (IsClockEntry(tokenIndex))
        return Whole<TokenValue>(ClockValue(tokenIndex));
    return FileValue(row, cells, tokenIndex);
}

// The item of the row for one file token: the lookup made ahead for it, or
// one made now.
std::optional<ItemFacts> BuildTemplate::LookUp(qsizetype row, const RowCells& cells, int tokenIndex)
{
    if (m_rows != nullptr && row >= 0 && m_aheadSlots[size_t(tokenIndex)] >= 0) {
        if (row < m_current.from || row >= m_current.to)
            AdvanceTo(row);
        const qsizetype at = m_current.at[size_t(row - m_current.from)];
        if (at >= 0)
            return std::move(m_current.queries[size_t(at + m_aheadSlots[size_t(tokenIndex)])].found);
    }
    return m_items->Find(cells.folder, cells.originalName);
}

// Makes the stretch that holds row the current one, and starts the lookups
// of the stretch after it.
void BuildTemplate::AdvanceTo(qsizetype row)
{
    if (m_nextUnderWay && (row < m_next.from || row >= m_next.to)) {
        m_items->FinishEach();
        m_nextUnderWay = false;
    }
    if (!m_nextUnderWay)
        StartStretch(row);
    m_items->FinishEach();
    m_nextUnderWay = false;
    std::swap(m_current, m_next);
    if (m_current.to < m_rows->Count())
        StartStretch(m_current.to);
}

void BuildTemplate::StartStretch(qsizetype from)
{
    m_stretchRows = std::clamp(2 * m_stretchRows, FirstAheadRows, AheadRows);
    Stretch& s = m_next;
    s.from = from;
    s.to = std::min(from + m_stretchRows, m_rows->Count());
    s.at.clear();
    s.queries.clear();
    for (qsizetype row = s.from; row < s.to; ++row) {
        if (!m_appliedTo(row)) {
            s.at.push_back(-1);
            continue;
        }
        s.at.push_back(qsizetype(s.queries.size()));
        const RowCells cells = m_rows->Cells(row);
        for (int k = 0; k < m_aheadPerRow; ++k)
            s.queries.push_back(ItemQuery{&cells.folder, &cells.originalName});
    }
    m_items->StartEach(s.queries);
    m_nextUnderWay = true;
}

// The item's path: the one its lookup gave, or, where the lookup left it to
// be joined, the row's folder and name joined, once per row.
const QString& BuildTemplate::PathOf(const ItemFacts& item, const RowCells& cells)
{
    if (!item.path.isNull())
        return item.path;
    if (m_joinedRow != m_row) {
        m_joinedPath = SupMisc::MakeFullFolderAndName(cells.folder, cells.originalName);
        m_joinedRow = m_row;
    }
    return m_joinedPath;
}

BuildTemplate::TokenValue BuildTemplate::FileValue(qsizetype row, const RowCells& cells, int tokenIndex)
{
    std::optional<ItemFacts> item = LookUp(row, cells, tokenIndex);
    if (!item)
        return {};
    const QString& path = PathOf(*item, cells);
    const QDateTime& created = item->created;
    const QDateTime& modified = item->modified;
    switch (tokenIndex) {
    case FolderName: return Whole<TokenValue>(SupMisc::GetFileName(SupMisc::GetFolderName(path, true)));
    case NameAndExtension:
    case NameOnly:
    case ExtensionOnly: {
        // The item's name and its parts, as SupMisc::GetFileName,
        // RemoveFileExt and GetFileExt give them, kept as parts of its path.
        const QStringView name = SupMisc::FileNameView(path);
        const qsizetype dot = SupMisc::ExtensionDot(name);
        const QStringView part = tokenIndex == NameAndExtension ? name
                                 : tokenIndex == NameOnly       ? (dot < 0 ? name : name.first(dot))
                                 : dot < 0                      ? QStringView()
                                                                : name.sliced(dot + 1);
        return TokenValue{path, part};
    }
    case CreatedDateShort:
        return created.isValid() ? Whole<TokenValue>(m_dates.ShortDate(created)) : TokenValue();
    case CreatedDateLong:
        return created.isValid() ? Whole<TokenValue>(m_dates.LongDate(created)) : TokenValue();
    case CreatedTimeShort:
        return created.isValid() ? Whole<TokenValue>(m_dates.ShortTime(created)) : TokenValue();
    case CreatedTimeLong:
        return created.isValid() ? Whole<TokenValue>(m_dates.LongTime(created)) : TokenValue();
    case ModifiedDateShort:
        return modified.isValid() ? Whole<TokenValue>(m_dates.ShortDate(modified)) : TokenValue();
    case ModifiedDateLong:
        return modified.isValid() ? Whole<TokenValue>(m_dates.LongDate(modified)) : TokenValue();
    case ModifiedTimeShort:
        return modified.isValid() ? Whole<TokenValue>(m_dates.ShortTime(modified)) : TokenValue();
    case ModifiedTimeLong:
        return modified.isValid() ? Whole<TokenValue>(m_dates.LongTime(modified)) : TokenValue();
    default: return {};
    }
}

QString BuildTemplate::ClockValue(int tokenIndex)
{
    const QDateTime reading = m_clock.Now();
    if (!reading.isValid())
        return {};
    // Every reading of one step turns into the same local time, so its
    // values are worked out once; the clock is still read for every token.
    const std::optional<qint64> step = m_dates.Step(reading);
    if (!step)
        return ClockText(reading, tokenIndex);
    const size_t j = size_t(tokenIndex);
    if (m_clockSteps[j] != step) {
        m_clockValues[j] = ClockText(m_dates.Local(reading), tokenIndex);
        m_clockSteps[j] = step;
    }
    return m_clockValues[j];
}

QString BuildTemplate::ClockText(const QDateTime& now, int tokenIndex)
{
    const QDate date = now.date();
    switch (tokenIndex) {
    case DateLong: return m_dates.LongDate(now);
    case DateShort: return m_dates.ShortDate(now);
    case TimeLong: return m_dates.LongTime(now);
    case TimeShort: return m_dates.ShortTime(now);
    case DayNumber: return QString::number(date.day());
    case DayNumberPadded: return TwoDigits(date.day());
    case DayNameShort: return SupDate::DowName(SundayFirstDayOfWeek(date), true);
    case DayNameLong: return SupDate::DowName(SundayFirstDayOfWeek(date), false);
    case MonthNumber: return QString::number(date.month());
    case MonthNumberPadded: return TwoDigits(date.month());
    case MonthNameShort: return SupDate::MonthName(date.month(), true);
    case MonthNameLong: return SupDate::MonthName(date.month(), false);
    case YearShort: return Text::Mid(QString::number(date.year()), 3, 2);
    case YearLong: return QString::number(date.year());
    default: return {};
    }
}
