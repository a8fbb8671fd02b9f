// Scene data: reading an object template, instantiating a template whose components are cloned through
// their registered descriptions (against the same type with hand-written Clone / Remap), and
// the stage table's record round trip.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Methods.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/JsonRecord.h"
#include "engine/data/SceneReader.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace {

using namespace engine;

// Takes no frame hooks. Hit is empty and exists so that an event in the scene text has a method to
// name.
class Target : public Behaviour {
public:
    Target() : Behaviour(FrameHooks::None) {}
    void Hit() {}
};

// Has no Clone of its own, so copying it depends on the fields listed in Register. The members
// cover different kinds of data: plain values, a vector, an object reference, a component
// reference and an event.
class Holder : public Behaviour {
public:
    Holder() : Behaviour(FrameHooks::None) {}
    float speed = 0;
    int count = 0;
    glm::vec3 offset{0.0f};
    Ref<GameObject> other;
    Ref<Target> target;
    DataEvent onHit;
};

// The same fields, cloned by hand.
class HandHolder final : public Holder {
public:
    std::unique_ptr<Component> Clone() const override { return CloneAs<HandHolder>(); }
    void RemapReferences(const CloneMap& map) override {
        // Lookup gives null for an object outside the cloned tree, and the reference then keeps
        // its old target. Inside the tree it moves to the copy: if c3 refers to c2 in the
        // template, the clone's c3 ends up referring to the clone's c2.
        if (Object* o = map.Lookup(other.Get())) other = static_cast<GameObject*>(o);
        if (Object* t = map.Lookup(target.Get())) target = static_cast<Target*>(t);
        // Each listener holds its own target reference, so remapping the direct members alone
        // would leave events calling into the template.
        for (auto& l : onHit.listeners())
            if (Object* b = map.Lookup(l.target.Get())) l.target = static_cast<Behaviour*>(b);
    }
};

// Silences the console for a scope and turns it on again on every way out, whatever the setting
// was before.
struct Quiet {
    Quiet() { Log::SetConsoleEnabled(false); }
    ~Quiet() { Log::SetConsoleEnabled(true); }
};

void Register(ComponentRegistry& reg) {
    // The static initialiser registers the method once per process, while the rest of this
    // function runs for every new registry. The benchmark library may call a benchmark function
    // several times.
    static const bool methods = [] {
        Methods::Register<Target>("Hit", &Target::Hit);
        return true;
    }();
    (void)methods;
    RegisterEngineComponents(reg);
    reg.Add<Target>("Target");
    reg.Add<Holder>("Holder")
        .Field("_Speed", &Holder::speed)
        .Field("_Count", &Holder::count)
        .Field("_Offset", &Holder::offset)
        .Field("_Other", &Holder::other)
        .Field("_Target", &Holder::target)
        .Field("_OnHit", &Holder::onHit);
    // Base brings in Holder's field list, so the same "fields" text from Tree loads into either
    // type.
    reg.Add<HandHolder>("HandHolder").Base<Holder>();
}

// A root "R" with `n` children, each with a Target and a holder pointing at the previous child.
std::string Tree(int n, const char* holderType) {
    std::string children;
    for (int i = 0; i < n; ++i) {
        // The first child points at itself, as it has no predecessor; children 1 and 2 point at c0
        // and c1. Every reference therefore resolves inside the tree.
        const int prev = i == 0 ? 0 : i - 1;
        // Doubled braces are literal JSON braces to fmt, and single pairs take the arguments in
        // order. The leading one is the separator, empty for the first child so the array has no
        // stray comma.
        children += fmt::format(
            R"({}{{"name": "c{}", "transform": {{"position": [{}, 0, 1]}}, "components": [{{"type": "Target"}},
              {{"type": "{}", "fields": {{"_Speed": 8, "_Count": {}, "_Offset": [0, 1, 0],
               "_Other": {{"ref": "/R/c{}"}}, "_Target": {{"ref": "/R/c{}"}},
               "_OnHit": [{{"target": {{"ref": "/R/c{}"}}, "method": "Hit"}}]}}}}]}})",
            i ? ", " : "", i, i, holderType, i, prev, prev, prev);
    }
    return R"({"name": "R", "children": [)" + children + "]}";
}

void BM_ReadTemplate(benchmark::State& state) {
    Quiet quiet;
    World world;
    ComponentRegistry reg;
    Register(reg);
    // The text is built before the loop, so only parsing and object creation are timed, along with
    // releasing the template at the end of each iteration.
    const std::string text = Tree(int(state.range(0)), "Holder");
    SceneReader reader(reg);
    for (auto _ : state) {
        auto root = reader.ReadTemplate(text, "bench.prefab");
        benchmark::DoNotOptimize(root.get());
    }
    // Items are the children; the root is not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_ReadTemplate)->Arg(200);

// Shared by both variants so that only the holder type differs. The template is read once, outside
// the timed loop.
void Instantiate(benchmark::State& state, const char* holderType) {
    Quiet quiet;
    World world;
    ComponentRegistry reg;
    Register(reg);
    auto tmpl = SceneReader(reg).ReadTemplate(Tree(int(state.range(0)), holderType), "bench.prefab");
    for (auto _ : state) {
        GameObject* clone = GameObject::Instantiate(*tmpl);
        benchmark::DoNotOptimize(clone);
        // Cleanup is untimed, but it must happen in each iteration: the tick carries out the
        // destruction, so clones do not pile up in the world and slow later iterations.
        state.PauseTiming();
        Object::Destroy(clone);
        world.Tick(1.0 / 60);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_InstantiateDescribed(benchmark::State& state) {
    Instantiate(state, "Holder");
}
void BM_InstantiateHandWritten(benchmark::State& state) {
    Instantiate(state, "HandHolder");
}
BENCHMARK(BM_InstantiateDescribed)->Arg(50);
// Uses the same size as the described variant, so the two times can be compared directly.
BENCHMARK(BM_InstantiateHandWritten)->Arg(50);

struct Row {
    int32_t stageId;
    int32_t mapId;
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("stageId", &Row::stageId), JsonField("mapId", &Row::mapId));
    }
};
struct Table {
    std::vector<Row> _SerializeList;
    static constexpr auto JsonFields() { return JsonFieldList(JsonField("_SerializeList", &Table::_SerializeList)); }
};

void BM_StageTableRoundTrip(benchmark::State& state) {
    Table t{};
    // Stage ids run from 0 while map ids repeat every seven rows: row 8 is stage 8, map 1.
    for (int i = 0; i < state.range(0); ++i) t._SerializeList.push_back(Row{i, i % 7});
    const std::string text = WriteJsonRecord(t);
    for (auto _ : state) {
        // A fresh table per iteration, so rows from an earlier read cannot carry over into the
        // text written back.
        Table back{};
        benchmark::DoNotOptimize(ReadJsonRecord(text, back, "stage_data"));
        benchmark::DoNotOptimize(WriteJsonRecord(back));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StageTableRoundTrip)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
