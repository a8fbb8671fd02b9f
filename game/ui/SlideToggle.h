#pragma once
// SlideToggle: a sliding on/off switch. A plain toggle is its clickable background; each user
// change of it slides the knob image to the right (on) or left (off) and then calls
// OnChangeValueListener. While the knob slides the background is unusable, so a press during
// the slide does nothing. SetEnable changes the state from code without moving the knob and
// without calling the listener.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "framework/Callback.h"

namespace engine {
class ComponentRegistry;
}

namespace Game {

void RegisterUiGameComponents(engine::ComponentRegistry& registry);

class SlideToggle final : public engine::Behaviour {
public:
    SlideToggle() : engine::Behaviour(FrameHooks::None) {}

    bool IsEnable() const { return m_isEnable; }
    bool IsOn() const { return m_isEnable; }

    void SetEvents();
    void SetEnable(bool _isEnable);
    void OnChangeValue(bool _isEnable);
    void SetToggleInteractive(bool _isEnable);
    void ExecMoveAnime(bool _isEnable, bool _isImmediate);

    engine::Toggle* bgToggle() const { return m_bgToggle.Get(); }
    engine::Image* buttonImage() const { return m_buttonImage.Get(); }
    float moveWidth() const { return m_moveWidth; }
    // For code that builds a switch without scene data.
    void SetParts(engine::Toggle* background, engine::Image* knob, float moveAnimeTime, float moveWidth) {
        m_bgToggle = background;
        m_buttonImage = knob;
        m_moveAnimeTime = moveAnimeTime;
        m_moveWidth = moveWidth;
    }

    TavikLib::Callback<> OnChangeValueListener;

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<SlideToggle>(); }

protected:
    void Awake() override;

private:
    friend void RegisterUiGameComponents(engine::ComponentRegistry& registry);

    bool m_isEnable = false;
    engine::Ref<engine::Toggle> m_bgToggle;
    engine::Ref<engine::Image> m_buttonImage;
    float m_moveAnimeTime = 0.2f;
    float m_moveWidth = 0.0f;
    // Copies keep the scene data, without listeners (see Callback) or a running slide.
    struct Runtime {
        engine::Tween slide;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
