/*
 * Stands in for the attribution service with a few flags in memory and one small id file on disk.
 * Start, the enable switch and forget-me set those flags, and TrackEvent reads them to decide
 * whether a token is kept. The id file is made by the first start and removed by forget-me, both
 * through the path from DeviceIdFile. The tracking prompt goes through the shared clock, so its
 * answer comes from a timer and not from inside the request.
 */
#include "platform/sdk/local/LocalAttribution.h"

#include "engine/core/Log.h"
#include "engine/ports/FileSystem.h"

#include <fmt/format.h>

#include <span>

namespace platform {

namespace {

constexpr const char* kService = "attribution";

const char* EnvironmentName(AttributionEnvironment e) {
    return e == AttributionEnvironment::Production ? "Production" : "Sandbox";
}

const char* LevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "Verbose";
        case AttributionLogLevel::Debug:
            return "Debug";
        case AttributionLogLevel::Info:
            return "Info";
        case AttributionLogLevel::Warn:
            return "Warn";
        case AttributionLogLevel::Error:
            return "Error";
        case AttributionLogLevel::Assert:
            return "Assert";
        case AttributionLogLevel::Suppress:
            return "Suppress";
    }
    return "Info";
}

}  // namespace

// The seed is mixed with a constant, so the draws differ from those of a LocalRandom given the
// plain seed. `calls` and `files` are not owned and must outlive this object.
LocalAttribution::LocalAttribution(std::shared_ptr<ServiceClock> clock, CallRecorder& calls,
                                   AttributionSettings settings, engine::FileSystem* files,
                                   std::filesystem::path dataDir, uint32_t seed)
    : m_clock(std::move(clock)),
      m_calls(calls),
      m_settings(std::move(settings)),
      m_files(files),
      m_dataDir(std::move(dataDir)),
      m_random(seed ^ 0x5A5A5A5Au) {}

// An empty path means there is nowhere to keep the id. Callers test for it before they touch
// m_files, so a null port is not used.
std::filesystem::path LocalAttribution::DeviceIdFile() const {
    return m_dataDir.empty() || !m_files ? std::filesystem::path() : m_dataDir / "Services" / "attribution_device_id";
}

void LocalAttribution::Start(const AttributionConfig& config) {
    // Recorded before the started check, so a repeated start shows up too.
    m_calls.Record(kService, "Start",
                   fmt::format("token {}, {}, {}{}", config.appToken.empty() ? "<empty>" : "<set>",
                               EnvironmentName(config.environment), LevelName(config.logLevel),
                               config.allowSuppressLogLevel ? ", suppress allowed" : ""));
    if (m_started) return;  // the service starts once per run
    m_started = true;
    m_startConfig = config;
    m_startConfig.appToken.clear();  // kept as "given", not as text
    m_startedWithToken = !config.appToken.empty();
    const std::filesystem::path file = DeviceIdFile();
    // A link is not followed: only a missing file is written.
    if (file.empty() || m_files->TypeOf(file) != engine::FileType::Missing) return;
    // Each draw is padded to eight hex digits: the pair 0x1f, 0xabc is written as
    // 0000001f00000abc.
    const std::string id = fmt::format("{:08x}{:08x}\n", m_random.Next(), m_random.Next());
    if (const engine::FileResult written = engine::WriteWholeFile(*m_files, file, id); !written)
        engine::Log::Error("[LocalAttribution] cannot write the device id: {0} ({1})", file.string(), written.error);
}

void LocalAttribution::SetEnabled(bool enabled) {
    m_calls.Record(kService, "SetEnabled", enabled ? "true" : "false");
    // Forget-me wins: after it, enabling has no effect.
    m_enabled = enabled && !m_forgotten;
}

void LocalAttribution::GdprForgetMe() {
    m_calls.Record(kService, "GdprForgetMe");
    // The flags are set before the file is touched, so the service stays disabled even when the
    // delete fails.
    m_forgotten = true;
    m_enabled = false;
    const std::filesystem::path file = DeviceIdFile();
    if (file.empty()) return;
    if (const engine::FileResult removed = m_files->Remove(file); !removed)
        engine::Log::Error("[LocalAttribution] cannot delete the device id: {0} ({1})", file.string(), removed.error);
}

void LocalAttribution::TrackEvent(const std::string& eventToken) {
    m_calls.Record(kService, "TrackEvent", eventToken);
    // A token that comes too early or while disabled is dropped, not queued for later.
    if (m_started && m_enabled) m_tracked.push_back(eventToken);
}

void LocalAttribution::RequestTrackingAuthorization(std::function<void(int32_t status)> completion,
                                                    const std::string& receiverName) {
    m_calls.Record(kService, "RequestTrackingAuthorization", receiverName);
    // The answer is taken now, so settings changed during the delay do not alter it.
    const int32_t answer = m_settings.authorizationStatus;
    m_clock->After(m_settings.authorizationDelay,
                   [alive = std::weak_ptr<int>(m_alive), completion = std::move(completion), answer] {
                       // The shared clock can outlive this object; once m_alive is gone the lock
                       // fails and the completion is not called.
                       if (alive.lock() && completion) completion(answer);
                   });
}

}  // namespace platform
