#include "game/services/ServiceComponents.h"

#include "engine/core/Methods.h"
#include "engine/data/ComponentRegistry.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"

namespace Game {

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
    // The SDK key is not a scene-data field: it comes from the credentials file.
    registry.Add<AppLovinMaxController>("AppLovinMaxController")
        .Field("_InterstitialAdUnitId_IOS", &AppLovinMaxController::_InterstitialAdUnitId_IOS)
        .Field("_BannerAdUnitId_IOS", &AppLovinMaxController::_BannerAdUnitId_IOS)
        .Field("_InterstitialAdUnitId_ANDROID", &AppLovinMaxController::_InterstitialAdUnitId_ANDROID)
        .Field("_BannerAdUnitId_ANDROID", &AppLovinMaxController::_BannerAdUnitId_ANDROID);
    registry.Add<FirebaseController>("FirebaseController");
    registry.Add<AdjustController>("AdjustController");
    // Methods by name live in one process-wide table: registered once however many registries are made.
    static const bool methods = [] {
        engine::Methods::Register<AppLovinMaxController>("LoadInterstitial", &AppLovinMaxController::LoadInterstitial);
        engine::Methods::Register<AppLovinMaxController>("ToggleBannerVisibility",
                                                         &AppLovinMaxController::ToggleBannerVisibility);
        engine::Methods::Register<AppLovinMaxController>("ShowMediationDebugger",
                                                         &AppLovinMaxController::ShowMediationDebugger);
        return true;
    }();
    (void)methods;
}

}  // namespace Game
