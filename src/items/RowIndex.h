// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <vector>

// Row numbers found by a key of their row, in constant time. It holds no copy
// of the keys: per row only its number and part of its key's hash, so the
// caller tells whether a row found has the key asked for. Two rows may share
// a key; a row is held at most once per key. Eight bytes a slot, and a list
// reserved for at once takes a quarter more slots than its rows, whatever
// their number.
class RowIndex
{
public:
    void Insert(quint64 hash, int row);
    // Takes out the row held under hash; nothing when it is not there.
    void Erase(quint64 hash, int row);
    void Clear();
    // Room for rows rows in all, so that inserting up to that many rehashes
    // nothing.
    void Reserve(qsizetype rows);
    // Gives every row held the number newRowOf[row]; rows whose new number is
    // -1 are taken out. newRowOf covers every row held.
    void Renumber(const std::vector<int>& newRowOf);

    // Asks the processor for the slots where hash is looked for, so that a
    // look-up soon after finds them at hand.
    void Prefetch(quint64 hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[Home(Tag(hash))]);
    }

    // Calls match(row) for the rows held under hash, in no set order, until
    // one returns true; true when one did.
    template <typename Match>
    bool Any(quint64 hash, Match match) const
    {
        if (m_slots.empty())
            return false;
        const quint32 tag = Tag(hash);
        for (size_t i = Home(tag);; i = Next(i)) {
            const Slot& slot = m_slots[i];
            if (slot.row == Empty)
                return false;
            if (slot.tag == tag && match(int(slot.row)))
                return true;
        }
    }

private:
    struct Slot
    {
        quint32 row;
        quint32 tag; // the high half of the mixed hash, which gives the home slot
    };
    static constexpr quint32 Empty = 0xFFFFFFFFu;

    static quint32 Tag(quint64 hash);
    // The tag scaled to the slot count: tags in order have their homes in
    // order, whatever the count.
    size_t Home(quint32 tag) const { return size_t((quint64(tag) * m_slots.size()) >> 32); }
    size_t Next(size_t i) const { return i + 1 == m_slots.size() ? 0 : i + 1; }
    void Grow(size_t slots);
    void Place(Slot slot);

    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};
