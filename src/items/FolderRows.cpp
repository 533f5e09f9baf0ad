// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/FolderRows.h"

#include "items/PathHash.h"

#include <algorithm>
#include <iterator>

// Numbers the folders and keeps for each its text, its hash and the rows in it. m_folders is
// indexed by number, m_numbers maps texts to numbers in sorted order, and m_last is the number
// last entered. Enter gives the number that Append and Remove take. RowsInside and Move reach a
// folder and those below it through ForEachInside; Move also merges row lists, which needs each
// list in ascending order.
quint32 FolderRows::Enter(const QString& folder)
{
    // Rows made one after another share their folder's text: the same
    // characters in memory are the same folder without reading them.
    if (!m_folders.empty()) {
        const QString& last = m_folders[m_last].text;
        if (last.size() == folder.size() && (last.constData() == folder.constData() || last == folder))
            return m_last;
    }
    const auto [held, made] = m_numbers.try_emplace(folder, quint32(m_folders.size()));
    if (made)
        m_folders.push_back({folder, PathHash::OfFolder(folder), {}});
    m_last = held->second;
    return m_last;
}

void FolderRows::Append(quint32 folder, int row)
{
    m_folders[folder].rows.push_back(row);
}

void FolderRows::Remove(quint32 folder, int row)
{
    std::vector<int>& rows = m_folders[folder].rows;
    // A reverse iterator's base() lies one past its element, hence std::next below: in {4, 7, 9},
    // found at 7 has its base at 9, and the next one's base is 7.
    const auto found = std::find(rows.rbegin(), rows.rend(), row);
    if (found != rows.rend())
        rows.erase(std::next(found).base());
}

void FolderRows::Rebuild(int rows, const std::function<quint32(int row)>& folderOf)
{
    for (Folder& folder : m_folders)
        folder.rows.clear();
    // Rows go in by rising number, so each list comes out sorted, as Move needs.
    for (int r = 0; r < rows; ++r)
        m_folders[folderOf(r)].rows.push_back(r);
}

void FolderRows::Clear()
{
    m_folders.clear();
    m_numbers.clear();
    m_last = 0;
}

template <typename Visit>
void FolderRows::ForEachInside(const QString& text, Visit visit) const
{
    if (const auto self = m_numbers.find(text); self != m_numbers.end())
        visit(self->second);
    // '0' is the character right after '/', so the range from "/a/" up to "/a0" holds just the
    // texts that start with "/a/": "/a/b" is in, "/ab" and "/a-b" are out.
    const QString inside = text + u'/';
    const QString past = text + u'0';
    for (auto it = m_numbers.lower_bound(inside); it != m_numbers.end() && it->first < past; ++it)
        visit(it->second);
}

std::vector<int> FolderRows::RowsInside(const QString& folder) const
{
    std::vector<int> rows;
    ForEachInside(folder, [&](quint32 number) {
        const std::vector<int>& held = m_folders[number].rows;
        rows.insert(rows.end(), held.begin(), held.end());
    });
    return rows;
}

void FolderRows::Move(const QString& from, const QString& to,
                      const std::function<void(int row, quint32 folder)>& moved)
{
    if (from == to)
        return;
    // Collected first, because the map must not change while ForEachInside walks it.
    std::vector<quint32> numbers;
    ForEachInside(from, [&](quint32 number) { numbers.push_back(number); });
    // The moved folders leave their old texts first: one of them may take
    // the text another leaves.
    for (const quint32 number : numbers)
        m_numbers.erase(m_folders[number].text);
    for (const quint32 number : numbers) {
        Folder& folder = m_folders[number];
        // Moving "/a" to "/x" turns "/a/b" into "/x" + "/b".
        folder.text = to + folder.text.sliced(from.size());
        folder.hash = PathHash::OfFolder(folder.text);
        const auto [held, made] = m_numbers.try_emplace(folder.text, number);
        if (made)
            continue;
        // Rows listed under the new text already join the moved ones, in
        // order, under the folder that held them.
        Folder& joined = m_folders[held->second];
        // The emptied folder keeps its new text, so Enter's shortcut would otherwise go on giving
        // out its number.
        if (m_last == number)
            m_last = held->second;
        for (const int row : folder.rows)
            moved(row, held->second);
        std::vector<int> merged;
        merged.reserve(joined.rows.size() + folder.rows.size());
        std::merge(joined.rows.begin(), joined.rows.end(), folder.rows.begin(), folder.rows.end(),
                   std::back_inserter(merged));
        joined.rows = std::move(merged);
        folder.rows.clear();
        folder.rows.shrink_to_fit();
    }
}
