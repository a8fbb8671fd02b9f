#pragma once
// LocalAnalytics: a stand-in of the analytics and remote-configuration service. Its platform check
// answers after a delay with the configured status; while collection is on, logged events are
// appended to "Services/analytics_events.jsonl" in the writable data folder, which is emptied
// every upload interval (the simulated upload drops the sent queue); the instance id is kept in
// "Services/analytics_instance_id". Remote values come from a JSON file of the asset catalogue
// ({"key": value, ...}); a fetch reports the configured outcome after a delay. Every call is
// recorded for the state dump. Its files go through the file port: reads never block and have a
// size limit, and each write replaces the whole file atomically (a failed write leaves the old
// file and one error line, never a link followed or a file cut short).

#include "platform/sdk/Analytics.h"
#include "platform/sdk/local/CallRecorder.h"
#include "platform/sdk/local/LocalRandom.h"
#include "platform/sdk/local/ServiceClock.h"
#include "platform/sdk/local/ServiceSettings.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {
class FileSystem;
}

namespace platform {

class LocalAnalytics final : public Analytics {
public:
    // The event queue holds at most this many bytes; events beyond it are dropped.
    static constexpr size_t kMaxQueueBytes = size_t(1) << 20;

    // `files` reads and writes the files (null: nothing is read or written); `dataDir` is the
    // writable data folder (empty: nothing is written); `assetsRoot` the catalogue.
    LocalAnalytics(std::shared_ptr<ServiceClock> clock, CallRecorder& calls, AnalyticsSettings settings,
                   engine::FileSystem* files, std::filesystem::path dataDir, std::filesystem::path assetsRoot,
                   uint32_t seed);

    ServiceTask<DependencyStatus> CheckAndFixDependencies() override;
    std::string DefaultAppName() const override { return "[DEFAULT]"; }

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) override;
    ServiceTask<std::string> GetAnalyticsInstanceId() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameterName, int64_t value) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    ServiceTask<void> SetDefaults(const std::map<std::string, std::string>& defaults) override;
    ServiceTask<void> Fetch(std::chrono::seconds cacheExpiration) override;
    ServiceTask<bool> Activate() override;
    RemoteConfigInfo Info() const override { return m_info; }
    RemoteValue GetValue(const std::string& key) const override;

    // --- for tests and the state dump ---
    void SetSettings(const AnalyticsSettings& settings) { m_settings = settings; }
    const AnalyticsSettings& settings() const { return m_settings; }
    bool IsCollectionEnabled() const { return m_collectionEnabled; }
    std::filesystem::path EventsFile() const;
    std::filesystem::path InstanceIdFile() const;
    uint64_t UploadedEventCount() const { return m_uploaded; }

private:
    void After(double seconds, std::function<void()> fn);
    void AppendEvent(const std::string& line);
    // The instance id kept in the data folder, or "" (one error line when it cannot be read).
    std::string ReadInstanceId();
    // Writes `text` over `file` (its folder made first); "" or why that failed.
    std::string WriteWhole(const std::filesystem::path& file, const std::string& text);
    void ScheduleUpload();
    void Upload();
    int64_t NowMs() const;
    // Reads the remote values; false with one error line when the file does not fit.
    bool ReadRemoteValues(std::map<std::string, std::string>& out) const;

    std::shared_ptr<ServiceClock> m_clock;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    CallRecorder& m_calls;
    AnalyticsSettings m_settings;
    engine::FileSystem* m_files;
    std::filesystem::path m_dataDir;
    std::filesystem::path m_assetsRoot;
    LocalRandom m_random;

    bool m_collectionEnabled = true;
    bool m_uploadScheduled = false;
    bool m_queueFault = false;  // the last append failed (reported once until one succeeds)
    uint64_t m_uploaded = 0;
    std::string m_instanceId;

    std::map<std::string, std::string> m_defaults;
    std::map<std::string, std::string> m_fetched;
    std::map<std::string, std::string> m_active;
    bool m_hasFetched = false;
    RemoteConfigInfo m_info;
};

}  // namespace platform
