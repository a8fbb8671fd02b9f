#pragma once
// A stage built from the real assets and played headless, without the main game scene: a
// persistent "Effects" scene with the game's EffectManager and a "StageRun" scene holding the
// run-game object (RunGameManager, StageManager, StageBuilder) as the MainGame scene does. The
// stage table comes from assets/Data; row 0 is pointed at the map asked for. Shared by the
// gameplay tests and the stage benchmark, so it uses no test framework.
//
//   test::StageRun run(2);
//   run.Build();                 // ticks until the build has ended
//   run.input.Press(0, {360, 200});
//   run.TickSeconds(10);

#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scenes.h"
#include "engine/core/ScriptedInput.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneReader.h"
#include "game/GameSetup.h"
#include "game/data/GameDataUtility.h"
#include "game/play/Cap.h"
#include "game/play/Player.h"
#include "game/play/Popcorn.h"
#include "game/run/RunGameManager.h"
#include "platform/headless/HeadlessPlatform.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#ifndef SKILLET_SOURCE_DIR
#error "StageRun needs SKILLET_SOURCE_DIR, the repository folder"
#endif

namespace test {

struct StageRunOptions {
    uint32_t seed = 1;
    std::string assetsRoot = std::string(SKILLET_SOURCE_DIR) + "/assets";  // the asset catalogue
    bool render = true;  // false: no render backend, so frames collect nothing to draw
};

class StageRun {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr const char* kRunScene = R"({"objects": [
      {"name": "RunGame", "components": [{"type": "RunGameManager"}],
       "children": [{"name": "StageManager", "components": [
         {"type": "StageBuilder"},
         {"type": "StageManager",
          "fields": {"_StageBuilder": {"ref": "/RunGame/StageManager", "component": "StageBuilder"}}}]}]}]})";
    static constexpr const char* kEffectsScene =
        R"({"objects": [{"instance": {"asset": "Prefabs/EffectManager.prefab"}}]})";

    explicit StageRun(int mapId, const StageRunOptions& options = {}) : m_mapId(mapId) {
        Game::RegisterAllComponents(registry);
        engine::Platform ports = headless.Ports();
        if (!options.render) ports.render = nullptr;
        world = std::make_unique<engine::World>(ports);
        engine::Random::InitState(options.seed);
        engine::Assets::SetRoot(options.assetsRoot);
        engine::RegisterAnimatorControllerAssetType();
        engine::InstallSceneAssets(*world, registry);
        world->RegisterSceneBuilder("Effects", [this](engine::Scene) { Read(kEffectsScene, "Effects"); });
        world->RegisterSceneBuilder("StageRun", [this](engine::Scene) { Read(kRunScene, "StageRun"); });
        LoadStageTable();
        world->LoadScene("Effects");
        Tick();
    }
    ~StageRun() = default;
    StageRun(const StageRun&) = delete;
    StageRun& operator=(const StageRun&) = delete;

    // Loads the run scene (unloading an earlier one first) and builds the stage; false when the
    // build did not end within 10 s of frames.
    bool Build() {
        if (world->GetSceneByName("StageRun").IsValid()) {
            world->UnloadScene("StageRun");
            Tick();
        }
        engine::Scene scene = world->LoadScene("StageRun");
        Tick();
        world->SetActiveScene(scene);
        manager = engine::Scenes::FindActiveBehaviour<RunGame::RunGameManager>();
        if (!manager) return false;
        manager->Initialize();
        manager->BuildGame();
        for (int i = 0; i < 600 && manager->IsBuilding(); ++i) Tick();
        return !manager->IsBuilding();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    void TickSeconds(double seconds) { Tick(int(seconds * 60.0 + 0.5)); }
    // Ticks until `done` holds; false after `maxFrames`.
    template <typename F>
    bool TickUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }

    // A hash of what a run leaves: the runner, every chain entry's place and its piece's state,
    // flavour and flags, the live objects and the frame count.
    uint64_t StateHash() const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        };
        auto mixVec = [&mix](const glm::vec3& v) { mix(&v, sizeof v); };
        const uint64_t frames = engine::Time::frameCount();
        const size_t live = world->LiveObjectCount();
        mix(&frames, sizeof frames);
        mix(&live, sizeof live);
        const Game::Player* p = player();
        if (!p) return h;
        mixVec(p->transform().position());
        const int flags[] = {p->isStart(), p->isGoal(), p->isFinish(), p->firePopcornNum(), p->popcornNum()};
        mix(flags, sizeof flags);
        for (const auto& entry : p->CapList()) {
            if (!entry) continue;
            mixVec(entry->transform().position());
            mixVec(entry->transform().localScale());
            const auto* cap = entry->GetComponent<Game::Cap>();
            const Game::Popcorn* piece = cap ? cap->GetPopcorn() : nullptr;
            if (!piece) continue;
            mixVec(piece->transform().position());
            const int state[] = {piece->state(),  piece->flavor(), piece->isCap(),
                                 piece->isFire(), piece->isGoal(), piece->gameObject().activeSelf()};
            mix(state, sizeof state);
        }
        return h;
    }

    RunGame::Stage* stage() const { return manager ? manager->GetStage() : nullptr; }
    Game::Player* player() const { return stage() ? stage()->GetPlayer() : nullptr; }
    engine::GameObject* map() const {
        return manager && manager->StageMgr() ? manager->StageMgr()->StageObj() : nullptr;
    }

    engine::ComponentRegistry registry;
    platform::HeadlessPlatform headless;
    engine::ScriptedInput& input = headless.input;
    std::unique_ptr<engine::World> world;
    RunGame::RunGameManager* manager = nullptr;

private:
    void Read(const char* text, const char* name) {
        engine::World& w = *world;
        engine::SceneReader(registry, [&w](const std::string& a) {
            return engine::ResolveReferencedTemplate(w, a);
        }).ReadScene(text, name);
    }

    // The shipped table, with stage 0 pointed at the map of this run.
    void LoadStageTable() {
        auto ended = std::make_shared<bool>(false);
        engine::Routines::Run(Game::GameDataUtility::CreateGDSInstance(), [ended] { *ended = true; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!*ended && std::chrono::steady_clock::now() < until) {
            Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (Game::GDSStageData* table = Game::GameDataUtility::GetStageData())
            if (Game::StageDataInfo* row = table->SearchDataInfo(0)) row->mapId = m_mapId;
    }

    int m_mapId;
};

}  // namespace test
