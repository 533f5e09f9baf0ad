// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/DateTexts.h"
#include "rules/ItemLookup.h"
#include "rules/NameText.h"
#include "rules/RenameRows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IClock;

// The Build step of one computation: the template, its tokens formed once
// from the picker's entries, and the date texts seen so far.
class BuildTemplate
{
public:
    BuildTemplate(const IClock& clock, const IItemLookup& items, const QStringList& entries,
                  const QString& templateText);
    BuildTemplate(const BuildTemplate&) = delete;
    BuildTemplate& operator=(const BuildTemplate&) = delete;
    // Waits for the lookups under way.
    ~BuildTemplate();

    // The rows the template is applied to, in their order, and which of
    // them it is applied to. Their items are then looked up a stretch of
    // rows ahead, on other threads where the lookup allows, while the rows
    // before are built: each file token of each of those rows still looks
    // its item up once.
    void LookAhead(const IRenameRows& rows, std::function<bool(qsizetype)> appliedTo);

    // Puts into name the template with the first occurrence of each
    // entry's token replaced by the entry's value for the row numbered row,
    // whose cells are cells, entries taken in picker order, each search
    // seeing the values put in before it. Rows come in their order.
    void Apply(qsizetype row, const RowCells& cells, NameText& name);

    // s with the characters from startPos up to endPos (1-based, endPos just
    // after the token) replaced by the value of entry tokenIndex for the row
    // whose cells are cells; the value is "" outside the 26 entries.
    QString ReplaceToken(const QString& s, const RowCells& cells, int tokenIndex, int startPos, int endPos);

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
    QString Search(qsizetype row, const RowCells& cells);
    QStringView KnownValue(qsizetype row, const RowCells& cells, int tokenIndex);
    TokenValue Value(qsizetype row, const RowCells& cells, int tokenIndex);
    TokenValue FileValue(qsizetype row, const RowCells& cells, int tokenIndex);
    std::optional<ItemFacts> LookUp(qsizetype row, const RowCells& cells, int tokenIndex);
    void AdvanceTo(qsizetype row);
    void StartStretch(qsizetype from);
    const QString& PathOf(const ItemFacts& item, const RowCells& cells);
    QString ClockValue(int tokenIndex);
    QString ClockText(const QDateTime& now, int tokenIndex);

    const IClock& m_clock;
    std::unique_ptr<IRowItems> m_items;
    QString m_template;
    std::vector<QString> m_tokens;
    // Where the search of every row finds the tokens, as long as the values
    // hold no angle bracket; empty when the template alone does not say.
    std::vector<Place> m_places;      // in the order of the template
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

    // The lookups made ahead for a stretch of rows: for each row from `from`
    // up to `to`, those of the row's placed file entries, in picker order,
    // from queries[at[row - from]] on (-1 for a row the template is not
    // applied to). Only while the search follows the plan.
    struct Stretch
    {
        qsizetype from = 0;
        qsizetype to = 0;
        std::vector<qsizetype> at;
        std::vector<ItemQuery> queries;
    };

    const IRenameRows* m_rows = nullptr;
    std::function<bool(qsizetype)> m_appliedTo;
    std::vector<int> m_aheadSlots; // by entry: its place among a row's lookups, or -1
    int m_aheadPerRow = 0;
    Stretch m_current;           // the stretch of the row being built
    Stretch m_next;              // the stretch after it
    bool m_nextUnderWay = false; // whether m_next is being looked up
    qsizetype m_stretchRows = 0; // the rows of the stretch started last
    // The path of the current row's item where its lookup left it to be
    // joined.
    QString m_joinedPath;
    quint64 m_joinedRow = 0;
};
