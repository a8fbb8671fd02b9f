// Step 8 of the frame with the real systems: tweens, then animators, then dolly carts, whatever
// the scene made first, so when all three drive one object the last of them wins every time.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/DollyCart.h"
#include "engine/anim/SmoothPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

using namespace engine;

namespace {

enum class Driver { Tween, Animator, Cart };

const char* Name(Driver d) {
    switch (d) {
        case Driver::Tween:
            return "tween";
        case Driver::Animator:
            return "animator";
        case Driver::Cart:
            return "cart";
    }
    return "?";
}

// The three drivers pull along different axes: the tween along x towards 10, the animator to y 5,
// the cart to z -3. The final position therefore shows which one wrote last. Keep these values
// apart if you change them, or the test can pass with the wrong winner.
constexpr glm::vec3 kAnimatorPose{0, 5, 0};
constexpr glm::vec3 kPathStart{0, 0, -3};

std::shared_ptr<AnimatorController> HoldPose() {
    auto clip = std::make_shared<AnimationClip>("Hold", 1.0f);
    // Both keys hold the same pose, so the sampled position is the same at whatever time the
    // looping clip has reached.
    clip->AddCurve({.property = CurveProperty::Position, .keys = {{0.0f, kAnimatorPose}, {1.0f, kAnimatorPose}}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddClip(clip);
    controller->AddState({.name = "Hold", .clip = 0, .speed = 1.0f, .loop = true});
    return controller;
}

void Add(Driver d, GameObject& go, SmoothPath& path) {
    switch (d) {
        case Driver::Tween:
            Tweens::LocalMove(go.transform(), {10, 0, 0}, 1.0f);
            break;
        case Driver::Animator:
            go.AddComponent<Animator>()->SetController(HoldPose());
            break;
        case Driver::Cart: {
            auto* cart = go.AddComponent<DollyCart>();
            cart->path = &path;
            break;
        }
    }
}

// Compares each component by itself, so a failure names the axis, and with it the driver that won.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(FrameOrder, TweensThenAnimatorsThenCartsWhateverTheSceneMadeFirst) {
    // next_permutation returns false once it wraps back to ascending order, so the array must
    // start sorted by enumerator value for the loop to visit all six creation orders.
    std::array order = {Driver::Tween, Driver::Animator, Driver::Cart};
    do {
        const std::string what = std::string("made ") + Name(order[0]) + ", " + Name(order[1]) + ", " + Name(order[2]);
        // A new world for each order, so objects and tweens from the last pass cannot take part.
        test::TestWorld tw;
        auto* path = GameObject::Create("Track")->AddComponent<SmoothPath>();
        path->SetWaypoints({kPathStart, {0, 0, 7}});
        GameObject* all = GameObject::Create("DrivenByAll");          // the cart has the last word
        GameObject* noCart = GameObject::Create("TweenAndAnimator");  // the animator has the last word
        for (Driver d : order) {
            Add(d, *all, *path);
            if (d != Driver::Cart) Add(d, *noCart, *path);
        }
        // The tween lasts one second, so after three frames it is still running and competing for
        // the position.
        tw.Tick(3);
        ExpectNear(all->transform().localPosition(), kPathStart, what);
        ExpectNear(noCart->transform().localPosition(), kAnimatorPose, what);
    } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
