// Save data against a hostile or failing folder: leftovers of a killed writer, special files,
// a "Save" folder that cannot be made or goes away, and saves that fail for a while.

#include "DataTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "game/data/GDDUserData.h"
#include "game/data/GameDataUtility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

namespace gamedata_test {
namespace {

using engine::LogLevel;
using Game::GameDataUtility;
using Game::GDDUserData;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// Lets a reader blocked on opening `pipe` go after a few seconds, so a read that blocks fails
// the test instead of hanging it. released() tells whether it had to.
class PipeWatchdog {
public:
    explicit PipeWatchdog(fs::path pipe) : m_pipe(std::move(pipe)), m_thread([this] { Watch(); }) {}
    ~PipeWatchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    bool released() const { return m_released; }

private:
    void Watch() {
        std::unique_lock lock(m_mutex);
        if (m_cv.wait_for(lock, std::chrono::seconds(5), [&] { return m_done; })) return;
        m_released = true;
        // Opening the writing end lets a blocked reader's open return.
        while (!m_done) {
            const int fd = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            m_cv.wait_for(lock, std::chrono::milliseconds(10), [&] { return m_done; });
        }
    }
    fs::path m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

class SaveFaultsTest : public DataFolderTest {
protected:
    // Waits for the save-data worker, then runs the one frame that hands its outcome over
    // (none when nothing waits for it: a save at quit hands its outcome over itself).
    bool WaitIdle(const GDDUserData& data) {
        if (!WorkersIdle()) return false;
        if (data.IsRunning()) Tick();
        return !data.IsRunning();
    }
    bool WorkersIdle() { return tw.headless.tasks.WaitIdle(std::chrono::seconds(5)); }
    // Ticks `seconds` of frames, letting every save that starts end before the next frame, which
    // hands it over: retries come from the clock of the frames.
    void TickSeconds(double seconds) {
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) {
            Tick();
            ASSERT_TRUE(WorkersIdle());
        }
    }
    // A folder where the save file goes: every write fails at its rename.
    void BlockTheFile() {
        fs::remove_all(SavePath());
        WriteText(SavePath() / "keep", "x");
    }
    void UnblockTheFile() { fs::remove_all(SavePath()); }
    GDDUserData& StartedUserData() {
        EXPECT_TRUE(RunToEnd(GameDataUtility::CreateGDDInstance()));
        EXPECT_TRUE(WaitIdle(*GameDataUtility::GetUserData()));
        log.Clear();
        return *GameDataUtility::GetUserData();
    }
    std::string SaveFailedPrefix() const { return "[GDDBuilder] " + SavePath().string() + " can't be saved: rename: "; }
};

TEST_F(SaveFaultsTest, TemporaryFilesAKilledWriterLeftGoAtStart) {
    WriteText(SavePath(), kDefaultSaveText);
    WriteText(SaveFolder() / "user_data.json.tmp", "{\"consentPri");
    WriteText(SaveFolder() / "user_data.json.tmp-4242-7", "{\"consentPrivacyPolicyVersion\": 3,");
    GDDUserData data;
    ASSERT_TRUE(WaitIdle(data));
    EXPECT_THAT(FileNames(SaveFolder()), ElementsAre("user_data.json"));
    EXPECT_EQ(ReadText(SavePath()), kDefaultSaveText);
}

TEST_F(SaveFaultsTest, TwoBuildersOfOneFileSavingAtOnceNeverTearIt) {
    // As when a scene holds the boot object twice: two savers of one file in one process.
    GDDUserData first;
    GDDUserData second;
    ASSERT_TRUE(WaitIdle(first) && WaitIdle(second));
    int torn = 0;
    for (int i = 0; i < 40; ++i) {
        first.SetTrackingEnable(i % 2 == 0);
        second.SetDoNotSellMyInformation(i % 3 == 0);
        first.Save();
        second.Save();
        while (tw.headless.tasks.Pending() > 0) {
            try {
                GDDUserData::ParseRecord(ReadText(SavePath()));
            } catch (const std::exception&) {
                ++torn;
            }
        }
        ASSERT_TRUE(WaitIdle(first) && WaitIdle(second));
    }
    EXPECT_EQ(torn, 0);
    EXPECT_NO_THROW(GDDUserData::ParseRecord(ReadText(SavePath())));
    EXPECT_THAT(FileNames(SaveFolder()), ElementsAre("user_data.json"));
    EXPECT_THAT(Lines(LogLevel::Error), IsEmpty());
}

TEST_F(SaveFaultsTest, NamedPipesAreRefusedWithoutBlockingTheBoot) {
    struct Case {
        const char* what;
        fs::path path;
        std::function<void()> run;
        std::string error;  // the one error line, as a regex
    };
    auto escape = [](const std::string& text) {
        return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    };
    fs::create_directories(StageTablePath().parent_path());
    auto asset = std::make_shared<engine::AssetHandle<engine::TextAsset>>();
    const Case cases[] = {
        {"save file", SavePath(),
         [&] {
             GDDUserData data;
             data.Build();
             WaitIdle(data);
         },
         escape("[GDDBuilder] " + SavePath().string() +
                " can't be loaded: a named pipe, not a regular file; kept as ") +
             R"(user_data\.json\.broken-.*)"},
        {"stage table", StageTablePath(), [&] { RunToEnd(GameDataUtility::CreateGDSInstance()); },
         escape("[WebRequest] '" + StageTablePath().string() +
                "' couldn't be read: not a file: " + StageTablePath().string())},
        {"asset", root / "data" / "pipe.txt",
         [&] {
             engine::Assets::Loader().SetRoot(root / "data");
             *asset = engine::Assets::LoadAsync<engine::TextAsset>("pipe.txt");
             TickUntil([&] { return asset->IsDone(); });
         },
         escape("[AssetLoader] Asset 'pipe.txt' couldn't be loaded: not a file: " +
                (root / "data" / "pipe.txt").string())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.path.parent_path());
        ASSERT_EQ(::mkfifo(c.path.c_str(), 0666), 0);
        log.Clear();
        bool blocked = false;
        {
            PipeWatchdog watchdog(c.path);
            c.run();
            blocked = watchdog.released();
        }
        ASSERT_FALSE(blocked) << "the read blocked on the pipe";
        EXPECT_THAT(Lines(LogLevel::Error), ElementsAre(MatchesRegex(c.error)));
        fs::remove(c.path);
    }
}

TEST_F(SaveFaultsTest, ASaveFolderThatCannotBeMadeGivesOneLineNamingItAndTheCause) {
    WriteText(SaveFolder(), "a file where the folder goes");
    ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDDInstance()));
    GDDUserData& data = *GameDataUtility::GetUserData();
    ASSERT_TRUE(WaitIdle(data));
    data.SetTrackingEnable(false);
    data.Save();
    ASSERT_TRUE(WaitIdle(data));
    EXPECT_THAT(Lines(LogLevel::Error),
                ElementsAre("[GDDBuilder] " + SaveFolder().string() + " can't be created: a file is in the way"));
    EXPECT_FALSE(data.IsLoadCompleted());
    EXPECT_EQ(ReadText(SaveFolder()), "a file where the folder goes");

    // Once the way is clear, the next try makes the folder and writes the record.
    fs::remove(SaveFolder());
    TickSeconds(GameDataUtility::kSaveRetrySeconds + 0.5);
    EXPECT_FALSE(data.IsUnsaved());
    EXPECT_FALSE(GDDUserData::ParseRecord(ReadText(SavePath())).isTrackingEnable);
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
}

TEST_F(SaveFaultsTest, ASaveFolderRemovedWhileTheGameRunsIsMadeAgainByTheNextSave) {
    GDDUserData& data = StartedUserData();
    fs::remove_all(SaveFolder());
    data.SetDoNotSellMyInformation(true);
    data.Save();
    ASSERT_TRUE(WaitIdle(data));
    EXPECT_THAT(log.Lines(), ElementsAre("[GDDBuilder] user_data save start", "[GDDBuilder] user_data save done"));
    EXPECT_TRUE(GDDUserData::ParseRecord(ReadText(SavePath())).isDoNotSellMyInformation);
}

TEST_F(SaveFaultsTest, AFailedSaveIsTriedAgainEveryFewSecondsLoggingOnlyTheFirstFailureAndTheOutcome) {
    GDDUserData& data = StartedUserData();
    // Play a while first: the tries are timed from the failure, not from the boot.
    TickSeconds(4.6);
    BlockTheFile();
    data.SetTrackingEnable(false);
    data.Save();
    ASSERT_TRUE(WaitIdle(data));
    EXPECT_TRUE(data.IsUnsaved());
    TickSeconds(2 * GameDataUtility::kSaveRetrySeconds + 0.5);  // two more tries, both fail
    EXPECT_TRUE(data.IsUnsaved());
    const std::vector<std::string> afterFailures = log.Lines();
    ASSERT_EQ(afterFailures.size(), 2u);
    EXPECT_EQ(afterFailures[0], "[GDDBuilder] user_data save start");
    EXPECT_EQ(afterFailures[1].rfind(SaveFailedPrefix(), 0), 0u) << afterFailures[1];

    UnblockTheFile();  // the disk has room again
    TickSeconds(GameDataUtility::kSaveRetrySeconds);
    EXPECT_FALSE(data.IsUnsaved());
    EXPECT_THAT(log.Lines(),
                ElementsAre(afterFailures[0], afterFailures[1], "[GDDBuilder] user_data save done after 4 tries"));
    EXPECT_FALSE(GDDUserData::ParseRecord(ReadText(SavePath())).isTrackingEnable);

    // Saved: the clock tries nothing more.
    log.Clear();
    TickSeconds(GameDataUtility::kSaveRetrySeconds);
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(SaveFaultsTest, AnUnsavedRecordIsWrittenWhenTheAppGoesToTheBackgroundOrQuits) {
    struct Case {
        engine::AppEvent event;
        bool diskClears;
        std::string outcome;  // the last line, as a prefix
    };
    const Case cases[] = {
        {engine::AppEvent::Background, true, "[GDDBuilder] user_data save done after 2 tries"},
        {engine::AppEvent::Quit, true, "[GDDBuilder] user_data save done after 2 tries"},
        {engine::AppEvent::Foreground, true, ""},  // nothing to do coming back
        {engine::AppEvent::Quit, false, "[GDDBuilder] " + SavePath().string() + " can't be saved at quit: rename: "},
    };
    GDDUserData& data = StartedUserData();
    int32_t version = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.event));
        UnblockTheFile();
        ASSERT_TRUE(GameDataUtility::GetUserData());
        BlockTheFile();
        data.SetTrackingEnable(++version % 2 == 0);
        data.Save();
        ASSERT_TRUE(WaitIdle(data));
        ASSERT_TRUE(data.IsUnsaved());
        if (c.diskClears) UnblockTheFile();
        log.Clear();
        engine::Application::Report(c.event);
        ASSERT_TRUE(WaitIdle(data));  // no frame between: the quit does not wait for one
        if (c.outcome.empty()) {
            EXPECT_THAT(log.Lines(), IsEmpty());
            EXPECT_TRUE(data.IsUnsaved());
            continue;
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind(c.outcome, 0), 0u) << log.Lines()[0];
        EXPECT_EQ(data.IsUnsaved(), !c.diskClears);
        if (c.diskClears) {
            EXPECT_EQ(GDDUserData::ParseRecord(ReadText(SavePath())).isTrackingEnable, version % 2 == 0);
        }
    }
}

}  // namespace
}  // namespace gamedata_test
