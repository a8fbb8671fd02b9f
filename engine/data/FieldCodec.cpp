/*
 * Checks JSON values, converts them to C++ values and reports what does not fit to the given
 * context. On an error the bool, string and colour readers leave the field as it was, while
 * ReadEvent and ReadTemplateRef reset it before they look at the value. Event targets take two
 * stages: the path is read at once, and a callback passed to Defer later receives the object and
 * picks the component through the ComponentRegistry. That callback holds the registry by reference
 * and the listener by address, so both must stay in place until it has run.
 */
#include "engine/data/FieldCodec.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Methods.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonText.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Expects a character that IsHexDigit accepts; the last line treats everything else as an
// upper-case letter. 'b' gives 1 + 10 = 11.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

}  // namespace

namespace detail {

std::string Quote(std::string_view text) {
    constexpr size_t kMax = 80;
    if (text.size() <= kMax) return fmt::format("'{}'", text);
    // The limit counts bytes, and text[80] exists because the text is longer than that. If a
    // three-byte character starts at byte 79, `cut` moves from 80 to 79 and the whole character is
    // left out.
    size_t cut = kMax;
    // Never split a UTF-8 sequence: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("'{}...'", text.substr(0, cut));
}

// Callers pass the largest value of their target type as `maxMagnitude`, so narrowing `out` to
// float afterwards cannot overflow. `out` is written only on success.
bool ReadFiniteNumber(const nlohmann::json& j, double maxMagnitude, double& out, FieldReport& ctx) {
    if (!j.is_number()) {
        ctx.Error(fmt::format("expected a number, got {}", JsonKindName(j)));
        return false;
    }
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > maxMagnitude) {
        ctx.Error("number out of range");
        return false;
    }
    out = d;
    return true;
}

// The result lands in one of two outputs, and `isUnsigned` tells the caller which. Two are needed
// because neither 64-bit type covers the range of the other. `lo` and `hi` are the inclusive
// limits of the target type, for example -128 and 127 for an int8_t.
bool ReadInteger(const nlohmann::json& j, int64_t lo, uint64_t hi, int64_t& outSigned, uint64_t& outUnsigned,
                 bool& isUnsigned, FieldReport& ctx) {
    isUnsigned = false;
    // This test has to come first: is_number_integer() is also true for unsigned values, and
    // reading a value above the int64_t maximum as signed would change it. `lo` needs no check
    // here, since callers pass a lower limit of zero or less.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > hi) {
            ctx.Error("integer out of range");
            return false;
        }
        outUnsigned = u;
        isUnsigned = true;
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t s = j.get<int64_t>();
        // The `s > 0` guard keeps negative values away from the cast, where -1 would become the
        // largest uint64_t and fail against `hi`.
        if (s < lo || (s > 0 && uint64_t(s) > hi)) {
            ctx.Error("integer out of range");
            return false;
        }
        outSigned = s;
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A whole number written with a fraction part ("2.0") is accepted.
        if (!std::isfinite(d) || std::trunc(d) != d) {
            ctx.Error(fmt::format("expected an integer, got {}", JsonKindName(j)));
            return false;
        }
        // The fixed bound stays just below 2^63 (about 9.223e18), so the cast to int64_t is
        // defined. `hi` alone would not ensure that, because the int64_t maximum rounds up to 2^63
        // as a double. Whole numbers written as floats are therefore limited to this bound even
        // for uint64_t fields.
        if (d < double(lo) || d >= 9.2e18 || d > double(hi)) {
            ctx.Error("integer out of range");
            return false;
        }
        outSigned = static_cast<int64_t>(d);
        return true;
    }
    ctx.Error(fmt::format("expected an integer, got {}", JsonKindName(j)));
    return false;
}

// `out` must have room for `count` floats. Elements are stored as they are checked, so a failure
// at [2] leaves the first two already written; callers that must keep the old value read into a
// local array first.
bool ReadFloats(const nlohmann::json& j, float* out, int count, FieldReport& ctx) {
    if (!j.is_array() || j.size() != size_t(count)) {
        ctx.Error(fmt::format("expected an array of {} numbers, got {}", count, JsonKindName(j)));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const nlohmann::json& e = j[size_t(i)];
        if (!e.is_number()) {
            ctx.Error(fmt::format("expected an array of {} numbers, got {} at [{}]", count, JsonKindName(e), i));
            return false;
        }
        const double d = e.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
            ctx.Error("number out of range");
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool ReadColor(const nlohmann::json& j, Color& out, FieldReport& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // The length is tested first, so s[0] is read only when it exists.
        const bool shapeOk =
            (s.size() == 7 || s.size() == 9) && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), IsHexDigit);
        if (!shapeOk) {
            ctx.Error(fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got {}", Quote(s)));
            return false;
        }
        float c[4] = {0, 0, 0, 1};
        // Each step takes one digit pair after the '#'. For "#FF8000", i = 2 reads '8' and '0',
        // giving 128 / 255, about 0.502, in c[1]. Seven characters end the loop after i = 4, so
        // alpha keeps its 1; nine characters also fill c[3].
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            c[i / 2] = float(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])) / 255.0f;
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        // Array components are taken as they are, without clamping to 0..1. The local array keeps
        // `out` unchanged when a later element is bad.
        if (!ReadFloats(j, c, int(j.size()), ctx)) return false;
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    ctx.Error(fmt::format("expected a colour [r, g, b, a] or \"#RRGGBBAA\", got {}", JsonKindName(j)));
    return false;
}

// `path` and `component` should be empty on entry, since a key that is left out does not touch
// them. They can be partly filled when this returns false.
bool ReadRefObject(const nlohmann::json& j, std::string& path, std::string& component, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Error(fmt::format("expected a reference {{\"ref\": \"/path\"}}, got {}", JsonKindName(j)));
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "ref") {
            if (!value.is_string()) {
                ctx.Error(fmt::format("\"ref\" must be a string, got {}", JsonKindName(value)));
                return false;
            }
            path = value.get<std::string>();
        } else if (key == "component") {
            if (!value.is_string()) {
                ctx.Error(fmt::format("\"component\" must be a string, got {}", JsonKindName(value)));
                return false;
            }
            component = value.get<std::string>();
        } else {
            ctx.Error(fmt::format("unknown key {} in a reference", Quote(key)));
            return false;
        }
    }
    // This also catches an object without "ref", because `path` is then still empty.
    if (path.empty() || path[0] != '/') {
        ctx.Error(fmt::format("a reference path starts with '/', got {}", Quote(path)));
        return false;
    }
    return true;
}

// Two filters apply in component order: the registered type, when a name is given, and then
// `fits`, the type the field needs. The first live component passing both wins. A name may denote
// a base type, since `is` also accepts derived components.
Component* PickComponent(GameObject& object, const std::string& component, bool (*fits)(const Component&),
                         const char* wanted, const ComponentRegistry& registry, std::string& error) {
    const ComponentInfo* info = nullptr;
    if (!component.empty()) {
        info = registry.Find(component);
        if (!info) {
            error = fmt::format("unknown component type {}", Quote(component));
            return nullptr;
        }
    }
    bool namedButUnfit = false;
    for (const auto& c : object.components()) {
        // A component already marked for destruction is passed over, so a reference does not bind
        // to something about to go away.
        if (c->IsDestroyRequested()) continue;
        if (info && !info->is(*c)) continue;
        if (fits(*c)) return c.get();
        // Reached when a component of the named type was found but the field cannot hold it. The
        // search goes on, as a later one may fit; the flag only selects the more precise error
        // below.
        namedButUnfit = info != nullptr;
    }
    if (namedButUnfit) {
        error = fmt::format("component {} is not a {}", Quote(component), wanted);
    } else {
        error = fmt::format("'{}' has no {} component", object.name(), info ? info->name.c_str() : wanted);
    }
    return nullptr;
}

namespace {

bool FitsBehaviour(const Component& c) {
    return dynamic_cast<const Behaviour*>(&c) != nullptr;
}

// One listener object; false (after one error) when it is not usable.
bool ReadListener(const nlohmann::json& j, std::string& path, std::string& component, std::string& method,
                  MethodArg& argument, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Error(fmt::format("expected a listener {{\"target\": ..., \"method\": ...}}, got {}", JsonKindName(j)));
        return false;
    }
    bool hasTarget = false;
    // Keys may come in either order, so the check for missing ones waits until the loop is done.
    for (const auto& [key, value] : j.items()) {
        if (key == "target") {
            if (!ReadRefObject(value, path, component, ctx)) return false;
            hasTarget = true;
        } else if (key == "method") {
            if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                ctx.Error(fmt::format("\"method\" must be a method name, got {}", JsonKindName(value)));
                return false;
            }
            method = value.get<std::string>();
        } else if (key == "argument") {
            if (value.is_boolean()) {
                argument = value.get<bool>();
            } else if (value.is_string()) {
                argument = value.get<std::string>();
            } else if (value.is_number_integer() || value.is_number_unsigned()) {
                int64_t s = 0;
                uint64_t u = 0;
                bool isUnsigned = false;
                // Integer arguments are stored as int, so 3000000000 is an error and does not fall
                // through to the float case.
                if (!ReadInteger(value, std::numeric_limits<int>::min(), uint64_t(std::numeric_limits<int>::max()), s,
                                 u, isUnsigned, ctx))
                    return false;
                argument = isUnsigned ? int(u) : int(s);
            } else if (value.is_number_float()) {
                // The way the number is written picks the argument type: 2 is passed as an int,
                // 2.0 as a float.
                double d = 0;
                if (!ReadFiniteNumber(value, double(std::numeric_limits<float>::max()), d, ctx)) return false;
                argument = float(d);
            } else {
                ctx.Error(fmt::format("\"argument\" must be a boolean, number or string, got {}", JsonKindName(value)));
                return false;
            }
        } else {
            ctx.Error(fmt::format("unknown key {} in a listener", Quote(key)));
            return false;
        }
    }
    if (!hasTarget || method.empty()) {
        ctx.Error(hasTarget ? "a listener needs a \"method\"" : "a listener needs a \"target\"");
        return false;
    }
    return true;
}

// Runs once the target object is known. An empty result means the listener is bound; otherwise the
// text is the error and the target stays null.
std::string BindListener(DataEvent::Listener& listener, GameObject& object, const std::string& component,
                         const ComponentRegistry& registry) {
    std::string error;
    if (!component.empty()) {
        // With a component name, only the first match is considered: if it lacks the method,
        // binding fails without trying a second component of that type. The static_cast holds
        // because FitsBehaviour has already checked the type.
        Component* c = PickComponent(object, component, &FitsBehaviour, "behaviour", registry, error);
        if (!c) return error;
        auto* b = static_cast<Behaviour*>(c);
        if (!Methods::Has(*b, listener.method))
            return fmt::format("{} has no method {}", Quote(component), Quote(listener.method));
        listener.target = b;
        return {};
    }
    // Without a name, the method decides: the first live behaviour that has it becomes the target,
    // so component order matters when two behaviours share a method name.
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !c->IsDestroyRequested() && Methods::Has(*b, listener.method)) {
            listener.target = b;
            return {};
        }
    }
    return fmt::format("'{}' has no behaviour with method {}", object.name(), Quote(listener.method));
}

}  // namespace

void ReadEvent(DataEvent& out, const nlohmann::json& j, FieldContext& ctx) {
    // Clearing first makes null mean "no scene-data listeners" and drops old ones even if the new
    // value is bad. Listeners added by code are not touched.
    out.listeners().clear();
    if (j.is_null()) return;
    const bool single = j.is_object();
    if (!single && !j.is_array()) {
        ctx.Error(fmt::format("expected a list of listeners, got {}", JsonKindName(j)));
        return;
    }
    const size_t count = single ? 1 : j.size();
    // Reserved: listener addresses stay put until the file is bound.
    out.listeners().reserve(count);
    const ComponentRegistry& registry = ctx.registry();
    for (size_t i = 0; i < count; ++i) {
        std::string path;
        std::string component;
        std::string method;
        MethodArg argument;
        if (!single) ctx.PushIndex(i);
        if (ReadListener(single ? j : j[i], path, component, method, argument, ctx)) {
            // The target is null until the deferred callback binds it; an Invoke before that skips
            // this listener. Unusable entries add nothing, so the list may end up shorter than
            // `count`.
            out.AddPersistentListener(nullptr, std::move(method), std::move(argument));
            DataEvent::Listener* listener = &out.listeners().back();
            // The callback owns a copy of `component`, since the local string is gone by the time
            // it runs, but refers to the listener by address. The event must not be moved, copied
            // over or cleared before then.
            ctx.Defer(std::move(path), [listener, component, &registry](GameObject& object) -> std::string {
                return BindListener(*listener, object, component, registry);
            });
        }
        if (!single) ctx.PopIndex();
    }
}

void ReadTemplateRef(TemplateRef& out, const nlohmann::json& j, FieldContext& ctx) {
    out = TemplateRef{};
    if (j.is_null()) return;
    // The order of these tests matters: operator[] on a const JSON object requires the key to
    // exist, so contains() has to run before j["asset"]. The size test rejects extra keys.
    if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string() ||
        j["asset"].get_ref<const std::string&>().empty()) {
        ctx.Error(fmt::format("expected a template reference {{\"asset\": \"address\"}}, got {}", JsonKindName(j)));
        return;
    }
    out.address = j["asset"].get<std::string>();
    out.object = ctx.ResolveTemplate(out.address);
}

// An enum needs a ComponentRegistry::AddEnum call before its fields are read; without one, every
// value is an error, even a correctly spelled name.
bool ReadEnum(const nlohmann::json& j, std::type_index type, int64_t& out, FieldContext& ctx) {
    const auto* values = ctx.registry().EnumValues(type);
    if (!values) {
        ctx.Error("the field's enum type is not registered");
        return false;
    }
    return ReadNamedValue(j, *values, out, ctx);
}

bool ReadNamedValue(const nlohmann::json& j, const std::vector<std::pair<std::string, int64_t>>& values, int64_t& out,
                    FieldReport& ctx) {
    if (!j.is_string()) {
        ctx.Error(fmt::format("expected an enum name, got {}", JsonKindName(j)));
        return false;
    }
    const std::string& name = j.get_ref<const std::string&>();
    std::string names;
    for (const auto& [n, v] : values) {
        // The match is exact and case-sensitive. Names passed on the way are collected for the
        // error, so a miss on Left and Right ends with "Left, Right".
        if (n == name) {
            out = v;
            return true;
        }
        names += names.empty() ? n : ", " + n;
    }
    ctx.Error(fmt::format("unknown value {} (one of: {})", Quote(name), names));
    return false;
}

// The returned pointer refers into `j` and is valid only as long as that value lives unchanged.
const nlohmann::json* FindMember(const nlohmann::json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool IsNull(const nlohmann::json& j) {
    return j.is_null();
}

bool ReadArraySize(const nlohmann::json& j, size_t& count, FieldReport& ctx) {
    if (!j.is_array()) {
        ctx.Error(fmt::format("expected an array, got {}", JsonKindName(j)));
        return false;
    }
    count = j.size();
    return true;
}

// Does no checking: `index` must be below the count that ReadArraySize gave for the same array.
const nlohmann::json& ArrayElement(const nlohmann::json& j, size_t index) {
    return j[index];
}

void ReadObjectMembers(const nlohmann::json& j, FieldReport& ctx,
                       const std::function<bool(const std::string& key, const nlohmann::json& value)>& member) {
    if (!j.is_object()) {
        ctx.Error(fmt::format("expected an object, got {}", JsonKindName(j)));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.PushKey(it.key());
        // The key is still pushed when the error is reported, so the message is placed at the
        // offending key. The loop then continues, and one pass reports all unknown keys.
        if (!member(it.key(), it.value())) ctx.Error("unknown key");
        ctx.PopIndex();
    }
}

}  // namespace detail

bool ExpectKeys(const nlohmann::json& j, std::initializer_list<std::string_view> keys, FieldReport& report) {
    // Starting from is_object() makes the result false for a non-object, where the callback never
    // runs and ReadObjectMembers reports the error.
    bool ok = j.is_object();
    detail::ReadObjectMembers(j, report, [&](const std::string& key, const nlohmann::json&) {
        const bool known = std::find(keys.begin(), keys.end(), key) != keys.end();
        ok = ok && known;
        return known;
    });
    return ok;
}

namespace detail {

// The returned pointer belongs either to the registry entry, and lasts until that entry is
// replaced, or to the caller's `fallback`.
const char* RegisteredName(const ComponentRegistry& registry, std::type_index type, const char* fallback) {
    const ComponentInfo* info = registry.Find(type);
    return info ? info->name.c_str() : fallback;
}

}  // namespace detail

// Accepts true and false only: 0, 1 and "true" are errors, and the field keeps its value.
void FieldCodec<bool>::Read(bool& out, const nlohmann::json& j, FieldReport& ctx) {
    if (!j.is_boolean()) {
        ctx.Error(fmt::format("expected a boolean, got {}", JsonKindName(j)));
        return;
    }
    out = j.get<bool>();
}

// Numbers are not converted to text, and null is an error too, not an empty string.
void FieldCodec<std::string>::Read(std::string& out, const nlohmann::json& j, FieldReport& ctx) {
    if (!j.is_string()) {
        ctx.Error(fmt::format("expected a string, got {}", JsonKindName(j)));
        return;
    }
    out = j.get<std::string>();
}

}  // namespace engine
