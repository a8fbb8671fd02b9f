// Small fixed scenes drawn offscreen and compared with committed images.

#include "GlFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "platform/sdl/gl/GlApi.h"
#include "support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

class RenderTest : public test::GlFixture {
protected:
    // A camera at `eye` looking at the origin, in the engine's left-handed view.
    static engine::RenderView LookAt(glm::vec3 eye, float aspect) {
        engine::RenderView view;
        view.hasCamera = true;
        view.view = glm::lookAtLH(eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        view.projection = glm::perspectiveLH_NO(glm::radians(50.0f), aspect, 0.3f, 100.0f);
        view.clearColor = {0.75f, 0.90f, 1.0f, 1.0f};
        return view;
    }

    MeshRenderer* Add(const char* name, const char* mesh, std::shared_ptr<Material> material) {
        GameObject* go = GameObject::Create(name);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    platform::RgbaImage Draw(platform::GlRenderTarget& target, const engine::RenderView& view) {
        RenderScene& scene = tw.world.GetSystem<RenderScene>();
        scene.Collect(tw.world);
        renderer.Begin(target, view);
        renderer.DrawMeshes(scene.meshes());
        renderer.End();
        return Read(target);
    }

    // The RGBA bytes of one pixel, counted from the image's top left.
    static const uint8_t* Pixel(const platform::RgbaImage& image, int x, int yFromTop) {
        return &image.pixels[size_t(yFromTop * image.width + x) * 4];
    }

    test::TestWorld tw;
};

TEST_F(RenderTest, LitCubeShowsThreeShadedFaces) {
    MeshRenderer* cube = Add("cube", "cube", Material::Create("Goal", {0.557f, 0.424f, 1.0f, 1.0f}));
    cube->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    platform::GlRenderTarget target;
    ASSERT_TRUE(target.Resize(96, 96, 4));
    const platform::RgbaImage image = Draw(target, LookAt({-1.6f, 1.8f, -2.4f}, 1.0f));
    EXPECT_EQ(renderer.stats().meshDrawCalls, 1);
    ExpectMatchesReference(image, "lit_cube", 8, 20);
}

TEST_F(RenderTest, InstancesShareOneDrawPerMeshAndLook) {
    auto red = Material::Create("Red", {0.91f, 0.25f, 0.24f, 1.0f});
    auto cream = Material::Create("Cream", {1.0f, 0.945f, 0.84f, 1.0f});
    for (int i = 0; i < 5; ++i) Add("a", "cube", i % 2 ? red : cream)->transform().SetPosition({i - 2.0f, 0, 0});
    for (int i = 0; i < 3; ++i) Add("b", "sphere", red)->transform().SetPosition({i - 1.0f, 1.0f, 0});
    platform::GlRenderTarget target;
    ASSERT_TRUE(target.Resize(32, 32, 0));
    Draw(target, LookAt({0, 2, -6}, 1.0f));
    // Colours ride on the instance: two meshes, two calls.
    EXPECT_EQ(renderer.stats().meshDrawCalls, 2);
    EXPECT_EQ(renderer.stats().meshInstances, 8u);
}

TEST_F(RenderTest, MeshesWhollyPastTheFogsEndAreLeftOut) {
    auto red = Material::Create("Red", {0.91f, 0.25f, 0.24f, 1.0f});
    // From the eye at z = -6: the near cube, one whose near face is just inside the fog's end
    // (5.5 + 84.5 = 90 away) and one just past it.
    Add("near", "cube", red);
    Add("edge", "cube", red)->transform().SetPosition({0, 0, 84.49f});
    Add("far", "cube", red)->transform().SetPosition({0, 0, 84.6f});
    platform::GlRenderTarget target;
    ASSERT_TRUE(target.Resize(32, 32, 0));
    struct Case {
        bool fog;
        size_t instances;
    };
    for (const Case c : {Case{true, 2}, Case{false, 3}}) {
        platform::SceneLight light;
        light.fogEnd = 90.0f;
        light.fog = c.fog;
        renderer.SetLight(light);
        Draw(target, LookAt({0, 0, -6}, 1.0f));
        EXPECT_EQ(renderer.stats().meshInstances, c.instances) << "fog " << c.fog;
        EXPECT_EQ(renderer.stats().meshTriangles, c.instances * 12) << "fog " << c.fog;
    }
}

TEST_F(RenderTest, TexturedQuadWithOffsetAndScale) {
    auto material = Material::Create("Belt");
    material->SetMainTexture("quadrants.png");
    material->SetMainTextureOffset({0.25f, 0.5f});
    material->SetMainTextureScale({2.0f, 1.0f});
    Add("quad", "quad", material);
    platform::GlRenderTarget target;
    ASSERT_TRUE(target.Resize(64, 64, 4));
    // The quad faces -Z: look at it from there.
    engine::RenderView view = LookAt({0, 0, -1.2f}, 1.0f);
    platform::SceneLight light;
    light.towardsLight = {0, 0, -1};
    light.fog = false;
    renderer.SetLight(light);
    ExpectMatchesReference(Draw(target, view), "textured_quad_offset", 8, 20);
}

TEST_F(RenderTest, UiQuadsBlendInOrderOverTheScene) {
    platform::GlRenderTarget target;
    ASSERT_TRUE(target.Resize(72, 128, 0));
    engine::RenderView view;
    view.clearColor = {1, 1, 1, 1};
    renderer.Begin(target, view);
    const platform::UiQuad quads[] = {
        {{0, 0}, {720, 640}, {0, 0}, {1, 1}, {0.18f, 0.44f, 0.92f, 1.0f}},
        // Half transparent over the blue and the white halves (as a UI group at alpha 0.5).
        {{180, 320}, {540, 960}, {0, 0}, {1, 1}, {0.91f, 0.25f, 0.24f, 0.5f}},
    };
    renderer.DrawUi(quads, {720, 1280});
    renderer.End();
    const platform::RgbaImage image = Read(target);
    // Bottom left: blue. Centre-low: red over blue. Centre-high: red over white. Top left: white.
    const uint8_t* blue = Pixel(image, 2, 125);
    EXPECT_NEAR(blue[2], 235, 2);
    const uint8_t* overBlue = Pixel(image, 36, 80);
    EXPECT_NEAR(overBlue[0], (46 + 232) / 2, 3);
    const uint8_t* overWhite = Pixel(image, 36, 40);
    EXPECT_NEAR(overWhite[0], (255 + 232) / 2, 3);
    EXPECT_NEAR(overWhite[1], (255 + 64) / 2, 3);
    const uint8_t* white = Pixel(image, 2, 2);
    EXPECT_EQ(white[0], 255);
    EXPECT_EQ(renderer.stats().uiDrawCalls, 1);
}

// With a 3D pass the screen UI goes into its multisampled buffer, resolved once at the end; 3D
// draws after the UI has begun are left out. A frame that draws nothing shows the clear colour.
TEST_F(RenderTest, ScreenUiOverTheMultisampledScenePassAndAnEmptyFrame) {
    MeshRenderer* cube = Add("cube", "cube", Material::Create("Red", {0.91f, 0.25f, 0.24f, 1.0f}));
    cube->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    platform::GlRenderTarget target;
    ASSERT_TRUE(target.Resize(72, 128, 4));
    engine::RenderView view = LookAt({0, 0, -4}, 72.0f / 128.0f);
    RenderScene& scene = tw.world.GetSystem<RenderScene>();
    scene.Collect(tw.world);
    renderer.Begin(target, view);
    renderer.DrawMeshes(scene.meshes());
    const platform::UiQuad bottom{{0, 0}, {720, 320}, {0, 0}, {1, 1}, {0.18f, 0.44f, 0.92f, 1.0f}};
    renderer.DrawUi(std::span(&bottom, 1), {720, 1280});
    renderer.DrawMeshes(scene.meshes());
    renderer.End();
    EXPECT_EQ(renderer.stats().meshDrawCalls, 1) << "no 3D after the screen UI";
    const platform::RgbaImage image = Read(target);
    EXPECT_NEAR(Pixel(image, 36, 120)[2], 235, 2) << "the UI over the cube";
    EXPECT_GT(Pixel(image, 36, 64)[0], 150) << "the cube";
    EXPECT_LT(Pixel(image, 36, 64)[2], 120) << "the cube";
    EXPECT_EQ(Pixel(image, 1, 1)[2], 255) << "the clear colour";

    renderer.Begin(target, view);
    renderer.End();
    const platform::RgbaImage empty = Read(target);
    EXPECT_EQ(Pixel(empty, 0, 0)[0], 191);
    EXPECT_EQ(Pixel(empty, 36, 64)[1], 230) << "no cube left from the frame before";
}

// A scaled 3D pass fills the whole target, stretched; the screen UI over it stays at full size,
// its edges on whole pixels of the target; back at a scale of 1 the frame is as before, byte for
// byte.
TEST_F(RenderTest, ScaledScenePassUnderFullSizeUi) {
    MeshRenderer* cube = Add("cube", "cube", Material::Create("Red", {0.91f, 0.25f, 0.24f, 1.0f}));
    cube->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    platform::GlRenderTarget target;
    ASSERT_TRUE(target.Resize(72, 128, 4));
    const engine::RenderView view = LookAt({0, 0, -4}, 72.0f / 128.0f);
    RenderScene& scene = tw.world.GetSystem<RenderScene>();
    scene.Collect(tw.world);
    const platform::UiQuad bottom{{0, 0}, {720, 330}, {0, 0}, {1, 1}, {0.18f, 0.44f, 0.92f, 1.0f}};
    auto frame = [&](float scale, const engine::RenderView& frameView) {
        target.SetSceneScale(scale);
        renderer.Begin(target, frameView);
        renderer.DrawMeshes(scene.meshes());
        renderer.DrawUi(std::span(&bottom, 1), {720, 1280});
        renderer.End();
        return Read(target);
    };
    const platform::RgbaImage full = frame(1.0f, view);
    // A larger scaled frame of another colour first: nothing of it may show at the smaller one's
    // edges.
    engine::RenderView red = view;
    red.clearColor = {1.0f, 0.0f, 0.0f, 1.0f};
    frame(0.75f, red);
    target.SetSceneScale(0.5f);
    EXPECT_EQ(target.sceneSize(), glm::ivec2(36, 64));
    const platform::RgbaImage scaled = frame(0.5f, view);
    EXPECT_EQ(Pixel(scaled, 71, 0)[2], 255) << "the clear colour up to the far corner";
    EXPECT_EQ(Pixel(scaled, 71, 0)[0], 191) << "nothing of the frame before at the edge";
    EXPECT_GT(Pixel(scaled, 36, 64)[0], 150) << "the cube in the middle";
    EXPECT_LT(Pixel(scaled, 36, 64)[2], 120) << "the cube in the middle";
    // 330 of 1280 canvas pixels are 33 whole rows of the target, however small the scene.
    EXPECT_NEAR(Pixel(scaled, 36, 127)[2], 235, 2) << "the UI";
    EXPECT_NEAR(Pixel(scaled, 36, 95)[2], 235, 2) << "the UI's top row";
    EXPECT_LT(Pixel(scaled, 36, 90)[2], 120) << "the cube above the UI";
    EXPECT_EQ(frame(1.0f, view).pixels, full.pixels) << "at a scale of 1 as before";
}

// A scaled frame shown through EndAndPresent (its scene stretched straight into the window, the
// UI over it there) shows what End and Present show.
TEST_F(RenderTest, AScaledFrameShownStraightIntoTheWindowLooksAsThroughTheTarget) {
    MeshRenderer* cube = Add("cube", "cube", Material::Create("Red", {0.91f, 0.25f, 0.24f, 1.0f}));
    cube->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    platform::GlRenderTarget target;
    ASSERT_TRUE(target.Resize(36, 64, 4));
    const engine::RenderView view = LookAt({0, 0, -4}, 36.0f / 64.0f);
    RenderScene& scene = tw.world.GetSystem<RenderScene>();
    scene.Collect(tw.world);
    const platform::UiQuad bottom{{0, 0}, {720, 330}, {0, 0}, {1, 1}, {0.18f, 0.44f, 0.92f, 1.0f}};
    auto shown = [&](bool straight) {
        target.SetSceneScale(0.5f);
        renderer.Begin(target, view);
        renderer.DrawMeshes(scene.meshes());
        renderer.DrawUi(std::span(&bottom, 1), {720, 1280});
        if (straight) {
            renderer.EndAndPresent(0, 0, 36, 64, 64, 64);
        } else {
            renderer.End();
            renderer.Present(target, 0, 0, 36, 64, 64, 64);
        }
        std::vector<uint8_t> pixels(size_t(36 * 64 * 4));
        platform::gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        platform::gl.glReadPixels(0, 0, 36, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    // The straight way first: the UI program is finished on its first use, which it must not miss.
    const std::vector<uint8_t> straight = shown(true);
    const std::vector<uint8_t> throughTarget = shown(false);
    EXPECT_GT(throughTarget[size_t((32 * 36 + 18) * 4)], 150) << "the cube in the middle";
    EXPECT_NEAR(throughTarget[size_t((2 * 36 + 18) * 4 + 2)], 235, 2) << "the UI at the bottom";
    // The same image; the rasteriser may round a UI edge pixel at the window's edge by a level.
    ASSERT_EQ(straight.size(), throughTarget.size());
    int largest = 0;
    for (size_t i = 0; i < straight.size(); ++i) largest = std::max(largest, std::abs(straight[i] - throughTarget[i]));
    EXPECT_LE(largest, 2);
}

}  // namespace
