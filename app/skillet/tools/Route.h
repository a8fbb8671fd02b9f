#pragma once
// Route: a way to play a map, as lanes and the moments to change them: from the runner's z of a
// step on, the finger steers the runner to the step's lane x at a fixed sideways speed. Found by
// the route search (tests/app/tools/route_search.cpp, scripts/find-routes.sh), which writes
// every map's best route and its score to assets/Map/Routes.json; the game's maps take their
// best score from there (scripts/make_content.py), and testers replay a route with --route.
//
//   RouteSteering steer(route.steps);
//   pointer.x = RouteSteering::kTouchX + steer.Next(runnerZ) * RouteSteering::kPixelsPerUnit;

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skillet {

struct RouteStep {
    float z = 0.0f;  // from this z of the runner on
    float x = 0.0f;  // the lane to steer to
    bool operator==(const RouteStep&) const = default;
};

struct Route {
    int mapId = 0;
    std::vector<RouteStep> steps;  // z ascending
    int32_t score = 0;             // what the route scores
    int32_t centreScore = 0;       // what holding the centre line scores, for comparison
    double seconds = 0.0;          // from the first touch to the goal
};

// The finger that plays a route: it goes down at kTouchX and then stands where the runner
// should be, kPixelsPerUnit to the unit (the maps' sensitivity of 1 at 60 frames a second).
class RouteSteering {
public:
    static constexpr float kTouchX = 360.0f;
    static constexpr float kPixelsPerUnit = 60.0f;
    static constexpr float kSteerPerFrame = 0.2f;  // units of sideways movement a frame, at most

    explicit RouteSteering(std::vector<RouteStep> steps) : m_steps(std::move(steps)) {}
    // The runner's x for this frame, when it stands at `runnerZ` (call once a frame).
    float Next(float runnerZ);
    float FingerX() const { return kTouchX + m_x * kPixelsPerUnit; }

private:
    std::vector<RouteStep> m_steps;
    float m_x = 0.0f;
};

// The routes file: {"routes": [{"mapId", "score", "centreScore", "seconds", "steps": [[z, x], ...]}]}.
// Empty with `error` set when the file cannot be read or is not of that form.
std::vector<Route> ReadRoutes(const std::filesystem::path& path, std::string& error);
std::string RoutesText(const std::vector<Route>& routes);
const Route* FindRoute(const std::vector<Route>& routes, int mapId);

}  // namespace skillet
