#pragma once
// Ref<T>: the one way to hold an engine object you do not own. A destroyed object reads as
// empty through every Ref; using an empty Ref is caught (NullReferenceError), never undefined.

#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and the Refs that name it. Main thread only.
struct LifeToken {
    Object* object = nullptr;
    uint32_t refs = 0;
};

class NullReferenceError : public std::logic_error {
public:
    NullReferenceError() : std::logic_error("use of an empty or destroyed engine object reference") {}
};

namespace detail {
LifeToken* AcquireToken(Object* object);
void ReleaseToken(LifeToken* token);
inline void RetainToken(LifeToken* token) {
    if (token) ++token->refs;
}
}  // namespace detail

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_token(object ? detail::AcquireToken(object) : nullptr) {}
    Ref(const Ref& other) : m_token(other.m_token) { detail::RetainToken(m_token); }
    Ref(Ref&& other) noexcept : m_token(other.m_token) { other.m_token = nullptr; }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}
    ~Ref() { detail::ReleaseToken(m_token); }

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            detail::RetainToken(other.m_token);
            detail::ReleaseToken(m_token);
            m_token = other.m_token;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::ReleaseToken(m_token);
            m_token = other.m_token;
            other.m_token = nullptr;
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        detail::ReleaseToken(m_token);
        m_token = nullptr;
        return *this;
    }

    // The object, or nullptr when empty or destroyed.
    T* Get() const { return m_token && m_token->object ? static_cast<T*>(m_token->object) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) throw NullReferenceError();
        return *p;
    }

    LifeToken* m_token = nullptr;
};

}  // namespace engine
