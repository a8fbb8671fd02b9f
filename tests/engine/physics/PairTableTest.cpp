#include "engine/physics/internal/PairTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

using engine::phys::PairTable;

namespace {

// Runs one script of operations on the table and on std::unordered_map side by side and checks
// after every step that both hold the same keys with the same values.
struct Script {
    const char* name;
    uint32_t slots;  // keys are pairs of slots below this
    int operations;
    int addPercent;  // the rest are removals (half) and value changes (half)
    bool sweepAll;   // every key looked up after each step (small scripts only)
};

class PairTableScript : public ::testing::TestWithParam<Script> {};

TEST_P(PairTableScript, AgreesWithAStandardMap) {
    const Script& s = GetParam();
    PairTable table;
    std::unordered_map<uint64_t, uint32_t> model;
    std::mt19937 rng(1234);
    std::uniform_int_distribution<uint32_t> slot(0, s.slots - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    auto randomKey = [&] {
        uint32_t a = slot(rng), b = slot(rng);
        if (a == b) b = (b + 1) % s.slots;
        if (a > b) std::swap(a, b);
        return PairTable::Key(a, b);
    };
    for (int step = 0; step < s.operations; ++step) {
        const uint64_t key = randomKey();
        const int roll = percent(rng);
        if (roll < s.addPercent) {
            bool added = false;
            const uint32_t value = uint32_t(step);
            const uint32_t got = table.FindOrAdd(key, value, added);
            const auto [it, inserted] = model.emplace(key, value);
            ASSERT_EQ(added, inserted) << "step " << step;
            ASSERT_EQ(got, it->second) << "step " << step;
        } else if (roll < s.addPercent + (100 - s.addPercent) / 2) {
            table.Remove(key);
            model.erase(key);
        } else if (auto it = model.find(key); it != model.end()) {
            it->second = uint32_t(step) ^ 0x5555u;
            table.Set(key, it->second);
        } else {
            table.Set(key, 7);  // an absent key stays absent
        }
        ASSERT_EQ(table.size(), model.size()) << "step " << step;
        ASSERT_LE(table.size() * 4, table.capacity() * 3);
        if (s.sweepAll) {
            for (uint32_t a = 0; a < s.slots; ++a)
                for (uint32_t b = a + 1; b < s.slots; ++b) {
                    const uint64_t k = PairTable::Key(a, b);
                    const auto it = model.find(k);
                    ASSERT_EQ(table.Find(k), it == model.end() ? PairTable::kNone : it->second)
                        << "step " << step << " key " << a << "," << b;
                }
        }
    }
    for (const auto& [key, value] : model) ASSERT_EQ(table.Find(key), value);
    table.Clear();
    EXPECT_EQ(table.size(), 0u);
    for (const auto& [key, value] : model) EXPECT_EQ(table.Find(key), PairTable::kNone);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PairTableScript,
                         ::testing::Values(
                             // Few keys, many collisions of probe chains, every key checked each step.
                             Script{"crowded", 12, 3000, 50, true},
                             // Growth through several doublings, then churn.
                             Script{"growing", 400, 30000, 80, false},
                             // Mostly removals: chains shift back again and again.
                             Script{"draining", 20, 8000, 35, true},
                             // A pile: every pair of 300 slots added in a burst, then half removed.
                             Script{"pile", 200, 40000, 90, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys that all land in a run of neighbouring slots: removing from the middle of the run keeps
// every later key reachable.
TEST(PairTable, RemovalInsideAProbeRunKeepsTheRestReachable) {
    PairTable table;
    std::vector<uint64_t> keys;
    for (uint32_t b = 1; b <= 30; ++b) keys.push_back(PairTable::Key(0, b));
    bool added = false;
    for (size_t i = 0; i < keys.size(); ++i) table.FindOrAdd(keys[i], uint32_t(i), added);
    for (size_t i = 0; i < keys.size(); i += 3) table.Remove(keys[i]);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(table.Find(keys[i]), i % 3 == 0 ? PairTable::kNone : uint32_t(i)) << i;
}

// Keys known to be new go in as a batch, small or large enough to be sorted by their places
// first, beside keys added one by one: every key is found, removed and re-added as usual.
TEST(PairTable, KeysAddedAsABatchBehaveLikeKeysAddedOneByOne) {
    for (const uint32_t count : {100u, 30000u}) {
        SCOPED_TRACE(count);
        PairTable table;
        std::unordered_map<uint64_t, uint32_t> model;
        bool added = false;
        for (uint32_t b = 1; b <= 500; ++b) {
            table.FindOrAdd(PairTable::Key(0, b), b, added);
            model[PairTable::Key(0, b)] = b;
        }
        std::vector<PairTable::NewKey> batch, scratch;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t a = 1 + i / 300, b = a + 1 + i % 300;
            batch.push_back({a, b, 1000 + i});
            model[PairTable::Key(a, b)] = 1000 + i;
        }
        table.AddAbsent(batch, scratch);
        ASSERT_EQ(table.size(), model.size());
        ASSERT_LE(table.size() * 4, table.capacity() * 3);
        for (const auto& [key, value] : model) ASSERT_EQ(table.Find(key), value);
        size_t n = 0;
        for (auto it = model.begin(); it != model.end(); ++n) {
            if (n % 3 == 0) {
                table.Remove(it->first);
                it = model.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& [key, value] : model) {
            ASSERT_EQ(table.Find(key), value);
            ASSERT_EQ(table.FindOrAdd(key, 7, added), value);
            ASSERT_FALSE(added);
        }
        EXPECT_EQ(table.size(), model.size());
    }
}

}  // namespace
