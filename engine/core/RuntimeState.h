#pragma once
// RuntimeState<T>: the part of a component that it builds up while it runs (its place in a
// system's list, playback, caches, the object it is attached to). A copy of the owner starts
// it anew, so a component's copy constructor (the one Instantiate uses) can be the compiler's:
// every authored field is copied, a new field included, and no runtime state is.
//
//   class Spinner : public Behaviour {
//       float speed = 1.0f;               // authored: cloned
//       struct Runtime { float angle = 0; size_t slot = SIZE_MAX; };
//       RuntimeState<Runtime> m_run;      // m_run->angle; a clone starts at 0
//   };

#include <utility>

namespace engine {

template <typename T>
class RuntimeState {
public:
    RuntimeState() = default;
    RuntimeState(const RuntimeState&) : m_value{} {}
    RuntimeState& operator=(const RuntimeState&) = delete;

    T* operator->() { return &m_value; }
    const T* operator->() const { return &m_value; }
    T& operator*() { return m_value; }
    const T& operator*() const { return m_value; }

private:
    T m_value{};
};

}  // namespace engine
