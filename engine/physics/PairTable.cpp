/*
 * Maps 64-bit keys to 32-bit values in one open-addressed slot array, where a key sits at its home
 * place or further along the probe chain from there. Lookups go through SlotOf, which relies on
 * chains having no gaps; Remove closes the gap it makes, and Grow places every entry anew.
 */
#include "engine/physics/internal/PairTable.h"

namespace engine::phys {

PairTable::PairTable() {
    m_slots.assign(64, Slot{});
}

// Each step is invertible, so different keys never share a full 64-bit hash.
uint64_t PairTable::Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

// Gives the key's slot, or the free slot where it would go. The table must keep a free slot, or
// the search for an absent key would not end.
size_t PairTable::SlotOf(uint64_t key) const {
    size_t h = Home(key);
    while (!m_slots[h].free() && m_slots[h].key() != key) h = Next(h);
    return h;
}

uint32_t PairTable::Find(uint64_t key) const {
    const Slot& slot = m_slots[SlotOf(key)];
    return !slot.free() ? slot.value : kNone;
}

uint32_t PairTable::FindOrAdd(uint64_t key, uint32_t value, bool& added) {
    size_t h = SlotOf(key);
    if (!m_slots[h].free()) {
        added = false;
        return m_slots[h].value;
    }
    if (!Fits(m_count + 1, m_slots.size())) {
        // Half as many again, such as 64 to 96; homes change with the size, so the slot is
        // searched again.
        Grow(m_slots.size() + m_slots.size() / 2);
        h = SlotOf(key);
    }
    m_slots[h] = Slot{uint32_t(key >> 32), uint32_t(key), value};
    ++m_count;
    added = true;
    return value;
}

void PairTable::Set(uint64_t key, uint32_t value) {
    Slot& slot = m_slots[SlotOf(key)];
    if (!slot.free()) slot.value = value;
}

void PairTable::Remove(uint64_t key) {
    size_t hole = SlotOf(key);
    if (m_slots[hole].free()) return;
    m_slots[hole].a = kFree;
    --m_count;
    // Backward-shift deletion keeps every probe chain whole without tombstones.
    for (size_t j = Next(hole); !m_slots[j].free(); j = Next(j)) {
        // With hole 3 and j 5, an entry with ideal 4 stays, while one with ideal 3 moves, as its
        // probe would stop at the hole.
        const size_t ideal = Home(m_slots[j].key());
        // Move j into the hole unless its ideal place lies cyclically in (hole, j].
        const bool stays = hole <= j ? (ideal > hole && ideal <= j) : (ideal > hole || ideal <= j);
        if (stays) continue;
        m_slots[hole] = m_slots[j];
        m_slots[j].a = kFree;
        hole = j;
    }
}

void PairTable::Clear() {
    for (Slot& slot : m_slots) slot.a = kFree;
    m_count = 0;
}

// The keys must be absent and distinct, as none is compared. Large batches leave `keys` reordered.
void PairTable::AddAbsent(std::vector<NewKey>& keys, std::vector<NewKey>& scratch) {
    size_t slots = m_slots.size();
    while (!Fits(m_count + keys.size(), slots)) slots += slots / 2;
    if (slots != m_slots.size()) Grow(slots);
    // Taken after any growth, since homes depend on the table size.
    for (NewKey& k : keys) k.home = uint32_t(Home((uint64_t(k.a) << 32) | k.b));
    // Below a few thousand the table's places are cached anyway.
    if (keys.size() > 4096) {
        // Least significant digit first radix sort by home place, 11 bits a pass.
        constexpr int kDigit = 11;
        scratch.resize(keys.size());
        size_t bits = 0;
        while ((size_t(1) << bits) < m_slots.size()) ++bits;
        for (size_t shift = 0; shift < bits; shift += kDigit) {
            size_t counts[(1 << kDigit) + 1] = {};
            // Counted one place up, so the running sums give each digit's first position; 5530
            // slots need 13 bits, hence two passes.
            for (const NewKey& k : keys) ++counts[((k.home >> shift) & ((1 << kDigit) - 1)) + 1];
            for (size_t d = 1; d <= (1 << kDigit); ++d) counts[d] += counts[d - 1];
            for (const NewKey& k : keys) scratch[counts[(k.home >> shift) & ((1 << kDigit) - 1)]++] = k;
            keys.swap(scratch);
        }
    }
    for (const NewKey& k : keys) {
        size_t h = k.home;
        while (!m_slots[h].free()) h = Next(h);
        m_slots[h] = Slot{k.a, k.b, k.value};
    }
    m_count += keys.size();
}

void PairTable::Grow(size_t slots) {
    std::vector<Slot> old(slots);
    old.swap(m_slots);
    for (const Slot& slot : old) {
        if (slot.free()) continue;
        size_t h = Home(slot.key());
        while (!m_slots[h].free()) h = Next(h);
        m_slots[h] = slot;
    }
}

}  // namespace engine::phys
