// Many stages in a row with random service faults from a fixed seed: every stage reaches its
// next load, the live objects do not grow from stage to stage, memory stays flat and the save
// file stays whole. SKILLET_SOAK_STAGES sets the number of stages (50 by default);
// scripts/soak.sh runs it for 1,000 in a release build and reports time and memory.

#include "game/data/GDDUserData.h"
#include "game/services/TrackingOptOut.h"
#include "support/GameSession.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// Sanitizers keep freed memory in quarantine or shadow it, so resident memory grows there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizer = true;
#else
constexpr bool kSanitizer = false;
#endif
#else
constexpr bool kSanitizer = false;
#endif

namespace fs = std::filesystem;

int SoakStages() {
    const char* text = std::getenv("SKILLET_SOAK_STAGES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 50;
}

// Resident memory now, in bytes.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

long PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// Faults for the next stage's ad requests.
platform::AdSettings RandomAds(std::mt19937& rng) {
    std::uniform_int_distribution<int> percent(0, 99);
    platform::AdSettings a;
    const double fill[] = {0.0, 0.5, 1.0, 1.0};
    a.fillRate = fill[percent(rng) % 4];
    a.loadDelay = double(percent(rng) % 20) / 10.0;
    const char* errors[] = {"NoFill", "NetworkError", "NetworkTimeout", "InternalError", "NoNetwork"};
    a.loadErrors = {errors[percent(rng) % 5], errors[percent(rng) % 5]};
    a.displayTime = 0.2 + double(percent(rng) % 30) / 10.0;
    a.displayFails = percent(rng) < 10;
    a.hiddenAndDisplayFailed = percent(rng) < 10;
    a.showNeverAnswers = percent(rng) < 5;
    a.revenuePaid = percent(rng) < 50;
    a.bannerFillRate = percent(rng) < 80 ? 1.0 : 0.0;
    return a;
}

// Faults of the services' start.
platform::ServiceSettings RandomStart(std::mt19937& rng) {
    std::uniform_int_distribution<int> percent(0, 99);
    platform::ServiceSettings s;
    s.seed = uint32_t(rng());
    s.ads = RandomAds(rng);
    s.ads.initializeDelay = double(percent(rng) % 40) / 10.0;
    s.analytics.dependencyDelay = double(percent(rng) % 30) / 10.0;
    if (percent(rng) < 20) s.analytics.dependencyStatus = platform::DependencyStatus::UnavailableMissing;
    const platform::FetchOutcome outcomes[] = {platform::FetchOutcome::Success, platform::FetchOutcome::Throttled,
                                               platform::FetchOutcome::Error,   platform::FetchOutcome::Invalid,
                                               platform::FetchOutcome::Pending, platform::FetchOutcome::Never};
    s.analytics.fetchOutcome = outcomes[percent(rng) % 6];
    s.analytics.activateDelay = double(percent(rng) % 30) / 10.0;
    return s;
}

TEST(SoakTest, StagesInARowWithRandomServiceFaults) {
    engine::Log::SetConsoleEnabled(false);
    const test::TempFolder tmp("soak");
    const fs::path& dir = tmp.path();
    const int stages = SoakStages();
    std::mt19937 rng(20261224u);
    const auto started = std::chrono::steady_clock::now();
    long rssAt10 = 0;
    size_t objectsAt10 = 0;
    {
        engine::ScopedLogCapture log;  // keeps the lines off the console
        test::GameSession game(dir, RandomStart(rng));
        ASSERT_TRUE(game.BootToFirstStage());
        for (int stage = 1; stage <= stages; ++stage) {
            game.services->ads.SetSettings(RandomAds(rng));
            if (stage == stages / 2) Game::TrackingOptOut::Apply({});
            if (!game.PlayStage()) {
                const std::vector<std::string> lines = log.Lines();
                const std::vector<std::string> tail(lines.end() - std::min<size_t>(lines.size(), 20), lines.end());
                Game::MainGameSceneController* m = test::GameSession::MainGame();
                FAIL() << "stage " << stage << " did not reach the next load (state " << (m ? int(m->State()) : -1)
                       << ", changes " << game.changes << ", changing " << TavikLib::SceneManager::IsDoingSceneChange()
                       << "); last lines:\n"
                       << ::testing::PrintToString(tail);
            }
            const size_t objects = game.world->LiveObjectCount();
            if (stage == 10) {
                rssAt10 = ResidentBytes();
                objectsAt10 = objects;
            } else if (stage > 10) {
                ASSERT_LE(objects, objectsAt10) << "live objects grew by stage " << stage;
            }
            if (stage % 100 == 0) log.Clear();  // the capture is the test's, not the game's growth
        }
        const long rssEnd = ResidentBytes();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("[soak] %d stages in %.1f s; resident %.1f MB at stage 10, %.1f MB at stage %d; peak %.1f MB\n",
                    stages, seconds, rssAt10 / 1048576.0, rssEnd / 1048576.0, stages, PeakResidentBytes() / 1048576.0);
        // Under a sanitizer only the live-object check above holds.
        if (stages >= 10 && !kSanitizer) {
            EXPECT_LE(rssEnd - rssAt10, 2L * 1024 * 1024) << "memory grew over the run";
        }
    }
    // The save file is a whole record with the opt-out in it.
    std::ifstream in(dir / "Save" / "user_data.json");
    std::stringstream text;
    text << in.rdbuf();
    const Game::UserDataInfo record = Game::GDDUserData::ParseRecord(text.str());
    EXPECT_EQ(record.consentPrivacyPolicyVersion, 1);
    EXPECT_FALSE(record.isTrackingEnable);
    EXPECT_TRUE(record.isDoNotSellMyInformation);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
