#pragma once
// Original -> clone, for every object and component of a cloned hierarchy. A flat sorted
// table: Instantiate fills it, seals it, and components look their references up in it.

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

class Object;

class CloneMap {
public:
    using Entry = std::pair<const Object*, Object*>;
    using const_iterator = std::vector<Entry>::const_iterator;

    void reserve(size_t n) { m_entries.reserve(n); }
    void clear() {
        m_entries.clear();
        m_sorted = true;
    }
    void Add(const Object* original, Object* clone) {
        m_entries.emplace_back(original, clone);
        m_sorted = false;
    }
    // Sorts for lookup; Instantiate calls it before any remapping.
    void Seal() {
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
        m_sorted = true;
    }

    const_iterator find(const Object* original) const {
        if (!m_sorted) {
            return std::find_if(m_entries.begin(), m_entries.end(),
                                [&](const Entry& e) { return e.first == original; });
        }
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), original,
                                   [](const Entry& e, const Object* key) { return e.first < key; });
        return it != m_entries.end() && it->first == original ? it : m_entries.end();
    }
    size_t count(const Object* original) const { return find(original) == end() ? 0 : 1; }
    bool contains(const Object* original) const { return count(original) != 0; }
    // The clone of `original`, or null when it lies outside the cloned hierarchy.
    Object* Lookup(const Object* original) const {
        auto it = find(original);
        return it == end() ? nullptr : it->second;
    }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

private:
    std::vector<Entry> m_entries;
    bool m_sorted = true;
};

}  // namespace engine
