#pragma once
// A test world with every component type, the shipped asset catalogue and scene data read from
// text, for the gameplay units. Zones are plain tagged trigger boxes; a test calls a
// behaviour's trigger hook with them directly, or lets the physics deliver it.

#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneReader.h"
#include "engine/physics/Collider.h"
#include "game/GameSetup.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace playtest {

class PlayTest : public test::WorldTest {
protected:
    PlayTest() : registry(SharedRegistry()) {
        engine::Assets::SetRoot(std::string(SKILLET_SOURCE_DIR) + "/assets");
        engine::RegisterAnimatorControllerAssetType();
        engine::InstallSceneAssets(world, registry);
        effects = Spawn("Prefabs/EffectManager.prefab");
    }

    // Reads scene text into the active scene; returns the first root it made.
    engine::GameObject* Read(const std::string& text) {
        const size_t before = world.ActiveScene().IsValid() ? world.ActiveScene().RootObjects().size() : 0;
        engine::World& w = world;
        engine::SceneReader(registry, [&w](const std::string& a) {
            return engine::ResolveReferencedTemplate(w, a);
        }).ReadScene(text, "Test.scene");
        const auto roots = world.ActiveScene().RootObjects();
        return roots.size() > before ? roots[before] : nullptr;
    }
    // An instance of a shipped template as a root of the scene.
    engine::GameObject* Spawn(const std::string& address, const std::string& name = "") {
        std::string object = R"({"instance": {"asset": ")" + address + R"("})";
        if (!name.empty()) object += R"(, "name": ")" + name + R"(")";
        return Read(R"({"objects": [)" + object + "}]}");
    }
    // A trigger box with a tag, to hand to trigger hooks.
    engine::Collider& Zone(const std::string& tag, glm::vec3 pos = glm::vec3(100, 0, 0)) {
        engine::GameObject* go = engine::GameObject::Create(tag + "Zone");
        go->SetTag(tag);
        go->transform().SetPosition(pos);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        return *box;
    }
    std::vector<std::string> Errors() { return log.Sink().Lines(engine::LogLevel::Error); }
    std::vector<std::string> Infos() { return log.Sink().Lines(engine::LogLevel::Info); }

    // One registry for every test: it must outlive each test's world.
    static engine::ComponentRegistry& SharedRegistry() {
        static engine::ComponentRegistry shared;
        static const bool filled = (Game::RegisterAllComponents(shared), true);
        (void)filled;
        return shared;
    }

    engine::ComponentRegistry& registry;
    engine::GameObject* effects = nullptr;  // the shipped EffectManager
};

}  // namespace playtest
