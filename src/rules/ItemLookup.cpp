// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/ItemLookup.h"

#include "support/SupMisc.h"

namespace {

class JoinedRowItems final : public IRowItems
{
public:
    explicit JoinedRowItems(const IItemLookup& items)
        : m_items(items)
    {
    }

    std::optional<ItemFacts> Find(const QString& folder, const QString& name) override
    {
        return m_items.Find(SupMisc::MakeFullFolderAndName(folder, name));
    }

private:
    // Held by reference, so the lookup must outlive every row lookup that ForRows makes from it.
    const IItemLookup& m_items;
};

} // namespace

void IRowItems::StartEach(std::span<ItemQuery> queries)
{
    // Runs in order on the caller's thread: an exception from Find leaves here, not from
    // FinishEach, with the queries after it left as they were.
    for (ItemQuery& query : queries)
        query.found = Find(*query.folder, *query.name);
}

std::unique_ptr<IRowItems> IItemLookup::ForRows() const
{
    return std::make_unique<JoinedRowItems>(*this);
}
