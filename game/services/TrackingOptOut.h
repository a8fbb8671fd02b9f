#pragma once
// TrackingOptOut: the user's opt-out of tracking and of the sale of personal information, for
// good. Apply() changes the user data at once and stores it as soon as the save file is free (a
// save or load that still runs is waited for, a failed save is tried again), then tells every
// service: the ads' do-not-sell flag, attribution forgets the device and is disabled (started or
// not), analytics collection goes off at once. The save runs apart from any scene object, so a
// scene change cannot lose it; it belongs to the current world.

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace Game {

class TrackingOptOut {
public:
    // Seconds between tries of a save that failed.
    static constexpr double kRetryInterval = 2.0;

    // `onStored` runs once the opt-out is in the save file (it must check that what it touches
    // still exists). A second call while a save is pending adds nothing but its callback.
    static void Apply(std::function<void()> onStored);
    static bool IsSavePending();

private:
    using Callbacks = std::vector<std::function<void()>>;
    static engine::Routine SaveWhenFree(std::shared_ptr<Callbacks> callbacks);
    static void TellServices();
};

}  // namespace Game
