#include "game/play/EffectUtility.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/EffectManager.h"

#include <set>
#include <string>
#include <utility>

namespace Game {
namespace {

// The effects of a world reported missing, by manager id (0: no manager).
struct ReportedEffects final : engine::WorldService {
    std::set<std::pair<uint64_t, std::string>, std::less<>> seen;
};

}  // namespace

engine::GameObject* EffectUtility::PlayConfetti() {
    return PlayOrReport("Confetti2D", glm::vec3(0.0f), "EffectUtility.PlayConfetti");
}

engine::GameObject* EffectUtility::PlayOrReport(std::string_view name, const glm::vec3& pos, std::string_view user) {
    TavikLib::EffectManager* manager = TavikLib::EffectManager::Instance();
    if (manager)
        if (engine::GameObject* effect = manager->Play(name, pos)) return effect;
    // One line per manager (or world without one) and name: thirty cups share one report.
    ReportedEffects* reported = engine::World::CurrentService<ReportedEffects>();
    const uint64_t key = manager ? manager->InstanceId() : 0;
    if (reported && !reported->seen.emplace(key, std::string(name)).second) return nullptr;
    if (manager) {
        engine::Log::Error("[EffectManager] effect '{0}' is not registered: {1} plays nothing", name, user);
    } else {
        engine::Log::Error("[EffectManager] no EffectManager is loaded: {1} plays no '{0}'", name, user);
    }
    return nullptr;
}

}  // namespace Game
