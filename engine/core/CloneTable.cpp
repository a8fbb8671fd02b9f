/*
 * Registration fills one entry per type, and Clone and Remap find it by the component's dynamic
 * type through a cache that also remembers misses.
 */
#include "engine/core/CloneTable.h"

#include "engine/core/Component.h"

namespace engine {

void CloneTable::SetClone(std::type_index type, CloneFn clone) {
    // A type looked up before registration is cached as null, so without this it would stay
    // unknown.
    m_lookup.clear();
    Entry& e = m_entries[type];
    e.clone = clone;
    // Call SetClone before AddRemap for a type, or its remap steps are lost.
    e.remaps.clear();
}

void CloneTable::AddRemap(std::type_index type, RemapFn remap) {
    m_lookup.clear();
    m_entries[type].remaps.push_back(std::move(remap));
}

const CloneTable::Entry* CloneTable::Find(const std::type_info& type) const {
    if (auto it = m_lookup.find(&type); it != m_lookup.end()) return it->second;
    auto it = m_entries.find(type);
    const Entry* e = it == m_entries.end() ? nullptr : &it->second;
    m_lookup.emplace(&type, e);
    return e;
}

std::unique_ptr<Component> CloneTable::Clone(const Component& c) const {
    const Entry* e = Find(typeid(c));
    // AddRemap alone creates an entry without a clone function, hence the second check.
    return e && e->clone ? e->clone(c) : nullptr;
}

void CloneTable::Remap(Component& c, const CloneMap& map) const {
    if (const Entry* e = Find(typeid(c)))
        for (const RemapFn& remap : e->remaps) remap(c, map);
}

}  // namespace engine
