#pragma once
// EffectResource: marks the scene object it sits on as an effect template of the EffectManager.
// The template's name is its key; the object may be kept switched off (clones are switched on).
// It is only ever cloned, never spawned itself.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

class EffectResource : public engine::Behaviour {
public:
    EffectResource() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<EffectResource>(); }

    // The template: the scene object that carries this behaviour.
    engine::GameObject& Template() const { return gameObject(); }
    const std::string& Name() const { return gameObject().name(); }
    // Seconds each clone lives; negative: the manager never destroys it.
    float LifeTime() const { return m_lifeTime; }
    void SetLifeTime(float seconds) { m_lifeTime = seconds; }

private:
    friend void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

    float m_lifeTime = -1.0f;  // "_LifeTime"
};

}  // namespace TavikLib
