/*
 * Checks music and sound effects driven through the static calls of SoundManager, from the order
 * to play, through the load of the clip, to the volume and voices that result. An order registers
 * a sound by name and starts its load; the clip arrives in a later tick, and the order is carried
 * out then. Music has a source per track and a state that updates advance, while one-shot effects
 * share one source on the manager. Timing is counted in frames of 1/60 s, so the expected volumes
 * follow from the number of fade steps. The tests rely on "current" and "fading out" being
 * separate roles that one track can hold at once.
 */
#include "framework/SoundManager.h"

#include "SoundTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace TavikLib;
using engine::LogLevel;
using testing::ElementsAre;

namespace {

// The persistent scene's manager object with the music folder "Sound/BGM" and the effect folder
// "Sound/SE"; "Title" and "Field" are 3 s tracks, "Tap" a 0.5 s effect.
class SoundManagerTest : public test::AssetFolderTest {
protected:
    // The clip files have to exist before a test gives its first order, and the two folders must
    // be set before it, since the address of a load is made of folder, name and extension, as in
    // "Sound/BGM/Title.mp3".
    void SetUp() override {
        WriteClip("Sound/BGM/Title.mp3", 3.0);
        WriteClip("Sound/BGM/Field.mp3", 3.0);
        WriteClip("Sound/SE/Tap.wav", 0.5);
        manager = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        manager->SetBgmResourcePath("Sound/BGM");
        manager->SetSeResourcePath("Sound/SE");
    }
    SoundBGM* Track(const std::string& name) const { return manager->FindBGM(name); }
    // Both pointers are followed without a check, so use this only for a track that has been
    // ordered and not deleted since.
    engine::AudioSource& Source(const std::string& name) const { return *Track(name)->AudioSourceOf(); }
    // The volume the source has right now, with any fade in it. The track's own Volume() is the
    // base level that fades scale, and the two differ during a fade.
    float Volume(const std::string& name) const { return Source(name).volume(); }

    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, CreationMakesTheRootObjectTheSharedSourceAndFullVolumes) {
    EXPECT_EQ(SoundManager::Instance(), manager);
    ASSERT_NE(manager->RootSoundObj(), nullptr);
    EXPECT_EQ(manager->RootSoundObj()->name(), "RootSoundObj");
    EXPECT_EQ(manager->RootSoundObj()->parent(), &manager->gameObject());
    ASSERT_NE(manager->SeAudioSource(), nullptr);
    EXPECT_EQ(&manager->SeAudioSource()->gameObject(), &manager->gameObject());
    EXPECT_EQ(manager->VolumeBGM(), 1.0f);
    EXPECT_EQ(manager->VolumeSE(), 1.0f);
    EXPECT_FALSE(manager->IsLoading());
    // Idle frames must not raise the loading flag either.
    Tick(3);
    EXPECT_FALSE(manager->IsLoading());
}

TEST_F(SoundManagerTest, LoadingFlagHoldsUntilEverySoundHasCompleted) {
    SoundManager::PlayBGM("Title");
    SoundManager::PlaySE("Tap");
    SoundManager::PlaySE("Missing");
    // Three loads are open, one of them for a file that does not exist.
    EXPECT_TRUE(manager->IsLoading());
    EXPECT_TRUE(Track("Title")->IsLoading());
    Tick();
    // A failed load counts as finished too; otherwise "Missing" would hold the flag up for good.
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_TRUE(Track("Title")->IsBuild());
    EXPECT_TRUE(manager->FindSE("Tap")->IsBuild());
    EXPECT_FALSE(manager->FindSE("Missing")->IsBuild());
    // The begin lines come in the order of the calls, before any load completes. "Missing" has a
    // begin line but no complete line here, as its failure is logged as a warning.
    EXPECT_THAT(log.Sink().Lines(LogLevel::Info),
                ElementsAre("[SoundBGM] LoadBGM begin:Sound/BGM/Title.mp3", "[SoundSE] LoadSE begin:Sound/SE/Tap.wav",
                            "[SoundSE] LoadSE begin:Sound/SE/Missing.wav", "[SoundBGM] LoadBGM complete:Title",
                            "[SoundSE] LoadSE complete:Tap"));
}

TEST_F(SoundManagerTest, PlayMakesTheTrackObjectUnderTheRootAndLoadsTheMp3Address) {
    SoundManager::PlayBGM("Title", 2.0f);
    SoundBGM* title = Track("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(manager->CurrentBgm(), title);
    EXPECT_EQ(manager->RootSoundObj()->Find("Title"), title->SoundObj());
    EXPECT_NE(title->SoundObj()->GetComponent<engine::AudioSource>(), nullptr);
    // The clip has not arrived yet, so the order is only noted and the state stays none. IsPlayBGM
    // is already true because it asks which track is current, not whether one sounds.
    EXPECT_TRUE(title->IsStateNone());
    EXPECT_TRUE(title->IsPlayOrder());
    EXPECT_TRUE(SoundManager::IsPlayBGM("Title"));
    EXPECT_FALSE(SoundManager::IsPlayBGM("Field"));
    Tick();
    EXPECT_TRUE(title->IsStatePlay());
    ASSERT_NE(Source("Title").clip(), nullptr);
    EXPECT_EQ(Source("Title").clip()->name(), "Title");
}

TEST_F(SoundManagerTest, FadeInRisesToTheMusicVolumeOverItsTimeInScaledFrames) {
    SoundManager::SetVolumeBGM(0.8f);
    SoundManager::PlayBGM("Title", 2.0f);
    // The load completes at the start of frame 1, whose update is the first fade step.
    struct Row {
        int frame;
        float volume;
    };
    // A 2 s fade has 120 steps, so the volume is 0.8 * frame / 120: frame 30 gives 0.8 * 30 / 120
    // = 0.2. The last row lies 50 frames past the end and must not rise further.
    const Row rows[] = {{1, 0.8f / 120}, {30, 0.2f}, {60, 0.4f}, {119, 0.8f * 119 / 120}, {120, 0.8f}, {170, 0.8f}};
    int frame = 0;
    for (const Row& row : rows) {
        // The rows hold absolute frame numbers, so each pass ticks only the difference: 1, 29, 30,
        // 59, 1 and 50 frames.
        Tick(row.frame - frame);
        frame = row.frame;
        EXPECT_FLOAT_EQ(Volume("Title"), row.volume) << "frame " << frame;
        EXPECT_TRUE(Source("Title").IsPlaying()) << "frame " << frame;
    }
    // The fade clock stops at the length of the fade, although 170 frames are about 2.83 s.
    EXPECT_FLOAT_EQ(Track("Title")->FadeDeltaTime(), 2.0f);

    // Half the time scale: a 1 s fade takes 120 frames.
    SoundManager::PlayBGM("Field", 1.0f);
    engine::Time::SetTimeScale(0.5f);
    // At half scale a frame adds 1/120 s, so 60 frames are 0.5 s, half of the fade: 0.8 * 0.5 =
    // 0.4.
    Tick(60);
    EXPECT_FLOAT_EQ(Volume("Field"), 0.4f);
    Tick(60);
    EXPECT_FLOAT_EQ(Volume("Field"), 0.8f);
}

TEST_F(SoundManagerTest, StopFadesOutInHalfItsTimeBecauseTheTrackIsCurrentAndFadingOut) {
    SoundManager::PlayBGM("Title");
    Tick(10);
    SoundManager::StopBGM(1.0f);
    SoundBGM* title = Track("Title");
    EXPECT_EQ(manager->CurrentBgm(), title);  // it stays current
    EXPECT_EQ(manager->FadeoutBgm(), title);
    EXPECT_TRUE(title->IsStateStop());
    // Stepped once as the current track and once as the fading-out one: two ticks a frame.
    Tick(15);
    // 15 frames of two steps are 30 of the 60 steps in a 1 s fade, which leaves half the volume.
    EXPECT_FLOAT_EQ(Volume("Title"), 0.5f);
    EXPECT_TRUE(Source("Title").IsPlaying());
    Tick(14);
    // After 29 frames 58 steps are done and 2/60 of the volume is left. Taking two nearly equal
    // numbers from each other costs relative precision, hence a fixed tolerance in place of the
    // float comparison used above.
    EXPECT_NEAR(Volume("Title"), 2.0f / 60, 1e-6);
    EXPECT_TRUE(title->IsStateStop());
    // Steps 59 and 60 end the fade: the source stops and the state returns to none.
    Tick();
    EXPECT_EQ(Volume("Title"), 0.0f);
    EXPECT_FALSE(Source("Title").IsPlaying());
    EXPECT_TRUE(title->IsStateNone());
    EXPECT_TRUE(SoundManager::IsPlayBGM("Title"));  // current whatever its state
}

TEST_F(SoundManagerTest, StopWithoutFadeSilencesAndStopsInTheNextFrame) {
    SoundManager::PlayBGM("Title");
    Tick(5);
    SoundManager::StopBGM(0.0f);
    // The stop is only an order until the track's next update, so the source still plays here.
    EXPECT_TRUE(Source("Title").IsPlaying());
    Tick();
    EXPECT_EQ(Volume("Title"), 0.0f);
    EXPECT_FALSE(Source("Title").IsPlaying());
    EXPECT_TRUE(Track("Title")->IsStateNone());
}

TEST_F(SoundManagerTest, PlayOfThePlayingTrackOnlyTakesTheMusicVolumeAgain) {
    SoundManager::SetVolumeBGM(0.5f);
    SoundManager::PlayBGM("Title", 2.0f);
    Tick(60);
    EXPECT_FLOAT_EQ(Volume("Title"), 0.25f);
    const double position = Source("Title").time();
    // A base volume unlike the manager's 0.5 shows whether the second play order sets it again.
    Track("Title")->SetVolume(0.9f);
    // The fade time of 0 is ignored because the track already plays; taking it would put the
    // volume at 0.5 at once.
    SoundManager::PlayBGM("Title", 0.0f);
    EXPECT_EQ(Track("Title")->Volume(), 0.5f);
    Tick();
    // The fade goes on from where it was (61 of 120 frames) and the clip was not restarted.
    EXPECT_FLOAT_EQ(Volume("Title"), 0.5f * 61 / 120);
    EXPECT_GT(Source("Title").time(), position);
    // The repeated order found the registered track and added no second entry.
    EXPECT_EQ(manager->SoundBgmList().size(), 1u);
}

TEST_F(SoundManagerTest, PauseStopsTheSourceAndResumeStartsTheClipAgainWithoutFade) {
    SoundManager::PlayBGM("Title", 2.0f);
    // Frame 90 of 120 lies inside the fade-in, so a resume that went on with the fade would give a
    // volume below 1.
    Tick(90);
    SoundManager::PauseBGM();
    EXPECT_TRUE(Track("Title")->IsStatePause());
    EXPECT_FALSE(Source("Title").IsPlaying());
    Tick(10);
    EXPECT_FALSE(Source("Title").IsPlaying());
    SoundManager::ResumeBGM();
    Tick();
    EXPECT_TRUE(Track("Title")->IsStatePlay());
    EXPECT_EQ(Volume("Title"), 1.0f);
    EXPECT_DOUBLE_EQ(Source("Title").time(), test::kFrame);  // from the beginning

    // Resume of a playing track changes nothing.
    Tick(5);
    SoundManager::ResumeBGM();
    Tick();
    // One frame after the first resume, five more, then one after the second make seven. A restart
    // by the second resume would give a single frame.
    EXPECT_NEAR(Source("Title").time(), 7 * test::kFrame, 1e-9);
}

TEST_F(SoundManagerTest, AnEndedClipStartsAgainWhileTheTrackPlays) {
    WriteClip("Sound/BGM/Jingle.mp3", 0.25);
    SoundManager::PlayBGM("Jingle");
    Tick(15);  // 0.25 s: the clip has just ended
    EXPECT_FALSE(Source("Jingle").IsPlaying());
    // The next update finds the track in its play state with a silent source and starts the clip
    // again. The clip itself does not loop, so there is one frame without sound.
    Tick();
    EXPECT_TRUE(Source("Jingle").IsPlaying());
}

TEST_F(SoundManagerTest, MusicOrdersBeforeTheClipHasLoaded) {
    struct Case {
        const char* name;
        void (*orders)();
        bool plays;
    };
    // The orders of a case are all given before a tick, so the clip arrives after the last one.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const Case cases[] = {
        {"play", [] { SoundManager::PlayBGM("Title", 1.0f); }, true},
        {"play, pause",
         [] {
             SoundManager::PlayBGM("Title", 1.0f);
             SoundManager::PauseBGM();
         },
         false},
        {"play, stop",
         [] {
             SoundManager::PlayBGM("Title", 1.0f);
             SoundManager::StopBGM(1.0f);
         },
         false},
        {"play, pause, resume",
         [] {
             SoundManager::PlayBGM("Title", 1.0f);
             SoundManager::PauseBGM();
             SoundManager::ResumeBGM();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a manager without tracks. The tick lets the destruction take effect
        // before the next manager is created, so the static calls reach the new one.
        engine::Object::Destroy(&manager->gameObject());
        Tick();
        manager = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        manager->SetBgmResourcePath("Sound/BGM");
        c.orders();
        Tick();
        SoundBGM* title = Track("Title");
        ASSERT_NE(title, nullptr);
        // The clip is loaded in every case: a pause or a stop withdraws the play order but not the
        // load.
        EXPECT_TRUE(title->IsBuild());
        EXPECT_EQ(title->IsStatePlay(), c.plays);
        EXPECT_EQ(Source("Title").IsPlaying(), c.plays);
    }
    // The last case resumed without fade; a plain play order keeps its fade-in.
    EXPECT_EQ(Volume("Title"), 1.0f);
    engine::Object::Destroy(&manager->gameObject());
    Tick();
    manager = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    manager->SetBgmResourcePath("Sound/BGM");
    manager->DoSetVolumeBGM(0.6f);
    SoundManager::PlayBGM("Title", 1.0f);
    Tick(30);
    // 30 of 60 fade steps at a music volume of 0.6 give 0.3.
    EXPECT_FLOAT_EQ(Volume("Title"), 0.3f);
}

TEST_F(SoundManagerTest, EffectPlayedTwiceBeforeItsClipPlaysOnceThenEachPlayOverlaps) {
    SoundManager::PlaySE("Tap");
    SoundManager::PlaySE("Tap");
    EXPECT_EQ(manager->SoundSeList().size(), 1u);
    EXPECT_TRUE(manager->FindSE("Tap")->IsPlayOrder());
    Tick();
    // Until the clip arrives a play order is a flag and not a count, so two orders come out as one
    // shot.
    EXPECT_EQ(manager->SeAudioSource()->oneShotCount(), 1u);
    EXPECT_FALSE(manager->FindSE("Tap")->IsPlayOrder());
    Tick(6);
    SoundManager::PlaySE("Tap");
    SoundManager::PlaySE("Tap");
    // With the clip loaded each call sounds at once, without waiting for a tick, and adds to the
    // shot still running.
    EXPECT_EQ(manager->SeAudioSource()->oneShotCount(), 3u);
    EXPECT_EQ(VoicesOf("Tap").size(), 3u);
    // 7 frames have passed since the first shot's load tick, so 23 more bring it to 30 frames, its
    // whole 0.5 s. The two later shots are then only 23 frames old and still sound.
    Tick(30 - 7);  // the first one ends after 0.5 s
    EXPECT_EQ(manager->SeAudioSource()->oneShotCount(), 2u);
}

TEST_F(SoundManagerTest, EffectVolumeIsTheSharedSourceVolumeThatEveryEffectFollows) {
    WriteClip("Sound/SE/Coin.wav", 0.5);
    SoundManager::SetVolumeSE(0.5f);
    EXPECT_EQ(manager->VolumeSE(), 0.5f);
    EXPECT_EQ(manager->SeAudioSource()->volume(), 0.5f);
    SoundManager::PlaySE("Tap");
    SoundManager::PlaySE("Coin");
    Tick();
    const std::vector<engine::VoiceId> voices = {VoicesOf("Tap").at(0), VoicesOf("Coin").at(0)};
    for (engine::VoiceId v : voices) EXPECT_FLOAT_EQ(silent->EffectiveVolume(v), 0.5f);
    SoundManager::SetVolumeSE(0.25f);
    // No tick lies between the new volume and this check: voices already running follow the shared
    // source immediately.
    for (engine::VoiceId v : voices) EXPECT_FLOAT_EQ(silent->EffectiveVolume(v), 0.25f);
}

TEST_F(SoundManagerTest, MusicVolumeSetsTheCurrentTracksBaseVolume) {
    SoundManager::PlayBGM("Title");
    Tick();
    SoundManager::SetVolumeBGM(0.4f);
    EXPECT_EQ(manager->VolumeBGM(), 0.4f);
    EXPECT_EQ(Track("Title")->Volume(), 0.4f);
    // The base volume has changed, but the source takes it over only when the track updates.
    EXPECT_EQ(Volume("Title"), 1.0f);  // heard from the next update
    Tick();
    EXPECT_FLOAT_EQ(Volume("Title"), 0.4f);
}

TEST_F(SoundManagerTest, AFailedLoadWarnsOnceAndTheSoundStaysRegisteredAndSilent) {
    SoundManager::PlayBGM("Missing", 1.0f);
    Tick();
    EXPECT_FALSE(manager->IsLoading());
    const std::vector<std::string> errors = log.Sink().Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the start of the line is compared, since the rest gives the reason for the failure.
    EXPECT_TRUE(errors[0].starts_with("[AssetLoader] Asset 'Sound/BGM/Missing.mp3' couldn't be loaded: ")) << errors[0];
    EXPECT_THAT(log.Sink().Lines(LogLevel::Warning), ElementsAre("[SoundBGM] BGMのロードに失敗しました:Missing"));
    SoundBGM* missing = Track("Missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsBuild());

    log.Clear();
    // A name stays registered after its load has failed, so a second load is turned away with the
    // notice for loaded music and the file is not tried again.
    SoundManager::LoadBGM("Missing", "mp3");
    SoundManager::PlayBGM("Missing");
    Tick(3);
    EXPECT_THAT(log.Lines(), ElementsAre("[SoundManager] 既にロードされているBGMです:Missing"));
    // The play order is accepted but waits for a clip that does not come, so the state remains
    // none and nothing more is logged.
    EXPECT_TRUE(missing->IsPlayOrder());
    EXPECT_TRUE(missing->IsStateNone());
    EXPECT_FALSE(manager->IsLoading());

    log.Clear();
    SoundManager::PlaySE("Gone");
    Tick();
    // The refused load returns the entry that is already registered, not null.
    EXPECT_EQ(SoundManager::LoadSE("Gone", "wav"), manager->FindSE("Gone"));
    const std::vector<std::string> lines = log.Lines();
    // The lines are the begin, the loader's error, the effect's own warning and the notice of the
    // second load.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[SoundSE] LoadSE begin:Sound/SE/Gone.wav");
    EXPECT_TRUE(lines[1].starts_with("[AssetLoader] Asset 'Sound/SE/Gone.wav'")) << lines[1];
    EXPECT_EQ(lines[2], "[SoundSE] SEのロードに失敗しました:Gone");
    EXPECT_EQ(lines[3], "[SoundManager] 既にロードされているSEです:Gone");
}

TEST_F(SoundManagerTest, ABrokenClipFileFailsLikeAMissingOne) {
    // The file exists here but holds no sound data, so the failure comes from its content and must
    // still lower the loading flag and give the same warning.
    WriteText("Sound/SE/Broken.wav", "not a sound");
    SoundManager::PlaySE("Broken");
    Tick();
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_THAT(log.Sink().Lines(LogLevel::Warning), ElementsAre("[SoundSE] SEのロードに失敗しました:Broken"));
    EXPECT_EQ(manager->SeAudioSource()->oneShotCount(), 0u);
}

TEST_F(SoundManagerTest, SecondLoadOfALoadedSoundWarnsAndLoadsNothing) {
    SoundManager::LoadBGM("Title", "mp3");
    SoundSE* tap = SoundManager::LoadSE("Tap", "wav");
    Tick();
    log.Clear();
    // The manager looks sounds up by name alone, so another extension does not make this a new
    // track.
    SoundManager::LoadBGM("Title", "ogg");
    EXPECT_EQ(SoundManager::LoadSE("Tap", "wav"), tap);
    // Loading directly on the sound skips the manager's check by name. The sound refuses for
    // itself, and its notice gives the address instead of the name.
    Track("Title")->LoadAsync("Sound/BGM/Title.mp3");
    tap->LoadAsync("Sound/SE/Tap.wav");
    // None of the four refused calls may have opened a load, which would show here before any
    // tick.
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_THAT(log.Lines(), ElementsAre("[SoundManager] 既にロードされているBGMです:Title",
                                         "[SoundManager] 既にロードされているSEです:Tap",
                                         "[SoundBGN] 既にロードされているBGM:Sound/BGM/Title.mp3",
                                         "[SoundSE] 既にロードされているSE:Sound/SE/Tap.wav"));
    EXPECT_EQ(manager->SoundBgmList().size(), 1u);
    EXPECT_EQ(manager->SoundSeList().size(), 1u);
}

TEST_F(SoundManagerTest, StartingATrackLeavesThePreviousOneSounding) {
    SoundManager::PlayBGM("Title");
    Tick(5);
    SoundManager::PlayBGM("Field", 0.0f, 1.0f);
    Tick(5);
    // Only the role of current track moves on. "Title" gets no stop and no fade-out, so both
    // tracks sound together.
    EXPECT_EQ(manager->CurrentBgm(), Track("Field"));
    EXPECT_TRUE(Source("Title").IsPlaying());
    EXPECT_TRUE(Track("Title")->IsStatePlay());
    EXPECT_TRUE(Source("Field").IsPlaying());
}

TEST_F(SoundManagerTest, StoppingAgainKeepsTheFadingTrackAndItsFade) {
    SoundManager::PlayBGM("Title");
    Tick(5);
    SoundManager::StopBGM(1.0f);
    Tick(15);
    // The track is current and fading out at once: it is stopped again, not deleted.
    SoundManager::StopBGM(1.0f);
    SoundBGM* title = Track("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->MusicName(), "Title");
    EXPECT_EQ(manager->CurrentBgm(), title);
    Tick();
    ASSERT_NE(title->SoundObj(), nullptr);
    // One more frame brings the count to 32 steps, leaving 28/60.
    EXPECT_FLOAT_EQ(Volume("Title"), 28.0f / 60);
    Tick(14);
    EXPECT_TRUE(title->IsStateNone());
    // After the fade has ended the track is still the current one, so a resume finds it and starts
    // it again.
    SoundManager::ResumeBGM();
    Tick();
    EXPECT_TRUE(Source("Title").IsPlaying());
}

TEST_F(SoundManagerTest, TheNextStopDeletesTheTrackThatWasFadingOut) {
    SoundManager::PlayBGM("Title");
    Tick(5);
    SoundManager::StopBGM(1.0f);
    Tick(10);
    SoundManager::PlayBGM("Field");
    Tick(10);
    // 20 steps while current and fading out, then 10 while another is current.
    EXPECT_FLOAT_EQ(Volume("Title"), 30.0f / 60);
    // Taken before the next stop, which gives the role of fading-out track to "Field". The pointer
    // stays usable afterwards because the entry remains in the list.
    SoundBGM* title = manager->FadeoutBgm();
    // The game object does go away, so it is watched through a Ref.
    engine::Ref<engine::GameObject> titleObj = title->SoundObj();
    // There is one place for a fading-out track. "Title" holds it and is no longer current, so it
    // is deleted to make room for "Field".
    SoundManager::StopBGM(2.0f);
    EXPECT_EQ(title->MusicName(), "");
    EXPECT_FALSE(title->IsBuild());
    EXPECT_TRUE(title->IsStateNone());
    EXPECT_FALSE(manager->IsExistBGM("Title"));
    EXPECT_EQ(manager->FadeoutBgm(), Track("Field"));
    EXPECT_EQ(manager->SoundBgmList().size(), 2u);  // it stays listed under the empty name
    // The object of the deleted track is gone only after a tick. In the same frame "Field" makes
    // two steps of its 120, being both current and fading out.
    Tick();
    EXPECT_FALSE(titleObj);
    EXPECT_FLOAT_EQ(Volume("Field"), 1.0f - 2.0f / 120);

    // Playing the deleted name again loads it anew.
    log.Clear();
    // The old entry has an empty name now, so the lookup finds nothing and a new track is
    // registered.
    SoundManager::PlayBGM("Title");
    EXPECT_THAT(log.Lines(), ElementsAre("[SoundBGM] LoadBGM begin:Sound/BGM/Title.mp3"));
    Tick();
    EXPECT_TRUE(Source("Title").IsPlaying());
}

TEST_F(SoundManagerTest, ATrackDeletedWhileLoadingDropsItsLoad) {
    SoundManager::PlayBGM("Title");
    SoundManager::StopBGM(1.0f);
    SoundManager::PlayBGM("Field");
    SoundManager::StopBGM(1.0f);  // deletes "Title" before its clip arrives
    // The load of "Field" is still open, and it alone is enough to hold the flag.
    EXPECT_TRUE(manager->IsLoading());
    Tick();
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FALSE(log.Contains("[SoundBGM] LoadBGM complete:Title"));
    EXPECT_TRUE(log.Contains("[SoundBGM] LoadBGM complete:Field"));
    // The first entry is the one made for "Title". Its clip must not be put into a track that was
    // deleted in the meantime.
    EXPECT_FALSE(manager->SoundBgmList()[0]->IsBuild());
    EXPECT_TRUE(log.Sink().Lines(LogLevel::Error).empty());
}

// Runs a function in its first Update.
class RunInUpdate : public engine::Behaviour {
public:
    std::function<void()> fn;
    void Update() override {
        // The function is taken out before it is called, so later updates find it empty and it
        // runs once, even if it sets off another update.
        if (auto f = std::exchange(fn, nullptr)) f();
    }
};

TEST_F(SoundManagerTest, LoadsThatCompleteAfterTheManagerWentAreDropped) {
    // Asked for in an update and destroyed at the end of that frame: the clips arrive later.
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<RunInUpdate>();
    // The orders come from inside an update so that the manager is destroyed before the next
    // frame, where the loads would complete.
    runner->fn = [this] {
        SoundManager::PlayBGM("Title", 1.0f);
        SoundManager::PlaySE("Tap");
        engine::Object::Destroy(&manager->gameObject());
    };
    Tick(3);
    EXPECT_TRUE(log.Contains("[SoundBGM] LoadBGM begin:Sound/BGM/Title.mp3"));
    EXPECT_FALSE(log.Contains("[SoundBGM] LoadBGM complete:Title"));
    EXPECT_FALSE(log.Contains("[SoundSE] LoadSE complete:Tap"));
    EXPECT_EQ(silent->VoiceCount(), 0u);
    // A dropped load is not a failure, so it must not be reported as one.
    EXPECT_TRUE(log.Sink().Lines(LogLevel::Error).empty());
}

TEST_F(SoundManagerTest, StaticOperationsWithoutAManagerLogAndDoNothing) {
    engine::Object::Destroy(&manager->gameObject());
    Tick();
    log.Clear();
    SoundManager::PlaySE("Tap");
    SoundManager::SetVolumeBGM(0.5f);
    // With no manager to ask, calls that return a value answer null or false, and each call logs a
    // line with its own name.
    EXPECT_EQ(SoundManager::LoadSE("Tap", "wav"), nullptr);
    EXPECT_FALSE(SoundManager::IsPlayBGM("Title"));
    EXPECT_THAT(log.Lines(), ElementsAre("[SoundManager] PlaySE: no SoundManager is loaded",
                                         "[SoundManager] SetVolumeBGM: no SoundManager is loaded",
                                         "[SoundManager] LoadSE: no SoundManager is loaded",
                                         "[SoundManager] IsPlayBGM: no SoundManager is loaded"));
}

}  // namespace

namespace {

// Loops held by handles: one voice per effect name however many hold it, started once the clip
// has loaded if a holder is still there, ended by the last release or by StopAllSE.
TEST_F(SoundManagerTest, LoopedEffectsSoundWhileAnyHandleHoldsThem) {
    WriteClip("Sound/SE/Sizzle.wav", 0.5);
    const SeLoopHandle first = SoundManager::PlayLoopSE("Sizzle");
    const SeLoopHandle second = SoundManager::PlayLoopSE("Sizzle");
    // Each hold has its own handle, although both share one sound; this lets a release be told
    // apart from a repeated one.
    EXPECT_NE(first, second);
    SoundSE* sizzle = manager->FindSE("Sizzle");
    ASSERT_NE(sizzle, nullptr);
    EXPECT_FALSE(sizzle->IsLooping());  // still loading
    Tick();
    EXPECT_TRUE(sizzle->IsLooping());
    EXPECT_EQ(VoicesOf("Sizzle").size(), 1u);
    Tick(60);  // a second: the half-second clip loops on
    EXPECT_EQ(VoicesOf("Sizzle").size(), 1u);
    SoundManager::StopLoopSE(first);
    // If a spent handle were counted again, this call would use up the second holder and end the
    // loop too early.
    SoundManager::StopLoopSE(first);  // spent: nothing
    EXPECT_EQ(VoicesOf("Sizzle").size(), 1u);
    SoundManager::StopLoopSE(second);
    EXPECT_TRUE(VoicesOf("Sizzle").empty());

    // A release before the load completes: nothing ever sounds.
    SoundManager::StopLoopSE(SoundManager::PlayLoopSE("Tap"));
    Tick();
    EXPECT_TRUE(VoicesOf("Tap").empty());

    // StopAllSE ends loops and one-shots; the music plays on.
    SoundManager::PlayBGM("Title");
    // A name whose loop had ended can be held again; the new hold starts a loop of its own.
    const SeLoopHandle held = SoundManager::PlayLoopSE("Sizzle");
    Tick();
    SoundManager::PlaySE("Tap");
    EXPECT_EQ(VoicesOf("Tap").size(), 1u);
    SoundManager::StopAllSE();
    EXPECT_TRUE(VoicesOf("Sizzle").empty());
    EXPECT_TRUE(VoicesOf("Tap").empty());
    EXPECT_EQ(VoicesOf("Title").size(), 1u);
    SoundManager::StopLoopSE(held);  // spent by StopAllSE
    // The count is 0 and not -1: a handle spent by StopAllSE takes nothing off when it is released
    // later.
    EXPECT_EQ(manager->FindSE("Sizzle")->LoopHolders(), 0);
}

TEST_F(SoundManagerTest, VariantNamesClampTheirStepAndALoopingTrackNeverEnds) {
    EXPECT_EQ(SoundManager::VariantName("Pop", 3, 8), "Pop_3");
    // Steps run from 1 to the given count: 0 is raised to 1, and 12 of 8 is lowered to 8.
    EXPECT_EQ(SoundManager::VariantName("Pop", 0, 8), "Pop_1");
    EXPECT_EQ(SoundManager::VariantName("Pop", 12, 8), "Pop_8");

    WriteClip("Sound/BGM/Jingle.wav", 0.25);
    // The track is loaded by hand because a play order alone would ask for an mp3 address, and
    // this clip is a wav file.
    SoundManager::LoadBGM("Jingle", "wav");
    SoundManager::SetLoopBGM("Jingle", true);
    SoundManager::PlayBGM("Jingle");
    Tick();
    const auto voices = VoicesOf("Jingle");
    ASSERT_EQ(voices.size(), 1u);
    // The clip lasts 15 frames, so 40 more take it past its end at least twice. Comparing voice
    // ids tells a loop from a restart, which would bring a new voice.
    Tick(40);  // past several ends of the clip: the same voice, never restarted
    EXPECT_EQ(VoicesOf("Jingle"), voices);
    EXPECT_TRUE(Source("Jingle").IsPlaying());
}

}  // namespace
