/*
 * Holds two listener lists and calls them from one Invoke: scene-data listeners go by method name
 * through Methods::Call, code listeners are called directly. Only code listeners get an id, which
 * is what RemoveListener searches for.
 */
#include "engine/data/DataEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void DataEvent::Invoke(const MethodArg& argument) const {
    // Copies: a listener may change this event, or destroy the object that holds it.
    const std::vector<Listener> listeners = m_listeners;
    const std::vector<CodeListener> code = m_code;
    for (const Listener& l : listeners) {
        // The target is looked up per listener, so one that an earlier listener destroyed is
        // noticed here.
        Behaviour* target = l.target.Get();
        if (!target) continue;
        const MethodArg& arg = std::holds_alternative<std::monostate>(l.argument) ? argument : l.argument;
        if (!Methods::Call(*target, l.method, arg))
            Log::Error("DataEvent: '{0}' has no method '{1}'", target->gameObject().name(), l.method);
    }
    for (const CodeListener& c : code) c.fn(argument);
}

void DataEvent::AddPersistentListener(Ref<Behaviour> target, std::string method, MethodArg argument) {
    m_listeners.push_back(Listener{std::move(target), std::move(method), std::move(argument)});
}

DataEvent::ListenerId DataEvent::AddListener(std::function<void()> fn) {
    // The empty test must come before wrapping: the lambda below is never empty itself, so calling
    // an empty `f` would throw during Invoke. Ids start at 1, which leaves 0 to mean "not added".
    if (!fn) return 0;
    return AddListener(std::function<void(const MethodArg&)>([f = std::move(fn)](const MethodArg&) { f(); }));
}

DataEvent::ListenerId DataEvent::AddListener(std::function<void(const MethodArg&)> fn) {
    if (!fn) return 0;
    const ListenerId id = m_nextId++;
    m_code.push_back(CodeListener{id, std::move(fn)});
    return id;
}

bool DataEvent::RemoveListener(ListenerId id) {
    for (auto it = m_code.begin(); it != m_code.end(); ++it) {
        if (it->id == id) {
            m_code.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace engine
