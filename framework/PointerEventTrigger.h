#pragma once
// PointerEventTrigger: turns pointer down, held and up on its UI element into scene-data
// events, so designers bind reactions without code. The down event fires before the hold
// flag is set, the up event before it is cleared; while held, the hold event fires once a
// frame (from the frame of the press until the release).

#include "engine/core/Behaviour.h"
#include "engine/core/RuntimeState.h"
#include "engine/data/DataEvent.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

class PointerEventTrigger final : public engine::Behaviour, public engine::PointerTarget {
public:
    bool IsHold() const { return m_run->isHold; }

    uint8_t WantedPointerEvents() const override { return engine::kPointerDown | engine::kPointerUp; }
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void Update() override;

    // Scene data: "_OnPointerDownEvent", "_OnPointerHoldEvent", "_OnPointerUpEvent".
    engine::DataEvent& onPointerDownEvent() { return m_onPointerDownEvent; }
    engine::DataEvent& onPointerHoldEvent() { return m_onPointerHoldEvent; }
    engine::DataEvent& onPointerUpEvent() { return m_onPointerUpEvent; }

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<PointerEventTrigger>(); }

private:
    friend void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

    engine::DataEvent m_onPointerDownEvent;
    engine::DataEvent m_onPointerHoldEvent;
    engine::DataEvent m_onPointerUpEvent;
    struct Runtime {
        bool isHold = false;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace TavikLib
