/*
 * Decides at a goal whether an interstitial may be offered. AllowsInterstitial gathers the remote
 * rule, the current time and the last close, and leaves the verdict to Judge, which works from its
 * arguments alone. InterstitialClosed stores the time that later verdicts measure from, on the
 * same unscaled clock.
 */
#include "game/flow/AdPacing.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/services/FirebaseController.h"

#include <fmt/format.h>

namespace Game {
namespace {

struct LastInterstitial final : engine::WorldService {
    // Empty until the first close, so the interval can't hold back the first interstitial of a
    // world.
    std::optional<int64_t> closedTicks;
};

}  // namespace

AdPacing::Rule AdPacing::RemoteRule() {
    const FirebaseController* firebase = FirebaseController::Instance();
    if (!firebase) return {};
    return Rule{.firstStage = firebase->GetRemoteConfigLong(kFirstStageKey),
                .intervalSeconds = firebase->GetRemoteConfigDouble(kIntervalKey)};
}

AdPacing::Skip AdPacing::Judge(const Rule& rule, int32_t stageNumber, int64_t nowTicks,
                               std::optional<int64_t> lastClosedTicks) {
    // A limit of 0 or below is off. With firstStage 4, stage 3 is skipped and stage 4 passes.
    if (rule.firstStage > 0 && stageNumber < rule.firstStage) return Skip::BeforeFirstStage;
    // Strictly less: with an interval of 30 s, 29 s is too soon and 30 s passes. The stage limit
    // is tested first, so it gives the reason when both apply.
    if (rule.intervalSeconds > 0.0 && lastClosedTicks &&
        nowTicks - *lastClosedTicks < engine::Time::ToTicks(rule.intervalSeconds))
        return Skip::TooSoon;
    return Skip::None;
}

bool AdPacing::AllowsInterstitial(int32_t stageNumber) {
    const Rule rule = RemoteRule();
    const int64_t now = engine::Time::unscaledTicks();
    const std::optional<int64_t> closed = LastClosedTicks();
    const Skip skip = Judge(rule, stageNumber, now, closed);
    if (skip == Skip::None) return true;
    const char* reason = nullptr;
    if (skip == Skip::BeforeFirstStage) {
        reason = "first_stage";
        engine::Log::Info("[AdPacing] goal of stage {0}: interstitials from stage {1}; next stage without one",
                          stageNumber, rule.firstStage);
    } else {
        // TooSoon comes only with a last close, so closed has a value to dereference below.
        reason = "interval";
        engine::Log::Info(
            "[AdPacing] goal of stage {0}: {1} s since the last interstitial closed, less than {2}; next stage "
            "without one",
            stageNumber, fmt::format("{:.2f}", engine::Time::ToSeconds(now - *closed)), rule.intervalSeconds);
    }
    if (FirebaseController* firebase = FirebaseController::Instance())
        firebase->OutLog(kSkippedEvent, {{"stage", int64_t(stageNumber)}, {"reason", std::string(reason)}});
    return false;
}

void AdPacing::InterstitialClosed() {
    if (LastInterstitial* last = engine::World::CurrentService<LastInterstitial>())
        last->closedTicks = engine::Time::unscaledTicks();
}

std::optional<int64_t> AdPacing::LastClosedTicks() {
    const engine::World* world = engine::World::Current();
    const LastInterstitial* last = world ? world->FindService<LastInterstitial>() : nullptr;
    return last ? last->closedTicks : std::nullopt;
}

}  // namespace Game
