// Its own executable: it replaces the global allocation functions to count them.

#include "bench/AllocationCounter.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Toggle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Builds a mixed UI, with overlapping buttons, a toggle, rich text holding a link, and a canvas
// nested in a half-transparent group, then checks that frames in which nothing changes allocate no
// memory. The order carries the test: the scene is built, three frames let the one-time work
// settle, and only then is the counter read and thirty more frames run.
class UnchangedUiAllocationTest : public test::WorldTest {};

TEST_F(UnchangedUiAllocationTest, FramesOfAnUnchangedUiAllocateNothing) {
    Assets::SetRoot(std::string(SKILLET_SOURCE_DIR) + "/assets");
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* panel = root->CreateChild("Panel");
    panel->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {600, 1000});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // Centres run from x 40 (i = 0) to x 515 (i = 19). With a width of 60 and a step of 25,
    // neighbours overlap.
    for (int i = 0; i < 20; ++i) {
        GameObject* go = panel->CreateChild("Button");
        go->AddComponent<RectTransform>()->SetFixed({0, 0}, {60, 40}, {40.0f + float(i) * 25.0f, 40.0f});
        go->AddComponent<Image>();
        go->AddComponent<Button>();
    }
    GameObject* toggle = panel->CreateChild("Toggle");
    toggle->AddComponent<RectTransform>()->SetFixed({0, 0}, {80, 40}, {300, 200});
    toggle->AddComponent<Image>();
    toggle->AddComponent<Toggle>();
    GameObject* text = panel->CreateChild("Text");
    text->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {500, 400});
    text->AddComponent<RichTextLabel>()->SetText(
        "ご利用ありがとうございます。<link=\"https://skillet-run.example/terms\"><color=#2F6FEB><u>利用規約</u></color>"
        "</link>をご確認ください。<b>Thank you</b> for playing!");
    GameObject* nested = panel->CreateChild("Overlay");
    nested->AddComponent<Canvas>()->sortingOrder = 5;
    nested->CreateChild("Shade")->AddComponent<Image>();
    Tick(3);  // fonts, glyphs and layouts are made, lists reach their sizes

    // Building the scene has already raised the counter, so only the difference across the next 30
    // frames counts. A single allocation in any of them fails the test.
    const uint64_t before = g_allocations.load();
    Tick(30);
    EXPECT_EQ(g_allocations.load() - before, 0u);
}

}  // namespace
