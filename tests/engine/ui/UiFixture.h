#pragma once
// A test world with the repository's assets (for the UI font) and helpers that build small UI
// trees: a canvas with an event system, images and labels at fixed rectangles.

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <string>

namespace test {

class UiTest : public WorldTest {
protected:
    UiTest() {
        engine::Assets::SetRoot(std::string(SKILLET_SOURCE_DIR) + "/assets");
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // A child of `parent` (the canvas when null) with a rect of `size` whose centre sits at
    // `center` of the parent's bottom left corner.
    engine::GameObject* Element(const std::string& name, glm::vec2 center, glm::vec2 size,
                                engine::GameObject* parent = nullptr) {
        engine::GameObject* go = (parent ? parent : canvasObject)->CreateChild(name);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetFixed({0.0f, 0.0f}, size, center);
        return go;
    }
    engine::Image* ImageAt(const std::string& name, glm::vec2 center, glm::vec2 size,
                           engine::GameObject* parent = nullptr) {
        return Element(name, center, size, parent)->AddComponent<engine::Image>();
    }
    // Press and release finger 0 at `p`, one frame each.
    void Tap(glm::vec2 p) {
        tw.input.Press(0, p);
        Tick();
        tw.input.Release(0);
        Tick();
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace test
