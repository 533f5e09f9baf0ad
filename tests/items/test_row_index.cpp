// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/RowIndex.h"

#include "common/CaseName.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The rows held under hash, as Any finds them.
std::set<int> RowsUnder(const RowIndex& index, quint64 hash)
{
    std::set<int> rows;
    index.Any(hash, [&](int row) {
        rows.insert(row);
        return false;
    });
    return rows;
}

struct ChurnCase
{
    std::string name;
    int hashes; // how many distinct hashes the rows share
    int rows;
};

void PrintTo(const ChurnCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowIndexChurn : public ::testing::TestWithParam<ChurnCase>
{
};

// Inserts, erases and renumbers at random against a plain map of the same
// rows: every hash must give exactly its rows, also after erasures in the
// middle of long runs of neighbours and after rows were moved and taken out.
TEST_P(RowIndexChurn, HoldsExactlyTheRowsOfEachHash)
{
    const ChurnCase& c = GetParam();
    QRandomGenerator random(20240311);
    RowIndex index;
    std::map<int, quint64> hashOf; // row -> its hash
    const auto check = [&] {
        std::map<quint64, std::set<int>> expected;
        for (const auto& [row, hash] : hashOf)
            expected[hash].insert(row);
        for (int h = 0; h < c.hashes; ++h) {
            const quint64 hash = quint64(h) * 0x9E3779B97F4A7C15ULL;
            ASSERT_EQ(RowsUnder(index, hash), expected[hash]) << "hash " << h;
        }
    };
    int next = 0;
    for (int step = 0; step < 4000; ++step) {
        const int what = int(random.bounded(20));
        if (what < 12 || hashOf.empty()) {
            if (int(hashOf.size()) >= c.rows)
                continue;
            const quint64 hash = quint64(random.bounded(c.hashes)) * 0x9E3779B97F4A7C15ULL;
            index.Insert(hash, next);
            hashOf[next++] = hash;
        } else if (what < 19) {
            auto it = hashOf.begin();
            std::advance(it, random.bounded(int(hashOf.size())));
            index.Erase(it->second, it->first);
            hashOf.erase(it);
        } else {
            // The rows are shuffled into the numbers from 0 up; one in five
            // is taken out.
            std::vector<int> kept;
            for (const auto& entry : hashOf) {
                if (random.bounded(5) != 0)
                    kept.push_back(entry.first);
            }
            std::vector<int> newRowOf(size_t(next), -1);
            std::map<int, quint64> renumbered;
            for (int i = int(kept.size()) - 1; i >= 0; --i) {
                const int row = kept[size_t(random.bounded(i + 1))];
                std::erase(kept, row);
                newRowOf[size_t(row)] = i;
                renumbered[i] = hashOf[row];
            }
            index.Renumber(newRowOf);
            hashOf.swap(renumbered);
            next = int(hashOf.size());
        }
        if (step % 97 == 0)
            check();
    }
    check();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shapes, RowIndexChurn, ::testing::Values(
    ChurnCase{"AllRowsShareOneHash", 1, 40},
    ChurnCase{"FewHashesManyRows", 7, 300},
    ChurnCase{"ManyHashes", 5000, 2000}
), CaseName<ChurnCase>);
// clang-format on

TEST(RowIndex, AnyStopsAtTheFirstMatchAndAnEmptyIndexHoldsNothing)
{
    RowIndex index;
    EXPECT_TRUE(RowsUnder(index, 1).empty());
    index.Erase(1, 0);
    for (int row = 0; row < 5; ++row)
        index.Insert(42, row);
    int asked = 0;
    EXPECT_TRUE(index.Any(42, [&](int) { return ++asked == 2; }));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(index.Any(43, [](int) { return true; }));
    index.Clear();
    EXPECT_TRUE(RowsUnder(index, 42).empty());
}

} // namespace
