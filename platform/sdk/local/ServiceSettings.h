#pragma once
// ServiceSettings: how the local service stand-ins behave, read from a JSON file
// (`skillet --services FILE`, described in the README). Every time is in seconds of unscaled game
// time. A file that is missing, is not JSON, names an unknown key or holds a value of the wrong
// kind or range gets one error line and all the defaults.

#include "platform/sdk/Analytics.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class FileSystem;
}

namespace platform {

struct AdSettings {
    double initializeDelay = 1.0;
    bool neverInitialize = false;
    std::string countryCode = "JP";
    double loadDelay = 0.5;
    double fillRate = 1.0;  // chance that a load succeeds, 0 to 1
    // Error names a failed load reports, in turn ("NoFill", "NetworkError", "NetworkTimeout",
    // "InternalError", "NoNetwork", "Unspecified").
    std::vector<std::string> loadErrors = {"NoFill"};
    double showDelay = 0.1;               // from a show to its displayed (or display-failed) event
    double displayTime = 3.0;             // how long an interstitial stays up when nobody closes it
    bool displayFails = false;            // every show reports a display failure
    bool hiddenAndDisplayFailed = false;  // a shown ad reports both hidden and display failed
    bool showNeverAnswers = false;        // a show is taken but nothing is ever reported
    bool revenuePaid = true;              // a displayed interstitial reports revenue
    double bannerLoadDelay = 0.5;
    double bannerFillRate = 1.0;
};

// What a remote-configuration fetch reports.
enum class FetchOutcome { Success, Throttled, Error, Invalid, Pending, Never };

struct AnalyticsSettings {
    double dependencyDelay = 0.2;
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    bool dependencyNeverCompletes = false;
    double instanceIdDelay = 0.2;
    double setDefaultsDelay = 0.1;
    double fetchDelay = 0.5;
    FetchOutcome fetchOutcome = FetchOutcome::Success;
    double throttleSeconds = 3600.0;  // a throttled fetch's end time is this far after the fetch
    double activateDelay = 0.1;
    double uploadInterval = 10.0;  // the event queue file is sent (emptied) this often
    // The remote values, relative to the asset catalogue.
    std::string remoteConfigFile = "Services/remote_config.json";  // an address of the asset catalogue
    // Wall-clock time the stand-ins' dates start at (fetch and throttle times), ms since the epoch.
    int64_t clockStartMs = 1767225600000;  // 2026-01-01 00:00:00 UTC
};

struct AttributionSettings {
    int32_t authorizationStatus = 3;  // the answer of the tracking prompt
    double authorizationDelay = 0.5;
};

struct ServiceSettings {
    uint32_t seed = 1;  // the stand-ins' own random draws (fill rate)
    AdSettings ads;
    AnalyticsSettings analytics;
    AttributionSettings attribution;

    // Settings files larger than this are refused unread.
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;

    // The settings of `path`, read through `files`; the defaults after one error line (with the
    // reason) when it cannot be used.
    static ServiceSettings Load(engine::FileSystem& files, const std::filesystem::path& path);
    // The settings of a JSON text; false with a reason ("ads.fillRate: ...") when it does not fit.
    // Keys given twice add warnings to `warnings`, when given.
    static bool Parse(const std::string& text, ServiceSettings& out, std::string& error,
                      std::vector<std::string>* warnings = nullptr);
};

const char* FetchOutcomeName(FetchOutcome outcome);

}  // namespace platform
