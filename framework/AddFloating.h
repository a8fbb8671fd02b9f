#pragma once
// AddFloating: bobs its object up and down on the local y axis, forever. From its first frame
// it tweens the local y (in-out cubic) to half the height in a quarter of the cycle, then
// swings between -height and +height, half a cycle per leg. Height and duration are read at
// the start of each leg, so a change applies from the next one.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

class AddFloating : public engine::Behaviour {
public:
    AddFloating() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<AddFloating>(); }

    float FloatingHeight() const { return m_floatingHeight; }
    void SetFloatingHeight(float height) { m_floatingHeight = height; }
    // Seconds of one full down-and-up cycle.
    float FloatingDuration() const { return m_floatingDuration; }
    void SetFloatingDuration(float seconds) { m_floatingDuration = seconds; }

protected:
    void Start() override;

private:
    friend void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

    engine::Routine AnimationFlow();

    float m_floatingHeight = 0.25f;   // "_FloatingHeight"
    float m_floatingDuration = 2.0f;  // "_FloatingDuration"
};

}  // namespace TavikLib
