#pragma once
// Builds small UIs in code for the window tests: a canvas with an event system, windows with a
// UI group and buttons, slide toggles; and taps by scripted input.

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/SlideToggle.h"
#include "support/TestWorld.h"

#include <string>

namespace ui_test {

class UiKit {
public:
    explicit UiKit(test::TestWorld& tw) : m_tw(tw) {
        engine::Assets::SetRoot(std::string(SKILLET_SOURCE_DIR) + "/assets");
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    engine::GameObject* Element(engine::GameObject* parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
        engine::GameObject* go = (parent ? parent : canvas)->CreateChild(name);
        go->AddComponent<engine::RectTransform>()->SetFixed({0, 0}, size, center);
        return go;
    }
    engine::Button* ButtonAt(engine::GameObject* parent, const std::string& name, glm::vec2 center) {
        engine::GameObject* go = Element(parent, name, center, {200, 88});
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    // A slide switch: a 120 x 60 background toggle centred at `center` of `parent` with a knob.
    Game::SlideToggle* SwitchAt(engine::GameObject* parent, glm::vec2 center, float moveWidth = 0.0f, float time = 0.2f,
                                bool initial = false) {
        engine::GameObject* root = Element(parent, "ConfirmToggle", center, {120, 60});
        root->SetActive(false);  // wakes once its parts are set, as scene data does
        root->AddComponent<engine::Image>();
        auto* bg = root->AddComponent<engine::Toggle>();
        bg->SetIsOnWithoutNotify(initial);
        engine::GameObject* knobObject = Element(root, "Knob", {60, 30}, {56, 56});
        auto* knob = knobObject->AddComponent<engine::Image>();
        knob->SetRaycastTarget(false);
        // The knob is anchored at the background's centre: its local x is the offset from it.
        knobObject->GetComponent<engine::RectTransform>()->SetFixed({0.5f, 0.5f}, {56, 56});
        auto* slide = root->AddComponent<Game::SlideToggle>();
        slide->SetParts(bg, knob, time, moveWidth);
        if (initial) slide->SetEnable(true);
        root->SetActive(true);
        return slide;
    }
    // The screen centre of an object's rectangle.
    glm::vec2 CenterOf(const engine::GameObject& go) const {
        const engine::Canvas* c = engine::UiSystem::CanvasOf(go);
        return engine::UiSystem::RectOf(go, *c).center();
    }
    void Tap(glm::vec2 p) {
        m_tw.input.Press(0, p);
        m_tw.Tick();
        m_tw.input.Release(0);
        m_tw.Tick();
    }
    void Tap(const engine::GameObject& go) { Tap(CenterOf(go)); }

    engine::GameObject* canvas = nullptr;

private:
    test::TestWorld& m_tw;
};

}  // namespace ui_test
