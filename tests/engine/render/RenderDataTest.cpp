/*
 * Reads a scene from JSON text and checks how MeshRenderer fields that name meshes and materials
 * become shared objects. Component types have to be registered, and named assets put in the shared
 * libraries, before the text is read. An inline material definition is entered in the library
 * under its name, while an unknown name leaves a log line that gives the object and field.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class RenderDataTest : public test::WorldTest {
protected:
    RenderDataTest() {
        RegisterEngineComponents(registry);
        RegisterRenderComponents(registry);
    }
    ComponentRegistry registry;
};

TEST_F(RenderDataTest, RenderersNameMeshesAndShareMaterialsByName) {
    const glm::vec2 cupProfile[] = {{0, 0}, {0.4f, 0}, {0.5f, 1}};
    MeshLibrary::Shared().AddLathe("TestCupMesh", cupProfile, 12);
    MaterialLibrary::Shared().Add(Material::Create("TestCup", {1, 1, 0, 1}));
    // BeltA and BeltB both define "TestBelt" with different colours, which tests that the first
    // definition wins. "Bad" names a mesh and a material that don't exist.
    const char* text = R"({"objects": [
        {"name": "BeltA", "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane",
            "material": {"name": "TestBelt", "color": "#FF000080", "texture": "Textures/belt.png", "offset": [0.5, 0], "scale": [2, 1]}}}]},
        {"name": "BeltB", "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane",
            "material": {"name": "TestBelt", "color": "#00FF00"}}}]},
        {"name": "Cup", "components": [{"type": "MeshRenderer", "fields": {"mesh": "TestCupMesh", "material": "TestCup"}}]},
        {"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {"mesh": "teapot", "material": "Nope"}}]}]})";
    SceneReader(registry).ReadScene(text, "Scenes/Test.scene");
    // The shared library outlives this test, so the mesh is taken out again. The Cup renderer must
    // still have its mesh further down, so removal only ends lookup by name.
    MeshLibrary::Shared().Remove("TestCupMesh");

    auto renderer = [](const char* name) {
        for (GameObject* root : Scenes::GetActive().RootObjects())
            if (root->name() == name) return root->GetComponent<MeshRenderer>();
        // The cast gives both returns the same type; a bare nullptr would stop the lambda's return
        // type from being deduced.
        return static_cast<MeshRenderer*>(nullptr);
    };
    MeshRenderer* a = renderer("BeltA");
    MeshRenderer* b = renderer("BeltB");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mesh(), MeshLibrary::Shared().Find("plane"));
    ASSERT_NE(a->sharedMaterial(), nullptr);
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "one shared material, the first definition";
    EXPECT_EQ(a->sharedMaterial(), MaterialLibrary::Shared().Find("TestBelt"));
    EXPECT_EQ(a->sharedMaterial()->mainTexture(), "Textures/belt.png");
    EXPECT_EQ(a->sharedMaterial()->mainTextureOffset(), glm::vec2(0.5f, 0));
    EXPECT_EQ(a->sharedMaterial()->mainTextureScale(), glm::vec2(2, 1));
    // The last two digits of "#FF000080" are the alpha: hex 80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(a->sharedMaterial()->color().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(renderer("Cup")->sharedMaterial(), MaterialLibrary::Shared().Find("TestCup"));
    EXPECT_NE(renderer("Cup")->mesh(), nullptr);
    EXPECT_FLOAT_EQ(renderer("Cup")->bounds().max.y, 1.0f);

    const std::string where = "[SceneData] Scenes/Test.scene: object '/Bad', field 'MeshRenderer.";
    // The material is reported before the mesh although the text has them the other way round. The
    // full comparison also shows that BeltB's second definition of "TestBelt" isn't logged.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{where + "material': unknown material 'Nope'",
                                                     where + "mesh': unknown mesh 'teapot'"}));
    EXPECT_EQ(renderer("Bad")->mesh(), nullptr);
}

}  // namespace
