#pragma once
// A flat list of items with no holes, each item keeping its own slot index (`Slot`: a size_t
// member pointer, or a function giving the item's size_t& slot). Removal moves the last item
// into the gap, so it is O(1) and the order changes; for a list that keeps its order while a
// step iterates it, see SlotList.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <typename T, auto Slot>
class SwapList {
public:
    static constexpr size_t kNoSlot = SIZE_MAX;

    // Adds `item` unless it is listed already.
    void Add(T& item) {
        size_t& slot = std::invoke(Slot, item);
        if (slot != kNoSlot) return;
        slot = m_items.size();
        m_items.push_back(&item);
    }
    // Removes `item` if it is listed here.
    void Remove(T& item) {
        size_t& slot = std::invoke(Slot, item);
        if (slot >= m_items.size() || m_items[slot] != &item) return;
        m_items[slot] = m_items.back();
        std::invoke(Slot, *m_items[slot]) = slot;
        m_items.pop_back();
        slot = kNoSlot;
    }

    const std::vector<T*>& items() const { return m_items; }
    size_t size() const { return m_items.size(); }
    T* operator[](size_t i) const { return m_items[i]; }

private:
    std::vector<T*> m_items;
};

}  // namespace engine
