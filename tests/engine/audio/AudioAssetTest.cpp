/*
 * Loads audio clips by address through the asset system, from temporary files built in memory. The
 * fixture sets the root and registers the audio types, and Load ticks the world until a handle is
 * done, so the tests read like synchronous code.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include "AudioFixtures.h"

#include <filesystem>

using namespace engine;
using namespace audiotest;

namespace {

class AudioAssetTest : public test::WorldTest {
protected:
    void SetUp() override {
        Assets::SetRoot(root);
        RegisterAudioAssetTypes();
    }
    void Write(const std::string& relative, const Bytes& bytes) { tmp.Write(relative, bytes); }
    // Gives a null pointer when the load fails, which the error test relies on; the limit of 10
    // keeps a stuck load from hanging the test.
    std::shared_ptr<AudioClip> Load(const std::string& address) {
        auto handle = Assets::LoadAsync<AudioClip>(address);
        EXPECT_TRUE(tw.TickUntil([&] { return handle.IsDone(); }, 10)) << address;
        return handle.Result();
    }

    // Must stay above root, which is initialised from it: members are built in declaration order.
    const test::TempFolder tmp{"audio"};
    const std::filesystem::path root = tmp.path();
};

TEST_F(AudioAssetTest, WavAndMp3AddressesLoadAsClips) {
    Write("Sound/Se/hit.wav", Wav(1, 2, 44100, 16, 4410));
    // The tag and the Xing frame add no length: 25 x 1152 = 28800 samples, or 0.6 s at 48 kHz.
    Write("Sound/Bgm/title.mp3", [] {
        Bytes b = Id3v2(64);
        Append(b, XingFrame(Mp3Frame{}, 25));
        Append(b, Frames(Mp3Frame{}, 25));
        return b;
    }());
    auto hit = Load("Sound/Se/hit.wav");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "hit");
    // 4410 samples at 44100 Hz are a tenth of a second.
    EXPECT_EQ(hit->lengthTicks(), Time::kTicksPerSecond / 10);
    auto title = Load("Sound/Bgm/title.mp3");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->name(), "title");
    EXPECT_DOUBLE_EQ(title->length(), 0.6);  // 25 x 1152 samples at 48 kHz
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioAssetTest, ABrokenOrMissingFileFailsWithOneErrorLine) {
    Bytes cut = Wav(1, 1, 8000, 16, 100);
    // The header takes 44 bytes, so 16 of the 200 data bytes remain.
    cut.resize(60);
    Write("Sound/Se/cut.wav", cut);
    Write("Sound/Bgm/noise.mp3", Pattern(300));
    EXPECT_FALSE(Load("Sound/Se/cut.wav"));
    EXPECT_FALSE(Load("Sound/Bgm/noise.mp3"));
    EXPECT_FALSE(Load("Sound/Se/missing.wav"));
    const auto errors = log.Sink().Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0],
              "[AssetLoader] Asset 'Sound/Se/cut.wav' couldn't be loaded: data chunk is truncated (200 bytes "
              "declared, 16 present)");
    EXPECT_EQ(errors[1], "[AssetLoader] Asset 'Sound/Bgm/noise.mp3' couldn't be loaded: no MPEG audio frame found");
    // rfind with position 0 tests for a prefix, so the reason after it stays free.
    EXPECT_EQ(errors[2].rfind("[AssetLoader] Asset 'Sound/Se/missing.wav' couldn't be loaded: ", 0), 0u) << errors[2];
}

}  // namespace
