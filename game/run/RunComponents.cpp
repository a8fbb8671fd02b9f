/*
 * Binds the type and field names used in scene data to the run's classes. A string renamed here no
 * longer matches that data; friendship gives access to the private references.
 */
#include "game/run/RunComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/play/Player.h"
#include "game/run/RunGameManager.h"
#include "game/run/Stage.h"
#include "game/run/StageBuilder.h"
#include "game/run/StageManager.h"

namespace RunGame {

void RegisterRunComponents(engine::ComponentRegistry& registry) {
    registry.Add<RunGameManager>("RunGameManager");
    registry.Add<StageManager>("StageManager").Field("_StageBuilder", &StageManager::m_stageBuilder);
    registry.Add<StageBuilder>("StageBuilder");
    registry.Add<Stage>("Stage").Field("_Player", &Stage::m_player);
}

}  // namespace RunGame
