#pragma once
// SingletonBehaviour<T>: base of a manager behaviour with one recorded instance per type.
//
//   class SoundManager : public TavikLib::SingletonBehaviour<SoundManager> { ... };
//   if (SoundManager* sm = SoundManager::Instance()) sm->Play(...);
//
// Instance() returns the recorded live instance; when there is none it looks for an active T
// among the loaded scenes and records what it finds (never creates one). Awake records the
// first T created; a later T logs an error and destroys itself (the component only). The
// record is a Ref, so a destroyed instance reads as none and the next Instance() searches again.
// The base does not keep its object alive across scene unloads: put managers in a scene that
// stays loaded. Each world keeps its own record (SingletonRecords.h); without a current world
// there is no instance. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scenes.h"
#include "framework/SingletonRecords.h"

namespace TavikLib {

template <typename T>
class SingletonBehaviour : public engine::Behaviour {
public:
    // The live instance, or null when no T is loaded.
    static T* Instance() {
        detail::SingletonRecord* record = detail::FindSingletonRecord(typeid(T));
        if (!record) return nullptr;
        if (engine::Behaviour* recorded = record->instance.Get()) return static_cast<T*>(recorded);
        T* found = engine::Scenes::FindActiveBehaviour<T>();
        record->instance = found;
        return found;
    }

protected:
    explicit SingletonBehaviour(FrameHooks hooks = FrameHooks::All) : Behaviour(hooks) {}
    SingletonBehaviour(const SingletonBehaviour&) = default;

    // Creation hook. Subclasses that override it call this first; it does not report whether
    // this object was rejected as a duplicate.
    void Awake() override { CheckInstance(); }

    // Records this object, or rejects it as a duplicate: error line, the component is
    // destroyed (at the end of the frame) and the recorded instance stays.
    bool CheckInstance() {
        T* self = static_cast<T*>(this);
        detail::SingletonRecord* record = detail::FindSingletonRecord(typeid(T));
        if (!record) return true;
        engine::Behaviour* recorded = record->instance.Get();
        if (!recorded) {
            record->instance = self;
            return true;
        }
        if (recorded == self) return true;
        engine::Log::Error("Singletonインスタンスの重複を検知しました");
        engine::Object::Destroy(this);
        return false;
    }
};

}  // namespace TavikLib
