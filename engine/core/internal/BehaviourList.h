#pragma once
// A flat list of behaviours in insertion order, with O(1) removal through a slot index kept
// by the caller; removed slots hold a placeholder that never updates, until Compact().

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class BehaviourList {
public:
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    void Add(Behaviour* b, uint32_t& slot) {
        slot = uint32_t(m_items.size());
        m_items.push_back(b);
    }
    void Remove(uint32_t& slot) {
        if (slot == kNoSlot) return;
        m_items[slot] = Placeholder();
        slot = kNoSlot;
        ++m_holes;
    }
    size_t size() const { return m_items.size(); }
    // Never null: a removed slot reads as the placeholder, whose update flag is off.
    Behaviour* operator[](size_t i) const { return m_items[i]; }

    // Closes the holes; `slotOf` gives the slot field of a behaviour to renumber.
    template <typename SlotOf>
    void Compact(SlotOf slotOf) {
        if (m_holes == 0) return;
        size_t out = 0;
        Behaviour* placeholder = Placeholder();
        for (Behaviour* b : m_items) {
            if (b == placeholder) continue;
            slotOf(*b) = uint32_t(out);
            m_items[out++] = b;
        }
        m_items.resize(out);
        m_holes = 0;
    }
    void Clear() {
        m_items.clear();
        m_holes = 0;
    }

private:
    static Behaviour* Placeholder();

    std::vector<Behaviour*> m_items;
    size_t m_holes = 0;
};

}  // namespace engine
