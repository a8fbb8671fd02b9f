#pragma once
// Hooks that throw. The world calls behaviour hooks, trigger and contact callbacks, animation
// events, delayed calls and owned routines through CallHook, so an exception that escapes one
// (an empty Ref used, an index out of range) ends that call only: it is logged once per
// component and hook,
//   [World] '<object path>': <hook> threw: <message>
// and the frame goes on. Main thread only.

#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

// "/Root/Child/Object": the names from the object's root down to it.
std::string ObjectPath(const GameObject& object);

// Reports the exception being handled; call it only inside a catch block.
void ReportHookException(const Component& component, std::string_view hook);

template <typename F>
void CallHook(const Component& component, std::string_view hook, F&& fn) {
    try {
        fn();
    } catch (...) {
        ReportHookException(component, hook);
    }
}

}  // namespace engine
