/*
 * Plays clips through an AudioSource and checks both ends of the path: what the source reports and
 * which voices the backend beneath it holds. Orders show their effect at once, while clips advance
 * and end as Tick moves frames, so expected times are counted in frames: half a second is 30. The
 * backend numbers its voices from 1 in order of play, which lets a test address a voice by its id.
 * The fixture keeps a plain pointer to a backend that the audio system owns, so a test that
 * replaces the backend must stop using that pointer.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "platform/headless/SilentAudioBackend.h"
#include "support/TestWorld.h"

#include <cmath>
#include <limits>

using namespace engine;
using platform::SilentAudioBackend;

namespace {

// Expected positions are multiples of this whole tick count because the backend advances in
// integer ticks; multiplying kFrame in seconds could round differently and break the exact
// comparisons.
const int64_t kFrameTicks = Time::ToTicks(test::kFrame);

class AudioSourceTest : public test::WorldTest {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>(8);
        // Taken before the move, which leaves the unique_ptr empty.
        silent = backend.get();
        system().SetBackend(std::move(backend));
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    AudioSystem& system() { return world.GetSystem<AudioSystem>(); }
    // A clip of `seconds` at 48 kHz.
    static std::shared_ptr<const AudioClip> Clip(double seconds, std::string name = "clip") {
        // Rounded rather than truncated, so a product a hair below a whole number does not lose a
        // sample. Half a second gives 24000.
        return AudioClip::Create(std::move(name), std::llround(seconds * 48000), 1, 48000);
    }

    // Not owned, and valid until the next SetBackend call.
    SilentAudioBackend* silent = nullptr;
    AudioSource* source = nullptr;
};

// Records, in its Update, whether the source is playing: what a game script sees each frame.
class Watcher : public Behaviour {
public:
    AudioSource* source = nullptr;
    std::shared_ptr<const AudioClip> clip;
    uint64_t playFrame = 0;
    // One entry per frame from playFrame on; index 0 is the play frame itself.
    std::vector<bool> seen;
    void Update() override {
        // Play comes before the check below, so the play frame already records true. The clip and
        // source must be set before this frame arrives.
        if (Time::frameCount() == playFrame) {
            source->SetClip(clip);
            source->Play();
        }
        if (Time::frameCount() >= playFrame) seen.push_back(source->IsPlaying());
    }
};

TEST_F(AudioSourceTest, PlayingEndsExactlyAfterTheClipLength) {
    source->SetClip(Clip(0.5));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The clip lasts 30 frames: 29 leave it playing and one more ends it, which also puts time()
    // back to zero and frees the voice.
    Tick(29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->time(), Time::ToSeconds(29 * kFrameTicks));
    Tick();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->time(), 0.0);
    EXPECT_EQ(silent->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayedFromUpdateSoundsForItsLengthInFrames) {
    // 0.51 s is 30.6 frames: a script sees it playing on 31 frames, the play frame included.
    auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    watcher->source = source;
    watcher->clip = Clip(0.51);
    watcher->playFrame = 3;
    Tick(40);
    // Frames count from 1, so frames 3 to 40 give 38 entries: 31 true, then 7 false.
    std::vector<bool> expected(38, false);
    std::fill(expected.begin(), expected.begin() + 31, true);
    EXPECT_EQ(watcher->seen, expected);
}

TEST_F(AudioSourceTest, SoundIgnoresTheTimeScale) {
    source->SetClip(Clip(0.5));
    source->Play();
    // A scale of zero would freeze the clip if it ran on scaled time; it still ends on frame 30.
    Time::SetTimeScale(0.0f);
    Tick(29);
    EXPECT_TRUE(source->IsPlaying());
    Tick();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWraps) {
    source->SetClip(Clip(0.5));
    source->SetLoop(true);
    source->Play();
    Tick(40);
    EXPECT_TRUE(source->IsPlaying());
    // 40 frames are one pass of 30 plus 10. The 600 that follow are 20 whole passes, still on the
    // same single voice.
    EXPECT_DOUBLE_EQ(source->time(), Time::ToSeconds(10 * kFrameTicks));
    Tick(600);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(silent->VoiceCount(), 1u);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(silent->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsAndANewClipStopsTheMainVoice) {
    source->SetClip(Clip(0.5));
    source->Play();
    Tick(20);
    source->Play();
    EXPECT_EQ(source->time(), 0.0);
    EXPECT_EQ(silent->VoiceCount(), 1u);
    // 49 frames after the first Play but 29 after the second: without the restart the clip would
    // have ended.
    Tick(29);
    EXPECT_TRUE(source->IsPlaying());

    source->SetClip(Clip(1.0, "other"));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(silent->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsOverlapFollowTheVolumeAndOutliveStop) {
    auto shot = Clip(0.5, "shot");
    source->SetClip(Clip(2.0, "music"));
    source->SetVolume(0.8f);
    source->Play();
    // The scale belongs to this one shot: it is multiplied with the source's volume and kept for
    // later volume changes.
    source->PlayOneShot(shot, 0.5f);
    Tick(10);
    source->PlayOneShot(shot);
    EXPECT_EQ(source->oneShotCount(), 2u);
    EXPECT_EQ(silent->VoiceCount(), 3u);

    source->Stop();  // the main voice only
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->oneShotCount(), 2u);

    source->SetVolume(0.5f);
    std::vector<float> volumes;
    // Ids follow the order of play: 1 is the music, 2 the shot at scale 0.5, 3 the shot at full
    // scale. With the source at 0.5 the shots read 0.25 and 0.5, and a stopped voice reads 0.
    for (VoiceId id = 1; id <= 3; ++id) volumes.push_back(silent->Volume(id));
    EXPECT_EQ(volumes, (std::vector<float>{0.0f, 0.25f, 0.5f}));  // voice 1 (main) is gone

    Tick(20);  // the first shot has sounded 30 frames
    EXPECT_EQ(source->oneShotCount(), 1u);
    // The second shot started 10 frames after the first, so it ends 10 frames later.
    Tick(10);
    EXPECT_EQ(source->oneShotCount(), 0u);
    EXPECT_EQ(silent->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionOfEveryVoice) {
    source->SetClip(Clip(0.5));
    source->Play();
    source->PlayOneShot(Clip(0.5, "shot"));
    Tick(10);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    source->PlayOneShot(Clip(0.5, "late"));  // a paused source stays silent: it waits too
    EXPECT_EQ(silent->State(3), VoiceState::Paused);
    // Far longer than any of the clips, so a voice that kept running would have ended by now.
    Tick(100);
    EXPECT_DOUBLE_EQ(source->time(), Time::ToSeconds(10 * kFrameTicks));
    EXPECT_EQ(source->oneShotCount(), 2u);

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 10 frames before the pause and 19 after it make 29 of 30; the 100 paused frames count for
    // nothing.
    Tick(19);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->time(), Time::ToSeconds(29 * kFrameTicks));
    Tick();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(source->oneShotCount(), 1u);  // the late shot has 10 frames to go
    Tick(10);
    EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsTimeButNotIsPlaying) {
    source->SetClip(Clip(0.5));
    source->Play();
    Tick(10);
    system().SetPaused(true);
    Tick(50);
    // A caller that restarts a source that is not playing must not see a global pause as an end.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->time(), Time::ToSeconds(10 * kFrameTicks));

    // A per-voice pause survives the global resume.
    source->Pause();
    system().SetPaused(false);
    Tick(5);
    EXPECT_DOUBLE_EQ(source->time(), Time::ToSeconds(10 * kFrameTicks));
    source->UnPause();
    // The 10 frames heard before both pauses plus these 20 complete the clip's 30.
    Tick(20);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumesAreClamped) {
    // NaN compares false with everything, so a clamp built from plain comparisons could let it
    // through; it has to come out as silence.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<float, float>> cases = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f},
                                                        {1.0f, 1.0f},  {2.5f, 1.0f}, {nan, 0.0f}};
    source->SetClip(Clip(10.0));
    // Looping keeps voice 1 alive, so its volume can be read throughout.
    source->SetLoop(true);
    source->Play();
    const VoiceId main = 1;
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        source->SetVolume(in);
        EXPECT_EQ(source->volume(), out);
        EXPECT_EQ(silent->Volume(main), out);
    }

    // A one-shot is heard at volume x scale, clamped; the master volume is applied on top.
    source->SetVolume(0.8f);
    // 0.8 x 2 is 1.6, clamped to 1; 0.8 x -3 is -2.4, clamped to 0. A shot at zero volume still
    // takes a voice, here id 3.
    source->PlayOneShot(Clip(1.0), 2.0f);
    source->PlayOneShot(Clip(1.0), -3.0f);
    EXPECT_EQ(silent->Volume(2), 1.0f);
    EXPECT_EQ(silent->Volume(3), 0.0f);
    system().SetMasterVolume(3.0f);
    EXPECT_EQ(system().masterVolume(), 1.0f);
    system().SetMasterVolume(0.5f);
    // 0.8 from the source times 0.5 from the master.
    EXPECT_EQ(silent->EffectiveVolume(main), 0.4f);
}

TEST_F(AudioSourceTest, RefusedOrdersLogOneWarning) {
    source->Play();  // no clip
    source->PlayOneShot(nullptr);
    source->SetClip(Clip(0.5));
    source->SetEnabled(false);
    source->Play();
    // Enabling does not make up for the refused Play: a voice started here would leave room for
    // only 7 of the steps below.
    source->SetEnabled(true);

    // The backend has 8 voices.
    for (int i = 0; i < 9; ++i) source->PlayOneShot(Clip(0.5, "step"));
    EXPECT_EQ(source->oneShotCount(), 8u);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[AudioSource] Speaker: Play without a clip",
                               "[AudioSource] Speaker: PlayOneShot without a clip",
                               "[AudioSource] Speaker: Play on a disabled audio source",
                               "[AudioSource] Speaker: no free voice for step",
                           }));
}

TEST_F(AudioSourceTest, DisablingOrDestroyingEndsEveryVoice) {
    source->SetClip(Clip(1.0));
    source->Play();
    source->PlayOneShot(Clip(1.0));
    // Deactivating ends the voices at once, without a Tick; the destruction below is checked after
    // the frame ends.
    source->gameObject().SetActive(false);
    EXPECT_EQ(silent->VoiceCount(), 0u);
    EXPECT_FALSE(source->IsPlaying());

    source->gameObject().SetActive(true);
    // Play again, so that the destruction has voices to end.
    source->Play();
    source->PlayOneShot(Clip(1.0));
    Object::Destroy(&source->gameObject());
    Tick();
    EXPECT_EQ(silent->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, CloneCopiesSettingsAndPlayOnAwakeStartsTheClone) {
    auto music = Clip(1.0, "music");
    auto prefab = GameObject::CreateDetached("Jukebox");
    auto* original = prefab->AddComponent<AudioSource>();
    original->SetClip(music);
    original->SetVolume(0.25f);
    original->SetLoop(true);
    original->SetPlayOnAwake(true);
    EXPECT_EQ(silent->VoiceCount(), 0u);  // templates never wake

    // The clone wakes as it is instantiated, so its voice exists without a Tick and is the
    // backend's first.
    auto* copy = GameObject::Instantiate(*prefab)->GetComponent<AudioSource>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->clip(), music);
    EXPECT_EQ(copy->volume(), 0.25f);
    EXPECT_TRUE(copy->loop());
    EXPECT_TRUE(copy->playOnAwake());
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_EQ(silent->Clip(1), music.get());
    EXPECT_EQ(silent->Volume(1), 0.25f);

    // A playing source clones without its voices.
    copy->SetPlayOnAwake(false);
    auto* second = GameObject::Instantiate(copy->gameObject())->GetComponent<AudioSource>();
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_EQ(silent->VoiceCount(), 1u);
}

TEST_F(AudioSourceTest, ANewBackendEndsTheOldVoicesAndKeepsTheListenerSettings) {
    source->SetClip(Clip(1.0));
    source->Play();
    system().SetMasterVolume(0.5f);
    system().SetPaused(true);

    auto next = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* fresh = next.get();
    // Replacing the backend ends the source's voice, while master volume and global pause are
    // handed to the new one.
    system().SetBackend(std::move(next));
    silent = nullptr;  // destroyed with the old backend
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(fresh->masterVolume(), 0.5f);
    EXPECT_TRUE(fresh->pausedAll());

    // The new backend's first voice id is the old main voice's id: it must not be mistaken for it.
    auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    other->SetClip(Clip(1.0));
    other->Play();
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_FALSE(source->IsPlaying());
    // The source must have forgotten its old id, or this would stop the other source's voice.
    source->Stop();
    EXPECT_TRUE(other->IsPlaying());
}

TEST_F(AudioSourceTest, ThePlatformsBackendByDefaultAndNoSoundWithoutOne) {
    system().SetBackend(nullptr);  // back to the platform's
    silent = nullptr;
    EXPECT_EQ(&system().backend(), &tw.headless.audio);
    EXPECT_EQ(system().Phase(), SystemPhase::Animate);
    source->SetClip(Clip(1.0));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(tw.headless.audio.VoiceCount(), 1u);
}

TEST(AudioWithoutDeviceTest, AWorldWithoutASoundDeviceRefusesEveryPlayAndGoesOn) {
    // Built without the fixture, which would supply a platform and its audio backend.
    World world;  // no platform
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Create("clip", 48000, 1, 48000));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // A frame must also pass without a device, and must not start the refused clip later.
    world.Tick(test::kFrame);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
