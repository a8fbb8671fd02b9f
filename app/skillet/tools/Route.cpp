/*
 * Steers along a route at a limited sideways speed, and turns lists of routes into JSON text and
 * back. Reading is all or nothing, and a route is looked up by its map id.
 */
#include "app/skillet/tools/Route.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace skillet {

// Scans the steps from the start on each call and keeps the last one reached, which relies on
// their z ascending. Before the first step the target is 0, the centre line.
float RouteSteering::Next(float runnerZ) {
    float target = 0.0f;
    for (const RouteStep& step : m_steps) {
        if (step.z > runnerZ) break;
        target = step.x;
    }
    // From 0 towards a lane at 0.5, three calls give 0.2, 0.4 and 0.5: the clamp limits the stride
    // without overshooting.
    m_x += std::clamp(target - m_x, -kSteerPerFrame, kSteerPerFrame);
    return m_x;
}

// `error` is left as it was on success, so a caller that tests it must pass it in empty.
std::vector<Route> ReadRoutes(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Route> routes;
    try {
        const nlohmann::json doc = nlohmann::json::parse(text.str());
        for (const nlohmann::json& r : doc.at("routes")) {
            Route route;
            route.mapId = r.at("mapId").get<int>();
            route.score = r.at("score").get<int32_t>();
            // These two may be missing and then count as 0; a missing "mapId", "score" or "steps"
            // throws and refuses the file.
            route.centreScore = r.value("centreScore", 0);
            route.seconds = r.value("seconds", 0.0);
            for (const nlohmann::json& s : r.at("steps"))
                route.steps.push_back({s.at(0).get<float>(), s.at(1).get<float>()});
            routes.push_back(std::move(route));
        }
    } catch (const nlohmann::json::exception& e) {
        error = path.string() + ": " + e.what();
        return {};
    }
    return routes;
}

std::string RoutesText(const std::vector<Route>& routes) {
    // One route a line, so a change of one map's route shows as one line.
    std::string out = "{\"routes\": [\n";
    for (size_t i = 0; i < routes.size(); ++i) {
        const Route& r = routes[i];
        nlohmann::json steps = nlohmann::json::array();
        for (const RouteStep& s : r.steps) steps.push_back({s.z, s.x});
        const nlohmann::json line = {{"mapId", r.mapId},
                                     {"score", r.score},
                                     {"centreScore", r.centreScore},
                                     {"seconds", std::round(r.seconds * 100.0) / 100.0},
                                     {"steps", steps}};
        out += ' ';
        out += line.dump();
        out += i + 1 < routes.size() ? ",\n" : "\n";
    }
    return out + "]}\n";
}

// The pointer leads into `routes` and is good only while that vector lives unchanged. With a
// repeated id the first route wins.
const Route* FindRoute(const std::vector<Route>& routes, int mapId) {
    const auto it = std::find_if(routes.begin(), routes.end(), [mapId](const Route& r) { return r.mapId == mapId; });
    return it == routes.end() ? nullptr : &*it;
}

}  // namespace skillet
