/*
 * Holds the player's counts in a service of the current world. A change copies the whole record
 * from Get, alters the copy, puts it back with Set and then saves, so the file is written from the
 * new values.
 */
#include "game/data/Progress.h"

#include "engine/core/World.h"
#include "game/data/ProgressFile.h"

#include <limits>

namespace Game {
namespace {

struct WorldProgress final : engine::WorldService {
    ProgressInfo info;
};

}  // namespace

const ProgressInfo& Progress::Get() {
    static const ProgressInfo kNoWorld;
    const engine::World* world = engine::World::Current();
    const WorldProgress* progress = world ? world->FindService<WorldProgress>() : nullptr;
    return progress ? progress->info : kNoWorld;
}

void Progress::Set(const ProgressInfo& info) {
    if (WorldProgress* progress = engine::World::CurrentService<WorldProgress>()) progress->info = info;
}

int32_t Progress::StageNumber() {
    const int32_t finished = StagesFinished();
    // At 2147483647 stages finished the number stays there, since adding 1 would overflow.
    return finished == std::numeric_limits<int32_t>::max() ? finished : finished + 1;
}

std::optional<int32_t> Progress::Best(int32_t stageId) {
    const auto& bests = Get().bests;
    const auto it = bests.find(stageId);
    if (it == bests.end()) return std::nullopt;
    return it->second;
}

bool Progress::Record(int32_t stageId, int32_t score) {
    const std::optional<int32_t> best = Best(stageId);
    // An equal score is no new best: with 1250 stored, 1250 returns false and 1251 is saved.
    if (best && *best >= score) return false;
    ProgressInfo info = Get();
    info.bests[stageId] = score;
    Set(info);
    ProgressFile::Save();
    return true;
}

void Progress::StageFinished() {
    ProgressInfo info = Get();
    if (info.stagesFinished < std::numeric_limits<int32_t>::max()) ++info.stagesFinished;
    Set(info);
    ProgressFile::Save();
}

}  // namespace Game
