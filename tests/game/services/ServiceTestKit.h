#pragma once
// A world with the local service stand-ins handed to the game's service registry and the three
// service controllers on one object, for the controller tests.

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"
#include "game/services/ServiceComponents.h"
#include "game/services/ServiceRegistry.h"
#include "platform/sdk/local/LocalServices.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace services_test {

namespace fs = std::filesystem;

class ServiceWorldTest : public test::WorldTest {
protected:
    ServiceWorldTest() { Game::RegisterServiceComponents(registry); }  // also the methods called by name

    // SetUp and TearDown may run again inside a test, for a table of cases in one world.
    void SetUp() override {
        tmp.Clear();
        tmp.Write("assets/Services/remote_config.json",
                  R"({"big": 4294967297, "negative": -1, "ratio": 0.5, "flag": true, "name": "pan"})");
    }
    void TearDown() override {
        if (holder) engine::Object::Destroy(holder.Get());
        Tick();
        log.Clear();
        services.reset();
    }

    // Makes the stand-ins and the controllers; `units` false leaves both ad unit ids empty.
    void Start(platform::ServiceSettings settings = {}, bool units = true) {
        services = std::make_unique<platform::LocalServices>(
            world, platform::LocalServicesOptions{settings, dir / "data", dir / "assets"});
        Game::Credentials credentials;
        credentials.maxSdkKey = Game::Secret("sdk-key-secret");
        credentials.adjustAppToken = Game::Secret("app-token-secret");
        Game::ServiceRegistry::Set(services->Ports(), credentials);
        engine::GameObject* go = engine::GameObject::Create("Services");
        holder = go;
        ads = go->AddComponent<Game::AppLovinMaxController>();
        if (units) ads->SetAndroidAdUnitIds("inter-unit", "banner-unit");
        firebase = go->AddComponent<Game::FirebaseController>();
        adjust = go->AddComponent<Game::AdjustController>();
    }

    // Ticks `seconds` of 1/60 s frames.
    void Seconds(double seconds) { Tick(int(seconds * 60.0 + 0.5)); }

    engine::ComponentRegistry registry;
    const test::TempFolder tmp{"svc"};
    const fs::path dir = tmp.path();
    std::unique_ptr<platform::LocalServices> services;
    engine::Ref<engine::GameObject> holder;
    Game::AppLovinMaxController* ads = nullptr;
    Game::FirebaseController* firebase = nullptr;
    Game::AdjustController* adjust = nullptr;
};

}  // namespace services_test
