// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/FolderRows.h"

#include "items/ItemListModel.h"

#include <algorithm>
#include <iterator>

FolderRows::FolderRows(const std::vector<ItemRow>& rows)
    : m_rows(rows)
{
}

void FolderRows::Append(const ItemRow& row, int number)
{
    // Rows come mostly folder by folder: the folder of the last one is
    // tried first.
    auto last = m_folders.end();
    if (!m_folders.empty()) {
        last = std::prev(last);
        if (last->first != row.folder)
            last = m_folders.end();
    }
    if (last == m_folders.end())
        last = m_folders.try_emplace(row.folder).first;
    last->second.push_back(number);
}

void FolderRows::Remove(const ItemRow& row, int number)
{
    const auto folder = m_folders.find(row.folder);
    if (folder == m_folders.end())
        return;
    std::vector<int>& rows = folder->second;
    const auto found = std::find(rows.rbegin(), rows.rend(), number);
    if (found == rows.rend())
        return;
    rows.erase(std::next(found).base());
    if (rows.empty())
        m_folders.erase(folder);
}

void FolderRows::Rebuild()
{
    m_folders.clear();
    auto current = m_folders.end();
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const QString& folder = m_rows[r].folder;
        if (current == m_folders.end() || current->first != folder)
            current = m_folders.try_emplace(folder).first;
        current->second.push_back(int(r));
    }
}

void FolderRows::Clear()
{
    m_folders.clear();
}

void FolderRows::Move(const QString& from, const QString& to,
                      const std::function<void(int row, const QString& folder)>& change)
{
    if (from == to)
        return;
    // The folder itself, then the folders inside it: their paths begin with
    // from + "/", and sort together before from + "0", "0" coming right
    // after "/".
    std::vector<std::map<QString, std::vector<int>>::node_type> moved;
    if (const auto self = m_folders.find(from); self != m_folders.end())
        moved.push_back(m_folders.extract(self));
    const QString inside = from + u'/';
    const QString past = from + u'0';
    for (auto it = m_folders.lower_bound(inside); it != m_folders.end() && it->first < past;)
        moved.push_back(m_folders.extract(it++));

    for (auto& node : moved) {
        const QString folder = to + node.key().sliced(from.size());
        for (const int row : node.mapped())
            change(row, folder);
        node.key() = folder;
        const auto held = m_folders.find(folder);
        if (held == m_folders.end()) {
            m_folders.insert(std::move(node));
            continue;
        }
        // Rows listed under the new path already (items gone from it since)
        // join them, in order.
        std::vector<int> merged;
        merged.reserve(held->second.size() + node.mapped().size());
        std::merge(held->second.begin(), held->second.end(), node.mapped().begin(), node.mapped().end(),
                   std::back_inserter(merged));
        held->second = std::move(merged);
    }
}
