#pragma once
// Prefixes: GDS = read-only data shipped with the game; GDD = the player's writable save data.
//
// GameDataUtility: the registry of the game's data objects for the whole run: the stage table,
// the user's consent record and the values the boot hands on (TempGameData). The boot runs
// CreateGDSInstance() to its end, then CreateGDDInstance(); each makes fresh builders, loads
// them and ends once none of them runs (a failed load has logged its line and ends too).
// Save data whose last save failed is written again every few seconds, when the app goes to the
// background and when it quits (see GDDBuilder::SaveIfUnsaved). The registry belongs to the
// current world (a world service that goes with it); without a world there are no data objects.
// Main thread only.

#include "engine/core/Application.h"
#include "engine/core/Routine.h"
#include "game/data/GDDUserData.h"
#include "game/data/GDSStageData.h"
#include "game/data/TempGameData.h"

#include <memory>

namespace Game {

class GameDataUtility {
public:
    GameDataUtility() = delete;

    // Null before CreateGDSInstance() / CreateGDDInstance() ran.
    static GDSStageData* GetStageData();
    static GDDUserData* GetUserData();
    // A std::logic_error without a current world.
    static TempGameData& GetTempGameData();

    // Stepped routines (not started): create and load every read-only / save-data builder.
    static engine::Routine CreateGDSInstance();
    static engine::Routine CreateGDDInstance();

    // Drops the builders (waiting for a running save), as the end of the world does.
    static void Release();

    // Seconds between two tries of a save that failed.
    static constexpr double kSaveRetrySeconds = 5.0;

private:
    // Tries the builder's failed save again every few seconds; ends once the builder is gone.
    static engine::Routine KeepSaved(std::weak_ptr<GDDBuilder> builder);
    static void OnAppEvent(engine::AppEvent event);
};

}  // namespace Game
