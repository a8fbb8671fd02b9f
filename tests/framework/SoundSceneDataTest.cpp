#include "engine/assets/Assets.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneReader.h"
#include "framework/FrameworkComponents.h"
#include "framework/SceneManager.h"
#include "framework/SoundManager.h"
#include "platform/headless/SilentAudioBackend.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

using namespace TavikLib;
using engine::LogLevel;

namespace {

// The managers of the persistent scene as its scene file sets them up, over the game's own
// sound assets.
class SoundSceneDataTest : public test::WorldTest {
protected:
    void SetUp() override {
        engine::Assets::SetRoot(std::filesystem::path(SKILLET_SOURCE_DIR) / "assets");
        // The silent backend stands in for real audio output, so playback can be checked without a
        // sound device.
        world.GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<platform::SilentAudioBackend>());
        RegisterFrameworkComponents(registry);
    }
    engine::ComponentRegistry registry;
};

// The type and field names are keys looked up in the registry, so a renamed field has to be
// changed here as well.
constexpr const char* kGameWorld = R"({"objects": [
  {"name": "SceneManager", "components": [{"type": "SceneManager"}]},
  {"name": "SoundManager", "components": [
    {"type": "SoundManager", "fields": {"_BgmResourcePath": "Sounds/BGM", "_SeResourcePath": "Sounds/SE"}}]}
]})";

TEST_F(SoundSceneDataTest, SceneDataSetsTheFoldersAndTheGamesSoundsLoad) {
    const engine::SceneReader reader(registry);
    const engine::SceneReadResult read = reader.ReadScene(kGameWorld, "Scenes/GameWorld.scene");
    EXPECT_EQ(read.errors, 0u);
    ASSERT_NE(SceneManager::Instance(), nullptr);
    SoundManager* manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->BgmResourcePath(), "Sounds/BGM");
    EXPECT_EQ(manager->SeResourcePath(), "Sounds/SE");
    EXPECT_NE(manager->RootSoundObj(), nullptr);

    // What the boot does (the audio clip type is registered on the first load if needed),
    // then a track and the effects the assets hold.
    SoundManager::SetVolumeBGM(0.5f);
    SoundManager::SetVolumeSE(0.7f);
    // The tune is a wav (it loops without the seam an mp3 would have), so it is loaded first.
    SoundManager::LoadBGM("MainTheme", "wav");
    SoundManager::PlayBGM("MainTheme", 0.5f);
    SoundManager::PlaySE("Click");
    SoundManager::LoadSE("Pop_1", "wav");
    EXPECT_TRUE(manager->IsLoading());
    EXPECT_TRUE(tw.TickUntil([&] { return !manager->IsLoading(); }, 10));
    EXPECT_TRUE(log.Sink().Lines(LogLevel::Warning).empty());
    EXPECT_TRUE(log.Sink().Lines(LogLevel::Error).empty());
    EXPECT_TRUE(manager->FindBGM("MainTheme")->IsBuild());
    for (const char* name : {"Click", "Pop_1"}) EXPECT_TRUE(manager->FindSE(name)->IsBuild()) << name;
    EXPECT_EQ(manager->FindBGM("MainTheme")->AudioSourceOf()->clip()->encoding(), engine::AudioEncoding::Wav);
    EXPECT_EQ(manager->SeAudioSource()->volume(), 0.7f);
    EXPECT_EQ(manager->SeAudioSource()->oneShotCount(), 1u);
    tw.Tick(30);
    EXPECT_TRUE(manager->FindBGM("MainTheme")->AudioSourceOf()->IsPlaying());
    EXPECT_FLOAT_EQ(manager->FindBGM("MainTheme")->AudioSourceOf()->volume(), 0.5f);
}

}  // namespace
