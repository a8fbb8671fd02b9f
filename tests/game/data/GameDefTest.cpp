// Game definitions: the fixed value, the boot's hand-over record, and the definitions read from
// the scene data of the persistent scene.

#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "game/GameComponents.h"
#include "game/data/GameDataUtility.h"
#include "game/data/GameDef.h"
#include "game/data/SerializeGameDef.h"
#include "game/data/TempGameData.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Game::SerializeGameDef;
using ::testing::ElementsAre;

// Checked at build time too, so the value has to stay a constant expression. The default consent
// record carries the same -1.
static_assert(Game::GameDef::InvalidPrivacyPolicyVersion == -1);

// The accessor takes no world: it answers for the current one. Constructing `other` while `world`
// is still alive makes `other` current, which is why the same call then gives a different record.
TEST(GameDefTest, TheInvalidVersionAndAFreshHandOverRecord) {
    EXPECT_EQ(Game::GameDef::InvalidPrivacyPolicyVersion, -1);
    Game::TempGameData fresh;
    EXPECT_FALSE(fresh.firstSceneName.has_value());
    engine::World world;
    Game::TempGameData& shared = Game::GameDataUtility::GetTempGameData();
    // Callers share one record by reference, so a value set through one call is seen by the next
    // within the same world.
    EXPECT_EQ(&shared, &Game::GameDataUtility::GetTempGameData());
    shared.firstSceneName = "Preload";
    // Each world hands on its own values.
    engine::World other;
    EXPECT_FALSE(Game::GameDataUtility::GetTempGameData().firstSceneName.has_value());
    EXPECT_NE(&Game::GameDataUtility::GetTempGameData(), &shared);
}

class SerializeGameDefTest : public test::WorldTest {
protected:
    // Component types are registered before a test loads its scene, because the scene data names
    // them as text.
    void SetUp() override {
        engine::RegisterEngineComponents(registry);
        Game::RegisterGameComponents(registry);
    }
    // `fields` is pasted in unescaped, so it must be a complete JSON object, braces included.
    void LoadGameWorld(const std::string& fields) {
        const std::string text =
            R"({"objects": [{"name": "GameDef", "components": [{"type": "SerializeGameDef", "fields": )" + fields +
            "}]}]}";
        // The lambda owns a copy of the text and ignores both arguments, so whatever scene is
        // asked for gets this document.
        engine::InstallSceneFileLoader(
            world, registry, [text](const std::string&, std::string&) -> std::optional<std::string> { return text; });
        world.LoadScene("GameWorld");
        // The tests read the singleton as soon as this returns, so the component has to be in
        // place within these two ticks.
        Tick(2);
    }
    engine::ComponentRegistry registry;
};

// The three float values differ from each other, so two properties reading each other's field
// would show.
TEST_F(SerializeGameDefTest, PropertiesReadTheFieldsSetInTheSceneData) {
    LoadGameWorld(R"({"_TargetFrameRate": 60, "_FirstSceneName": "MainGame", "_ScreenFadeTime": 0.25,
                      "_DefaultBgmVolume": 0.5, "_DefaultSeVolume": 0.75, "_PrivacyPolicyVersion": 3})");
    ASSERT_NE(SerializeGameDef::Instance(), nullptr);
    EXPECT_EQ(SerializeGameDef::TargetFrameRate(), 60);
    EXPECT_EQ(SerializeGameDef::FirstSceneName(), "MainGame");
    EXPECT_FLOAT_EQ(SerializeGameDef::ScreenFadeTime(), 0.25f);
    EXPECT_FLOAT_EQ(SerializeGameDef::DefaultBgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SerializeGameDef::DefaultSeVolume(), 0.75f);
    EXPECT_EQ(SerializeGameDef::PrivacyPolicyVersion(), 3);
    EXPECT_TRUE(log.Sink().Lines(engine::LogLevel::Error).empty());
}

// The unknown field costs one error line, while the known field beside it is still applied.
TEST_F(SerializeGameDefTest, AnUnknownFieldIsReportedByTheSceneReader) {
    LoadGameWorld(R"({"_PrivacyPolicyVersion": 2, "_Volume": 1})");
    EXPECT_EQ(SerializeGameDef::PrivacyPolicyVersion(), 2);
    EXPECT_EQ(log.Sink().Lines(engine::LogLevel::Error).size(), 1u);
}

// No scene is loaded here. Each property read gives a zero or empty value and logs a line with its
// own name, in call order; asking for the instance logs nothing.
TEST_F(SerializeGameDefTest, WithoutTheSingletonAReadFindsNoInstance) {
    EXPECT_EQ(SerializeGameDef::Instance(), nullptr);
    EXPECT_EQ(SerializeGameDef::PrivacyPolicyVersion(), 0);
    EXPECT_EQ(SerializeGameDef::FirstSceneName(), "");
    EXPECT_THAT(log.Lines(),
                ElementsAre("[SerializeGameDef] PrivacyPolicyVersion was read while no SerializeGameDef is loaded",
                            "[SerializeGameDef] FirstSceneName was read while no SerializeGameDef is loaded"));
}

}  // namespace
