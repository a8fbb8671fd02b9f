#pragma once
// SystemUtility::SafeCall: fires an optional callback or scene-data event only when it is set.
//
// Works with anything that tests as "set" and can be called: std::function, Callback<...>,
// SceneEvent<...>, plain function pointers; and with a pointer to a callback or event object
// (a null pointer is not set).

#include "framework/Callback.h"

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace TavikLib::SystemUtility {

template <typename F, typename... Args>
requires std::invocable<const F&, Args...> && std::constructible_from<bool, const F&>
void SafeCall(const F& callback, Args&&... args) {
    if (static_cast<bool>(callback)) std::invoke(callback, std::forward<Args>(args)...);
}

template <typename F, typename... Args>
requires std::is_class_v<F> && std::invocable<const F&, Args...> && std::constructible_from<bool, const F&>
void SafeCall(const F* callback, Args&&... args) {
    if (callback && static_cast<bool>(*callback)) std::invoke(*callback, std::forward<Args>(args)...);
}

}  // namespace TavikLib::SystemUtility
