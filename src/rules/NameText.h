// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <memory>

// A name that the rule steps change in place, in UTF-16 as QString holds
// it. One such text serves every row of a computation and keeps its room
// from row to row, so that a step costs no allocation; the steps' changes
// are a few units long, so each one is a plain copy with no more checks
// than it needs. The texts put in must not be parts of this one.
class NameText
{
public:
    qsizetype Size() const { return m_size; }
    char16_t* Data() { return m_units.get(); }
    QStringView View() const { return QStringView(m_units.get(), m_size); }
    QString ToString() const { return View().toString(); }

    void Clear() { m_size = 0; }
    void Assign(QStringView text)
    {
        m_size = 0;
        Append(text);
    }
    void Append(QStringView text) { std::copy_n(text.utf16(), text.size(), Open(m_size, text.size())); }
    void Insert(qsizetype at, QStringView text)
    {
        std::copy_n(text.utf16(), text.size(), Open(at, text.size()));
    }
    // The units from `from` on, count of them, become text.
    void Replace(qsizetype from, qsizetype count, QStringView text);
    void Erase(qsizetype from, qsizetype count) { Replace(from, count, QStringView()); }
    void Truncate(qsizetype size) { m_size = std::min(size, m_size); }
    void Swap(NameText& other) noexcept;

    // Room for count units at `at`, the units from there on moved behind
    // it: the caller writes the room's units. Inline, as every step of every
    // row opens room.
    char16_t* Open(qsizetype at, qsizetype count)
    {
        if (m_size + count > m_capacity)
            Reserve(m_size + count);
        char16_t* units = m_units.get();
        if (at < m_size)
            std::copy_backward(units + at, units + m_size, units + m_size + count);
        m_size += count;
        return units + at;
    }

private:
    void Reserve(qsizetype size);

    std::unique_ptr<char16_t[]> m_units;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};
