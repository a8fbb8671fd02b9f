#pragma once
// OptoutWindow: the settings window of the main game. One toggle opts the user out of tracking
// and of the sale of personal information, at once and for good: the choice is saved, passed
// to the ad and attribution services, "SuccessText" (a child of the window) shows, and the
// toggle's "ToggleCheckImage" child shows the tick while the toggle stays locked. Each open
// shows the stored choice.

#include "engine/ui/Toggle.h"
#include "game/ui/Window.h"

namespace Game {

class OptoutWindow final : public Window {
public:
    static constexpr const char* kCheckImageName = "ToggleCheckImage";
    static constexpr const char* kSuccessTextName = "SuccessText";

    void UpdateOptoutView(bool _isOptOut);
    void OnConfirmToggle(bool _isOn);

    engine::Toggle* confirmToggle() const { return m_confirmToggle.Get(); }
    void SetConfirmToggle(engine::Toggle* toggle) { m_confirmToggle = toggle; }

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<OptoutWindow>(); }

protected:
    void OnAwake() override;
    void OnPreOpen() override;

private:
    friend void RegisterUiGameComponents(engine::ComponentRegistry& registry);

    engine::Ref<engine::Toggle> m_confirmToggle;
};

}  // namespace Game
