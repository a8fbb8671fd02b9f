// Two whole games in one process: each world keeps its own state, so two games ticked in turn,
// frame by frame, end exactly as each ends alone.

#include "app/skillet/tools/AutoPlayer.h"
#include "app/skillet/tools/StateDump.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdk/local/UiAdPresenter.h"
#include "support/TempFolder.h"
#include "support/WholeGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 600;

// One game as `skillet --headless --autoplay --seed N` runs it, in a data folder of its own
// that starts with a consented user.
class Game {
public:
    Game(const fs::path& dataDir, int seed) : m_headless(platform::HeadlessSettings{.workerThreads = 0}) {
        fs::create_directories(dataDir / "Save");
        std::ofstream(dataDir / "Save" / "user_data.json")
            << R"({"consentPrivacyPolicyVersion":1,"isTrackingEnable":true,"isDoNotSellMyInformation":false})";
        engine::Platform ports = m_headless.Ports();
        ports.input = &m_bot;
        m_world = std::make_unique<engine::World>(ports);
        m_game = std::make_unique<test::WholeGame>(*m_world, dataDir, platform::ServiceSettings{}, seed);
        m_game->services->ads.SetPresenter(&m_adViews);
    }

    void Tick() {
        m_world->Tick(kFrame);
        const engine::WorldScope current(*m_world);
        m_watcher.AfterFrame(m_frame++);
    }
    // The state dump and where the world's random sequence stands.
    std::string Dump() {
        const engine::WorldScope current(*m_world);
        const engine::RandomState r = engine::Random::GetState();
        return skillet::StateDumpText(m_watcher, m_game->services.get(), std::nullopt) +
               engine::Log::Format("random {0} {1} {2} {3}\n", r.x, r.y, r.z, r.w);
    }

private:
    platform::HeadlessPlatform m_headless;
    platform::UiAdPresenter m_adViews;
    skillet::AutoPlayer m_bot{&m_adViews};
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<test::WholeGame> m_game;
    skillet::StateWatcher m_watcher;
    uint64_t m_frame = 0;
};

std::string RunAlone(const fs::path& dataDir, int seed) {
    Game game(dataDir, seed);
    for (int i = 0; i < kFrames; ++i) game.Tick();
    return game.Dump();
}

TEST(TwoWorldsTest, TwoGamesTickedInTurnEndAsEachEndsAlone) {
    engine::ScopedLogCapture log;
    engine::Log::SetConsoleEnabled(false);
    const test::TempFolder tmp("two-worlds");
    const std::string aloneA = RunAlone(tmp.path() / "alone-a", 11);
    const std::string aloneB = RunAlone(tmp.path() / "alone-b", 29);

    std::string a;
    std::string b;
    {
        Game gameA(tmp.path() / "together-a", 11);
        Game gameB(tmp.path() / "together-b", 29);
        for (int i = 0; i < kFrames; ++i) {
            gameA.Tick();
            gameB.Tick();
        }
        a = gameA.Dump();
        b = gameB.Dump();
    }
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(a, aloneA);
    EXPECT_EQ(b, aloneB);
    EXPECT_NE(aloneA, aloneB) << "the seeds lead the games apart";
    EXPECT_NE(aloneA.find("\"stagesStarted\": 1"), std::string::npos) << "the game reached its first stage";
}

}  // namespace
