#pragma once
// DataEvent: an event whose listeners are set in scene data (a target behaviour and the name of
// a method registered with engine::Methods, with an optional argument) or added by code.
//
//   "_OnClick": [{"target": {"ref": "/Controller"}, "method": "OnSettingButton"},
//                {"target": {"ref": "/Sound", "component": "SePlayer"}, "method": "Play", "argument": "tap"}]
//
//   button->onClick.AddListener([this] { Close(); });
//   button->onClick.Invoke();
//
// A listener with an argument always passes it; one without passes the argument given to
// Invoke. Listeners run in order: scene-data listeners first, then code listeners. A copy (as
// made by Instantiate) keeps the scene-data listeners only: code listeners usually capture the
// object they were added for.

#include "engine/core/Behaviour.h"
#include "engine/core/Methods.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class DataEvent {
public:
    struct Listener {
        Ref<Behaviour> target;
        std::string method;
        MethodArg argument;  // monostate: pass the argument given to Invoke
    };
    using ListenerId = uint64_t;

    DataEvent() = default;
    DataEvent(const DataEvent& other) : m_listeners(other.m_listeners) {}
    DataEvent& operator=(const DataEvent& other) {
        m_listeners = other.m_listeners;
        m_code.clear();
        return *this;
    }
    DataEvent(DataEvent&&) noexcept = default;
    DataEvent& operator=(DataEvent&&) noexcept = default;

    // Calls every listener. A listener whose target is gone is skipped; an unknown method is
    // logged. Listeners added or removed during the call take effect from the next one.
    void Invoke(const MethodArg& argument = {}) const;

    void AddPersistentListener(Ref<Behaviour> target, std::string method, MethodArg argument = {});
    ListenerId AddListener(std::function<void()> fn);
    ListenerId AddListener(std::function<void(const MethodArg&)> fn);
    // False when no code listener has that id.
    bool RemoveListener(ListenerId id);
    // Removes the code listeners; the scene-data ones stay.
    void RemoveAllListeners() { m_code.clear(); }

    const std::vector<Listener>& listeners() const { return m_listeners; }
    std::vector<Listener>& listeners() { return m_listeners; }
    size_t codeListenerCount() const { return m_code.size(); }
    bool empty() const { return m_listeners.empty() && m_code.empty(); }

private:
    struct CodeListener {
        ListenerId id;
        std::function<void(const MethodArg&)> fn;
    };

    std::vector<Listener> m_listeners;
    std::vector<CodeListener> m_code;
    ListenerId m_nextId = 1;
};

}  // namespace engine
