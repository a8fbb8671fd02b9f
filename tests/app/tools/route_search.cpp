// route_search: finds the best route of each map given, by playing the map headless in the game's
// own simulation (tests/support/StageRun.h) with the finger a route sets (app/skillet/tools/Route.h).
// A route holds one lane per stretch of track; starting from the centre line, each pass tries
// every lane for every stretch, and for runs of three stretches at once, and keeps a change that
// scores more (a tie keeps the route with fewer lane changes), until a pass finds nothing better.
// The route found is played once more in a fresh world, which must give the same score.
//
//   route_search --out routes.json 0 1 2     # one {"routes": [...]} file for the maps given
//
// scripts/find-routes.sh runs it for every map of the stage table and writes assets/Map/Routes.json.

#include "support/RoutePlay.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr float kStretch = 4.0f;  // units of track a lane holds at least
constexpr float kLanes[] = {-3.0f, -2.5f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 2.5f, 3.0f};
constexpr int kMaxPasses = 6;

std::vector<skillet::RouteStep> Steps(const std::vector<float>& lanes) {
    std::vector<skillet::RouteStep> steps;
    float last = 0.0f;
    for (size_t i = 0; i < lanes.size(); ++i) {
        if (lanes[i] == last) continue;
        steps.push_back({float(i) * kStretch, lanes[i]});
        last = lanes[i];
    }
    return steps;
}

struct Scored {
    int32_t score = INT32_MIN;
    size_t changes = 0;
    double seconds = 0.0;
    bool Beats(const Scored& other) const {
        return score > other.score || (score == other.score && changes < other.changes);
    }
};

class Search {
public:
    explicit Search(int mapId) : m_mapId(mapId), m_run(mapId, Options()) {}

    static test::StageRunOptions Options() {
        test::StageRunOptions options;
        options.render = false;
        return options;
    }

    Scored Play(const std::vector<float>& lanes) {
        ++m_plays;
        const std::vector<skillet::RouteStep> steps = Steps(lanes);
        const test::RoutePlayed played = test::PlayRoute(m_run, steps);
        Scored s;
        if (!played.ended) return s;
        s.score = played.result.score;
        s.changes = steps.size();
        s.seconds = played.result.seconds;
        return s;
    }

    bool Run(skillet::Route& out) {
        const Scored centre = Play({});
        if (centre.score == INT32_MIN) {
            std::fprintf(stderr, "route_search: map %d: the centre line does not reach a result\n", m_mapId);
            return false;
        }
        const engine::GameObject* goal = m_run.map() ? m_run.map()->Find("Goal") : nullptr;
        if (!goal) {
            std::fprintf(stderr, "route_search: map %d has no Goal\n", m_mapId);
            return false;
        }
        const size_t stretches = size_t(goal->transform().position().z / kStretch) + 1;
        std::vector<float> lanes(stretches, 0.0f);
        Scored best = centre;
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            bool better = false;
            for (const size_t width : {size_t(1), size_t(3)})
                for (size_t k = 0; k + width <= stretches; ++k)
                    for (const float lane : kLanes) {
                        std::vector<float> tried = lanes;
                        bool differs = false;
                        for (size_t j = k; j < k + width; ++j) {
                            differs |= tried[j] != lane;
                            tried[j] = lane;
                        }
                        if (!differs) continue;
                        const Scored s = Play(tried);
                        if (!s.Beats(best)) continue;
                        best = s;
                        lanes = tried;
                        better = true;
                    }
            std::fprintf(stderr, "route_search: map %d pass %d: score %d (centre %d), %zu plays\n", m_mapId, pass + 1,
                         best.score, centre.score, m_plays);
            if (!better) break;
        }
        out.mapId = m_mapId;
        out.steps = Steps(lanes);
        out.score = best.score;
        out.centreScore = centre.score;
        out.seconds = best.seconds;
        // The same route in a new world: what the tests and the game will see.
        test::StageRun fresh(m_mapId, Options());
        const test::RoutePlayed again = test::PlayRoute(fresh, out.steps);
        if (!again.ended || again.result.score != out.score) {
            std::fprintf(stderr, "route_search: map %d: the route scored %d, played again %d\n", m_mapId, out.score,
                         again.result.score);
            return false;
        }
        return true;
    }

private:
    int m_mapId;
    test::StageRun m_run;
    size_t m_plays = 0;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    std::string outPath;
    std::vector<int> maps;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            outPath = argv[++i];
        else
            maps.push_back(std::atoi(arg.c_str()));
    }
    if (outPath.empty() || maps.empty()) {
        std::fprintf(stderr, "usage: route_search --out FILE MAP...\n");
        return 2;
    }
    std::vector<skillet::Route> routes;
    for (const int mapId : maps) {
        skillet::Route route;
        Search search(mapId);
        if (!search.Run(route)) return 1;
        routes.push_back(route);
    }
    std::ofstream(outPath) << skillet::RoutesText(routes);
    return 0;
}
