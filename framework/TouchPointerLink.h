#pragma once
// TouchPointerLink: makes the links of a rich text label tappable. On a click on its element
// it finds the link of `m_text` under the first touch (InputUtility::GetTouchPos(0); (0, 0) when
// no finger is down, which normally hits no link) and opens the link's id in the system's
// browser. Only http and https addresses are opened; any other id gets one warning.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RichTextLabel.h"

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

class TouchPointerLink final : public engine::Behaviour, public engine::PointerTarget {
public:
    TouchPointerLink() : engine::Behaviour(FrameHooks::None) {}

    uint8_t WantedPointerEvents() const override { return engine::kPointerClick; }
    void OnPointerClick(const engine::PointerEvent& event) override;

    // Scene data: "_Text".
    engine::RichTextLabel* text() const { return m_text.Get(); }
    void SetText(engine::RichTextLabel* label) { m_text = label; }

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<TouchPointerLink>(); }

protected:
    void Awake() override;

private:
    friend void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

    engine::Ref<engine::RichTextLabel> m_text;
};

}  // namespace TavikLib
