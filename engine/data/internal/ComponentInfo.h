#pragma once
// What the registry knows of one component type: how to create it, how to tell it apart, and
// how each of its scene-data fields reads and remaps.

#include "engine/core/CloneMap.h"
#include "engine/data/internal/FieldContext.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;

using FieldReadFn = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;
using FieldRemapFn = std::function<void(Component&, const CloneMap&)>;

struct FieldInfo {
    std::string name;
    FieldReadFn read;
    FieldRemapFn remap;  // empty when the field holds no references
    // The member's C++ type and where it lies in a component of the registered type: for code
    // that looks at field values without naming the type (the check that copies keep them).
    std::type_index valueType = typeid(void);
    std::function<void*(Component&)> member;
};

struct ComponentInfo {
    std::string name;
    std::type_index type = typeid(void);
    Component* (*create)(GameObject&) = nullptr;  // null: abstract or not default-constructible
    bool (*is)(const Component&) = nullptr;       // the component is this type (or derives from it)
    bool isBehaviour = false;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view field) const;
    // Adds `f`, or replaces the field of the same name.
    void PutField(FieldInfo f);
};

}  // namespace engine
