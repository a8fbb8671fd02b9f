// Every map of the stage table played by its found route (assets/Map/Routes.json) and by the
// centre line, in the game's own simulation: the route scores what the search wrote and what the
// map takes as its best, for three stars; the centre line scores what the file says, for two at
// most; and the share of the best the centre line reaches falls along the stage table.

#include "app/skillet/tools/Route.h"
#include "support/RoutePlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

const std::string kRoutes = std::string(SKILLET_SOURCE_DIR) + "/assets/Map/Routes.json";

// The map of each row of the shipped stage table, in its order.
std::vector<int> TableMaps() {
    std::ifstream in(std::string(SKILLET_SOURCE_DIR) + "/assets/Data/GameData/stage_data.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    std::vector<int> maps;
    for (const nlohmann::json& row : table.at("_SerializeList")) maps.push_back(row.at("mapId").get<int>());
    return maps;
}

std::vector<skillet::Route> Routes() {
    std::string error;
    std::vector<skillet::Route> routes = skillet::ReadRoutes(kRoutes, error);
    EXPECT_EQ(error, "");
    return routes;
}

class RouteTest : public ::testing::Test {
protected:
    RouteTest() { engine::Log::SetConsoleEnabled(false); }
    ~RouteTest() override { engine::Log::SetConsoleEnabled(true); }
    static test::StageRunOptions Options() {
        test::StageRunOptions options;
        options.render = false;
        return options;
    }
    engine::ScopedLogCapture log;
};

// One case per map of the table (each map once), so the maps play side by side.
class RouteMapTest : public RouteTest, public ::testing::WithParamInterface<int> {};

std::vector<int> DistinctTableMaps() {
    std::vector<int> maps;
    for (const int mapId : TableMaps())
        if (std::find(maps.begin(), maps.end(), mapId) == maps.end()) maps.push_back(mapId);
    return maps;
}

TEST_P(RouteMapTest, TheRouteGetsThreeStarsAndTheCentreLineAtMostTwo) {
    const int mapId = GetParam();
    const std::vector<skillet::Route> routes = Routes();
    const skillet::Route* route = skillet::FindRoute(routes, mapId);
    ASSERT_NE(route, nullptr);
    test::StageRun run(mapId, Options());
    const test::RoutePlayed best = test::PlayRoute(run, route->steps);
    ASSERT_TRUE(best.ended);
    EXPECT_EQ(best.result.score, route->score);
    EXPECT_EQ(best.result.mapBest, route->score);  // the map's _BestScore is the route's
    EXPECT_EQ(best.result.stars, 3);
    EXPECT_GT(best.result.seconds, 15.0);
    EXPECT_LE(best.result.seconds, 45.0);
    const test::RoutePlayed centre = test::PlayRoute(run, {});
    ASSERT_TRUE(centre.ended);
    EXPECT_EQ(centre.result.score, route->centreScore);
    EXPECT_LE(centre.result.stars, 2);
    EXPECT_LT(centre.result.score, best.result.score);
    EXPECT_TRUE(log.Sink().Lines(engine::LogLevel::Error).empty())
        << ::testing::PrintToString(log.Sink().Lines(engine::LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(TableMaps, RouteMapTest, ::testing::ValuesIn(DistinctTableMaps()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Map" + std::to_string(info.param); });

// The centre scores are the ones RouteMapTest plays.
TEST_F(RouteTest, TheCentreLineReachesLessOfTheBestAlongTheTable) {
    const std::vector<skillet::Route> routes = Routes();
    double previous = 2.0;
    for (const int mapId : TableMaps()) {
        const skillet::Route* route = skillet::FindRoute(routes, mapId);
        ASSERT_NE(route, nullptr) << "map " << mapId;
        ASSERT_GT(route->score, 0);
        const double share = double(route->centreScore) / double(route->score);
        EXPECT_LT(share, previous) << "map " << mapId;
        previous = share;
    }
}

TEST_F(RouteTest, Map0AlongTheEdgeWithOneCupScoresLessAndGetsFewerStars) {
    const std::vector<skillet::Route> routes = Routes();
    const skillet::Route* route = skillet::FindRoute(routes, 0);
    ASSERT_NE(route, nullptr);
    test::StageRun run(0, Options());
    const test::RoutePlayed edge = test::PlayRoute(run, {{0.0f, -3.0f}});
    ASSERT_TRUE(edge.ended);
    EXPECT_EQ(edge.result.chain, 2);  // the pan and the one cup at the edge
    EXPECT_LT(edge.result.score, route->score);
    EXPECT_LT(edge.result.stars, 3);
    const test::RoutePlayed best = test::PlayRoute(run, route->steps);
    EXPECT_EQ(best.result.score, route->score);
    EXPECT_GT(best.result.chain, edge.result.chain);
}

TEST(RouteFile, StepsSteerAtTheirZAndTheFileReadsBack) {
    skillet::RouteSteering steer({{1.0f, 1.0f}, {2.0f, -0.1f}});
    std::vector<float> xs;
    for (const float z : {0.0f, 1.0f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 2.0f, 2.0f})
        xs.push_back(std::round(steer.Next(z) * 100.0f) / 100.0f);
    EXPECT_THAT(xs, ::testing::ElementsAre(0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 0.8f, 0.6f));
    EXPECT_FLOAT_EQ(steer.FingerX(), 360.0f + 0.6f * 60.0f);

    const std::vector<skillet::Route> routes{{3, {{4.0f, -2.5f}, {12.0f, 0.0f}}, 410, 120, 21.5}};
    const std::string path = ::testing::TempDir() + "/routes.json";
    std::ofstream(path) << skillet::RoutesText(routes);
    std::string error;
    const std::vector<skillet::Route> back = skillet::ReadRoutes(path, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].mapId, 3);
    EXPECT_EQ(back[0].steps, routes[0].steps);
    EXPECT_EQ(back[0].score, 410);
    EXPECT_EQ(back[0].centreScore, 120);
    std::ofstream(path) << R"({"routes": [{"mapId": 1}]})";
    EXPECT_TRUE(skillet::ReadRoutes(path, error).empty());
    EXPECT_THAT(error, ::testing::HasSubstr("routes.json"));
}

}  // namespace
