/*
 * Keeps the component descriptions in a list of owned entries and searches it linearly, by
 * registered name or by C++ type. New entries come in through Insert, which keeps names unique by
 * replacing. Each entry has its own heap allocation, so pointers from Find stay valid while the
 * list grows, until that entry is replaced or the registry is destroyed.
 */
#include "engine/data/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {
const FieldInfo* ComponentInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

void ComponentInfo::PutField(FieldInfo f) {
    for (FieldInfo& existing : fields) {
        if (existing.name == f.name) {
            existing = std::move(f);
            return;
        }
    }
    fields.push_back(std::move(f));
}

namespace detail {

// The base is looked up at the moment of this call, so it must already be registered by then;
// otherwise the result is null.
const std::vector<FieldInfo>* BaseFields(const ComponentRegistry& registry, std::type_index base,
                                         const std::string& derived) {
    const ComponentInfo* info = registry.Find(base);
    if (!info) {
        Log::Error("[ComponentRegistry] {0}: base type is not registered", derived);
        return nullptr;
    }
    return &info->fields;
}

}  // namespace detail

ComponentRegistry::ComponentRegistry() = default;
ComponentRegistry::~ComponentRegistry() = default;

ComponentInfo& ComponentRegistry::Insert(std::unique_ptr<ComponentInfo> info) {
    for (auto& existing : m_types) {
        if (existing->name == info->name) {
            Log::Warn("[ComponentRegistry] {0} is registered again; the new entry replaces the old", info->name);
            // Replacing in place keeps the entry's position in Names(), and frees the old
            // ComponentInfo, so pointers to it dangle from here.
            existing = std::move(info);
            return *existing;
        }
    }
    m_types.push_back(std::move(info));
    return *m_types.back();
}

const ComponentInfo* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& t : m_types)
        if (t->name == name) return t.get();
    return nullptr;
}

// When one type is registered under two names, the entry nearest the front of the list wins.
const ComponentInfo* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& t : m_types)
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& t : m_types) out.push_back(t->name);
    return out;
}

const std::vector<std::pair<std::string, int64_t>>* ComponentRegistry::EnumValues(std::type_index type) const {
    auto it = m_enums.find(type);
    return it == m_enums.end() ? nullptr : &it->second;
}

}  // namespace engine
