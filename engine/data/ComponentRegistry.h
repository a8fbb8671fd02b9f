#pragma once
// ComponentRegistry: the component types that scene data may name, each with a description of
// its fields. Registration is explicit, one function per layer, called by the app:
//
//   void RegisterGameComponents(engine::ComponentRegistry& reg) {
//       reg.AddEnum<Lane>({{"Left", Lane::Left}, {"Right", Lane::Right}});
//       reg.Add<Runner>("Runner")
//           .Field("_Speed", &Runner::m_speed)        // float
//           .Field("_Lane", &Runner::m_lane)          // enum, by name
//           .Field("_Goal", &Runner::m_goal)          // Ref<GameObject> / Ref<SomeComponent>
//           .Field("_CupPrefab", &Runner::m_cup)      // TemplateRef
//           .Field("_OnGoal", &Runner::m_onGoal);     // DataEvent
//       reg.Add<FastRunner>("FastRunner").Base<Runner>().Field("_Boost", &FastRunner::m_boost);
//   }
//
// The field types are those with a FieldCodec (FieldCodec.h); other types specialise it.
// Private fields need the registration function to be a friend of the class.
//
// Instantiate: a registered type that is copy-constructible is cloned by copying it, and its
// Ref and DataEvent fields are remapped into the clone, unless it overrides Clone() /
// RemapReferences() itself (an override may call Component::RemapReferences to keep the
// generic remap). The latest registration of a type decides how it is cloned.

#include "engine/core/Behaviour.h"
#include "engine/core/CloneTable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/internal/ComponentBuilder.h"
#include "engine/data/internal/ComponentInfo.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
template <typename T>
std::unique_ptr<Component> CopyComponent(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}
}  // namespace detail

class ComponentRegistry {
public:
    ComponentRegistry();
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers T under `name`; registering a name again replaces the earlier entry.
    template <typename T>
    ComponentBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "registered types are components");
        auto info = std::make_unique<ComponentInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->create = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        info->is = &detail::FitsComponent<T>;
        info->isBehaviour = std::is_base_of_v<Behaviour, T>;
        if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) {
            m_clones.SetClone(typeid(T), &detail::CopyComponent<T>);
        } else {
            m_clones.SetClone(typeid(T), nullptr);
        }
        return ComponentBuilder<T>(Insert(std::move(info)), *this);
    }

    // Names the values of an enum for scene data.
    template <typename E>
    void AddEnum(std::initializer_list<std::pair<std::string_view, E>> values) {
        static_assert(std::is_enum_v<E>);
        std::vector<std::pair<std::string, int64_t>> list;
        for (const auto& [n, v] : values) list.emplace_back(std::string(n), static_cast<int64_t>(v));
        m_enums[typeid(E)] = std::move(list);
    }

    const ComponentInfo* Find(std::string_view name) const;
    const ComponentInfo* Find(std::type_index type) const;
    template <typename T>
    const ComponentInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // Registered names, in registration order.
    std::vector<std::string> Names() const;

    const std::vector<std::pair<std::string, int64_t>>* EnumValues(std::type_index type) const;

    // How Instantiate copies the registered types; a world that reads this registry's scene
    // data uses it (World::SetCloneTable, done by InstallSceneFileLoader).
    const CloneTable& cloneTable() const { return m_clones; }

private:
    template <typename T>
    friend class ComponentBuilder;

    ComponentInfo& Insert(std::unique_ptr<ComponentInfo> info);

    std::vector<std::unique_ptr<ComponentInfo>> m_types;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, int64_t>>> m_enums;
    CloneTable m_clones;
};

template <typename T>
void ComponentBuilder<T>::AddRemap(FieldRemapFn remap) {
    m_registry->m_clones.AddRemap(typeid(T), std::move(remap));
}

}  // namespace engine
