/*
 * Checks how AudioSource fields written as JSON turn into live components, from a whole scene and
 * from a prefab template. The fixture puts a silent backend in the audio system, registers the
 * components and fills a temporary folder with one good and one malformed wav, so a clip address
 * resolves to files the test controls. One test follows good data through loading, waking, playing
 * and cloning. The others feed bad data and compare the log with the exact expected lines, then
 * check which values the components kept.
 */
#include "AudioFixtures.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneAssets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "platform/headless/SilentAudioBackend.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using platform::SilentAudioBackend;
using ::testing::ElementsAre;

namespace {

class AudioDataTest : public test::WorldTest {
protected:
    void SetUp() override {
        // The raw pointer is taken before the move, because afterwards the local unique_ptr is
        // empty and the tests still need to count voices.
        auto backend = std::make_unique<SilentAudioBackend>(8);
        silent = backend.get();
        world.GetSystem<AudioSystem>().SetBackend(std::move(backend));
        RegisterEngineComponents(registry);
        RegisterAudioComponents(registry);
        const audiotest::Bytes wav = audiotest::Wav(1, 1, 48000, 16, 24000);  // 0.5 s
        folder.Write("Sound/Se/Goal.wav", std::string(wav.begin(), wav.end()));
        // Sixteen bytes: RIFF, four size bytes and WAVE fill the first 12, leaving only "junk". A
        // chunk header needs 8 bytes, a tag and a size, so reading fails at offset 12.
        folder.Write("Sound/Se/Broken.wav", "RIFF....WAVEjunk");
        Assets::SetRoot(folder.path());
    }

    SilentAudioBackend* silent = nullptr;
    ComponentRegistry registry;
    test::TempFolder folder;
};

TEST_F(AudioDataTest, SceneSourcePlaysItsClipOnWaking) {
    InstallSceneAssets(world, registry);
    folder.Write("Scenes/Goal.scene", R"({"objects": [
        {"name": "Fanfare", "components": [{"type": "AudioSource", "fields": {
            "clip": "Sound/Se/Goal.wav", "volume": 0.25, "loop": true, "playOnAwake": true}}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"clip": "Sound/Se/Goal.wav"}}]}]})");
    Scene scene = Scenes::LoadAdditive("Goal");
    Tick();
    ASSERT_TRUE(scene.IsLoaded());
    auto* fanfare = scene.RootObjects().at(0)->GetComponent<AudioSource>();
    auto* quiet = scene.RootObjects().at(1)->GetComponent<AudioSource>();
    ASSERT_NE(fanfare->clip(), nullptr);
    EXPECT_EQ(fanfare->clip()->lengthTicks(), Time::ToTicks(0.5));
    // Compares pointers, so two separate loads of the same file would fail here.
    EXPECT_EQ(quiet->clip(), fanfare->clip()) << "one clip object per address";
    // 0.25 is exact in binary, so the trip from JSON to float can be compared without a tolerance.
    EXPECT_EQ(fanfare->volume(), 0.25f);
    EXPECT_TRUE(fanfare->loop());
    EXPECT_TRUE(fanfare->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying());
    // Quiet leaves out playOnAwake, so the single voice is Fanfare's.
    EXPECT_EQ(silent->VoiceCount(), 1u);
    // Sixty frames of 1/60 s make one second, twice the clip's 0.5 s; without the loop the voice
    // would have ended.
    Tick(60);
    EXPECT_TRUE(fanfare->IsPlaying()) << "looping past the clip's end";
    EXPECT_THAT(log.Lines(), ElementsAre());

    // A clone keeps the settings and plays on waking too.
    auto* copy = GameObject::Instantiate(fanfare->gameObject())->GetComponent<AudioSource>();
    EXPECT_EQ(copy->clip(), fanfare->clip());
    EXPECT_EQ(copy->volume(), 0.25f);
    EXPECT_TRUE(copy->loop());
    EXPECT_TRUE(copy->playOnAwake());
    // No Tick comes between Instantiate and this check, so the clone has to start playing within
    // the Instantiate call.
    EXPECT_TRUE(copy->IsPlaying());
}

TEST_F(AudioDataTest, BadValuesGetOneLineEach) {
    const char* text = R"({"name": "Bad", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sound/Se/Broken.wav", "volume": 0.5}},
        {"type": "AudioSource", "fields": {"clip": "Sound/Se/Missing.wav", "loop": 1}},
        {"type": "AudioSource", "fields": {"clip": ["Sound/Se/Goal.wav"], "PlayOnAwake": true}}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Bad.prefab");
    // Bad fields are logged, but the template is still built.
    ASSERT_NE(tmpl, nullptr);
    const std::string at = "[SceneData] Prefabs/Bad.prefab: object '/Bad', field ";
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], at + "'AudioSource.clip': clip 'Sound/Se/Broken.wav': truncated chunk header at offset 12");
    EXPECT_EQ(lines[1],
              at + "'AudioSource.clip': clip 'Sound/Se/Missing.wav': no such file in " + folder.path().string());
    EXPECT_EQ(lines[2], at + "'AudioSource.loop': expected a boolean, got an integer");
    // Names are case-sensitive. This line comes before the clip error although the JSON lists clip
    // first, so the expected order is not simply the text order.
    EXPECT_EQ(lines[3], at + "'AudioSource.PlayOnAwake': unknown field");
    EXPECT_EQ(lines[4], at + "'AudioSource.clip': expected the asset address of a sound, got an array");
    const auto sources = tmpl->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0]->clip(), nullptr);
    // The valid volume beside the broken clip is still applied: one bad field does not discard its
    // neighbours.
    EXPECT_EQ(sources[0]->volume(), 0.5f);
    // The integer 1 is not converted to true.
    EXPECT_FALSE(sources[1]->loop());
}

TEST_F(AudioDataTest, VolumeOutsideZeroToOneIsRefused) {
    const char* text = R"({"name": "Bad", "components": [
        {"type": "AudioSource", "fields": {"volume": 1.5}},
        {"type": "AudioSource", "fields": {"volume": -0.25}}]})";
    std::unique_ptr<GameObject> tmpl = SceneReader(registry).ReadTemplate(text, "Prefabs/Bad.prefab");
    ASSERT_NE(tmpl, nullptr);
    const std::string at = "[SceneData] Prefabs/Bad.prefab: object '/Bad', field ";
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{at + "'AudioSource.volume': volume must be between 0 and 1, got 1.5",
                                        at + "'AudioSource.volume': volume must be between 0 and 1, got -0.25"}));
    // A refused volume is not stored; the field keeps what a fresh AudioSource has, whatever that
    // default is.
    for (const AudioSource* s : tmpl->GetComponents<AudioSource>()) EXPECT_EQ(s->volume(), AudioSource{}.volume());
}

}  // namespace
