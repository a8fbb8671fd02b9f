#pragma once
// LocalServices: the three local service stand-ins of one world, their shared clock and call
// record. The app makes one after its world and hands Ports() to the game's set-up; it must be
// destroyed before the world. The stand-ins read and write their files through the world's file
// port.
//
//   platform::LocalServices services(world, {.settings = platform::ServiceSettings::Load(file),
//                                            .dataDir = dataDir, .assetsRoot = assets});
//   setup.services = services.Ports();

#include "platform/sdk/ServicePorts.h"
#include "platform/sdk/local/CallRecorder.h"
#include "platform/sdk/local/LocalAdMediation.h"
#include "platform/sdk/local/LocalAnalytics.h"
#include "platform/sdk/local/LocalAttribution.h"
#include "platform/sdk/local/ServiceSettings.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>

namespace engine {
class World;
}

namespace platform {

struct LocalServicesOptions {
    ServiceSettings settings;
    std::filesystem::path dataDir;     // writable data folder; empty: the stand-ins write nothing
    std::filesystem::path assetsRoot;  // the asset catalogue (remote values)
};

class LocalServices {
public:
    LocalServices(engine::World& world, LocalServicesOptions options);

    ServicePorts Ports() { return ServicePorts{&ads, &analytics, &attribution}; }
    // Applies new fault settings to every stand-in (for soak runs).
    void ApplySettings(const ServiceSettings& settings);

    // {"calls": [...], "ads": {...}, "analytics": {...}, "attribution": {...}}: the recorded
    // calls and the state of each stand-in, for the state dump's "services".
    nlohmann::json DumpJson() const;

    std::shared_ptr<ServiceClock> clock;
    CallRecorder calls;
    LocalAdMediation ads;
    LocalAnalytics analytics;
    LocalAttribution attribution;
};

}  // namespace platform
