// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/ItemLookup.h"
#include "rules/RenameEngine.h"
#include "support/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <algorithm>
#include <ostream>

// Readable texts in the failure messages of the tests.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A clock that gives its readings in turn and then repeats the last one, and
// counts how often it was read.
class FakeClock final : public IClock
{
public:
    explicit FakeClock(QList<QDateTime> readings)
        : m_readings(std::move(readings))
    {
    }

    QDateTime Now() const override
    {
        const qsizetype at = std::min<qsizetype>(m_reads++, m_readings.size() - 1);
        return m_readings.value(at);
    }

    int Reads() const { return int(m_reads); }

private:
    QList<QDateTime> m_readings;
    mutable qsizetype m_reads = 0;
};

// Items held in memory by path; every other path is missing. Counts the
// lookups.
class FakeItemLookup final : public IItemLookup
{
public:
    void Add(const QString& path, const ItemFacts& facts) { m_items.insert(path, facts); }
    void Remove(const QString& path) { m_items.remove(path); }

    std::optional<ItemFacts> Find(const QString& path) const override
    {
        ++m_finds;
        const auto found = m_items.constFind(path);
        return found == m_items.cend() ? std::nullopt : std::optional<ItemFacts>(*found);
    }

    int Finds() const { return m_finds; }

private:
    QHash<QString, ItemFacts> m_items;
    mutable int m_finds = 0;
};
