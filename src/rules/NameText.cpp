// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/NameText.h"

#include <utility>

// Makes the gap fit first and only then writes text into it. A longer text opens the extra room
// behind the replaced units; a shorter one pulls the tail down over the surplus; an equal length
// moves nothing.
void NameText::Replace(qsizetype from, qsizetype count, QStringView text)
{
    const qsizetype change = text.size() - count;
    if (change > 0)
        Open(from + count, change);
    // Fetched after Open, since growing may have put the units in a new buffer.
    char16_t* units = m_units.get();
    if (change < 0) {
        std::copy(units + from + count, units + m_size, units + from + text.size());
        m_size += change;
    }
    std::copy_n(text.utf16(), text.size(), units + from);
}

void NameText::Swap(NameText& other) noexcept
{
    std::swap(m_units, other.m_units);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
}

void NameText::Reserve(qsizetype size)
{
    // Names are short; the room doubles so that a long one costs few moves.
    const qsizetype capacity = std::max<qsizetype>({size, 2 * m_capacity, 64});
    std::unique_ptr<char16_t[]> units(new char16_t[size_t(capacity)]);
    std::copy_n(m_units.get(), m_size, units.get());
    // The old buffer is freed here, after its units were copied out.
    m_units = std::move(units);
    m_capacity = capacity;
}
