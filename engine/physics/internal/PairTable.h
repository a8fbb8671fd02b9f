#pragma once
// PairTable: the physics' map from a collider pair (two slots, a < b) to the index of its pair
// record. Open addressing with linear probing, at most three quarters full and growing by half
// (so at least half full once grown: 16 to 24 bytes a pair), and backward-shift deletion (no
// tombstones), so finding, adding and removing are O(1) on average and a step that finds every
// pair anew costs time linear in the pairs found.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::phys {

__extension__ using Wide = unsigned __int128;

class PairTable {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    PairTable();

    static uint64_t Key(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

    // The value stored for `key`, or kNone.
    uint32_t Find(uint64_t key) const;
    // The value stored for `key`; when there is none, stores `value` and sets `added`.
    uint32_t FindOrAdd(uint64_t key, uint32_t value, bool& added);
    // Changes the value of a key that is stored.
    void Set(uint64_t key, uint32_t value);
    // Removes `key` if it is stored.
    void Remove(uint64_t key);
    void Clear();

    // A key known to be absent, with its value, for AddAbsent.
    struct NewKey {
        uint32_t a, b;  // the key's halves
        uint32_t value;
        uint32_t home = 0;  // used by AddAbsent
    };
    // Adds keys known to be absent. A large batch goes in the order of the keys' places, so the
    // table is written front to back instead of at random; `keys` is reordered, `scratch` is
    // working space.
    void AddAbsent(std::vector<NewKey>& keys, std::vector<NewKey>& scratch);

    size_t size() const { return m_count; }
    size_t capacity() const { return m_slots.size(); }

    // Asks the memory system for the place of `key` ahead of a Find or FindOrAdd: a pile makes
    // its pairs faster than a table much larger than the caches answers otherwise.
    void Prefetch(uint64_t key) const { __builtin_prefetch(&m_slots[Home(key)], 1); }

private:
    static uint64_t Hash(uint64_t k);
    // The first place `key` may stand at: the hash scaled to the table's size.
    size_t Home(uint64_t key) const { return size_t(Wide(Hash(key)) * m_slots.size() >> 64); }
    size_t Next(size_t place) const { return place + 1 == m_slots.size() ? 0 : place + 1; }
    // Whether `count` keys fit in `slots` places.
    static bool Fits(size_t count, size_t slots) { return count * 4 <= slots * 3; }
    size_t SlotOf(uint64_t key) const;  // the slot holding `key`, or the empty slot ending its chain
    void Grow(size_t slots);            // to `slots` places

    // Key halves and value side by side, 12 bytes: one cache line per probe. Slot numbers
    // never reach kFree, so a free place needs no key of its own.
    static constexpr uint32_t kFree = 0xFFFFFFFFu;
    struct Slot {
        uint32_t a = kFree, b = 0;
        uint32_t value = 0;
        uint64_t key() const { return (uint64_t(a) << 32) | b; }
        bool free() const { return a == kFree; }
    };
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

}  // namespace engine::phys
