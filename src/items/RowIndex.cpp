// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/RowIndex.h"

#include <algorithm>

namespace {

// At most this share of the slots is taken, so that a search meets few rows
// of other keys before an empty slot ends it.
constexpr qsizetype FillNumerator = 4;
constexpr qsizetype FillDenominator = 5;

} // namespace

quint32 RowIndex::Tag(quint64 hash)
{
    // The keys' hashes need not spread their bits: the last steps of a
    // 64-bit finaliser do.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    return quint32(hash >> 32);
}

void RowIndex::Insert(quint64 hash, int row)
{
    Reserve(m_count + 1);
    Place({quint32(row), Tag(hash)});
    ++m_count;
}

void RowIndex::Erase(quint64 hash, int row)
{
    if (m_slots.empty())
        return;
    const quint32 tag = Tag(hash);
    size_t i = Home(tag);
    for (;; i = Next(i)) {
        if (m_slots[i].row == Empty)
            return;
        if (m_slots[i].tag == tag && m_slots[i].row == quint32(row))
            break;
    }
    // The rows after the gap up to the next empty slot move back into it
    // when their search would otherwise stop at the gap.
    size_t gap = i;
    for (size_t j = Next(gap); m_slots[j].row != Empty; j = Next(j)) {
        const size_t home = Home(m_slots[j].tag);
        const bool passesGap = gap <= j ? (home <= gap || home > j) : (home <= gap && home > j);
        if (passesGap) {
            m_slots[gap] = m_slots[j];
            gap = j;
        }
    }
    m_slots[gap].row = Empty;
    --m_count;
}

void RowIndex::Clear()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_count = 0;
}

void RowIndex::Reserve(qsizetype rows)
{
    if (rows * FillDenominator <= qsizetype(m_slots.size()) * FillNumerator)
        return;
    // Rows added a few at a time double the slots each time, so that the
    // moves stay linear in the rows.
    const size_t needed = size_t(rows * FillDenominator / FillNumerator + 1);
    Grow(std::max(needed, 2 * m_slots.size()));
}

void RowIndex::Renumber(const std::vector<int>& newRowOf)
{
    std::vector<Slot> held;
    held.reserve(size_t(m_count));
    for (const Slot& slot : m_slots) {
        if (slot.row != Empty && newRowOf[slot.row] >= 0)
            held.push_back({quint32(newRowOf[slot.row]), slot.tag});
    }
    // Taking rows out can break the chains the others are found through:
    // all are placed anew.
    std::fill(m_slots.begin(), m_slots.end(), Slot{Empty, 0});
    for (const Slot& slot : held)
        Place(slot);
    m_count = qsizetype(held.size());
}

void RowIndex::Grow(size_t slots)
{
    std::vector<Slot> old(slots, Slot{Empty, 0});
    old.swap(m_slots);
    for (const Slot& slot : old) {
        if (slot.row != Empty)
            Place(slot);
    }
}

void RowIndex::Place(Slot slot)
{
    size_t i = Home(slot.tag);
    while (m_slots[i].row != Empty)
        i = Next(i);
    m_slots[i] = slot;
}
