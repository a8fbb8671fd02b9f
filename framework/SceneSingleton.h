#pragma once
// SceneSingleton<T>: a behaviour created on demand, one recorded instance per type.
//
//   class Toast : public TavikLib::SceneSingleton<Toast> { protected: void OnCreated() override; };
//   Toast* t = Toast::CreateInstance();   // a new object "Toast" in the active scene, once
//   t->Dispose();                          // OnDisposed, the behaviour is destroyed
//
// The object belongs to the active scene and goes with it; destroying any T behaviour runs
// Dispose(), so the record is cleared and OnDisposed() runs. Instance() never searches.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/TypeName.h"

namespace TavikLib {

template <typename T>
class SceneSingleton : public engine::Behaviour {
public:
    // The recorded live instance, or null; no lookup.
    static T* Instance() { return s_instance.Get(); }
    static bool HasInstance() { return bool(s_instance); }

    // The recorded instance; when there is none, a new object named after T (in the active
    // scene) with a T behaviour, recorded, then OnCreated().
    static T* CreateInstance() {
        if (T* recorded = s_instance.Get()) return recorded;
        engine::GameObject* go = engine::GameObject::Create(SimpleTypeName(typeid(T)));
        T* created = go->AddComponent<T>();
        s_instance = created;
        static_cast<SceneSingleton*>(created)->OnCreated();
        return created;
    }

    // Removes the recorded instance (whichever T this is called on).
    void Dispose() { DeleteInstance(); }

protected:
    explicit SceneSingleton(FrameHooks hooks = FrameHooks::All) : Behaviour(hooks) {}
    SceneSingleton(const SceneSingleton&) = default;

    virtual void OnCreated() {}
    virtual void OnDisposed() {}

    void OnDestroy() override { Dispose(); }

private:
    // OnDisposed() on the recorded instance (still recorded while it runs), destroys that
    // behaviour (not its object) and clears the record. A call from inside OnDisposed() does
    // nothing.
    static void DeleteInstance() {
        T* recorded = s_instance.Get();
        if (!recorded || s_disposing) return;
        struct Disposing {
            Disposing() { s_disposing = true; }
            ~Disposing() { s_disposing = false; }
        } disposing;
        static_cast<SceneSingleton*>(recorded)->OnDisposed();
        engine::Object::Destroy(recorded);
        s_instance = nullptr;
    }

    static inline bool s_disposing = false;
    static inline engine::Ref<T> s_instance;
};

}  // namespace TavikLib
