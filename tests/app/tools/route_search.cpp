// route_search: finds the best route of each map given, by playing the map headless in the game's
// own simulation (tests/support/StageRun.h) with the finger a route sets (app/skillet/tools/Route.h).
// A route holds one lane per stretch of track. The search starts from two routes, the centre line
// and a line that keeps the whole chain clear of the fire zones (the lane nearest the last one
// that no fire reaches while the chain passes); from each, every pass tries every lane for every
// stretch, and for runs of three, eight and sixteen stretches at once, and keeps a change that
// scores more (see Scored for a tie), until a pass finds nothing better.
// The route found is played once more in a fresh world, which must give the same score.
//
//   route_search --out routes.json 0 1 2     # one {"routes": [...]} file for the maps given
//   route_search --centre 0 1 2              # only what the centre line scores, for a map's author
//
// scripts/find-routes.sh runs it for every map of the stage table and writes assets/Map/Routes.json.

#include "engine/physics/Collider.h"
#include "game/play/Cap.h"
#include "game/play/Tags.h"
#include "support/RoutePlay.h"

#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr float kStretch = 4.0f;  // units of track a lane holds at least
constexpr float kLanes[] = {-3.0f, -2.5f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 2.5f, 3.0f};
constexpr int kMaxPasses = 6;
constexpr float kPieceReach = 0.4f + 0.3f;  // a piece's radius, and room for the chain's sway
constexpr float kCupSpacing = 1.2f;         // the chain's length per cup

struct Fire {
    float minX, maxX, minZ, maxZ;
};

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

// A route's score; between equal scores the one whose corn came further (heat steps, flavours and
// lids summed over the chain), so a step towards a flavour or a lid that needs more than one lane
// change counts before the points come; then the one with fewer lane changes.
struct Scored {
    int32_t score = INT32_MIN;
    int32_t progress = 0;
    size_t changes = 0;
    double seconds = 0.0;
    bool Beats(const Scored& other) const {
        if (score != other.score) return score > other.score;
        if (progress != other.progress) return progress > other.progress;
        return changes < other.changes;
    }
};

int32_t CornProgress(const Game::Player& player) {
    int32_t progress = 0;
    for (const auto& entry : player.CapList()) {
        const Game::Cap* cap = entry ? entry->GetComponent<Game::Cap>() : nullptr;
        const Game::Popcorn* piece = cap ? cap->GetPopcorn() : nullptr;
        if (!piece || piece->isFire()) continue;
        progress += piece->state() + 1 + (piece->flavor() >= 0 ? 2 : 0) + (piece->isCap() ? 2 : 0);
    }
    return progress;
}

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
        s.progress = CornProgress(*m_run.player());
        s.changes = steps.size();
        s.seconds = played.result.seconds;
        return s;
    }

    // The lanes, stretch by stretch, that keep a chain of every cup of the map clear of the fires.
    std::vector<float> ClearOfFire(size_t stretches) const {
        std::vector<Fire> fires;
        size_t cups = 0;
        for (const engine::Collider* c : m_run.map()->GetComponentsInChildren<engine::Collider>()) {
            if (c->gameObject().CompareTag(Game::Tags::kFire)) {
                const auto box = c->bounds();
                fires.push_back({box.min.x - kPieceReach, box.max.x + kPieceReach, box.min.z, box.max.z});
            }
        }
        cups = m_run.map()->GetComponentsInChildren<Game::Cap>().size();
        const float chain = float(cups + 1) * kCupSpacing + 1.0f;
        std::vector<float> lanes(stretches, 0.0f);
        float last = 0.0f;
        for (size_t k = 0; k < stretches; ++k) {
            const float z0 = float(k) * kStretch - 2.0f, z1 = float(k + 1) * kStretch + chain;
            float chosen = last;
            float bestDistance = 1e9f;
            for (const float lane : kLanes) {
                bool clear = true;
                for (const Fire& f : fires)
                    if (f.maxZ > z0 && f.minZ < z1 && lane > f.minX && lane < f.maxX) clear = false;
                const float distance = std::abs(lane - last) + 0.01f * std::abs(lane);
                if (clear && distance < bestDistance) {
                    bestDistance = distance;
                    chosen = lane;
                }
            }
            lanes[k] = last = chosen;
        }
        return lanes;
    }

    // Improves `lanes` pass by pass; returns its score.
    Scored Descend(std::vector<float>& lanes, Scored best, int32_t centre) {
        const size_t stretches = lanes.size();
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            bool better = false;
            for (const size_t width : {size_t(1), size_t(3), size_t(8), size_t(16)})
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
                         best.score, centre, m_plays);
            if (!better) break;
        }
        return best;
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
        Scored best = Descend(lanes, centre, centre.score);
        std::vector<float> clear = ClearOfFire(stretches);
        const Scored clearStart = Play(clear);
        const Scored fromClear = Descend(clear, clearStart, centre.score);
        if (fromClear.Beats(best)) {
            best = fromClear;
            lanes = clear;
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
    bool centreOnly = false;
    std::vector<int> maps;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            outPath = argv[++i];
        else if (arg == "--centre")
            centreOnly = true;
        else
            maps.push_back(std::atoi(arg.c_str()));
    }
    if ((outPath.empty() && !centreOnly) || maps.empty()) {
        std::fprintf(stderr, "usage: route_search --out FILE MAP... | --centre MAP...\n");
        return 2;
    }
    if (centreOnly) {
        for (const int mapId : maps) {
            test::StageRun run(mapId, Search::Options());
            const test::RoutePlayed centre = test::PlayRoute(run, {});
            const Game::PieceCounts& n = centre.result.pieces;
            std::printf("map %d: centre line %d (chain %d: burnt %d, lidded %d, flavoured %d, popped %d, plain %d)\n",
                        mapId, centre.result.score, centre.result.chain, n[5], n[4], n[3], n[2], n[1]);
        }
        return 0;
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
