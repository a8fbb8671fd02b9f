#pragma once
// Per-type registry of methods callable by name: delayed calls (Invoke), animation events and
// scene-data events all go through it.
//
//   Methods::Register<Door>("Open", &Door::Open);
//   Methods::Register<Door>("SetSpeed", &Door::SetSpeed);   // void(float)
//
// A call finds the first registration whose type the target is (base classes included).

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class Behaviour;

// The one optional argument of a call by name.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;

class Methods {
public:
    using Invoker = std::function<void(Behaviour&, const MethodArg&)>;
    using FitsFn = bool (*)(const Behaviour&);

    template <typename T>
    static void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), &Fits<T>, [method](Behaviour& b, const MethodArg&) { (static_cast<T&>(b).*method)(); });
    }
    template <typename T, typename A>
    static void Register(std::string name, void (T::*method)(A)) {
        using Plain = std::remove_cvref_t<A>;
        Add(std::move(name), &Fits<T>,
            [method](Behaviour& b, const MethodArg& arg) { (static_cast<T&>(b).*method)(Convert<Plain>(arg)); });
    }

    // Calls the named method on the behaviour; false when no registration fits it.
    static bool Call(Behaviour& target, std::string_view name, const MethodArg& arg = {});
    // True when some registration of that name fits the behaviour.
    static bool Has(const Behaviour& target, std::string_view name);

private:
    static void Add(std::string name, FitsFn fits, Invoker invoker);

    template <typename T>
    static bool Fits(const Behaviour& b) {
        return dynamic_cast<const T*>(&b) != nullptr;
    }

    template <typename P>
    static P Convert(const MethodArg& arg) {
        if (const P* p = std::get_if<P>(&arg)) return *p;
        if constexpr (std::is_arithmetic_v<P>) {
            if (const int* i = std::get_if<int>(&arg)) return static_cast<P>(*i);
            if (const float* f = std::get_if<float>(&arg)) return static_cast<P>(*f);
            if (const bool* b = std::get_if<bool>(&arg)) return static_cast<P>(*b);
        }
        return P{};
    }
};

}  // namespace engine
