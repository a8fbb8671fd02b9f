#pragma once
// AdPacing: whether the goal of a stage may offer an interstitial, by two remote values:
//
//   "interstitial_first_stage"       the first stage number whose goal may show one
//   "interstitial_interval_seconds"  the least unscaled game time since the last one closed
//
// A key that is absent (or 0, or not a number) sets no limit. A goal that falls inside either
// limit goes on to the next stage as a goal without a ready ad does, with one line and the
// analytics event "ad_skipped_for_pacing" (parameters "stage" and "reason": "first_stage" or
// "interval"). The last close is remembered by the world, across reloads of the main game.

#include <cstdint>
#include <optional>

namespace Game {

class AdPacing {
public:
    static constexpr const char* kFirstStageKey = "interstitial_first_stage";
    static constexpr const char* kIntervalKey = "interstitial_interval_seconds";
    static constexpr const char* kSkippedEvent = "ad_skipped_for_pacing";

    AdPacing() = delete;

    struct Rule {
        int64_t firstStage = 0;
        double intervalSeconds = 0.0;
    };
    enum class Skip { None, BeforeFirstStage, TooSoon };

    // The remote values now (no limits without the analytics controller or its service).
    static Rule RemoteRule();
    // The verdict on the goal of stage `stageNumber` at the unscaled time `nowTicks` (engine
    // ticks), the last interstitial having closed at `lastClosedTicks` (none: none has).
    static Skip Judge(const Rule& rule, int32_t stageNumber, int64_t nowTicks, std::optional<int64_t> lastClosedTicks);

    // At a goal: true when an interstitial may be offered; otherwise the line and the event.
    static bool AllowsInterstitial(int32_t stageNumber);
    // Notes that an interstitial closed now.
    static void InterstitialClosed();
    static std::optional<int64_t> LastClosedTicks();
};

}  // namespace Game
