#pragma once
// A flat list of items in the order they were added, each item keeping its own slot index
// (`Slot`: a size_t member pointer, or a function giving the item's size_t& slot), so removal
// is O(1). Removed slots read as null until Compact(), so a step
// may iterate by index while items leave the list.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <typename T, auto Slot>
class SlotList {
public:
    static constexpr size_t kNoSlot = SIZE_MAX;

    void Add(T& item) {
        size_t& slot = std::invoke(Slot, item);
        if (slot != kNoSlot) return;
        slot = m_items.size();
        m_items.push_back(&item);
    }
    void Remove(T& item) {
        size_t& slot = std::invoke(Slot, item);
        if (slot == kNoSlot || slot >= m_items.size() || m_items[slot] != &item) return;
        m_items[slot] = nullptr;
        slot = kNoSlot;
        ++m_holes;
    }
    void Compact() {
        if (m_holes == 0) return;
        size_t out = 0;
        for (T* item : m_items) {
            if (!item) continue;
            std::invoke(Slot, *item) = out;
            m_items[out++] = item;
        }
        m_items.resize(out);
        m_holes = 0;
    }

    // Slots, holes included; items, holes left out.
    size_t size() const { return m_items.size(); }
    size_t count() const { return m_items.size() - m_holes; }
    T* operator[](size_t i) const { return m_items[i]; }

private:
    std::vector<T*> m_items;
    size_t m_holes = 0;
};

}  // namespace engine
