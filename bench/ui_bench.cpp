// UI: laying out a 600-character Japanese rich text with 4 links (real glyph metrics, glyphs
// cached as after the first frame), the event system's hit test over 200 elements, and a whole
// frame of an unchanged UI (refresh, pointer processing, draw list), with its allocations, and
// of one whose tree changed.

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"

namespace {

using namespace engine;

// About 600 characters of Japanese with 4 links.
std::string PolicyText() {
    const std::string sentence =
        "この度はアプリをご利用いただき誠にありがとうございます。安心して遊んでいただけるよう、";
    std::string text;
    const char* links[] = {"https://skillet-run.example/terms", "https://skillet-run.example/privacy",
                           "https://skillet-run.example/contact", "https://skillet-run.example/ads"};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k) text += sentence;
        text += std::string("<link=\"") + links[i] +
                "\"><color=#2F6FEB><u>こちらのページ</u></color></link>をご確認ください。";
    }
    return text;
}

struct UiWorld {
    UiWorld() {
        Log::SetConsoleEnabled(false);
        Assets::SetRoot(std::string(SKILLET_SOURCE_DIR) + "/assets");
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    ~UiWorld() { Log::SetConsoleEnabled(true); }
    platform::HeadlessPlatform headless{platform::HeadlessSettings{.workerThreads = 0}};
    World world{headless.Ports()};
    GameObject* canvas = nullptr;
};

void BM_RichTextLayout(benchmark::State& state) {
    UiWorld ui;
    GameObject* go = ui.canvas->CreateChild("Text");
    go->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {560, 900});
    auto* label = go->AddComponent<RichTextLabel>();
    label->SetFontSize(28);
    label->SetText(PolicyText());
    label->Layout({560, 900});  // loads the font and fills the glyph cache
    state.counters["chars"] = double(label->styled().codePoints.size());
    state.counters["links"] = double(label->linkCount());
    float width = 560.0f;
    for (auto _ : state) {
        // A new width each time forces a whole parse and layout.
        width = width == 560.0f ? 561.0f : 560.0f;
        benchmark::DoNotOptimize(label->Layout({width, 900}).glyphs().data());
    }
}
BENCHMARK(BM_RichTextLayout)->Unit(benchmark::kMicrosecond);

void BuildButtons(UiWorld& ui, int n) {
    for (int i = 0; i < n; ++i) {
        GameObject* go = ui.canvas->CreateChild("Button");
        go->AddComponent<RectTransform>()->SetFixed({0, 0}, {60, 40},
                                                    {40.0f + float(i % 10) * 64.0f, 40.0f + float(i / 10) * 60.0f});
        go->AddComponent<Image>();
        go->AddComponent<Button>();
    }
}

void BM_HitTest200(benchmark::State& state) {
    UiWorld ui;
    BuildButtons(ui, 200);
    ui.world.Tick(1.0 / 60.0);
    UiSystem& system = ui.world.GetSystem<UiSystem>();
    system.Refresh();
    // The worst case: a point that misses every element, so all 200 are tested.
    const glm::vec2 miss{715.0f, 1275.0f};
    for (auto _ : state) benchmark::DoNotOptimize(system.HitTest(miss));
    state.counters["elements"] = double(system.elements().size());
}
BENCHMARK(BM_HitTest200);

void BM_UnchangedUiFrame(benchmark::State& state) {
    UiWorld ui;
    BuildButtons(ui, 200);
    GameObject* go = ui.canvas->CreateChild("Text");
    go->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {560, 900});
    go->AddComponent<RichTextLabel>()->SetText(PolicyText());
    for (int i = 0; i < 3; ++i) ui.world.Tick(1.0 / 60.0);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) ui.world.Tick(1.0 / 60.0);
    state.counters["allocs/frame"] = double(g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_UnchangedUiFrame)->Unit(benchmark::kMicrosecond);

// The same UI with one element moved to another parent each frame: the frame reads the trees
// afresh (what a frame costs when the UI's structure changes).
void BM_UiFrameAfterTreeChange(benchmark::State& state) {
    UiWorld ui;
    BuildButtons(ui, 200);
    GameObject* go = ui.canvas->CreateChild("Text");
    go->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {560, 900});
    go->AddComponent<RichTextLabel>()->SetText(PolicyText());
    GameObject* moved = ui.canvas->GetChild(0);
    GameObject* other = ui.canvas->GetChild(1);
    for (int i = 0; i < 3; ++i) ui.world.Tick(1.0 / 60.0);
    bool inside = false;
    for (auto _ : state) {
        moved->SetParent(inside ? ui.canvas : other, false);
        inside = !inside;
        ui.world.Tick(1.0 / 60.0);
    }
}
BENCHMARK(BM_UiFrameAfterTreeChange)->Unit(benchmark::kMicrosecond);

// The baseline: a frame of the same world with no UI.
void BM_EmptyFrame(benchmark::State& state) {
    UiWorld ui;
    for (int i = 0; i < 3; ++i) ui.world.Tick(1.0 / 60.0);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) ui.world.Tick(1.0 / 60.0);
    state.counters["allocs/frame"] = double(g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
