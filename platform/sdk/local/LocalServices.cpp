#include "platform/sdk/local/LocalServices.h"

#include "engine/core/World.h"

#include <nlohmann/json.hpp>

namespace platform {

LocalServices::LocalServices(engine::World& world, LocalServicesOptions options)
    : clock(world.GetSystem<ServiceClockSystem>().clock()),
      ads(clock, calls, options.settings.ads, options.settings.seed),
      analytics(clock, calls, options.settings.analytics, world.platform().files, options.dataDir, options.assetsRoot,
                options.settings.seed),
      attribution(clock, calls, options.settings.attribution, world.platform().files, options.dataDir,
                  options.settings.seed) {}

// settings.seed is not passed on; the seed given at construction stays in force.
void LocalServices::ApplySettings(const ServiceSettings& settings) {
    ads.SetSettings(settings.ads);
    analytics.SetSettings(settings.analytics);
    attribution.SetSettings(settings.attribution);
}

nlohmann::json LocalServices::DumpJson() const {
    return {
        {"calls", calls.ToJson()},
        {"ads",
         {{"initialized", ads.IsInitialized()},
          {"doNotSell", ads.DoNotSell()},
          {"showingInterstitial", ads.IsShowingInterstitial()},
          {"bannerVisible", ads.IsBannerVisible()}}},
        {"analytics",
         {{"collectionEnabled", analytics.IsCollectionEnabled()}, {"uploadedEvents", analytics.UploadedEventCount()}}},
        {"attribution",
         {{"started", attribution.IsStarted()},
          {"enabled", attribution.IsEnabled()},
          {"forgotten", attribution.IsForgotten()}}},
    };
}

}  // namespace platform
