#pragma once
// CoverageProbe (--object-coverage): how much of the screen each object of the stage covers seen
// from the run camera, on every fourth frame of the first run, up to the result camera (see
// ScreenCoverage: an object's silhouette drawn alone, on a grid of 8 x 8 pixel cells). An object
// is a child of a root object (the stage's cups, zones, player, goal, ...); a child of a root
// that holds ground is a container, and its children are the objects (the track's props). Ground
// is a mesh whose world box runs further along the track than the view reaches (the counter, its
// edges, the table); it and the flat pieces lying on the counter (no higher than kFloorHeight:
// heat plates, grates, lines, shadows) are the floor the camera looks down on, not objects in its
// way. At the end one line gives the largest share, its object and frame, and the frames
// measured (how many, the first and the last, and whether the result camera was reached).

#include "engine/render/ScreenCoverage.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class World;
}  // namespace engine

namespace skillet {

class CoverageProbe {
public:
    static constexpr int kEvery = 4;             // frames
    static constexpr float kGroundLength = 50;   // along the track, units
    static constexpr float kFloorHeight = 0.1f;  // above the counter's top (y = 0)

    CoverageProbe();

    // After tick `frame` (counted from 0) has run.
    void AfterFrame(engine::World& world, uint64_t frame);
    void LogSummary() const;

    float largestShare() const { return m_largest; }  // 0..1

private:
    const engine::GameObject* ObjectOf(const engine::MeshRenderer& renderer) const;

    engine::ScreenCoverage m_coverage;
    std::unordered_set<const engine::GameObject*> m_containers;  // of this frame
    std::unordered_map<const engine::GameObject*, std::vector<const engine::MeshRenderer*>> m_objects;
    bool m_runOver = false;  // the run camera has handed over to the result camera
    uint64_t m_framesMeasured = 0;
    uint64_t m_firstFrame = 0;
    uint64_t m_lastFrame = 0;
    float m_largest = 0.0f;
    std::string m_largestName;
    uint64_t m_largestFrame = 0;
};

}  // namespace skillet
