#include "engine/physics/PairTable.h"

namespace engine::phys {

PairTable::PairTable() {
    m_slots.assign(64, Slot{kEmpty, 0});
}

uint64_t PairTable::Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

size_t PairTable::SlotOf(uint64_t key) const {
    const size_t mask = m_slots.size() - 1;
    size_t h = Hash(key) & mask;
    while (m_slots[h].key != key && m_slots[h].key != kEmpty) h = (h + 1) & mask;
    return h;
}

uint32_t PairTable::Find(uint64_t key) const {
    const size_t h = SlotOf(key);
    return m_slots[h].key == key ? m_slots[h].value : kNone;
}

uint32_t PairTable::FindOrAdd(uint64_t key, uint32_t value, bool& added) {
    size_t h = SlotOf(key);
    if (m_slots[h].key == key) {
        added = false;
        return m_slots[h].value;
    }
    if ((m_count + 1) * 2 > m_slots.size()) {
        Grow();
        h = SlotOf(key);
    }
    m_slots[h] = Slot{key, value};
    ++m_count;
    added = true;
    return value;
}

void PairTable::Set(uint64_t key, uint32_t value) {
    const size_t h = SlotOf(key);
    if (m_slots[h].key == key) m_slots[h].value = value;
}

void PairTable::Remove(uint64_t key) {
    size_t hole = SlotOf(key);
    if (m_slots[hole].key != key) return;
    const size_t mask = m_slots.size() - 1;
    m_slots[hole].key = kEmpty;
    --m_count;
    // Backward-shift deletion keeps every probe chain whole without tombstones.
    for (size_t j = (hole + 1) & mask; m_slots[j].key != kEmpty; j = (j + 1) & mask) {
        const size_t ideal = Hash(m_slots[j].key) & mask;
        // Move j into the hole unless its ideal place lies cyclically in (hole, j].
        const bool stays = hole <= j ? (ideal > hole && ideal <= j) : (ideal > hole || ideal <= j);
        if (stays) continue;
        m_slots[hole] = m_slots[j];
        m_slots[j].key = kEmpty;
        hole = j;
    }
}

void PairTable::Clear() {
    for (Slot& slot : m_slots) slot.key = kEmpty;
    m_count = 0;
}

void PairTable::Grow() {
    std::vector<Slot> old(m_slots.size() * 2, Slot{kEmpty, 0});
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.key == kEmpty) continue;
        size_t h = Hash(slot.key) & mask;
        while (m_slots[h].key != kEmpty) h = (h + 1) & mask;
        m_slots[h] = slot;
    }
}

}  // namespace engine::phys
