/*
 * Checks smooth paths through waypoints and the carts that ride along them. The same point on a
 * path can be given in path units (one per segment), in distance or as a fraction of the whole
 * length, and the tests compare these units on a 30-unit line and a closed circle, where the right
 * answers are easy to work out. Carts are then ticked at 1/60 s per frame: each frame moves the
 * cart's position by speed times frame time, limits or wraps it to the path and places the object
 * there.
 */
#include "engine/anim/DollyCart.h"
#include "engine/anim/SmoothPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"
#include "support/VecNear.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

using namespace engine;

namespace {

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    // The default tolerance suits the straight line. Some circle checks pass a wider one, because
    // the curve meets a true circle just at the waypoints.
    return test::Near(a, b, eps);
}

class PathTest : public test::WorldTest {
protected:
    // A straight line along +Z from 0 to 30 through evenly spaced waypoints.
    SmoothPath* Line(GameObject* go = nullptr) {
        // A caller can pass its own object, to give the path a transform or a parent. Each segment
        // is 10 long, so one path unit is 10 in distance and a third of the normalized range.
        if (!go) go = GameObject::Create("Line");
        auto* p = go->AddComponent<SmoothPath>();
        p->SetWaypoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
        return p;
    }
    SmoothPath* Circle(float radius, int points) {
        auto* p = GameObject::Create("Circle")->AddComponent<SmoothPath>();
        std::vector<glm::vec3> pts;
        for (int i = 0; i < points; ++i) {
            // The angle runs from +X towards +Z and stops one step short of a full turn. The first
            // point is not repeated, because looping adds the closing segment, and a double point
            // would make a segment of no length.
            const float a = glm::two_pi<float>() * float(i) / float(points);
            pts.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        }
        p->SetWaypoints(pts);
        p->SetLooped(true);
        return p;
    }
};

TEST_F(PathTest, StraightLineInEveryUnit) {
    SmoothPath* p = Line();
    EXPECT_NEAR(p->PathLength(), 30.0f, 1e-3f);
    // An open path has one segment fewer than it has waypoints: four points give the range 0 to 3.
    EXPECT_FLOAT_EQ(p->MaxPathUnit(), 3.0f);
    // Evenly spaced collinear waypoints give a curve that moves evenly along the line.
    EXPECT_TRUE(Near(p->EvaluatePosition(1.5f, PositionUnits::PathUnits), {0, 0, 15}));
    EXPECT_TRUE(Near(p->EvaluatePosition(7.0f, PositionUnits::Distance), {0, 0, 7}));
    EXPECT_TRUE(Near(p->EvaluatePosition(0.25f, PositionUnits::Normalized), {0, 0, 7.5f}));
    EXPECT_TRUE(Near(p->EvaluateTangent(2.2f), {0, 0, 1}));
    // Open ends clamp.
    EXPECT_TRUE(Near(p->EvaluatePosition(-5.0f, PositionUnits::Distance), {0, 0, 0}));
    EXPECT_TRUE(Near(p->EvaluatePosition(2.0f, PositionUnits::Normalized), {0, 0, 30}));
    EXPECT_FLOAT_EQ(p->StandardizePosition(31.0f, PositionUnits::Distance), 30.0f);

    // Conversions use the total length of 30 and the segment length of 10: 15 / 10 = 1.5 path
    // units, 2 of 3 path units = 2/3, and half of 30 = 15.
    EXPECT_NEAR(p->ConvertUnits(15.0f, PositionUnits::Distance, PositionUnits::PathUnits), 1.5f, 1e-3f);
    EXPECT_NEAR(p->ConvertUnits(2.0f, PositionUnits::PathUnits, PositionUnits::Normalized), 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(p->ConvertUnits(0.5f, PositionUnits::Normalized, PositionUnits::Distance), 15.0f, 1e-3f);
}

TEST_F(PathTest, WaypointsAreInThePathObjectsSpace) {
    GameObject* go = GameObject::Create("Moved");
    go->transform().SetPosition({5, 0, 0});
    go->transform().SetEulerAngles({0, 90, 0});  // +Z turns to +X
    SmoothPath* p = Line(go);
    // Ten along local +Z becomes ten along world +X after the turn, and the object's own offset
    // adds 5, giving 15.
    EXPECT_TRUE(Near(p->EvaluatePosition(10.0f, PositionUnits::Distance), {15, 0, 0}));
    EXPECT_TRUE(Near(p->EvaluateTangent(1.0f), {1, 0, 0}));
    EXPECT_TRUE(Near(p->EvaluateOrientation(1.0f) * glm::vec3(0, 0, 1), {1, 0, 0}));
}

TEST_F(PathTest, LoopedCircleLengthAndWrap) {
    SmoothPath* p = Circle(10.0f, 16);
    // The allowed error is one percent of the circumference, about 0.63 of 62.8.
    EXPECT_NEAR(p->PathLength(), glm::two_pi<float>() * 10.0f, 0.01f * glm::two_pi<float>() * 10.0f);
    // The closing segment counts too, so 16 points give 16 path units here, and position 17 comes
    // back round to waypoint 1.
    EXPECT_FLOAT_EQ(p->MaxPathUnit(), 16.0f);
    // The curve passes through every waypoint, and a full turn comes back to the start.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(Near(p->EvaluatePosition(float(i)), p->waypoints()[size_t(i)]));
    EXPECT_TRUE(Near(p->EvaluatePosition(17.0f), p->waypoints()[1]));
    EXPECT_TRUE(Near(p->EvaluatePosition(1.25f, PositionUnits::Normalized),
                     p->EvaluatePosition(0.25f, PositionUnits::Normalized)));
    EXPECT_NEAR(p->StandardizePosition(-0.25f, PositionUnits::Normalized), 0.75f, 1e-6f);
    // Half the length away is the opposite side of the circle.
    EXPECT_TRUE(Near(p->EvaluatePosition(p->PathLength() / 2, PositionUnits::Distance), {-10, 0, 0}, 0.05f));
    // Tangent of a counter-clockwise (seen from above) circle at (10, 0, 0) points to +Z.
    EXPECT_TRUE(Near(p->EvaluateTangent(0.0f), {0, 0, 1}, 0.01f));
}

TEST_F(PathTest, DistanceRoundTripsThroughPathUnits) {
    auto* p = GameObject::Create("Uneven")->AddComponent<SmoothPath>();
    // The segments differ in length and direction, so distance is not proportional to path units
    // and the conversion cannot pass by simple scaling.
    p->SetWaypoints({{0, 0, 0}, {1, 0, 2}, {8, 0, 3}, {9, 4, 12}});
    for (float d = 0.0f; d <= p->PathLength(); d += 0.7f) {
        const float u = p->ToPathUnits(d, PositionUnits::Distance);
        EXPECT_NEAR(p->FromPathUnits(u, PositionUnits::Distance), d, 1e-3f) << d;
    }
    // Changing the waypoints rebuilds the length table.
    const float before = p->PathLength();
    p->SetWaypoints({{0, 0, 0}, {0, 0, 4}});
    // The length was already computed for the old points, so a stale table would return the old
    // number here.
    EXPECT_NE(p->PathLength(), before);
    EXPECT_NEAR(p->PathLength(), 4.0f, 1e-4f);
}

TEST_F(PathTest, DegeneratePathsDoNotBreak) {
    auto* p = GameObject::Create("Empty")->AddComponent<SmoothPath>();
    // With no waypoints the length is 0 and the position is the origin, so a normalized lookup
    // must not divide by the length.
    EXPECT_EQ(p->PathLength(), 0.0f);
    EXPECT_TRUE(Near(p->EvaluatePosition(0.5f, PositionUnits::Normalized), {0, 0, 0}));
    p->SetWaypoints({{1, 2, 3}});
    EXPECT_TRUE(Near(p->EvaluatePosition(3.0f, PositionUnits::Distance), {1, 2, 3}));
    // A single point has no direction. The tangent is exactly zero, not the NaN that normalizing a
    // zero vector would give.
    EXPECT_EQ(p->EvaluateTangent(0.0f), glm::vec3(0.0f));
    p->SetWaypoints({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}});  // a repeated point
    // The first segment has no length, so all 5 come from the second. The position is sampled
    // inside the empty segment, where a division by its length would not be finite.
    EXPECT_NEAR(p->PathLength(), 5.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(p->EvaluatePosition(0.5f).x));
}

// --- dolly carts ---

struct CartCase {
    const char* name;
    PositionUnits units;
    float speed;         // units per second
    int frames;          // at 1/60 s
    glm::vec3 expected;  // on the 0..30 line
};

class CartUnitsTest : public PathTest, public ::testing::WithParamInterface<CartCase> {};

TEST_P(CartUnitsTest, AdvancesBySpeedTimesFrameTime) {
    const CartCase& c = GetParam();
    SmoothPath* line = Line();
    GameObject* go = GameObject::Create("Cart");
    auto* cart = go->AddComponent<DollyCart>();
    cart->path = line;
    cart->positionUnits = c.units;
    cart->speed = c.speed;
    Tick(c.frames);
    // The position is a sum of many small steps, so the tolerance is twice the usual one.
    EXPECT_TRUE(Near(go->transform().position(), c.expected, 2e-3f));
    EXPECT_TRUE(Near(go->transform().forward(), {0, 0, 1}));
}

// Expected places are speed times time, converted to distance: 6 x 1 s = 6; 1 x 1.5 s = 1.5 path
// units = 15; 0.25 x 2 s = half of 30 = 15.
INSTANTIATE_TEST_SUITE_P(Units, CartUnitsTest,
                         ::testing::Values(CartCase{"Distance", PositionUnits::Distance, 6.0f, 60, {0, 0, 6}},
                                           CartCase{"PathUnits", PositionUnits::PathUnits, 1.0f, 90, {0, 0, 15}},
                                           CartCase{"Normalized", PositionUnits::Normalized, 0.25f, 120, {0, 0, 15}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathTest, CartStopsExactlyAtTheEndOfAnOpenPath) {
    SmoothPath* line = Line();
    auto* cart = GameObject::Create("Piece")->AddComponent<DollyCart>();
    cart->path = line;
    cart->positionUnits = PositionUnits::Normalized;
    cart->speed = 3.0f;
    // Each frame adds 3/60 = 0.05, so 19 frames give 0.95. The next two would reach 1.05, which
    // carries the cart past the end even if rounding leaves the 20th step slightly below 1.
    Tick(19);  // 0.95
    EXPECT_LT(cart->position, 1.0f);
    Tick(2);
    EXPECT_EQ(cart->position, 1.0f);  // exactly: game code tests for it
    Tick(10);
    EXPECT_EQ(cart->position, 1.0f);
    EXPECT_TRUE(Near(cart->transform().position(), {0, 0, 30}));
    // Running backwards stops at the start the same way.
    cart->speed = -3.0f;
    // Twenty frames at this speed are enough to return to 0, and the other ten push against the
    // start.
    Tick(30);
    EXPECT_EQ(cart->position, 0.0f);
}

TEST_F(PathTest, CartWrapsOnALoopedPath) {
    SmoothPath* circle = Circle(10.0f, 16);
    auto* cart = GameObject::Create("Cart")->AddComponent<DollyCart>();
    cart->path = circle;
    cart->positionUnits = PositionUnits::Distance;
    const float len = circle->PathLength();
    cart->speed = len;  // one lap per second
    Tick(75);           // 1.25 laps
    // The stored position itself wraps, so it reads a quarter of the length and does not keep
    // growing lap after lap.
    EXPECT_NEAR(cart->position, 0.25f * len, 1e-2f);
    EXPECT_TRUE(Near(cart->transform().position(), circle->EvaluatePosition(0.25f, PositionUnits::Normalized), 0.02f));
}

TEST_F(PathTest, CartWithoutPathOrSwitchedOffStaysPut) {
    SmoothPath* line = Line();
    GameObject* go = GameObject::Create("Cart");
    go->transform().SetPosition({1, 2, 3});
    auto* cart = go->AddComponent<DollyCart>();
    cart->speed = 5.0f;
    Tick(10);
    EXPECT_TRUE(Near(go->transform().position(), {1, 2, 3}));
    // With no path the position must not build up either, or the cart would jump ahead once a path
    // is set.
    EXPECT_EQ(cart->position, 0.0f);

    cart->path = line;
    cart->SetEnabled(false);
    Tick(10);
    EXPECT_EQ(cart->position, 0.0f);
    cart->SetEnabled(true);
    Tick(12);
    // 12 x 5/60 = 1, counted from 0: the frames spent switched off were not saved up.
    EXPECT_NEAR(cart->position, 1.0f, 1e-4f);
    // A path destroyed under the cart leaves it where it was.
    Object::Destroy(&line->gameObject());
    Tick();
    // The place is read one tick after the destruction, so the check covers just the frames in
    // which the path is already gone.
    const glm::vec3 at = go->transform().position();
    Tick(5);
    EXPECT_TRUE(Near(go->transform().position(), at));
}

TEST_F(PathTest, ClonedRigKeepsItsOwnPath) {
    GameObject* rig = GameObject::Create("Rig");
    // The track and both carts sit below the rig, while the second path belongs to a separate
    // object. That makes one reference inside the copied tree and one that leads out of it.
    SmoothPath* line = Line(rig->CreateChild("Track"));
    GameObject* outside = GameObject::Create("Outside");
    SmoothPath* other = Line(outside);
    auto* cart = rig->CreateChild("Cart")->AddComponent<DollyCart>();
    cart->path = line;
    cart->speed = 2.0f;
    auto* cart2 = rig->CreateChild("Cart2")->AddComponent<DollyCart>();
    cart2->path = other;

    GameObject* clone = GameObject::Instantiate(*rig);
    auto* cloneCart = clone->Find("Cart")->GetComponent<DollyCart>();
    ASSERT_NE(cloneCart, nullptr);
    // A reference to something inside the copied tree has to point to the matching copy. If it
    // kept the old target, both carts would ride the original track.
    EXPECT_EQ(cloneCart->path.Get(), clone->Find("Track")->GetComponent<SmoothPath>());
    EXPECT_EQ(cloneCart->speed, 2.0f);
    EXPECT_EQ(clone->Find("Cart2")->GetComponent<DollyCart>()->path.Get(), other);  // outside: kept
    clone->transform().SetPosition({100, 0, 0});
    Tick(30);
    // In 30 frames at speed 2 a cart covers 1 unit of distance, which is the unit used when none
    // is set. The copied track moved with its rig to x = 100, so the two carts end up 100 apart.
    EXPECT_TRUE(Near(cloneCart->transform().position(), {100, 0, 1}));
    EXPECT_TRUE(Near(cart->transform().position(), {0, 0, 1}));
}

}  // namespace
