#pragma once
// Component: a piece of state and behaviour attached to one GameObject. Lifecycle hooks are
// called by the object's activation machinery; Behaviour adds enabling and the frame hooks.

#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;

// Original -> clone, for every object and component of a cloned hierarchy.
using CloneMap = std::unordered_map<const Object*, Object*>;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    // Active in hierarchy and, for behaviours, enabled.
    virtual bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // A copy of this component for Instantiate; the default copies nothing (returns null) and
    // component types that can be cloned override it (usually with CloneAs<T>()).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a clone: points references that named the original hierarchy at the clone.
    virtual void RemapReferences(const CloneMap&) {}

protected:
    Component() = default;
    Component(const Component& other) : Object(other) {}

    // Hooks shared by every component. Awake runs once, when the object is (or first becomes)
    // active; OnEnable / OnDisable follow the active-and-enabled state; OnDestroy runs once
    // before destruction if Awake ran.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    template <typename T>
    std::unique_ptr<Component> CloneAs() const {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }

    void RequestDestroy() override;

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;

    virtual bool IsBehaviour() const { return false; }
    virtual bool IsEnabledSelf() const { return true; }

    GameObject* m_gameObject = nullptr;
    bool m_awoken = false;
    bool m_enabledCalled = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace engine
