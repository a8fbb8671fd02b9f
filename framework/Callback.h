#pragma once
// Multicast callbacks and scene-data events.
//
//   Callback<int> OnScoreListener;                // public field others attach to
//   auto id = OnScoreListener.Add([](int s) { ... });
//   OnScoreListener = [](int s) { ... };         // replaces every handler
//   SystemUtility::SafeCall(OnScoreListener, 10); // runs the handlers in the order added
//
// A Callback is "set" while it holds at least one handler. A SceneEvent is the same list of
// listeners, for events whose listeners come from the scene data. Handlers may add, remove or
// replace handlers of the list that is running; the change applies from the next call.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace TavikLib {

namespace detail {

template <typename... Args>
class ListenerList {
public:
    using Handler = std::function<void(Args...)>;
    // Names one added handler, for Remove. 0 names none.
    using HandlerId = uint64_t;

    // Appends a handler; an empty function is not added (and gets id 0).
    HandlerId Add(Handler handler) {
        if (!handler) return 0;
        const HandlerId id = ++m_lastId;
        m_entries.push_back(Entry{id, std::move(handler)});
        return id;
    }
    // Removes the handler added under `id`; false if there is none.
    bool Remove(HandlerId id) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->id == id) {
                m_entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { m_entries.clear(); }

    size_t Count() const { return m_entries.size(); }
    bool IsSet() const { return !m_entries.empty(); }
    explicit operator bool() const { return IsSet(); }

    // Runs every handler in the order added. The list is taken before the first handler runs.
    void Invoke(Args... args) const {
        if (m_entries.empty()) return;
        if (m_entries.size() == 1) {
            Handler only = m_entries.front().handler;  // a handler may replace the list
            only(args...);
            return;
        }
        const std::vector<Entry> snapshot = m_entries;
        for (const Entry& e : snapshot) e.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

protected:
    void Assign(Handler handler) {
        m_entries.clear();
        Add(std::move(handler));
    }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> m_entries;
    HandlerId m_lastId = 0;
};

}  // namespace detail

// A public callback field that several handlers may attach to. A copy (a component copied by
// Instantiate) starts without handlers: a handler usually captures the object it was added for.
template <typename... Args>
class Callback : public detail::ListenerList<Args...> {
    using Base = detail::ListenerList<Args...>;

public:
    using typename Base::Handler;
    using typename Base::HandlerId;

    Callback() = default;
    Callback(Handler handler) { Base::Add(std::move(handler)); }
    Callback(const Callback&) : Base() {}
    Callback& operator=(const Callback&) = delete;
    Callback(Callback&&) noexcept = default;
    Callback& operator=(Callback&&) noexcept = default;
    // Replaces every handler with `handler` (none when it is empty).
    Callback& operator=(Handler handler) {
        Base::Assign(std::move(handler));
        return *this;
    }
    Callback& operator=(std::nullptr_t) {
        Base::Clear();
        return *this;
    }
    Callback& operator+=(Handler handler) {
        Base::Add(std::move(handler));
        return *this;
    }
};

// An event whose listeners are bound in the scene data (or added in code).
template <typename... Args>
class SceneEvent : public detail::ListenerList<Args...> {
    using Base = detail::ListenerList<Args...>;

public:
    using Listener = typename Base::Handler;
    using typename Base::HandlerId;

    HandlerId AddListener(Listener listener) { return Base::Add(std::move(listener)); }
    bool RemoveListener(HandlerId id) { return Base::Remove(id); }
    void RemoveAllListeners() { Base::Clear(); }
    size_t ListenerCount() const { return Base::Count(); }
};

}  // namespace TavikLib
