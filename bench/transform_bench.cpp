// The transform hierarchy as a renderer will read it: 1,000 objects, four levels deep, the roots
// moved every frame and every world matrix read once. Beside it, the same work as a bare loop
// over plain arrays (parents before children, world = parent world x local TRS, the local
// matrix composed as Transform composes it), the floor a cache can approach. Reported per object.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// 10 roots, each with 3 children, each with 3, each with 10: 1,030 objects on four levels.
constexpr int kRoots = 10;
// BuildLevel and BuildPlain both recurse over this table, one entry per level, and stop when the
// level reaches its size, so the two benchmarks get trees of the same shape.
constexpr int kFanOut[] = {3, 3, 10};

// The three strides share no factor, so positions repeat only after 7 * 3 * 5 = 105 objects.
// Object 8 gets {0.5, 0.5, 2.25}.
glm::vec3 Offset(size_t i) {
    return {float(i % 7) * 0.5f, float(i % 3) * 0.25f, float(i % 5) * 0.75f};
}

// Euler angles in degrees turned into a unit quaternion: object 12 pitches by 12 % 11 = 1 degree
// and yaws by 12 * 3 = 36.
glm::quat Turn(size_t i) {
    return glm::quat(glm::radians(glm::vec3(float(i % 11), float(i % 13) * 3.0f, 0.0f)));
}

// Only z depends on the frame, by 0.05 a step, which gives the roots a new position to propagate.
// Root 2 at frame 10 stands at {8, 0, 2.5}.
glm::vec3 RootAt(int root, int frame) {
    return {float(root) * 4.0f, 0.0f, 0.05f * float(frame) + float(root)};
}

// `count` runs through the whole tree depth first and picks each child's pose before it is
// incremented. Roots use up a number too, so the first child of the first root is object 1.
// BuildPlain must number in the same way or the two benchmarks would compute different poses.
void BuildLevel(GameObject& parent, int level, size_t& count) {
    if (level >= int(std::size(kFanOut))) return;
    for (int c = 0; c < kFanOut[level]; ++c) {
        GameObject* child = parent.CreateChild("Node");
        child->transform().SetLocalPosition(Offset(count));
        child->transform().SetLocalRotation(Turn(count));
        ++count;
        BuildLevel(*child, level + 1, count);
    }
}

// Lists a parent before its children, the same order the plain arrays use.
void CollectTransforms(Transform& t, std::vector<Transform*>& out) {
    out.push_back(&t);
    for (size_t i = 0; i < t.childCount(); ++i) CollectTransforms(*t.GetChild(i), out);
}

void BM_TransformHierarchy(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    auto world = std::make_unique<World>();
    std::vector<Transform*> roots;
    std::vector<Transform*> all;
    size_t count = 0;
    for (int r = 0; r < kRoots; ++r) {
        GameObject* root = GameObject::Create("Root");
        ++count;
        BuildLevel(*root, 0, count);
        roots.push_back(&root->transform());
    }
    for (Transform* root : roots) CollectTransforms(*root, all);
    int frame = 0;
    float sink = 0.0f;
    for (auto _ : state) {
        ++frame;
        for (int r = 0; r < kRoots; ++r) {
            roots[size_t(r)]->SetPosition(RootAt(r, frame));
            roots[size_t(r)]->SetRotation(glm::angleAxis(0.01f * float(frame), glm::vec3(0, 1, 0)));
        }
        // Column 3 of a glm matrix is the translation. Summing its x uses every matrix, and
        // DoNotOptimize on the sum keeps the reads from being dropped.
        for (const Transform* t : all) sink += t->localToWorldMatrix()[3].x;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(all.size()));
    state.counters["objects"] = double(all.size());
    // A rate divides the object count by the elapsed time, and kInvert turns that into time per
    // object: 1,000 frames of 1,030 objects in 1.03 ms show as 1 ns.
    state.counters["per_object"] = benchmark::Counter(double(all.size()) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Destroyed while console logging is still off, so nothing logged during teardown lands in the
    // benchmark's output.
    world.reset();
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_TransformHierarchy);

// The floor: the same poses in plain arrays, parents before children.
struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale{1.0f};
    // Index into the same array, always lower than the pose's own, or -1 for a root.
    int parent;
};

void BuildPlain(std::vector<Pose>& poses, int parent, int level, size_t& count) {
    if (level >= int(std::size(kFanOut))) return;
    for (int c = 0; c < kFanOut[level]; ++c) {
        poses.push_back({Offset(count), Turn(count), glm::vec3(1.0f), parent});
        ++count;
        // The parent is passed as an index because push_back may move the array.
        BuildPlain(poses, int(poses.size()) - 1, level + 1, count);
    }
}

void BM_BareMatrixLoop(benchmark::State& state) {
    std::vector<Pose> poses;
    std::vector<int> roots;
    size_t count = 0;
    for (int r = 0; r < kRoots; ++r) {
        // A root's subtree takes 1 + 3 + 9 + 90 = 103 entries, so the roots sit at 0, 103, 206 and
        // so on.
        roots.push_back(int(poses.size()));
        // The identity rotation, w first. The loop overwrites a root's position and rotation
        // before they are read.
        poses.push_back({glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), -1});
        ++count;
        BuildPlain(poses, int(poses.size()) - 1, 0, count);
    }
    std::vector<glm::mat4> world(poses.size());
    int frame = 0;
    float sink = 0.0f;
    for (auto _ : state) {
        ++frame;
        for (int r = 0; r < kRoots; ++r) {
            poses[size_t(roots[size_t(r)])].position = RootAt(r, frame);
            poses[size_t(roots[size_t(r)])].rotation = glm::angleAxis(0.01f * float(frame), glm::vec3(0, 1, 0));
        }
        for (size_t i = 0; i < poses.size(); ++i) {
            const Pose& p = poses[i];
            const glm::mat4 local = LocalMatrix(p.position, p.rotation, p.scale);
            // The parent's matrix is already this frame's, since parents come earlier in the
            // array. Sorting the poses otherwise would mix in the last frame's matrices.
            world[i] = p.parent < 0 ? local : world[size_t(p.parent)] * local;
            sink += world[i][3].x;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(poses.size()));
    state.counters["objects"] = double(poses.size());
    state.counters["per_object"] = benchmark::Counter(double(poses.size()) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareMatrixLoop);

}  // namespace

BENCHMARK_MAIN();
