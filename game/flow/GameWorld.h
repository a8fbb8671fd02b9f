#pragma once
// GameWorld: the boot behaviour of the persistent scene "GameWorld". It waits for its scene,
// applies the game definitions, hands the scene configurations to the scene manager, loads the
// stage table and the save data, waits for the sound manager and changes to "Preload".
// Started from another scene, it adds "GameWorld" beside it, makes "GameWorld" the active scene
// once loaded and unloads the start scene just before the change, which loads its scenes anew.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "framework/SceneConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace Game {

class GameWorld : public engine::Behaviour {
public:
    GameWorld();

    // Start-up hook, run before the first scene's behaviours are created: adds "GameWorld"
    // beside the first scene when the program was started from another scene.
    static void FastSetup();

    static const std::string& GameWorldSceneName();

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<GameWorld>(); }

protected:
    void Awake() override;

private:
    engine::Routine SetupCoroutine();
    static engine::Routine WaitInitializeGameWorld();
    static engine::Routine PreloadSound();
    static engine::Routine UnloadStartScenes();
    static void InitializeSystem();

    // The current world's scenes loaded beside an added "GameWorld" at start-up, outside the
    // scene manager.
    static std::vector<std::string>& StartScenes();

    std::vector<TavikLib::SceneConfig> SceneConfig;
};

}  // namespace Game
