#pragma once
// SceneSingleton<T>: a behaviour created on demand, one recorded instance per type.
//
//   class Toast : public TavikLib::SceneSingleton<Toast> { protected: void OnCreated() override; };
//   Toast* t = Toast::CreateInstance();   // a new object "Toast" in the active scene, once
//   t->Dispose();                          // OnDisposed, the behaviour is destroyed
//
// The object belongs to the active scene and goes with it; destroying any T behaviour runs
// Dispose(), so the record is cleared and OnDisposed() runs. Instance() never searches. Each
// world keeps its own record (SingletonRecords.h). Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/SingletonRecords.h"
#include "framework/TypeName.h"

namespace TavikLib {

template <typename T>
class SceneSingleton : public engine::Behaviour {
public:
    // The recorded live instance, or null; no lookup.
    static T* Instance() {
        detail::SingletonRecord* record = detail::FindSingletonRecord(typeid(T));
        return record ? static_cast<T*>(record->instance.Get()) : nullptr;
    }
    static bool HasInstance() { return Instance() != nullptr; }

    // The recorded instance; when there is none, a new object named after T (in the active
    // scene) with a T behaviour, recorded, then OnCreated().
    static T* CreateInstance() {
        if (T* recorded = Instance()) return recorded;
        engine::GameObject* go = engine::GameObject::Create(SimpleTypeName(typeid(T)));
        T* created = go->AddComponent<T>();
        detail::FindSingletonRecord(typeid(T))->instance = created;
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
        detail::SingletonRecord* record = detail::FindSingletonRecord(typeid(T));
        T* recorded = record ? static_cast<T*>(record->instance.Get()) : nullptr;
        if (!recorded || record->disposing) return;
        struct Disposing {
            explicit Disposing(bool& flag) : flag(flag) { flag = true; }
            ~Disposing() { flag = false; }
            bool& flag;
        } disposing(record->disposing);
        static_cast<SceneSingleton*>(recorded)->OnDisposed();
        engine::Object::Destroy(recorded);
        record->instance = nullptr;
    }
};

}  // namespace TavikLib
