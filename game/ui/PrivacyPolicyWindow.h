#pragma once
// PrivacyPolicyWindow: the consent window of the first start. Its title and policy text get the
// application's product name in place of "<VIEW_APP_NAME>"; the policy text's links carry the
// policy addresses (a TouchPointerLink on the text opens them). OK is usable exactly while the
// confirmation switch is on. The preload scene stores the consent from OnOKListener.

#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/SlideToggle.h"
#include "game/ui/Window.h"

namespace Game {

class PrivacyPolicyWindow final : public Window {
public:
    static constexpr const char* kAppNameTag = "<VIEW_APP_NAME>";

    void SetEvents();
    void OnConfirmToggle();

    SlideToggle* confirmToggle() const { return m_confirmToggle.Get(); }
    // For code that builds the window without scene data (before it wakes).
    void SetControls(SlideToggle* toggle, engine::TextLabel* appName, engine::RichTextLabel* mainText) {
        m_confirmToggle = toggle;
        m_appNameText = appName;
        m_mainText = mainText;
    }

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<PrivacyPolicyWindow>(); }

protected:
    void OnAwake() override;

private:
    friend void RegisterUiGameComponents(engine::ComponentRegistry& registry);

    engine::Ref<SlideToggle> m_confirmToggle;
    engine::Ref<engine::TextLabel> m_appNameText;
    engine::Ref<engine::RichTextLabel> m_mainText;
};

// The notice shown when the policy version changed: the same switch gates OK; no tags.
class PrivacyPolicyUpdateNotificationWindow final : public Window {
public:
    void OnConfirmToggle();

    SlideToggle* confirmToggle() const { return m_confirmToggle.Get(); }
    void SetConfirmToggle(SlideToggle* toggle) { m_confirmToggle = toggle; }

    std::unique_ptr<engine::Component> Clone() const override {
        return CloneAs<PrivacyPolicyUpdateNotificationWindow>();
    }

protected:
    void OnAwake() override;

private:
    friend void RegisterUiGameComponents(engine::ComponentRegistry& registry);

    engine::Ref<SlideToggle> m_confirmToggle;
};

}  // namespace Game
