// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/RenameEngine.h"
#include "rules/RuleChain.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class IClock;

// The user's date and time texts of SupDate, in local time, kept per date
// and per time of day for one computation: formatting them anew for every
// row would cost more than all the rules together on a long list.
class DateTexts
{
public:
    DateTexts();

    QString LongDate(const QDateTime& when);
    QString ShortDate(const QDateTime& when);
    QString LongTime(const QDateTime& when);
    QString ShortTime(const QDateTime& when);

    // when in local time, whatever time zone form it came in.
    QDateTime Local(const QDateTime& when);

    // A number that two times share exactly when Local turns both into the
    // one local time it keeps for them; nothing for a time in local time,
    // which Local gives back as it is.
    std::optional<qint64> Step(const QDateTime& when) const;

private:
    qint64 TimeKey(const QDateTime& local) const;

    qint64 m_precision = 1000; // the milliseconds that one text covers
    QHash<qint64, QDateTime> m_locals; // an instant, in steps of m_precision, in local time
    std::optional<qint64> m_lastKey; // the step Local was last asked for
    QDateTime m_lastLocal;           // and what it gave
    QHash<qint64, QString> m_longDates;
    QHash<qint64, QString> m_shortDates;
    QHash<qint64, QString> m_longTimes;
    QHash<qint64, QString> m_shortTimes;
};

// The Build step of one computation: the template, its tokens formed once
// from the picker's entries, and the date texts seen so far.
class BuildTemplate
{
public:
    BuildTemplate(const IClock& clock, const IItemLookup& items, const QStringList& entries,
                  const QString& templateText);

    // Puts into name the template with the first occurrence of each
    // entry's token replaced by the entry's value for row, entries taken in
    // picker order, each search seeing the values put in before it.
    void Apply(const RenameRow& row, NameText& name);

    // s with the characters from startPos up to endPos (1-based, endPos just
    // after the token) replaced by the value of entry tokenIndex for row;
    // the value is "" outside the 26 entries.
    QString ReplaceToken(const QString& s, const RenameRow& row, int tokenIndex, int startPos,
                         int endPos);

private:
    // An entry's value: a part of a text that the value keeps, so that a
    // part of the item's path, such as its name, takes no copy.
    struct TokenValue
    {
        QString holder;
        QStringView text; // in holder
    };

    // A token's first place in the template.
    struct Place
    {
        qsizetype offset; // in UTF-16 units
        int entry;
    };

    void PlanPlaces();
    QString Search(const RenameRow& row);
    QStringView KnownValue(const RenameRow& row, int tokenIndex);
    TokenValue Value(const RenameRow& row, int tokenIndex);
    TokenValue FileValue(const RenameRow& row, int tokenIndex);
    QString ClockValue(int tokenIndex);
    QString ClockText(const QDateTime& now, int tokenIndex);

    const IClock& m_clock;
    std::unique_ptr<IRowItems> m_items;
    QString m_template;
    std::vector<QString> m_tokens;
    // Where the search of every row finds the tokens, as long as the values
    // hold no angle bracket; empty when the template alone does not say.
    std::vector<Place> m_places; // in the order of the template
    std::vector<int> m_placedEntries; // the entries of m_places in picker order
    bool m_planned = false;
    // The values asked for in the current row, by entry; each entry's value
    // is asked once per row.
    std::vector<TokenValue> m_values;
    std::vector<quint64> m_valueRows; // by entry, the row its value is of
    quint64 m_row = 0;                // the current row, counted from 1
    DateTexts m_dates;
    // The clock entries' values for the readings of one step of DateTexts,
    // which all come out alike: by entry, the last step read and its value.
    std::vector<std::optional<qint64>> m_clockSteps;
    std::vector<QString> m_clockValues;
};
