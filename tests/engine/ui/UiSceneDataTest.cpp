/*
 * Checks that UI components can be built from scene JSON. Each test fills a registry with the
 * engine and UI component types, lets a SceneReader turn the text into objects of the current
 * world, ticks one frame and then inspects the components. The log is checked as well: it must
 * stay empty for good data and name the exact place of a bad value.
 */
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class UiSceneDataTest : public test::WorldTest {};

TEST_F(UiSceneDataTest, FadeViewFromSceneData) {
    ComponentRegistry registry;
    // Both registrations come before the read, because the reader looks up the "type" names of the
    // scene through this registry.
    RegisterEngineComponents(registry);
    RegisterUiComponents(registry);
    const char* text = R"({"objects": [{"name": "FadeView", "children": [{"name": "FadeImage",
        "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
          {"type": "Image", "fields": {"color": [0, 0, 0, 1], "raycastTarget": false, "sprite": "UI/white.png"}}]}]}]})";
    SceneReader(registry).ReadScene(text, "Scenes/GameWorld.scene");
    Tick(1);
    // The path follows the JSON: first scene, its first root "FadeView", then the child by name.
    auto* image = World::Current()->Scenes().front().RootObjects().front()->Find("FadeImage")->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color(), glm::vec4(0, 0, 0, 1));
    EXPECT_FALSE(image->raycastTarget());
    EXPECT_EQ(image->sprite(), "UI/white.png");
    EXPECT_NE(image->GetComponent<RectTransform>(), nullptr);
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre());
}

TEST_F(UiSceneDataTest, CanvasRenderModesAreReadByName) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    RegisterUiComponents(registry);
    // The third name differs from a valid one only in its small s. Names are matched exactly, so
    // the field keeps its default, ScreenSpaceOverlay, and the rest of the scene still loads.
    const char* text = R"({"objects": [
        {"name": "Sign", "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}]},
        {"name": "Hud", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera"}}]},
        {"name": "Odd", "components": [{"type": "Canvas", "fields": {"renderMode": "Worldspace"}}]}]})";
    SceneReader(registry).ReadScene(text, "Scenes/Signs.scene");
    Tick(1);
    const std::vector<GameObject*> roots = World::Current()->Scenes().front().RootObjects();
    // Must stop the test on a mismatch, as the loop below indexes the three expected modes by
    // root.
    ASSERT_EQ(roots.size(), 3u);
    const CanvasRenderMode expected[] = {CanvasRenderMode::WorldSpace, CanvasRenderMode::ScreenSpaceCamera,
                                         CanvasRenderMode::ScreenSpaceOverlay};
    for (size_t i = 0; i < roots.size(); ++i)
        EXPECT_EQ(roots[i]->GetComponent<Canvas>()->renderMode, expected[i]) << roots[i]->name();
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre("[SceneData] Scenes/Signs.scene: object '/Odd', field "
                                                    "'Canvas.renderMode': unknown value 'Worldspace' (one of: "
                                                    "ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)"));
}

}  // namespace
