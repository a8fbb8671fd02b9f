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
// Field types: bool, integers, float, double, std::string, registered enums, glm::vec2/3/4,
// glm::quat (Euler degrees [x, y, z]), Color, Ref<GameObject>, Ref<T> (T a component), TemplateRef, DataEvent, plain
// structs with a JsonFields() list (nested objects, see JsonFields.h), and std::vector of any of these. Other types
// specialise FieldCodec<V> (Read, kHasRefs, and Remap when kHasRefs). Private fields need the registration function to
// be a friend of the class.
//
// Instantiate: a registered type that is copy-constructible is cloned by copying it, and its
// Ref and DataEvent fields are remapped into the clone, unless it overrides Clone() /
// RemapReferences() itself (an override may call Component::RemapReferences to keep the
// generic remap). The latest registration of a type decides how it is cloned.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/data/Color.h"
#include "engine/data/DataEvent.h"
#include "engine/data/JsonFields.h"
#include "engine/data/JsonText.h"
#include "engine/data/TemplateRef.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class ComponentRegistry;

// Where a field reader reports: errors for the field being read, and references that are bound
// once every object of the file exists. The scene reader implements it.
class FieldContext {
public:
    // Gets the object a path named; returns "" when it took it, else the error text.
    using Bind = std::function<std::string(GameObject& object)>;

    virtual ~FieldContext() = default;
    // One error line for the field being read; the reader adds file, object path and field.
    virtual void Error(std::string message) = 0;
    // Binds `path` ("/Root/Child") once the file is built; a path that leads nowhere is an error.
    virtual void Defer(std::string path, Bind bind) = 0;
    // The template at an asset address, or null after reporting why.
    virtual GameObject* ResolveTemplate(const std::string& address) = 0;
    virtual const ComponentRegistry& registry() const = 0;
    // While pushed, array indices ("[2]") and keys of nested objects (".time") are added to the
    // field name in error lines; each push is undone by one PopIndex().
    virtual void PushIndex(size_t index) = 0;
    virtual void PushKey(std::string_view key) = 0;
    virtual void PopIndex() = 0;
};

using FieldReadFn = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;
using FieldRemapFn = std::function<void(Component&, const CloneMap&)>;

struct FieldInfo {
    std::string name;
    FieldReadFn read;
    FieldRemapFn remap;  // empty when the field holds no references
};

struct ComponentInfo {
    std::string name;
    std::type_index type = typeid(void);
    Component* (*create)(GameObject&) = nullptr;  // null: abstract or not default-constructible
    bool (*is)(const Component&) = nullptr;       // the component is this type (or derives from it)
    bool isBehaviour = false;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view field) const;
};

namespace detail {
// Process-wide clone table behind Component's clone fallbacks.
void SetCloneOp(std::type_index type, std::unique_ptr<Component> (*clone)(const Component&));
void AddRemapOp(std::type_index type, FieldRemapFn remap);
// A short, quoted copy of an input text for error lines.
std::string Quote(std::string_view text);

template <typename T>
std::unique_ptr<Component> CopyComponent(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Field codecs: how one C++ type reads from scene data, and how it remaps after a clone.

template <typename V, typename = void>
struct FieldCodec;

namespace detail {
template <typename V>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <typename V>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

bool ReadFiniteNumber(const nlohmann::json& j, double maxMagnitude, double& out, FieldContext& ctx);
bool ReadInteger(const nlohmann::json& j, int64_t lo, uint64_t hi, int64_t& outSigned, uint64_t& outUnsigned,
                 bool& isUnsigned, FieldContext& ctx);
bool ReadFloats(const nlohmann::json& j, float* out, int count, FieldContext& ctx);
bool ReadColor(const nlohmann::json& j, Color& out, FieldContext& ctx);
// {"ref": "/Path", "component": "Type"}: the path and the component name ("" when left out).
bool ReadRefObject(const nlohmann::json& j, std::string& path, std::string& component, FieldContext& ctx);
// Finds the component that a reference names on `object`: by registered name when given,
// else the first component that `fits`. Returns null and sets `error` when there is none.
Component* PickComponent(GameObject& object, const std::string& component, bool (*fits)(const Component&),
                         const char* wanted, const ComponentRegistry& registry, std::string& error);
void ReadEvent(DataEvent& out, const nlohmann::json& j, FieldContext& ctx);
void ReadTemplateRef(TemplateRef& out, const nlohmann::json& j, FieldContext& ctx);
std::optional<int64_t> EnumValue(const ComponentRegistry& registry, std::type_index type, const std::string& name,
                                 std::string& error);

template <typename T>
bool FitsComponent(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr bool kHasRefs = false;
    static void Read(bool& out, const nlohmann::json& j, FieldContext& ctx);
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static constexpr bool kHasRefs = false;
    static void Read(V& out, const nlohmann::json& j, FieldContext& ctx) {
        int64_t s = 0;
        uint64_t u = 0;
        bool isUnsigned = false;
        const int64_t lo = std::is_signed_v<V> ? int64_t(std::numeric_limits<V>::min()) : 0;
        if (!detail::ReadInteger(j, lo, uint64_t(std::numeric_limits<V>::max()), s, u, isUnsigned, ctx)) return;
        out = isUnsigned ? static_cast<V>(u) : static_cast<V>(s);
    }
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static constexpr bool kHasRefs = false;
    static void Read(V& out, const nlohmann::json& j, FieldContext& ctx) {
        double d = 0;
        if (detail::ReadFiniteNumber(j, double(std::numeric_limits<V>::max()), d, ctx)) out = static_cast<V>(d);
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool kHasRefs = false;
    static void Read(std::string& out, const nlohmann::json& j, FieldContext& ctx);
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static constexpr bool kHasRefs = false;
    static void Read(V& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_string()) {
            ctx.Error(std::string("expected an enum name, got ") + JsonKindName(j));
            return;
        }
        std::string error;
        if (auto v = detail::EnumValue(ctx.registry(), typeid(V), j.get_ref<const std::string&>(), error)) {
            out = static_cast<V>(*v);
        } else {
            ctx.Error(std::move(error));
        }
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static constexpr bool kHasRefs = false;
    static void Read(glm::vec<N, float, glm::defaultp>& out, const nlohmann::json& j, FieldContext& ctx) {
        float v[4] = {};
        if (!detail::ReadFloats(j, v, int(N), ctx)) return;
        for (glm::length_t i = 0; i < N; ++i) out[i] = v[i];
    }
};

// Rotations are written as Euler angles in degrees [x, y, z], like an object's transform.
template <>
struct FieldCodec<glm::quat> {
    static constexpr bool kHasRefs = false;
    static void Read(glm::quat& out, const nlohmann::json& j, FieldContext& ctx) {
        glm::vec3 degrees(0.0f);
        if (detail::ReadFloats(j, &degrees.x, 3, ctx)) out = glm::quat(glm::radians(degrees));
    }
};

template <>
struct FieldCodec<Color> {
    static constexpr bool kHasRefs = false;
    static void Read(Color& out, const nlohmann::json& j, FieldContext& ctx) { detail::ReadColor(j, out, ctx); }
};

template <>
struct FieldCodec<TemplateRef> {
    static constexpr bool kHasRefs = false;  // templates live outside any cloned hierarchy
    static void Read(TemplateRef& out, const nlohmann::json& j, FieldContext& ctx) {
        detail::ReadTemplateRef(out, j, ctx);
    }
};

template <>
struct FieldCodec<DataEvent> {
    static constexpr bool kHasRefs = true;
    static void Read(DataEvent& out, const nlohmann::json& j, FieldContext& ctx) { detail::ReadEvent(out, j, ctx); }
    static void Remap(DataEvent& e, const CloneMap& map) {
        for (DataEvent::Listener& l : e.listeners()) {
            auto it = map.find(l.target.Get());
            if (it != map.end()) l.target = dynamic_cast<Behaviour*>(it->second);
        }
    }
};

template <typename T>
struct FieldCodec<Ref<T>> {
    static_assert(std::is_base_of_v<GameObject, T> || std::is_base_of_v<Component, T>,
                  "Ref fields name a GameObject or a component");
    static constexpr bool kHasRefs = true;
    static void Read(Ref<T>& out, const nlohmann::json& j, FieldContext& ctx) {
        std::string path;
        std::string component;
        out = nullptr;
        if (j.is_null()) return;
        if (!detail::ReadRefObject(j, path, component, ctx)) return;
        const ComponentRegistry& registry = ctx.registry();
        Ref<T>* slot = &out;
        ctx.Defer(std::move(path), [slot, component, &registry](GameObject& object) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                (void)registry;
                if (!component.empty()) return "a reference to an object takes no \"component\"";
                *slot = &object;
                return {};
            } else {
                std::string error;
                Component* c = detail::PickComponent(object, component, &detail::FitsComponent<T>, WantedName(registry),
                                                     registry, error);
                if (!c) return error;
                *slot = static_cast<T*>(c);
                return {};
            }
        });
    }
    static void Remap(Ref<T>& ref, const CloneMap& map) {
        auto it = map.find(ref.Get());
        if (it != map.end()) ref = dynamic_cast<T*>(it->second);
    }
    static const char* WantedName(const ComponentRegistry& registry);
};

template <typename E, typename A>
struct FieldCodec<std::vector<E, A>> {
    static constexpr bool kHasRefs = FieldCodec<E>::kHasRefs;
    static void Read(std::vector<E, A>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_array()) {
            ctx.Error(std::string("expected an array, got ") + JsonKindName(j));
            return;
        }
        // Sized once, before any element is read: deferred references keep element addresses.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushIndex(i);
            FieldCodec<E>::Read(out[i], j[i], ctx);
            ctx.PopIndex();
        }
    }
    static void Remap(std::vector<E, A>& v, const CloneMap& map) {
        if constexpr (FieldCodec<E>::kHasRefs)
            for (E& e : v) FieldCodec<E>::Remap(e, map);
    }
};

// A plain struct with a JsonFields() list (JsonFields.h) reads as a nested object: keys are its
// field names, keys left out keep their values, an unknown key is an error.
template <typename V>
struct FieldCodec<V, std::enable_if_t<JsonRecordType<V>>> {
private:
    template <typename F>
    struct MemberType;
    template <typename R, typename M>
    struct MemberType<JsonFieldDef<R, M>> {
        using type = M;
    };
    template <typename F>
    using MemberOf = typename MemberType<std::remove_cvref_t<F>>::type;

public:
    static constexpr bool kHasRefs =
        std::apply([](const auto&... f) { return (FieldCodec<MemberOf<decltype(f)>>::kHasRefs || ... || false); },
                   JsonFieldsOf<V>());

    static void Read(V& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_object()) {
            ctx.Error(std::string("expected an object, got ") + JsonKindName(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Named copies: clang 14 cannot capture structured bindings in a lambda.
            const std::string& key = it.key();
            const nlohmann::json& value = it.value();
            ctx.PushKey(key);
            bool known = false;
            std::apply(
                [&](const auto&... f) {
                    auto one = [&](const auto& field) {
                        if (known || key != field.name) return;
                        known = true;
                        FieldCodec<MemberOf<decltype(field)>>::Read(out.*(field.member), value, ctx);
                    };
                    (one(f), ...);
                },
                JsonFieldsOf<V>());
            if (!known) ctx.Error("unknown key");
            ctx.PopIndex();
        }
    }
    static void Remap(V& v, const CloneMap& map) {
        std::apply(
            [&](const auto&... f) {
                auto one = [&](const auto& field) {
                    using M = MemberOf<decltype(field)>;
                    if constexpr (FieldCodec<M>::kHasRefs) FieldCodec<M>::Remap(v.*(field.member), map);
                };
                (one(f), ...);
            },
            JsonFieldsOf<V>());
    }
};

// ---------------------------------------------------------------------------------------------

template <typename T>
class ComponentBuilder {
public:
    explicit ComponentBuilder(ComponentInfo& info, ComponentRegistry& registry)
        : m_info(&info), m_registry(&registry) {}

    // Describes one field by its scene-data name and a member pointer (of T or of a base of T).
    template <typename C, typename V>
    ComponentBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx);
        };
        if constexpr (FieldCodec<V>::kHasRefs) {
            f.remap = [member](Component& c, const CloneMap& map) {
                FieldCodec<V>::Remap(static_cast<T&>(c).*member, map);
            };
            detail::AddRemapOp(typeid(T), f.remap);
        }
        Put(std::move(f));
        return *this;
    }

    // A field whose value must pass `check`, which returns "" for a good value or why it is
    // refused: a refused value gets one error line "<name> <why>" and the member keeps what it
    // held. For values a setter would validate, since scene data writes members directly.
    template <typename C, typename V, typename Check>
    ComponentBuilder& Field(std::string name, V C::*member, Check check) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        static_assert(!FieldCodec<V>::kHasRefs, "checked fields hold plain values");
        FieldInfo f;
        f.name = name;
        f.read = [member, check, name](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            V value = static_cast<T&>(c).*member;
            FieldCodec<V>::Read(value, j, ctx);  // a value of the wrong kind is reported and left as it was
            if (std::string why = check(value); !why.empty()) {
                ctx.Error(name + " " + why);
                return;
            }
            static_cast<T&>(c).*member = value;
        };
        Put(std::move(f));
        return *this;
    }

    // Takes over the fields of a registered base type B.
    template <typename B>
    ComponentBuilder& Base();

    // The type can be named by references but not added by scene data (e.g. Transform).
    ComponentBuilder& NoCreate() {
        m_info->create = nullptr;
        return *this;
    }

private:
    void Put(FieldInfo f);

    ComponentInfo* m_info;
    ComponentRegistry* m_registry;
};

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
            detail::SetCloneOp(typeid(T), &detail::CopyComponent<T>);
        } else {
            detail::SetCloneOp(typeid(T), nullptr);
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

private:
    ComponentInfo& Insert(std::unique_ptr<ComponentInfo> info);

    std::vector<std::unique_ptr<ComponentInfo>> m_types;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, int64_t>>> m_enums;
};

template <typename T>
template <typename B>
ComponentBuilder<T>& ComponentBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>() needs a base class of the registered type");
    const ComponentInfo* base = m_registry->Find<B>();
    if (!base) {
        Log::Error("[ComponentRegistry] {0}: base type is not registered", m_info->name);
        return *this;
    }
    const std::vector<FieldInfo> fields = base->fields;  // copy: Put may grow the registry
    for (const FieldInfo& f : fields) {
        if (f.remap) detail::AddRemapOp(typeid(T), f.remap);
        Put(f);
    }
    return *this;
}

template <typename T>
void ComponentBuilder<T>::Put(FieldInfo f) {
    for (FieldInfo& existing : m_info->fields) {
        if (existing.name == f.name) {
            existing = std::move(f);
            return;
        }
    }
    m_info->fields.push_back(std::move(f));
}

template <typename T>
const char* FieldCodec<Ref<T>>::WantedName(const ComponentRegistry& registry) {
    const ComponentInfo* info = registry.Find<T>();
    return info ? info->name.c_str() : "component of the field's type";
}

}  // namespace engine
