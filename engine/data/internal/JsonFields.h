#pragma once
// Field lists by JSON name, shared by JSON records (JsonRecord.h) and by plain structs nested in
// scene-data components (ComponentRegistry.h): one description serves both.
//
//   struct Burst {
//       float time;
//       int count;
//       static constexpr auto JsonFields() {
//           return engine::JsonFieldList(engine::JsonField("time", &Burst::time),
//                                        engine::JsonField("count", &Burst::count));
//       }
//   };
//
// A type that cannot have the member specialises engine::JsonRecordFields<T> with a static
// Get() instead. Fields are listed in declaration order; that is the order records write.

#include <tuple>

namespace engine {

template <typename R, typename V>
struct JsonFieldDef {
    const char* name;
    V R::*member;
};

template <typename R, typename V>
constexpr JsonFieldDef<R, V> JsonField(const char* name, V R::*member) {
    return {name, member};
}

template <typename... F>
constexpr std::tuple<F...> JsonFieldList(F... fields) {
    return std::tuple<F...>(fields...);
}

// Specialise with `static constexpr auto Get()` for types without a JsonFields() member.
template <typename T>
struct JsonRecordFields {};

template <typename T>
concept JsonRecordType = requires {
    T::JsonFields();
}
|| requires {
    JsonRecordFields<T>::Get();
};

template <typename T>
constexpr auto JsonFieldsOf() {
    if constexpr (requires { T::JsonFields(); }) {
        return T::JsonFields();
    } else {
        return JsonRecordFields<T>::Get();
    }
}

}  // namespace engine
