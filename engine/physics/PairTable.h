#pragma once
// PairTable: the physics' map from a collider pair (two slots, a < b) to the index of its pair
// record. Open addressing with linear probing, at most half full, and backward-shift deletion
// (no tombstones), so finding, adding and removing are O(1) on average and a step that finds
// every pair anew costs time linear in the pairs found.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::phys {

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

    size_t size() const { return m_count; }
    size_t capacity() const { return m_slots.size(); }

private:
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    static uint64_t Hash(uint64_t k);
    size_t SlotOf(uint64_t key) const;  // the slot holding `key`, or the empty slot ending its chain
    void Grow();

    struct Slot {
        uint64_t key;  // kEmpty where free
        uint32_t value;
    };
    std::vector<Slot> m_slots;  // key and value side by side: one cache line per probe
    size_t m_count = 0;
};

}  // namespace engine::phys
