#include "game/services/TrackingOptOut.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/data/GameDataUtility.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"

#include <memory>
#include <vector>

namespace Game {
namespace {

// The pending save of a world and the callbacks it will run.
struct PendingOptOut final : engine::WorldService {
    engine::RoutineHandle save;
    std::shared_ptr<std::vector<std::function<void()>>> callbacks;
};

}  // namespace

bool TrackingOptOut::IsSavePending() {
    const PendingOptOut* pending = engine::World::CurrentService<PendingOptOut>();
    return pending && pending->save.IsRunning();
}

engine::Routine TrackingOptOut::SaveWhenFree(std::shared_ptr<Callbacks> callbacks) {
    bool reported = false;
    const engine::NextFrame nextFrame;
    GDDUserData* saving = nullptr;  // the builder the first try went to
    uint64_t before = 0;            // its saves before that try
    for (;;) {
        GDDUserData* user = GameDataUtility::GetUserData();
        if (!user) co_return;  // the registry went with the world
        while (user->IsRunning()) {
            co_await nextFrame;
            user = GameDataUtility::GetUserData();
            if (!user) co_return;
        }
        if (user != saving) {
            saving = user;
            before = user->SavedCount();
            user->Save();
        } else {
            // The failed save left the record unsaved: a retry logs no line per try, one when it
            // goes through. Any save after the first try (the registry's retries too) stores it.
            user->SaveIfUnsaved(false);
        }
        while (user->IsRunning()) {
            co_await nextFrame;
            user = GameDataUtility::GetUserData();
            if (!user) co_return;
        }
        if (user == saving && user->SavedCount() > before) break;
        if (!reported) {
            engine::Log::Error("[TrackingOptOut] the opt-out could not be saved; trying again every {0} s",
                               TrackingOptOut::kRetryInterval);
            reported = true;
        }
        const engine::Seconds wait(TrackingOptOut::kRetryInterval);
        co_await wait;
    }
    // The opt-out is stored; a later Apply starts a save of its own.
    if (PendingOptOut* pending = engine::World::CurrentService<PendingOptOut>()) pending->callbacks.reset();
    for (const auto& cb : *callbacks)
        if (cb) cb();
}

void TrackingOptOut::Apply(std::function<void()> onStored) {
    GDDUserData* user = GameDataUtility::GetUserData();
    if (!user) {
        engine::Log::Error("[TrackingOptOut] no user data; the opt-out cannot be stored");
        return;
    }
    user->SetTrackingEnable(false);
    user->SetDoNotSellMyInformation(true);
    PendingOptOut* pending = engine::World::CurrentService<PendingOptOut>();
    if (pending && IsSavePending()) {
        pending->callbacks->push_back(std::move(onStored));
    } else if (pending) {
        pending->callbacks = std::make_shared<Callbacks>(Callbacks{std::move(onStored)});
        pending->save = engine::Routines::Run(SaveWhenFree(pending->callbacks));
    }
    TellServices();
}

void TrackingOptOut::TellServices() {
    // Each controller is looked up on its own, so a missing one costs a warning and the others are
    // still told.
    if (AppLovinMaxController* ads = AppLovinMaxController::Instance()) {
        ads->SetDoNotSell(true);
    } else {
        engine::Log::Warn("[TrackingOptOut] no AppLovinMaxController: the ads do not hear of the opt-out");
    }
    if (AdjustController* adjust = AdjustController::Instance()) {
        adjust->GDPR_ForgetMe();
        adjust->SetAdjustEnable(false);
    } else {
        engine::Log::Warn("[TrackingOptOut] no AdjustController: attribution does not hear of the opt-out");
    }
    if (FirebaseController* firebase = FirebaseController::Instance()) {
        firebase->SetAnalyticsCollectionEnable(false);
    } else {
        engine::Log::Warn("[TrackingOptOut] no FirebaseController: analytics do not hear of the opt-out");
    }
}

}  // namespace Game
