#pragma once
// Internal: strict reading of JSON objects for the animation assets. Every reader names the
// field it failed on ("states[2].speed: expected a number") by throwing FieldError, which the
// public FromJson entries turn into their one error text.

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::json_fields {

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& where, std::string_view what) {
    throw FieldError(where.empty() ? std::string(what) : where + ": " + std::string(what));
}

inline std::string Join(const std::string& base, std::string_view key) {
    return base.empty() ? std::string(key) : base + "." + std::string(key);
}
inline std::string Index(const std::string& base, size_t i) {
    return base + "[" + std::to_string(i) + "]";
}

// Refuses a non-object or an object with a key outside `allowed`.
inline void ExpectObject(const nlohmann::json& j, const std::string& where,
                         std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (!known) Fail(Join(where, it.key()), "unknown field");
    }
}

inline const nlohmann::json* Find(const nlohmann::json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

inline const nlohmann::json& Require(const nlohmann::json& obj, std::string_view key, const std::string& where) {
    const nlohmann::json* v = Find(obj, key);
    if (!v) Fail(Join(where, key), "missing");
    return *v;
}

inline float Number(const nlohmann::json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "expected a number");
    return v.get<float>();
}
inline int Integer(const nlohmann::json& v, const std::string& where) {
    if (!v.is_number_integer()) Fail(where, "expected an integer");
    return v.get<int>();
}
inline bool Bool(const nlohmann::json& v, const std::string& where) {
    if (!v.is_boolean()) Fail(where, "expected true or false");
    return v.get<bool>();
}
inline std::string String(const nlohmann::json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "expected a string");
    return v.get<std::string>();
}
inline const nlohmann::json& Array(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array()) Fail(where, "expected an array");
    return v;
}

}  // namespace engine::json_fields
