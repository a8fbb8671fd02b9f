#pragma once
// FieldCodec<V>: how one C++ type reads from scene data, and how it remaps its references after
// a clone. Codecs exist for bool, integers, float, double, std::string, registered enums,
// glm::vec2/3/4, glm::quat (Euler degrees [x, y, z]), Color, Ref<GameObject>, Ref<T> (T a
// component), TemplateRef, DataEvent, plain structs with a JsonFields() list (nested objects,
// see JsonFields.h), and std::vector of any of these. Another type specialises FieldCodec<V>
// with Read, kHasRefs, and Remap when kHasRefs. Plain values read against a FieldReport, so an
// asset's reader (with the strict-object helpers at the end) uses them too; references, events
// and templates need a scene file's FieldContext.
//
// Only the JSON forward declarations are included here: every look into a JSON value goes
// through the functions of `detail`, defined once in FieldCodec.cpp, so the many files that
// register components do not parse the whole JSON header.

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DataEvent.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/internal/Color.h"
#include "engine/data/internal/FieldContext.h"
#include "engine/data/internal/JsonFields.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

template <typename V, typename = void>
struct FieldCodec;

namespace detail {

// A short, quoted copy of an input text for error lines.
std::string Quote(std::string_view text);

bool IsNull(const nlohmann::json& j);
bool ReadFiniteNumber(const nlohmann::json& j, double maxMagnitude, double& out, FieldReport& ctx);
bool ReadInteger(const nlohmann::json& j, int64_t lo, uint64_t hi, int64_t& outSigned, uint64_t& outUnsigned,
                 bool& isUnsigned, FieldReport& ctx);
bool ReadFloats(const nlohmann::json& j, float* out, int count, FieldReport& ctx);
bool ReadColor(const nlohmann::json& j, Color& out, FieldReport& ctx);
// The value of a registered enum `type` named by a JSON string.
bool ReadEnum(const nlohmann::json& j, std::type_index type, int64_t& out, FieldContext& ctx);
// The element count of a JSON array; false after one error when `j` is not an array.
bool ReadArraySize(const nlohmann::json& j, size_t& count, FieldReport& ctx);
const nlohmann::json& ArrayElement(const nlohmann::json& j, size_t index);
// Calls `member` for each key of a JSON object, with the key pushed on the context; a key for
// which it returns false is an "unknown key" error. One error when `j` is not an object.
void ReadObjectMembers(const nlohmann::json& j, FieldReport& ctx,
                       const std::function<bool(const std::string& key, const nlohmann::json& value)>& member);
// The value at `key` of a JSON object, or null when there is none (or `j` is no object).
const nlohmann::json* FindMember(const nlohmann::json& j, std::string_view key);
// The value of the JSON string naming one of `values`; one error listing them for another name.
bool ReadNamedValue(const nlohmann::json& j, const std::vector<std::pair<std::string, int64_t>>& values, int64_t& out,
                    FieldReport& ctx);
// {"ref": "/Path", "component": "Type"}: the path and the component name ("" when left out).
bool ReadRefObject(const nlohmann::json& j, std::string& path, std::string& component, FieldContext& ctx);
// Finds the component that a reference names on `object`: by registered name when given,
// else the first component that `fits`. Returns null and sets `error` when there is none.
Component* PickComponent(GameObject& object, const std::string& component, bool (*fits)(const Component&),
                         const char* wanted, const ComponentRegistry& registry, std::string& error);
// The registered name of `type`, or `fallback` when it has none.
const char* RegisteredName(const ComponentRegistry& registry, std::type_index type, const char* fallback);
void ReadEvent(DataEvent& out, const nlohmann::json& j, FieldContext& ctx);
void ReadTemplateRef(TemplateRef& out, const nlohmann::json& j, FieldContext& ctx);

template <typename T>
bool FitsComponent(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr bool kHasRefs = false;
    static void Read(bool& out, const nlohmann::json& j, FieldReport& ctx);
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static constexpr bool kHasRefs = false;
    static void Read(V& out, const nlohmann::json& j, FieldReport& ctx) {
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
    static void Read(V& out, const nlohmann::json& j, FieldReport& ctx) {
        double d = 0;
        if (detail::ReadFiniteNumber(j, double(std::numeric_limits<V>::max()), d, ctx)) out = static_cast<V>(d);
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool kHasRefs = false;
    static void Read(std::string& out, const nlohmann::json& j, FieldReport& ctx);
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static constexpr bool kHasRefs = false;
    static void Read(V& out, const nlohmann::json& j, FieldContext& ctx) {
        int64_t v = 0;
        if (detail::ReadEnum(j, typeid(V), v, ctx)) out = static_cast<V>(v);
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static constexpr bool kHasRefs = false;
    static void Read(glm::vec<N, float, glm::defaultp>& out, const nlohmann::json& j, FieldReport& ctx) {
        float v[4] = {};
        if (!detail::ReadFloats(j, v, int(N), ctx)) return;
        for (glm::length_t i = 0; i < N; ++i) out[i] = v[i];
    }
};

// Rotations are written as Euler angles in degrees [x, y, z], like an object's transform.
template <>
struct FieldCodec<glm::quat> {
    static constexpr bool kHasRefs = false;
    static void Read(glm::quat& out, const nlohmann::json& j, FieldReport& ctx) {
        glm::vec3 degrees(0.0f);
        if (detail::ReadFloats(j, &degrees.x, 3, ctx)) out = glm::quat(glm::radians(degrees));
    }
};

template <>
struct FieldCodec<Color> {
    static constexpr bool kHasRefs = false;
    static void Read(Color& out, const nlohmann::json& j, FieldReport& ctx) { detail::ReadColor(j, out, ctx); }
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
        if (detail::IsNull(j)) return;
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
                const char* wanted = detail::RegisteredName(registry, typeid(T), "component of the field's type");
                Component* c =
                    detail::PickComponent(object, component, &detail::FitsComponent<T>, wanted, registry, error);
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
};

template <typename E, typename A>
struct FieldCodec<std::vector<E, A>> {
    static constexpr bool kHasRefs = FieldCodec<E>::kHasRefs;
    static void Read(std::vector<E, A>& out, const nlohmann::json& j, FieldContext& ctx) {
        size_t count = 0;
        if (!detail::ReadArraySize(j, count, ctx)) return;
        // Sized once, before any element is read: deferred references keep element addresses.
        out.clear();
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            ctx.PushIndex(i);
            FieldCodec<E>::Read(out[i], detail::ArrayElement(j, i), ctx);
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
        detail::ReadObjectMembers(j, ctx, [&](const std::string& key, const nlohmann::json& value) {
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
            return known;
        });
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

// A JSON string naming one of `values`, a table such as
//   constexpr std::pair<const char*, Interpolation> kInterpolations[] = {{"linear", Interpolation::Linear}, ...};
template <typename E, size_t N>
bool ReadNamed(const nlohmann::json& j, const std::pair<const char*, E> (&values)[N], E& out, FieldReport& report) {
    std::vector<std::pair<std::string, int64_t>> table;
    table.reserve(N);
    for (const auto& [name, value] : values) table.emplace_back(name, static_cast<int64_t>(value));
    int64_t v = 0;
    if (!detail::ReadNamedValue(j, table, v, report)) return false;
    out = static_cast<E>(v);
    return true;
}

// Strict objects, for data read whole (an asset) where a key may be required: each reads one key
// of a JSON object by its codec, with the key pushed on the report.

// One error when `j` is not an object or has a key outside `keys` (an "unknown key").
bool ExpectKeys(const nlohmann::json& j, std::initializer_list<std::string_view> keys, FieldReport& report);

// Calls `read(value)` for the object's `key`; false when it has none.
template <typename Read>
bool ReadKey(const nlohmann::json& object, std::string_view key, FieldReport& report, Read&& read) {
    const nlohmann::json* value = detail::FindMember(object, key);
    if (!value) return false;
    FieldScope at(report, key);
    read(*value);
    return true;
}

// As ReadKey, with the error "missing" when the object has no `key`.
template <typename Read>
void RequireKey(const nlohmann::json& object, std::string_view key, FieldReport& report, Read&& read) {
    if (!ReadKey(object, key, report, read)) report.ErrorAt(key, "missing");
}

// Reads the object's `key` into `out` by its codec; false when it has none (`out` is kept).
template <typename V>
bool ReadOptional(const nlohmann::json& object, std::string_view key, V& out, FieldReport& report) {
    return ReadKey(object, key, report, [&](const nlohmann::json& value) { FieldCodec<V>::Read(out, value, report); });
}

template <typename V>
void ReadRequired(const nlohmann::json& object, std::string_view key, V& out, FieldReport& report) {
    if (!ReadOptional(object, key, out, report)) report.ErrorAt(key, "missing");
}

// Calls `read(element)` for each element of a JSON array, with its index pushed; false after
// one error when `j` is not an array.
template <typename Read>
bool ReadElements(const nlohmann::json& j, FieldReport& report, Read&& read) {
    size_t count = 0;
    if (!detail::ReadArraySize(j, count, report)) return false;
    for (size_t i = 0; i < count; ++i) {
        FieldScope at(report, i);
        read(detail::ArrayElement(j, i));
    }
    return true;
}

}  // namespace engine
