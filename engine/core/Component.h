#pragma once
// Component: a piece of state and behaviour attached to one GameObject. Lifecycle hooks are
// called by the object's activation machinery; Behaviour adds enabling and the frame hooks.

#include "engine/core/CloneMap.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeState.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_live->gameObject; }
    Transform& transform() const { return *m_live->transform; }
    // Active in hierarchy and, for behaviours, enabled.
    virtual bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // A copy of this component for Instantiate; the default asks the current world's clone
    // table (CloneTable.h; null when there is none or it does not know the type), and component
    // types that can be cloned override it (usually with CloneAs<T>()).
    virtual std::unique_ptr<Component> Clone() const;
    // After a clone: points references that named the original hierarchy at the clone. The
    // default runs the clone table's remap steps; an override may call it too.
    virtual void RemapReferences(const CloneMap& map);

protected:
    Component() = default;
    Component(const Component&) = default;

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

    struct Runtime {
        GameObject* gameObject = nullptr;
        Transform* transform = nullptr;  // the object's, which never changes: read without the object
        bool awoken = false;
        bool enabledCalled = false;  // OnEnable ran without a matching OnDisable
    };
    RuntimeState<Runtime> m_live;
};

}  // namespace engine
