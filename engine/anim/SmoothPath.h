#pragma once
// SmoothPath: a smooth curve through waypoints (centripetal Catmull-Rom, so it never loops or
// cusps between unevenly spaced points), open or looped. Waypoints are in the path object's
// local space; the Evaluate* calls without "Local" give world values.
//
// A position on the path is given in one of three units:
//   PathUnits   waypoint index, fractional (2.5: halfway in parameter from waypoint 2 to 3);
//               0 to count-1 open, 0 to count looped
//   Distance    length along the curve from waypoint 0, 0 to PathLength()
//   Normalized  distance / PathLength(), 0 to 1
// An open path clamps a position to its ends; a looped one wraps it. Lengths come from an
// arc-length table (`resolution` samples per segment) in local units, rebuilt after a change.

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

class ComponentRegistry;

enum class PositionUnits { PathUnits, Distance, Normalized };

class SmoothPath final : public Component {
public:
    const std::vector<glm::vec3>& waypoints() const { return m_waypoints; }
    void SetWaypoints(std::vector<glm::vec3> points);
    bool looped() const { return m_looped; }
    void SetLooped(bool looped);
    int resolution() const { return m_resolution; }
    void SetResolution(int samplesPerSegment);

    // Largest position in path units (count-1 open, count looped; 0 without segments).
    float MaxPathUnit() const;
    float MaxPosition(PositionUnits units) const;
    float PathLength() const;

    // Clamps (open) or wraps (looped) a position into the path's range for its units.
    float StandardizePosition(float position, PositionUnits units) const;
    float ToPathUnits(float position, PositionUnits units) const;
    float FromPathUnits(float pathUnits, PositionUnits to) const;
    float ConvertUnits(float position, PositionUnits from, PositionUnits to) const {
        return FromPathUnits(ToPathUnits(position, from), to);
    }

    // In the path's local space, by path units.
    glm::vec3 EvaluateLocalPosition(float pathUnits) const;
    // Unit direction of travel; zero where the curve does not move.
    glm::vec3 EvaluateLocalTangent(float pathUnits) const;

    // In world space.
    glm::vec3 EvaluatePosition(float position, PositionUnits units = PositionUnits::PathUnits) const;
    glm::vec3 EvaluateTangent(float position, PositionUnits units = PositionUnits::PathUnits) const;
    // Forward along the tangent, up as close to the path object's up as the tangent allows.
    glm::quat EvaluateOrientation(float position, PositionUnits units = PositionUnits::PathUnits) const;

    std::unique_ptr<Component> Clone() const override { return CloneAs<SmoothPath>(); }

private:
    friend void RegisterAnimComponents(ComponentRegistry& registry);

    size_t SegmentCount() const;
    glm::vec3 Point(long index) const;  // with mirrored phantom points past the ends of an open path
    void BuildTable() const;
    float DistanceAt(float pathUnits) const;
    float PathUnitsAtDistance(float distance) const;

    std::vector<glm::vec3> m_waypoints;
    bool m_looped = false;
    int m_resolution = 20;
    // Cumulative distance at path units i / resolution.
    mutable std::vector<float> m_table;
    mutable bool m_tableValid = false;
};

// Rotation whose +Z is `forward` and whose +Y is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine
