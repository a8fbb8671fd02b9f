// TextTagReplace on labels wherever they are drawn: plain and rich labels in the screen UI and a
// rich label on a canvas in the 3D scene.

#include "UiKit.h"

#include "engine/ui/RichTextLabel.h"
#include "game/ui/TextTagReplace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class TextTagReplaceLabelTest : public test::WorldTest {
protected:
    ui_test::UiKit kit{tw};
};

TEST_F(TextTagReplaceLabelTest, ReplacesTheTextOfLabelsInTheUiAndInTheScene) {
    engine::GameObject* signObject = engine::GameObject::Create("Sign");
    signObject->transform().SetLocalScale(glm::vec3(0.01f));
    signObject->AddComponent<engine::RectTransform>()->sizeDelta = {600, 200};
    signObject->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;

    Game::TextTagReplace replace;
    replace.AddReplaceTag("<VIEW_APP_NAME>", "Skillet Run");
    struct Case {
        const char* name;
        engine::GameObject* parent;
        bool rich;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"plain in the UI", kit.canvas, false, "<VIEW_APP_NAME>", "Skillet Run"},
        {"rich in the UI", kit.canvas, true, "<b><VIEW_APP_NAME></b>", "<b>Skillet Run</b>"},
        {"rich in the scene", signObject, true, "<color=#FF0000><VIEW_APP_NAME></color>!",
         "<color=#FF0000>Skillet Run</color>!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = c.parent->CreateChild(c.name);
        go->AddComponent<engine::RectTransform>()->SetStretch();
        engine::TextLabel* label =
            c.rich ? go->AddComponent<engine::RichTextLabel>() : go->AddComponent<engine::TextLabel>();
        label->SetText(c.in);
        replace.Replace(*label);
        EXPECT_EQ(label->text(), c.out);
        EXPECT_EQ(label->IsRich(), c.rich);
    }
    // The scene's label draws the replaced text: "Skillet Run!" in two runs.
    Tick();
    const platform::DrawCounts& frame = tw.headless.render.lastFrame();
    EXPECT_EQ(frame.worldUiCanvases, 1u);
    EXPECT_EQ(frame.worldUiItems, 2u);
    EXPECT_EQ(frame.worldUiGlyphs, 12u);
    EXPECT_EQ(frame.uiGlyphs, 22u);  // "Skillet Run" twice
}

}  // namespace
