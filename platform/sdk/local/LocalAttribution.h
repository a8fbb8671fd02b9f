#pragma once
// LocalAttribution: a stand-in of the attribution service. A start makes (or keeps) its device id
// in "Services/attribution_device_id" in the writable data folder; forget-me deletes that file and
// disables the service, started or not; the tracking prompt answers after a delay. Every call is
// recorded for the state dump; the app token never is. The id file goes through the file port:
// written whole and atomically, and anything but a missing file in its place (a link, a pipe)
// is kept as it is.

#include "platform/sdk/Attribution.h"
#include "platform/sdk/local/CallRecorder.h"
#include "platform/sdk/local/LocalRandom.h"
#include "platform/sdk/local/ServiceClock.h"
#include "platform/sdk/local/ServiceSettings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class FileSystem;
}

namespace platform {

class LocalAttribution final : public Attribution {
public:
    // `files` writes the device id (null: nothing is written) in the data folder `dataDir`.
    LocalAttribution(std::shared_ptr<ServiceClock> clock, CallRecorder& calls, AttributionSettings settings,
                     engine::FileSystem* files, std::filesystem::path dataDir, uint32_t seed);

    AttributionComponent& Component() override { return m_component; }
    void Start(const AttributionConfig& config) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    void GdprForgetMe() override;
    void TrackEvent(const std::string& eventToken) override;
    void RequestTrackingAuthorization(std::function<void(int32_t status)> completion,
                                      const std::string& receiverName) override;

    // --- for tests and the state dump ---
    void SetSettings(const AttributionSettings& settings) { m_settings = settings; }
    bool IsStarted() const { return m_started; }
    bool IsForgotten() const { return m_forgotten; }
    bool StartedWithToken() const { return m_startedWithToken; }
    const AttributionConfig& StartConfig() const { return m_startConfig; }
    std::filesystem::path DeviceIdFile() const;
    const std::vector<std::string>& TrackedEvents() const { return m_tracked; }

private:
    std::shared_ptr<ServiceClock> m_clock;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    CallRecorder& m_calls;
    AttributionSettings m_settings;
    engine::FileSystem* m_files;
    std::filesystem::path m_dataDir;
    LocalRandom m_random;

    AttributionComponent m_component;
    AttributionConfig m_startConfig;
    bool m_started = false;
    bool m_startedWithToken = false;
    bool m_enabled = true;
    bool m_forgotten = false;
    std::vector<std::string> m_tracked;
};

}  // namespace platform
