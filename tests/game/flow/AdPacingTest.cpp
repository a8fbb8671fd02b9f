// Pacing of the interstitials by the two remote values: the verdict for every kind of setting,
// and whole games whose goals skip the ad where the values say, with the line and the event.

#include "engine/core/Time.h"
#include "game/flow/AdPacing.h"
#include "game/flow/GameKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Game::AdPacing;
using game_test::GameRun;
using Skip = AdPacing::Skip;
using State = Game::MainGameSceneController::SceneState;

int64_t Seconds(double s) {
    return engine::Time::ToTicks(s);
}

TEST(AdPacingRuleTest, EachSettingSkipsTheGoalsInsideItsLimits) {
    struct Case {
        AdPacing::Rule rule;
        int32_t stage;
        double now;                    // seconds
        std::optional<double> closed;  // seconds; none: no interstitial has closed
        Skip skip;
    };
    const Case cases[] = {
        // Absent keys read as 0: no limit.
        {{0, 0.0}, 1, 5.0, std::nullopt, Skip::None},
        {{0, 0.0}, 1, 5.0, 4.99, Skip::None},
        // The first stage whose goal may show one.
        {{3, 0.0}, 1, 5.0, std::nullopt, Skip::BeforeFirstStage},
        {{3, 0.0}, 2, 5.0, std::nullopt, Skip::BeforeFirstStage},
        {{3, 0.0}, 3, 5.0, std::nullopt, Skip::None},
        {{3, 0.0}, 40, 5.0, 4.99, Skip::None},
        {{1, 0.0}, 1, 5.0, std::nullopt, Skip::None},
        {{-2, 0.0}, 1, 5.0, std::nullopt, Skip::None},  // below 1: no limit
        // The least time since the last one closed, counted in engine ticks.
        {{0, 30.0}, 1, 10.0, std::nullopt, Skip::None},  // none has closed yet
        {{0, 30.0}, 2, 39.99, 10.0, Skip::TooSoon},
        {{0, 30.0}, 2, 40.0, 10.0, Skip::None},  // exactly the interval
        {{0, -5.0}, 2, 10.0, 10.0, Skip::None},
        // Both: the stage is looked at first.
        {{4, 30.0}, 2, 11.0, 10.0, Skip::BeforeFirstStage},
        {{4, 30.0}, 4, 11.0, 10.0, Skip::TooSoon},
        {{4, 30.0}, 4, 41.0, 10.0, Skip::None},
    };
    for (const Case& c : cases) {
        const std::string label = "first " + std::to_string(c.rule.firstStage) + ", interval " +
                                  std::to_string(c.rule.intervalSeconds) + ", stage " + std::to_string(c.stage) +
                                  ", now " + std::to_string(c.now);
        const std::optional<int64_t> closed = c.closed ? std::optional(Seconds(*c.closed)) : std::nullopt;
        EXPECT_EQ(AdPacing::Judge(c.rule, c.stage, Seconds(c.now), closed), c.skip) << label;
    }
    // Thirty frames of 1/60 s make the half second exactly.
    const int64_t closed = Seconds(10.0);
    const int64_t frames30 = closed + 30 * engine::Time::ToTicks(1.0 / 60.0);
    EXPECT_EQ(AdPacing::Judge({0, 0.5}, 2, frames30 - 1, closed), Skip::TooSoon);
    EXPECT_EQ(AdPacing::Judge({0, 0.5}, 2, frames30, closed), Skip::None);
}

class AdPacingTest : public game_test::GameTest {
protected:
    // A consented user in the first stage with the remote values `remote` and the ads ready.
    GameRun& StartWith(const std::string& remote) {
        const fs::path assets = game_test::CopyOfAssets(dir / "assets");
        std::ofstream(assets / "Services" / "remote_config.json", std::ios::trunc) << remote;
        WriteUserData(1, true, false);
        platform::ServiceSettings settings;
        settings.ads.displayTime = 1.0;
        GameRun& g = Start(settings, 0, [assets](Game::GameStart& start) { start.assetsRoot = assets; });
        EXPECT_TRUE(g.TickUntilFree());
        EXPECT_TRUE(g.TickUntil([&] { return g.services->ads.IsInitialized(); }, 60 * 5));
        g.Seconds(1);
        return g;
    }
    static std::vector<std::string> Events(GameRun& g, const std::string& name) {
        std::vector<std::string> out;
        for (const std::string& call : g.services->calls.Calls("analytics"))
            if (call.find(name) != std::string::npos) out.push_back(call);
        return out;
    }
};

TEST_F(AdPacingTest, GoalsInsideTheRemoteLimitsGoOnWithoutAnAdWithTheLineAndTheEvent) {
    struct Goal {
        const char* reason;  // of the skip; null: the ad shows
        const char* line;    // the start of the pacing line
    };
    struct Case {
        const char* remote;
        std::vector<Goal> goals;  // of stages 1, 2, ...
    };
    const Case cases[] = {
        {R"({"interstitial_first_stage": 3})",
         {{"first_stage", "[AdPacing] goal of stage 1: interstitials from stage 3; next stage without one"},
          {"first_stage", "[AdPacing] goal of stage 2: interstitials from stage 3; next stage without one"},
          {nullptr, nullptr}}},
        // The seconds since the close follow in the line; a text value reads as a number too.
        {R"({"interstitial_interval_seconds": "600", "interstitial_enabled": true})",
         {{nullptr, nullptr},
          {"interval", "[AdPacing] goal of stage 2: "},
          {"interval", "[AdPacing] goal of stage 3: "}}},
        // Absent keys: every goal offers the ad, as without pacing.
        {R"({"interstitial_enabled": true, "stage_count": 1})", {{nullptr, nullptr}, {nullptr, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        run.reset();
        fs::remove_all(dir);
        fs::create_directories(dir);
        GameRun& g = StartWith(c.remote);
        std::vector<std::string> events;
        for (size_t i = 0; i < c.goals.size(); ++i) {
            const Goal& goal = c.goals[i];
            const std::string stage = std::to_string(i + 1);
            SCOPED_TRACE("stage " + stage);
            g.tw.log.Clear();
            ASSERT_TRUE(g.PlayToGoal());
            EXPECT_FALSE(g.services->ads.IsBannerVisible());
            std::vector<std::string> lines;
            for (const std::string& line : g.tw.log.Lines())
                if (line.starts_with("[AdPacing]")) lines.push_back(line);
            if (!goal.reason) {
                EXPECT_EQ(GameRun::MainGame()->State(), State::ShowInterstitial);
                EXPECT_THAT(lines, ::testing::IsEmpty());
                ASSERT_TRUE(g.TickUntil([&] { return g.services->ads.IsShowingInterstitial(); }, 60 * 2));
            } else {
                // As a goal without a ready ad: the reload is asked in the same frame.
                EXPECT_EQ(GameRun::MainGame()->State(), State::None);
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_TRUE(lines[0].starts_with(goal.line)) << lines[0];
                events.push_back("LogEvent(ad_skipped_for_pacing, stage=" + stage + ", reason=" + goal.reason + ")");
            }
            ASSERT_TRUE(g.TickUntilFree(60 * 15));
        }
        EXPECT_EQ(Events(g, "ad_skipped_for_pacing"), events);
    }
}

}  // namespace
