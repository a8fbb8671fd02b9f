#pragma once
// GameStart: the values a run of the game starts from, handed to its world once (StartGame
// does it) and read from the current world by the code that needs them: the data folders, the
// first scene, the outside services and their credentials, the random seed and the stage.

#include "game/services/Credentials.h"
#include "platform/sdk/ServicePorts.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace Game {

struct GameStart {
    std::filesystem::path assetsRoot = "assets";
    // The writable data folder; unset keeps the default (environment, then XDG).
    std::optional<std::filesystem::path> dataDir;
    // The scene the program starts from; the boot adds "GameWorld" when it is another one.
    std::string firstScene = "GameWorld";
    // The outside services' ports (not owned; their owner goes before the world, and the world
    // forgets them as it begins to shut down) and their credentials.
    platform::ServicePorts services;
    Credentials credentials;
    // The random seed; unset keeps the game's own rule (the current millisecond).
    std::optional<int> randomSeed;
    // The stage the run-game manager builds; unset keeps stage 0.
    std::optional<int> stageId;
    // Plays the stages in the order of the stage table for this run, whatever the game
    // definitions say (testers' and players' skillet --progression).
    bool progression = false;

    // The current world's record; a default one without a world or before one was handed over.
    static const GameStart& Current();
    // The record `world` keeps, to be filled before the game starts on it.
    static GameStart& Of(engine::World& world);
};

}  // namespace Game
