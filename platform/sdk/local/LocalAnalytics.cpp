/*
 * Imitates an analytics service with a clock and local files: asynchronous calls are recorded at
 * once, and their results arrive through After once the configured delay has passed. Events are
 * appended as JSON lines to a queue file, which a scheduled upload counts and empties. Remote
 * values move in steps: Fetch fills m_fetched, Activate copies that to m_active, and GetValue
 * looks there before it falls back to m_defaults. Without a data folder or a file system, events
 * are not kept and the instance id lives only in memory.
 */
#include "platform/sdk/local/LocalAnalytics.h"

#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/ports/FileSystem.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <span>

namespace platform {

namespace {

constexpr const char* kService = "analytics";
constexpr const char* kFolder = "Services";
constexpr size_t kInstanceIdLength = 32;
constexpr size_t kInstanceIdFileBytes = 4096;

const char* Flag(bool b) {
    return b ? "true" : "false";
}

// Gives the "name=value" text for the call record, for example "level=3"; texts are not quoted.
std::string ParameterText(const AnalyticsParameter& p) {
    return std::visit(
        [&](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return p.name + "=" + v;
            } else {
                return p.name + "=" + fmt::format("{}", v);
            }
        },
        p.value);
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::shared_ptr<ServiceClock> clock, CallRecorder& calls, AnalyticsSettings settings,
                               engine::FileSystem* files, std::filesystem::path dataDir,
                               std::filesystem::path assetsRoot, uint32_t seed)
    : m_clock(std::move(clock)),
      m_calls(calls),
      m_settings(std::move(settings)),
      m_files(files),
      m_dataDir(std::move(dataDir)),
      m_assetsRoot(std::move(assetsRoot)),
      m_random(seed ^ 0xA5A5A5A5u) {}

// The timer holds only a weak reference to m_alive, so fn is skipped once that is gone. This is
// what lets the callbacks below capture `this`.
void LocalAnalytics::After(double seconds, std::function<void()> fn) {
    m_clock->After(seconds, [alive = std::weak_ptr<int>(m_alive), fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

// Time stamps follow the service clock, not the system's: a start of 1000 ms and 2.5 s on the
// clock give 3500.
int64_t LocalAnalytics::NowMs() const {
    return m_settings.clockStartMs + int64_t(m_clock->NowSeconds() * 1000.0);
}

// An empty path means that events are not kept. Callers test for it before they use m_files, which
// may be null.
std::filesystem::path LocalAnalytics::EventsFile() const {
    return m_dataDir.empty() || !m_files ? std::filesystem::path() : m_dataDir / kFolder / "analytics_events.jsonl";
}

std::filesystem::path LocalAnalytics::InstanceIdFile() const {
    return m_dataDir.empty() || !m_files ? std::filesystem::path() : m_dataDir / kFolder / "analytics_instance_id";
}

// Returns the error text, empty on success. It dereferences m_files, so it needs a path that
// EventsFile or InstanceIdFile returned non-empty.
std::string LocalAnalytics::WriteWhole(const std::filesystem::path& file, const std::string& text) {
    return engine::WriteWholeFile(*m_files, file, text).error;
}

// Returns an empty text when the id is missing, unreadable or malformed, and the caller then draws
// a new one. A missing file is not logged, as a first run has none.
std::string LocalAnalytics::ReadInstanceId() {
    const std::filesystem::path file = InstanceIdFile();
    if (file.empty()) return {};
    const engine::FileResult read = m_files->ReadFile(file, kInstanceIdFileBytes);
    if (!read) {
        if (!read.missing)
            engine::Log::Error("[LocalAnalytics] cannot read the instance id: {0} ({1})", file.string(), read.error);
        return {};
    }
    std::string id(read.bytes.begin(), read.bytes.end());
    // The id is stored with a newline after it, which has to go before the length is checked.
    if (const size_t end = id.find('\n'); end != std::string::npos) id.resize(end);
    // The cast matters: isxdigit has undefined behaviour for a negative char, which a damaged file
    // could contain.
    const bool valid = id.size() == kInstanceIdLength &&
                       std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(uint8_t(c)) != 0; });
    return valid ? id : std::string();
}

ServiceTask<DependencyStatus> LocalAnalytics::CheckAndFixDependencies() {
    m_calls.Record(kService, "CheckAndFixDependencies");
    ServicePromise<DependencyStatus> promise;
    // When it is set to never complete, no timer is started and the returned task stays incomplete
    // for good.
    if (!m_settings.dependencyNeverCompletes) {
        const DependencyStatus status = m_settings.dependencyStatus;
        After(m_settings.dependencyDelay, [promise, status] { promise.SetResult(status); });
    }
    return promise.Task();
}

// Decides only whether new events are queued. LogEvent still records its calls while this is off,
// and events already in the file are still uploaded.
void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    m_calls.Record(kService, "SetAnalyticsCollectionEnabled", Flag(enabled));
    m_collectionEnabled = enabled;
}

void LocalAnalytics::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
    m_calls.Record(kService, "SetSessionTimeoutDuration", std::to_string(timeout.count()) + " ms");
}

ServiceTask<std::string> LocalAnalytics::GetAnalyticsInstanceId() {
    m_calls.Record(kService, "GetAnalyticsInstanceId");
    ServicePromise<std::string> promise;
    After(m_settings.instanceIdDelay, [this, promise] {
        // The id comes from memory, then the file, then a new draw. As the check runs inside the
        // callback, a second request made before the first is answered still gets the same id.
        if (m_instanceId.empty()) m_instanceId = ReadInstanceId();
        // Four draws of eight digits make the 32 that ReadInstanceId demands. The zero padding is
        // needed: a draw of 0x1f would otherwise add two digits, and the short id would be refused
        // on the next run.
        if (m_instanceId.empty()) {
            // A new id; when it cannot be kept, the next run draws another.
            for (int i = 0; i < 4; ++i) m_instanceId += fmt::format("{:08x}", m_random.Next());
            const std::filesystem::path file = InstanceIdFile();
            const std::string error = file.empty() ? std::string() : WriteWhole(file, m_instanceId + "\n");
            if (!error.empty())
                engine::Log::Error("[LocalAnalytics] cannot write the instance id: {0} ({1})", file.string(), error);
        }
        // The task succeeds even when the id could not be saved; this object goes on using the one
        // in memory.
        promise.SetResult(m_instanceId);
    });
    return promise.Task();
}

// Adds one line to the queue file and sees that an upload is scheduled. The event is dropped
// silently when collection is off or there is no file to keep it in.
void LocalAnalytics::AppendEvent(const std::string& line) {
    if (!m_collectionEnabled) return;
    const std::filesystem::path file = EventsFile();
    if (file.empty()) return;
    // The queue is rewritten whole with the event added, so a failed write loses only the event.
    const engine::FileResult read = m_files->ReadFile(file, kMaxQueueBytes);
    // A missing file counts as an empty queue. Any other read error must stop the append, because
    // the rewrite would replace the queued events with this one alone.
    std::string error = read || read.missing ? std::string() : read.error;
    std::string queue(read.bytes.begin(), read.bytes.end());
    // The 1 is for the newline: 99 bytes queued and a line of 10 need 110. The limit is also the
    // one passed to ReadFile, so the queue is not written larger than its readers ask for.
    if (error.empty() && queue.size() + line.size() + 1 > kMaxQueueBytes)
        error = fmt::format("the queue would grow beyond {0} bytes", kMaxQueueBytes);
    if (error.empty()) error = WriteWhole(file, queue + line + "\n");
    if (!error.empty()) {
        // One line for a run of failures, not one per event.
        if (!m_queueFault)
            engine::Log::Error("[LocalAnalytics] cannot append to the event queue: {0} ({1})", file.string(), error);
        m_queueFault = true;
        return;
    }
    // A success ends the run of failures, so the next failure is logged again.
    m_queueFault = false;
    ScheduleUpload();
}

// At most one upload is waiting at a time; events added meanwhile go out with it.
void LocalAnalytics::ScheduleUpload() {
    if (m_uploadScheduled) return;
    m_uploadScheduled = true;
    After(m_settings.uploadInterval, [this] {
        // Cleared whatever becomes of the upload, so that the next event can schedule another.
        m_uploadScheduled = false;
        Upload();
    });
}

// Counts the queued events and then empties the file. The total grows only after the emptying has
// succeeded, so events that stay in the file are not counted twice.
void LocalAnalytics::Upload() {
    const std::filesystem::path file = EventsFile();
    if (file.empty()) return;
    const engine::FileResult read = m_files->ReadFile(file, kMaxQueueBytes);
    if (!read) return;  // nothing queued, or a fault the append has reported
    // Counts lines that are not empty, whether or not the last one ends in a newline: "a\n\nb"
    // gives 2.
    uint64_t count = 0;
    bool lineStarted = false;
    for (const uint8_t byte : read.bytes) {
        if (byte == '\n') {
            count += lineStarted ? 1 : 0;
            lineStarted = false;
        } else {
            lineStarted = true;
        }
    }
    count += lineStarted ? 1 : 0;
    if (const std::string error = WriteWhole(file, ""); !error.empty()) {
        engine::Log::Error("[LocalAnalytics] cannot empty the event queue: {0} ({1})", file.string(), error);
        return;  // sent again with the next upload
    }
    m_uploaded += count;
    m_calls.Record(kService, "Upload", std::to_string(count) + " events");
}

void LocalAnalytics::LogEvent(const std::string& name) {
    m_calls.Record(kService, "LogEvent", name);
    // dump() without an indent writes a single line and escapes newlines inside texts, which the
    // format of one event per line relies on.
    AppendEvent(nlohmann::json{{"name", name}, {"time", NowMs()}}.dump());
}

void LocalAnalytics::LogEvent(const std::string& name, const std::string& parameterName, int64_t value) {
    m_calls.Record(kService, "LogEvent", name + ", " + parameterName + "=" + std::to_string(value));
    // The inner double braces make params an object, such as {"level":3}, the same shape the
    // overload below writes.
    AppendEvent(nlohmann::json{{"name", name}, {"time", NowMs()}, {"params", {{parameterName, value}}}}.dump());
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::string args = name;
    // Starts as an object so that an event without parameters writes {} and not null. Of two
    // parameters with the same name the later one stays here, while the call record shows both.
    nlohmann::json params = nlohmann::json::object();
    for (const AnalyticsParameter& p : parameters) {
        args += ", " + ParameterText(p);
        // Visiting the variant keeps the type, so a number is written as a JSON number and not as
        // text.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    m_calls.Record(kService, "LogEvent", args);
    AppendEvent(nlohmann::json{{"name", name}, {"time", NowMs()}, {"params", params}}.dump());
}

ServiceTask<void> LocalAnalytics::SetDefaults(const std::map<std::string, std::string>& defaults) {
    m_calls.Record(kService, "SetDefaults", std::to_string(defaults.size()) + " keys");
    ServicePromise<void> promise;
    // The map is copied into the callback and replaces the earlier defaults whole; until the delay
    // has passed, GetValue still answers from those.
    After(m_settings.setDefaultsDelay, [this, promise, defaults] {
        m_defaults = defaults;
        promise.SetResult();
    });
    return promise.Task();
}

// All or nothing: `out` is assigned only after each entry has been accepted, so one bad entry
// leaves it untouched. Numbers and booleans are kept as their JSON text, 2.5 as "2.5" and true as
// "true", which RemoteValue can convert back.
bool LocalAnalytics::ReadRemoteValues(std::map<std::string, std::string>& out) const {
    // An address of the catalogue: one that leads out of it is refused like any asset address.
    const std::filesystem::path file = m_assetsRoot / m_settings.remoteConfigFile;
    const engine::FileResult read = m_files ? m_files->ReadAsset(m_assetsRoot, m_settings.remoteConfigFile)
                                            : engine::FileResult::Failure("no file system");
    if (!read) {
        engine::Log::Error("[LocalAnalytics] cannot read the remote values: {0} ({1})", file.string(), read.error);
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    nlohmann::json root;
    const std::string why = engine::ParseJsonFile(text, root, "LocalAnalytics", file.string());
    // Valid JSON of another kind, such as a list, is refused too, as it has no keys to look up.
    if (!why.empty() || !root.is_object()) {
        engine::Log::Error("[LocalAnalytics] remote values refused: {0}: expected a JSON object", file.string());
        return false;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            values[key] = value.dump();
        } else {
            engine::Log::Error("[LocalAnalytics] remote values refused: {0}: {1}: expected a text, number or boolean",
                               file.string(), key);
            return false;
        }
    }
    out = std::move(values);
    return true;
}

ServiceTask<void> LocalAnalytics::Fetch(std::chrono::seconds cacheExpiration) {
    m_calls.Record(kService, "Fetch", std::to_string(cacheExpiration.count()) + " s");
    ServicePromise<void> promise;
    // The outcome is fixed when the call is made, so settings changed during the delay do not
    // alter it. For Never no timer is started and the task stays incomplete.
    const FetchOutcome outcome = m_settings.fetchOutcome;
    if (outcome == FetchOutcome::Never) return promise.Task();
    After(m_settings.fetchDelay, [this, promise, outcome] {
        // Starting from a copy keeps the fields an outcome does not set: a throttled fetch leaves
        // the time of the last good fetch in place.
        RemoteConfigInfo info = m_info;
        switch (outcome) {
            case FetchOutcome::Success: {
                std::map<std::string, std::string> values;
                // An unusable file turns the configured success into a failure, and the values
                // fetched earlier remain.
                if (ReadRemoteValues(values)) {
                    m_fetched = std::move(values);
                    m_hasFetched = true;
                    info.lastFetchStatus = LastFetchStatus::Success;
                    info.fetchTimeMs = NowMs();
                } else {
                    info.lastFetchStatus = LastFetchStatus::Failure;
                    info.lastFetchFailureReason = FetchFailureReason::Error;
                }
                break;
            }
            case FetchOutcome::Throttled:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Throttled;
                // With throttleSeconds at 60 the end lies 60000 ms after the present service time.
                info.throttledEndTimeMs = NowMs() + int64_t(m_settings.throttleSeconds * 1000.0);
                break;
            case FetchOutcome::Error:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Error;
                break;
            case FetchOutcome::Invalid:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Invalid;
                break;
            // Never has already returned above. Pending completes its task without a fault, so
            // only the status in the info tells it from a success.
            case FetchOutcome::Pending:
            case FetchOutcome::Never:
                info.lastFetchStatus = LastFetchStatus::Pending;
                break;
        }
        // Stored before the promise completes, so that m_info already describes this fetch when a
        // continuation runs.
        m_info = info;
        if (info.lastFetchStatus == LastFetchStatus::Failure) {
            promise.SetFault();
        } else {
            promise.SetResult();
        }
    });
    return promise.Task();
}

ServiceTask<bool> LocalAnalytics::Activate() {
    m_calls.Record(kService, "Activate");
    ServicePromise<bool> promise;
    After(m_settings.activateDelay, [this, promise] {
        // Compared before the copy below, which makes the two maps equal. Activating the same
        // values twice therefore gives true, then false.
        const bool changed = m_hasFetched && m_fetched != m_active;
        if (m_hasFetched) m_active = m_fetched;
        promise.SetResult(changed);
    });
    return promise.Task();
}

// An active value wins even when its text is empty, since the key decides and not the content. An
// unknown key gives an empty text, which reads as 0 or false.
RemoteValue LocalAnalytics::GetValue(const std::string& key) const {
    if (auto it = m_active.find(key); it != m_active.end()) return RemoteValue{it->second};
    if (auto it = m_defaults.find(key); it != m_defaults.end()) return RemoteValue{it->second};
    return RemoteValue{};
}

}  // namespace platform
