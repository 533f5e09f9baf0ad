// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/BuildTemplate.h"

#include "support/Clock.h"
#include "support/SupDate.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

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
    for (qsizetype i = t.indexOf(u'<'); i >= 0 && i + token.size() <= t.size();
         i = t.indexOf(u'<', i + 1)) {
        if (t.mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QDateTime FromStatx(const struct statx_timestamp& stamp)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000,
                                          Qt::UTC);
}

// What the file tokens see of the item at path, from its statx record.
ItemFacts Facts(const QString& path, const struct statx& record)
{
    ItemFacts facts;
    facts.path = path;
    // Not every file system keeps a birth time.
    if (record.stx_mask & STATX_BTIME)
        facts.created = FromStatx(record.stx_btime);
    facts.modified = FromStatx(record.stx_mtime);
    return facts;
}

template <typename Format>
QString Remembered(QHash<qint64, QString>& texts, qint64 key, const QDateTime& when, Format format)
{
    auto found = texts.constFind(key);
    if (found == texts.cend())
        found = texts.insert(key, format(when));
    return *found;
}

} // namespace

const QStringList& BuildEntries()
{
    static const QStringList entries = {
        QStringLiteral("Folder name"),
        QStringLiteral("Filename and extension"),
        QStringLiteral("Filename only"),
        QStringLiteral("Extension only"),
        QStringLiteral("Date - long format"),
        QStringLiteral("Date - short format"),
        QStringLiteral("Time - long format"),
        QStringLiteral("Time - short format"),
        QStringLiteral("Day number"),
        QStringLiteral("Day number zero padded"),
        QStringLiteral("Day name - short"),
        QStringLiteral("Day name - long"),
        QStringLiteral("Month number"),
        QStringLiteral("Month number zero padded"),
        QStringLiteral("Month name - short"),
        QStringLiteral("Month name - long"),
        QStringLiteral("Year - short"),
        QStringLiteral("Year - long"),
        QStringLiteral("File created date - short"),
        QStringLiteral("File created date - long"),
        QStringLiteral("File created time - short"),
        QStringLiteral("File created time - long"),
        QStringLiteral("File modified date - short"),
        QStringLiteral("File modified date - long"),
        QStringLiteral("File modified time - short"),
        QStringLiteral("File modified time - long"),
    };
    return entries;
}

DateTexts::DateTexts()
{
    // No locale writes fractions of a second into its time texts, so one
    // text serves a whole second. Should a format ever hold them, every
    // millisecond gets its own text.
    const QLocale locale;
    if (locale.timeFormat(QLocale::LongFormat).contains(u'z')
        || locale.timeFormat(QLocale::ShortFormat).contains(u'z'))
        m_precision = 1;
}

QDateTime DateTexts::Local(const QDateTime& when)
{
    if (when.timeSpec() == Qt::LocalTime)
        return when;
    // Dates from the disk come in UTC; turning each into local time costs
    // as much as reading the file, so every second is turned once.
    const qint64 msecs = when.toMSecsSinceEpoch();
    const qint64 key = msecs / m_precision - (msecs % m_precision < 0 ? 1 : 0);
    auto found = m_locals.constFind(key);
    if (found == m_locals.cend())
        found = m_locals.insert(key, when.toLocalTime());
    return *found;
}

qint64 DateTexts::TimeKey(const QDateTime& local) const
{
    return local.time().msecsSinceStartOfDay() / m_precision;
}

QString DateTexts::LongDate(const QDateTime& when)
{
    const QDateTime local = Local(when);
    return Remembered(m_longDates, local.date().toJulianDay(), local, SupDate::LongDate);
}

QString DateTexts::ShortDate(const QDateTime& when)
{
    const QDateTime local = Local(when);
    return Remembered(m_shortDates, local.date().toJulianDay(), local, SupDate::ShortDate);
}

QString DateTexts::LongTime(const QDateTime& when)
{
    const QDateTime local = Local(when);
    return Remembered(m_longTimes, TimeKey(local), local, SupDate::LongTime);
}

QString DateTexts::ShortTime(const QDateTime& when)
{
    const QDateTime local = Local(when);
    return Remembered(m_shortTimes, TimeKey(local), local, SupDate::ShortTime);
}

BuildTemplate::BuildTemplate(const IClock& clock, const IItemLookup& items,
                             const QStringList& entries, const QString& templateText)
    : m_clock(clock)
    , m_items(items)
    , m_template(templateText)
{
    m_tokens.reserve(size_t(entries.size()));
    for (const QString& entry : entries)
        m_tokens.push_back(u'<' + entry.toUpper() + u'>');
    m_values.resize(m_tokens.size());
    m_known.resize(m_tokens.size());
    PlanPlaces();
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

QString BuildTemplate::Apply(const RenameRow& row)
{
    for (const int j : m_asked) {
        m_known[size_t(j)] = false;
        m_values[size_t(j)].clear();
    }
    m_asked.clear();
    if (!m_planned)
        return Search(row);
    // The values in picker order, as the search would ask for them.
    for (const int j : m_placedEntries) {
        const QString& value = KnownValue(row, j);
        if (value.contains(u'<') || value.contains(u'>'))
            return Search(row);
    }
    qsizetype length = m_template.size();
    for (const Place& place : m_places)
        length += m_values[size_t(place.entry)].size() - m_tokens[size_t(place.entry)].size();
    QString result;
    result.reserve(length);
    qsizetype from = 0;
    for (const Place& place : m_places) {
        result += QStringView(m_template).mid(from, place.offset - from);
        result += m_values[size_t(place.entry)];
        from = place.offset + m_tokens[size_t(place.entry)].size();
    }
    result += QStringView(m_template).mid(from);
    return result;
}

// The search itself, token after token over the text as the values before
// have changed it.
QString BuildTemplate::Search(const RenameRow& row)
{
    QString t = m_template;
    for (int j = 0; j < int(m_tokens.size()); ++j) {
        const QString& token = m_tokens[size_t(j)];
        const qsizetype found = FindToken(t, token);
        // The token's characters are matched one for one, so the token's own
        // length says where it ends.
        if (found >= 0)
            t.replace(found, token.size(), KnownValue(row, j));
    }
    return t;
}

const QString& BuildTemplate::KnownValue(const RenameRow& row, int tokenIndex)
{
    const size_t j = size_t(tokenIndex);
    if (!m_known[j]) {
        m_values[j] = Value(row, tokenIndex);
        m_known[j] = true;
        m_asked.push_back(tokenIndex);
    }
    return m_values[j];
}

QString BuildTemplate::ReplaceToken(const QString& s, const RenameRow& row, int tokenIndex,
                                    int startPos, int endPos)
{
    return Text::Left(s, startPos - 1) + Value(row, tokenIndex) + Text::Mid(s, endPos);
}

QString BuildTemplate::Value(const RenameRow& row, int tokenIndex)
{
    if (tokenIndex < 0 || tokenIndex >= EntryCount)
        return {};
    if (IsClockEntry(tokenIndex))
        return ClockValue(tokenIndex);
    return FileValue(row, tokenIndex);
}

QString BuildTemplate::FileValue(const RenameRow& row, int tokenIndex)
{
    const std::optional<ItemFacts> item =
        m_items.Find(SupMisc::MakeFullFolderAndName(row.folder, row.originalName));
    if (!item)
        return {};
    const QDateTime& created = item->created;
    const QDateTime& modified = item->modified;
    switch (tokenIndex) {
    case FolderName:
        return SupMisc::GetFileName(SupMisc::GetFolderName(item->path, true));
    case NameAndExtension:
        return SupMisc::GetFileName(item->path);
    case NameOnly:
        return SupMisc::RemoveFileExt(SupMisc::GetFileName(item->path));
    case ExtensionOnly:
        return SupMisc::GetFileExt(SupMisc::GetFileName(item->path));
    case CreatedDateShort:
        return created.isValid() ? m_dates.ShortDate(created) : QString();
    case CreatedDateLong:
        return created.isValid() ? m_dates.LongDate(created) : QString();
    case CreatedTimeShort:
        return created.isValid() ? m_dates.ShortTime(created) : QString();
    case CreatedTimeLong:
        return created.isValid() ? m_dates.LongTime(created) : QString();
    case ModifiedDateShort:
        return modified.isValid() ? m_dates.ShortDate(modified) : QString();
    case ModifiedDateLong:
        return modified.isValid() ? m_dates.LongDate(modified) : QString();
    case ModifiedTimeShort:
        return modified.isValid() ? m_dates.ShortTime(modified) : QString();
    case ModifiedTimeLong:
        return modified.isValid() ? m_dates.LongTime(modified) : QString();
    default:
        return {};
    }
}

QString BuildTemplate::ClockValue(int tokenIndex)
{
    const QDateTime reading = m_clock.Now();
    if (!reading.isValid())
        return {};
    const QDateTime now = m_dates.Local(reading);
    const QDate date = now.date();
    switch (tokenIndex) {
    case DateLong:
        return m_dates.LongDate(now);
    case DateShort:
        return m_dates.ShortDate(now);
    case TimeLong:
        return m_dates.LongTime(now);
    case TimeShort:
        return m_dates.ShortTime(now);
    case DayNumber:
        return QString::number(date.day());
    case DayNumberPadded:
        return TwoDigits(date.day());
    case DayNameShort:
        return SupDate::DowName(SundayFirstDayOfWeek(date), true);
    case DayNameLong:
        return SupDate::DowName(SundayFirstDayOfWeek(date), false);
    case MonthNumber:
        return QString::number(date.month());
    case MonthNumberPadded:
        return TwoDigits(date.month());
    case MonthNameShort:
        return SupDate::MonthName(date.month(), true);
    case MonthNameLong:
        return SupDate::MonthName(date.month(), false);
    case YearShort:
        return Text::Mid(QString::number(date.year()), 3, 2);
    case YearLong:
        return QString::number(date.year());
    default:
        return {};
    }
}

std::optional<ItemFacts> DiskItemLookup::Find(const QString& path) const
{
    // One statx call of the item itself answers for everything but a link,
    // where QFileInfo would ask the disk twice and turn both dates into
    // local time, each turn reading the time zone file again. File names
    // are UTF-8, as QFile::encodeName would give them by a longer road.
    const QByteArray encoded = path.toUtf8();
    constexpr unsigned wanted = STATX_TYPE | STATX_MTIME | STATX_BTIME;
    struct statx own = {};
    if (statx(AT_FDCWD, encoded.constData(), AT_SYMLINK_NOFOLLOW, wanted, &own) != 0)
        return std::nullopt;
    if (!S_ISLNK(own.stx_mode))
        return Facts(path, own);
    // A link stands for the item it leads to: that item's name, folder and
    // dates. A dangling link leads nowhere.
    struct statx target = {};
    if (statx(AT_FDCWD, encoded.constData(), 0, wanted, &target) != 0)
        return std::nullopt;
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty())
        return std::nullopt;
    return Facts(resolved, target);
}
