#pragma once
// CloneTable: how Instantiate copies, and remaps the references of, component types that do
// not override Component::Clone() / RemapReferences() themselves. The scene-data registry owns
// one and fills it as types are registered; a world uses the table it is given
// (World::SetCloneTable), so two registries in one process never overwrite each other.

#include "engine/core/CloneMap.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class CloneTable {
public:
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);
    using RemapFn = std::function<void(Component&, const CloneMap&)>;

    // How `type` is copied (null: it is not); forgets the remaps added for it before.
    void SetClone(std::type_index type, CloneFn clone);
    // One more remap step for the references of `type`.
    void AddRemap(std::type_index type, RemapFn remap);

    // A copy of `c`, or null when its type has no copy here.
    std::unique_ptr<Component> Clone(const Component& c) const;
    // Runs every remap step of the type of `c`.
    void Remap(Component& c, const CloneMap& map) const;

private:
    struct Entry {
        CloneFn clone = nullptr;
        std::vector<RemapFn> remaps;
    };
    const Entry* Find(const std::type_info& type) const;

    std::unordered_map<std::type_index, Entry> m_entries;
    // type_info address -> entry (or null): Instantiate asks twice per component, and hashing a
    // type_index hashes the type's name. Cleared whenever the table changes.
    mutable std::unordered_map<const std::type_info*, const Entry*> m_lookup;
};

}  // namespace engine
