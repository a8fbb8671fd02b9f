/*
 * Checks the transforms' cached world poses against slow reference versions that multiply local
 * poses along the object tree and cache nothing. The fixture builds a four-deep chain and a
 * separate root; a list of steps changes them, and every pose is compared after each step. Further
 * tests cover the version counter, the one-time watch and the exact values of the composed local
 * matrix. The caches are filled by reads, so when and in what order a test reads a pose is part of
 * what it tests.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The parent from the object tree, not from the transform's own link to it.
const Transform* ParentOf(const Transform& t) {
    // Going through the game object lets the tests also catch a transform whose own parent link
    // went out of step after a change of parent.
    const GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}

// The world matrix from first principles: the local poses multiplied down the chain.
glm::mat4 Reference(const Transform& t) {
    // Read from right to left: a point is scaled first, then turned, then moved. The parent's
    // matrix goes in front of this, which applies it last.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::toMat4(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    return ParentOf(t) ? Reference(*ParentOf(t)) * local : local;
}

glm::quat ReferenceRotation(const Transform& t) {
    // Multiplied from the rotations alone, not taken out of the matrix: a turn below an uneven
    // scale shears the world matrix, and a sheared matrix has no clean rotation to read.
    return ParentOf(t) ? ReferenceRotation(*ParentOf(t)) * t.localRotation() : t.localRotation();
}

glm::vec3 ReferenceScale(const Transform& t) {
    // A plain product per axis that ignores the turns in between, which is the meaning lossyScale
    // is held to here.
    return ParentOf(t) ? ReferenceScale(*ParentOf(t)) * t.localScale() : t.localScale();
}

::testing::AssertionResult SameMatrix(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f)
                return ::testing::AssertionFailure()
                       << "differs at [" << c << "][" << r << "]: " << a[c][r] << " vs " << b[c][r];
    return ::testing::AssertionSuccess();
}

class TransformTest : public test::WorldTest {
protected:
    // A chain Root/A/B/C, each a step along +X and a turn about +Y.
    void SetUp() override {
        // The root stays at the identity pose. The entries of chain run from the root at 0 to the
        // leaf C at 3, and the steps below address them by these indexes.
        GameObject* go = GameObject::Create("Root");
        chain.push_back(&go->transform());
        for (const char* name : {"A", "B", "C"}) {
            go = go->CreateChild(name);
            go->transform().SetLocalPosition({1, 0, 0});
            go->transform().SetLocalEulerAngles({0, 30, 0});
            // The uneven scale makes mistakes in the order of multiplication show up, which a
            // uniform one would partly hide.
            go->transform().SetLocalScale({1, 2, 1});
            chain.push_back(&go->transform());
        }
        other = &GameObject::Create("Other")->transform();
        other->SetLocalPosition({0, 5, 0});
    }
    void ExpectAllMatch(const std::string& after) {
        // Reads from the root downwards, so each parent is up to date before its child is asked.
        // The steps that read the deepest first exist to cover the opposite order.
        for (Transform* t : {chain[0], chain[1], chain[2], chain[3], other}) {
            EXPECT_EQ(t->parent(), ParentOf(*t)) << after << ": " << t->gameObject().name();
            EXPECT_TRUE(SameMatrix(t->localToWorldMatrix(), Reference(*t))) << after << ": " << t->gameObject().name();
            EXPECT_TRUE(SameMatrix(t->worldToLocalMatrix(), glm::inverse(Reference(*t))))
                << after << ": " << t->gameObject().name();
            // A quaternion and its negative describe the same rotation, so the absolute value of
            // the dot product is compared with 1.
            EXPECT_NEAR(std::abs(glm::dot(t->rotation(), ReferenceRotation(*t))), 1.0f, 1e-5f)
                << after << ": " << t->gameObject().name();
            EXPECT_NEAR(glm::length(t->lossyScale() - ReferenceScale(*t)), 0.0f, 1e-4f)
                << after << ": " << t->gameObject().name();
        }
    }
    std::vector<Transform*> chain;
    Transform* other = nullptr;
};

// Cached world poses follow every kind of change, read at every depth and in any order.
TEST_F(TransformTest, CachedWorldPosesFollowEveryChange) {
    struct Step {
        const char* name;
        void (*apply)(std::vector<Transform*>& chain, Transform* other);
        bool readDeepestFirst;
    };
    const Step steps[] = {
        {"root moved",
         [](auto& c, auto*) {
             // No step is undone before the next, so each one starts from the tree the earlier
             // ones left. Reordering them changes what they test.
             c[0]->SetPosition({3, 0, -2});
         },
         false},
        {"root moved twice before a read",
         [](auto& c, auto*) {
             c[0]->SetPosition({1, 1, 1});
             c[0]->SetRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
         },
         true},
        {"middle turned, then the root moved",
         [](auto& c, auto*) {
             c[2]->SetLocalEulerAngles({10, 0, 0});
             c[0]->SetLocalScale({2, 2, 2});
         },
         false},
        {"leaf read, then its parent moved",
         [](auto& c, auto*) {
             (void)c[3]->localToWorldMatrix();
             // The leaf was read just before, so its cache is filled and must be dropped when the
             // parent moves.
             c[2]->SetLocalPosition({0, 0, 4});
         },
         true},
        {"world position set on the leaf",
         [](auto& c, auto*) {
             c[3]->SetPosition({7, 7, 7});
         },
         false},
        {"a world position set below a parent whose inverse was read before its own parent moved",
         [](auto& c, auto*) {
             (void)c[2]->worldToLocalMatrix();
             // The inverse of c[2] was cached a line earlier and is out of date from here on.
             // Setting the leaf's world position needs that inverse to find the local position, so
             // a stale one would put the leaf in the wrong place.
             c[1]->SetLocalPosition({2, 0, 0});
             c[3]->SetPosition({1, 2, 3});
             EXPECT_NEAR(glm::length(c[3]->position() - glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
         },
         false},
        {"middle moved under another root, world pose kept", [](auto& c, auto* o) { c[2]->SetParent(o, true); }, true},
        {"moved back, local pose kept", [](auto& c, auto*) { c[2]->SetParent(c[1], false); }, false},
        {"the other root moved: the chain is not touched",
         [](auto&, auto* o) {
             o->Translate({0, 1, 0});
         },
         true},
    };
    for (const Step& step : steps) {
        step.apply(chain, other);
        // Asks the leaf while everything above it may still be stale, which forces the whole chain
        // to be brought up to date from below.
        if (step.readDeepestFirst) (void)chain[3]->rotation();
        ExpectAllMatch(step.name);
    }
}

// version() grows with every change above, also when a new parent has counted fewer changes
// than the old one (a cached version must never match again by chance).
TEST_F(TransformTest, VersionGrowsWithEveryChangeAboveAndAcrossAChangeOfParent) {
    Transform* leaf = chain[3];
    uint64_t last = leaf->version();
    auto grew = [&](const char* what) {
        const uint64_t now = leaf->version();
        // Only growth is asked for, not a step of one, so a single move may count more than once.
        EXPECT_GT(now, last) << what;
        last = now;
    };
    chain[0]->SetPosition({1, 0, 0});
    grew("root moved");
    // Only versions were read since the last move, not poses, so this one meets a chain that is
    // already stale. It must count all the same.
    chain[0]->SetPosition({2, 0, 0});
    grew("root moved again without a read");
    for (int i = 0; i < 20; ++i) chain[1]->Translate({0.1f, 0, 0});
    grew("middle moved many times");
    GameObject* fresh = GameObject::Create("Fresh");
    // The old parent has counted more than twenty moves by now and the new one hardly any. A
    // version that simply added up the counts above would drop here and could later repeat an old
    // value.
    chain[2]->SetParent(&fresh->transform(), false);  // a parent with a single change
    grew("moved under a fresh parent");
    const uint64_t otherBefore = other->version();
    leaf->SetLocalPosition({0, 1, 0});
    grew("own change");
    // A change in one tree must leave the version of another tree alone.
    EXPECT_EQ(other->version(), otherBefore);
}

class Watcher final : public TransformWatcher {
public:
    // Keeps just the tag, so the list shows how often the watcher was told and for which watch.
    void OnTransformChanged(Transform&, uint32_t tag) override { told.push_back(tag); }
    std::vector<uint32_t> told;
};

// A watch taken while the pose is stale still hears the next change above it.
TEST_F(TransformTest, AWatchTakenOnAStalePoseHearsTheNextMoveAbove) {
    Watcher watcher;
    chain[0]->SetPosition({4, 0, 0});  // the whole chain is stale now
    ASSERT_TRUE(chain[3]->Watch(&watcher, 7));
    // The move is two levels above the watched leaf. If news of a change stopped at transforms
    // that are already stale, it would never reach a leaf that was stale when the watch was taken.
    chain[1]->SetLocalPosition({0, 0, 1});
    EXPECT_EQ(watcher.told, std::vector<uint32_t>{7});
    chain[1]->SetLocalPosition({0, 0, 2});
    EXPECT_EQ(watcher.told, std::vector<uint32_t>{7});  // the watch was over
}

}  // namespace

// The composed local matrix holds exactly the values of translate x rotate x scale: the
// committed states of recorded runs depend on them.
TEST(LocalMatrixTest, EqualsTheProductOfTranslationRotationAndScaleExactly) {
    struct Pose {
        glm::vec3 position;
        glm::vec3 degrees;
        glm::vec3 scale;
    };
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1.5f, -2.25f, 1e6f}, {0, 90, 0}, {1, 1, 1}},
        {{-3, 0.1f, 7}, {10, 20, 30}, {2, 0.5f, 3}},
        {{0.3f, 0.7f, -0.9f}, {-45, 170, -5}, {-1, 1, 0.001f}},
        {{1e-7f, -1e-7f, 0}, {179, -179, 91}, {0, 4, -2.5f}},
    };
    for (const Pose& p : poses) {
        // The same normalized quaternion goes into both sides, so a difference can only come from
        // how the matrix is composed.
        const glm::quat r = glm::normalize(glm::quat(glm::radians(p.degrees)));
        const glm::mat4 expected =
            glm::translate(glm::mat4(1.0f), p.position) * glm::toMat4(r) * glm::scale(glm::mat4(1.0f), p.scale);
        const glm::mat4 composed = LocalMatrix(p.position, r, p.scale);
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(composed[c][row], expected[c][row])
                    << "[" << c << "][" << row << "] of the pose at " << p.position.x << ", turned " << p.degrees.y;
    }
}
