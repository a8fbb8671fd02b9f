// Stage 0 played in the whole game by its found route (assets/Map/Routes.json): the result
// panel lights three stars one after another, each with the chime and a punch, the score counts
// up to the map's best, and the state dump's result says the same.

#include "app/skillet/tools/Route.h"
#include "app/skillet/tools/StateDump.h"
#include "engine/core/Transform.h"
#include "game/flow/GameKit.h"
#include "game/flow/ResultPanel.h"
#include "game/play/Player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using game_test::GameRun;

// Plays stage 0 to the goal with the steering of its route, then watches the result panel frame by
// frame for three seconds. The frames in which a star lights are collected on the way and compared
// with those of the recorded chimes, while the largest scale seen tells whether a star was
// punched. The texts, the state dump and the analytics line are checked last, when the count has
// had time to end.
class ResultPanelRouteTest : public game_test::GameTest {};

TEST_F(ResultPanelRouteTest, ThreeStarsOneAfterAnotherEachWithTheChimeAndAPunch) {
    std::string error;
    const std::vector<skillet::Route> routes =
        skillet::ReadRoutes(std::string(SKILLET_SOURCE_DIR) + "/assets/Map/Routes.json", error);
    const skillet::Route* route = skillet::FindRoute(routes, 0);
    // When the file cannot be read the list is empty, so the lookup fails here and the message in
    // error tells why.
    ASSERT_NE(route, nullptr) << error;
    WriteUserData(1, true, false);
    GameRun& g = Start();
    ASSERT_TRUE(g.TickUntilFree());
    const Game::Player* runner = engine::Scenes::FindActiveBehaviour<Game::Player>();
    Game::ResultPanel* panel = engine::Scenes::FindActiveBehaviour<Game::ResultPanel>();
    ASSERT_TRUE(runner && panel);
    skillet::RouteSteering steering(route->steps);
    // The finger goes down once and is only moved from then on, so the whole run is one drag.
    g.tw.input.Press(0, {skillet::RouteSteering::kTouchX, 300.0f});
    g.Frame();
    while (!runner->isGoal()) {
        // The steering is asked with the runner's z before the frame runs, so the finger's new
        // place is in the input of that same frame.
        steering.Next(runner->transform().position().z);
        g.tw.input.Move(0, {steering.FingerX(), 300.0f});
        g.Frame();
    }
    std::vector<uint64_t> litFrames;
    std::vector<float> biggest(3, 1.0f);
    const auto& stars = panel->gameObject().Find("Panel/Stars");
    ASSERT_NE(stars, nullptr);
    for (int frame = 0; frame < 60 * 3; ++frame) {
        // Taken before the frame, so a rise seen after it belongs to this frame alone.
        const int lit = panel->Current().starsShown;
        g.Frame();
        // The frame count has already moved on when Frame returns; one less is the number of the
        // frame just run, which is what the audio records are compared with.
        if (panel->Current().starsShown > lit) litFrames.push_back(engine::Time::frameCount() - 1);
        for (size_t i = 0; i < 3; ++i)
            biggest[i] = std::max(biggest[i], stars->GetChild(i)->transform().localScale().x);
    }
    // One star every 0.45 s, each with its chime in its frame, each punched and back to its size.
    ASSERT_EQ(litFrames.size(), 3u);
    // 0.45 s at 60 frames a second is 27 frames, so the first and third stars lie 54 frames apart,
    // well within the 180 watched.
    EXPECT_EQ(litFrames[1] - litFrames[0], 27u);
    EXPECT_EQ(litFrames[2] - litFrames[1], 27u);
    std::vector<uint64_t> chimes;
    for (const auto& r : g.tw.headless.audio.records())
        if (r.clip == "StarChime") chimes.push_back(r.frame);
    EXPECT_EQ(chimes, litFrames);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GT(biggest[i], 1.3f) << "star " << i;
        // An exact comparison: the punch has to end on the scale 1 itself, not merely near it.
        EXPECT_EQ(stars->GetChild(i)->transform().localScale().x, 1.0f) << "star " << i;
    }
    const Game::ResultPanel::View view = panel->Current();
    EXPECT_EQ(view.score, std::to_string(route->score));
    EXPECT_EQ(view.best, "Best " + std::to_string(route->score));

    // An empty watcher and no services are enough here, because the result is read from the
    // running game.
    const nlohmann::json result = nlohmann::json::parse(skillet::StateDumpText({}, nullptr))["result"];
    EXPECT_EQ(result["score"], route->score);
    EXPECT_EQ(result["stars"], 3);
    EXPECT_EQ(result["best"], route->score);
    EXPECT_EQ(result["stageBest"], route->score);
    EXPECT_EQ(result["complete"], true);
    EXPECT_EQ(
        result["pieces"],
        nlohmann::json::parse(R"({"empty": 0, "plain": 0, "popped": 0, "flavoured": 0, "lidded": 7, "burnt": 0})"));
    // Score and time are written out here, unlike the checks above, so a new route for map 0 needs
    // a new text as well.
    EXPECT_TRUE(g.tw.log.Contains(
        "[FirebaseAnalytics] OutLog:stage_cleared:[stage=1, map=0, score=585, stars=3, seconds=21.83]"));
}

}  // namespace
