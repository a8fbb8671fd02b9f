/*
 * Brings up analytics and remote configuration behind an asynchronous platform check, then
 * forwards events and typed reads to the service. Initialize() starts the check;
 * OnDependencyChecked() stores the status and, only on Available, runs both set-ups, each of which
 * raises its own flag. Logging is gated by the status and the analytics flag, while remote reads
 * need only a service. Continuations hold an engine::Ref and test it, because the controller may
 * be gone when a task completes.
 */
#include "game/services/FirebaseController.h"

#include "engine/core/Log.h"
#include "game/services/ServiceRegistry.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace Game {

using Status = platform::DependencyStatus;

// Until the check reports, IsFirebaseEnable() is false, so OutLog() drops events.
void FirebaseController::Awake() {
    SingletonBehaviour::Awake();
    m_dependencyStatus = Status::UnavailableDisabled;
}

// Looks the port up on every call instead of keeping it, since ServiceRegistry::Clear() can take
// it away. The flag is mutable so that this const method can limit the error to one line.
platform::Analytics* FirebaseController::Service() const {
    platform::Analytics* service = ServiceRegistry::Analytics();
    if (!service && !m_missingReported) {
        m_missingReported = true;
        engine::Log::Error("[FirebaseController] no analytics service was given to the game; analytics stay off");
    }
    return service;
}

// Formats in UTC with whole seconds; the milliseconds are cut off. 86400999 gives "1970/01/02
// 00:00:00".
std::string FirebaseController::DateTimeText(int64_t epochMs) {
    const std::time_t seconds = std::time_t(epochMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &utc);
    return text;
}

platform::ServiceTask<void> FirebaseController::Initialize(bool _isAutoAnalyticsEnable) {
    platform::Analytics* service = Service();
    if (!service) return platform::CompletedTask();
    engine::Ref<FirebaseController> self(this);
    platform::ServiceTask<Status> check = service->CheckAndFixDependencies();
    // The task returned is the continuation's, not the check's, so whoever waits on it sees the
    // status and the set-up flags already updated where the controller still exists.
    return check.ContinueWith([self, _isAutoAnalyticsEnable](const platform::ServiceTask<Status>& task) {
        if (!self) return;
        // A faulted task has no result to read, so the fault is tested first and counts as
        // UnavailableOther.
        const Status status = task.IsFaulted() ? Status::UnavailableOther : task.Result();
        self->OnDependencyChecked(status, _isAutoAnalyticsEnable);
    });
}

void FirebaseController::OnDependencyChecked(Status status, bool isAutoAnalyticsEnable) {
    // Stored before the set-ups below, and on failure too, so DependencyStatus() tells why
    // analytics stay off.
    m_dependencyStatus = status;
    if (status != Status::Available) {
        engine::Log::Info("[FirebaseController] Firebaseの依存関係解決に失敗:{0}",
                          platform::DependencyStatusName(status));
        return;
    }
    engine::Log::Info("[FirebaseController] Firebaseの依存関係解決に成功:{0}", platform::DependencyStatusName(status));
    if (platform::Analytics* service = Service()) m_app = service->DefaultAppName();
    InitializeAnalytics(isAutoAnalyticsEnable);
    InitializeRemoteConfig();
}

void FirebaseController::InitializeAnalytics(bool _isAutoAnalyticsEnable) {
    platform::Analytics* service = Service();
    if (!service) return;
    // A choice the consent handler made before this set-up ran wins over the default.
    const bool enable = m_collectionChoice.value_or(_isAutoAnalyticsEnable);
    service->SetAnalyticsCollectionEnabled(enable);
    service->SetSessionTimeoutDuration(std::chrono::minutes(30));
    engine::Ref<FirebaseController> self(this);
    platform::ServiceTask<std::string> id = service->GetAnalyticsInstanceId();
    id.ContinueWith([self](const platform::ServiceTask<std::string>& task) {
        if (self && !task.IsFaulted()) self->m_analyticsInstanceId = task.Result();
    });
    // Set without waiting for the instance id: events can be logged while AnalyticsInstanceId() is
    // still empty. It also stays empty if that task faults.
    m_isInitializeAnalytics = true;
}

void FirebaseController::SetAnalyticsCollectionEnable(bool _isEnable) {
    // Remembered even when there is no service or the check is still running;
    // InitializeAnalytics() reads it later.
    m_collectionChoice = _isEnable;
    if (platform::Analytics* service = Service()) service->SetAnalyticsCollectionEnabled(_isEnable);
}

// The OutLog() overloads use the port without a null test of their own, so this check must come
// first in each. Events that arrive too early are dropped, not queued.
bool FirebaseController::CanLog() const {
    return IsFirebaseEnable() && m_isInitializeAnalytics && ServiceRegistry::Analytics();
}

void FirebaseController::OutLog(const std::string& _name) {
    if (!CanLog()) return;
    engine::Log::Info("[FirebaseAnalytics] OutLog:{0}", _name);
    ServiceRegistry::Analytics()->LogEvent(_name);
}

void FirebaseController::OutLog(const std::string& _name, const std::string& _parameterName, int _value) {
    if (!CanLog()) return;
    engine::Log::Info("[FirebaseAnalytics] OutLog:{0}:{1}:{2}", _name, _parameterName, _value);
    ServiceRegistry::Analytics()->LogEvent(_name, _parameterName, int64_t(_value));
}

void FirebaseController::OutLog(const std::string& _name, const std::vector<platform::AnalyticsParameter>& parameters) {
    if (!CanLog()) return;
    // The list reads as "[name=value, ...]".
    std::string list = "[";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) list += ", ";
        list += parameters[i].name + "=";
        // The value is a variant; the generic lambda formats whichever type it holds. Two
        // parameters level=3 and mode=easy read as "[level=3, mode=easy]".
        std::visit([&](const auto& v) { list += fmt::format("{}", v); }, parameters[i].value);
    }
    list += "]";
    engine::Log::Info("[FirebaseAnalytics] OutLog:{0}:{1}", _name, list);
    ServiceRegistry::Analytics()->LogEvent(_name, parameters);
}

void FirebaseController::InitializeRemoteConfig() {
    platform::Analytics* service = Service();
    if (!service) return;
    engine::Ref<FirebaseController> self(this);
    platform::ServiceTask<void> defaults = service->SetDefaults({});
    // The flag goes up when the task completes, whatever its outcome, so IsInitialized() can still
    // be false just after Initialize() has completed.
    defaults.ContinueWith([self](const platform::ServiceTask<void>&) {
        if (self) self->m_isInitializeRemoteConfig = true;
    });
}

platform::ServiceTask<void> FirebaseController::FetchRemoteConfig() {
    platform::Analytics* service = Service();
    if (!service) return platform::CompletedTask();
    engine::Log::Info("[FirebaseRemoteConfig] フェッチを開始します");
    engine::Ref<FirebaseController> self(this);
    platform::ServiceTask<void> fetch = service->Fetch(std::chrono::seconds(0));
    // Handling runs inside the continuation, so the returned task completes after
    // OnCompleteFetchRemoteConfig() has returned.
    return fetch.ContinueWith([self](const platform::ServiceTask<void>& task) {
        if (self) self->OnCompleteFetchRemoteConfig(task);
    });
}

// The task's own outcome is not looked at; the service's Info() decides between success, failure
// and pending.
void FirebaseController::OnCompleteFetchRemoteConfig(const platform::ServiceTask<void>&) {
    platform::Analytics* service = Service();
    if (!service) return;
    const platform::RemoteConfigInfo info = service->Info();
    switch (info.lastFetchStatus) {
        // Fetched values do not reach the typed reads until they are activated, so a successful
        // fetch starts the activation here.
        case platform::LastFetchStatus::Success: {
            platform::ServiceTask<bool> activate = service->Activate();
            activate.ContinueWith([self = engine::Ref<FirebaseController>(this)](const platform::ServiceTask<bool>&) {
                // The port is looked up again because the registry may have been cleared while the
                // activation ran; the outer `service` could be stale by then.
                platform::Analytics* s = ServiceRegistry::Analytics();
                if (!self || !s) return;
                engine::Log::Info(
                    "[FirebaseRemoteConfig] リモートデータがロードされ、準備ができています (last fetch time {0}).",
                    DateTimeText(s->Info().fetchTimeMs));
            });
            break;
        }
        case platform::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case platform::FetchFailureReason::Throttled:
                    engine::Log::Warn("[FirebaseRemoteConfig] フェッチがThrotteled状態 :" +
                                      DateTimeText(info.throttledEndTimeMs));
                    break;
                case platform::FetchFailureReason::Error:
                    engine::Log::Warn("[FirebaseRemoteConfig] 不明な理由でフェッチに失敗しました");
                    break;
                case platform::FetchFailureReason::Invalid:
                    break;
            }
            break;
        case platform::LastFetchStatus::Pending:
            engine::Log::Info("[FirebaseRemoteConfig] フェッチは保留中です");
            break;
    }
}

// The typed reads ask the registry directly, so a missing service gives an empty or zero value
// with no error line.
std::string FirebaseController::GetRemoteConfigString(const std::string& _parameterName) const {
    platform::Analytics* service = ServiceRegistry::Analytics();
    return service ? service->GetValue(_parameterName).AsString() : std::string();
}

int64_t FirebaseController::GetRemoteConfigLong(const std::string& _parameterName) const {
    platform::Analytics* service = ServiceRegistry::Analytics();
    return service ? service->GetValue(_parameterName).AsLong() : 0;
}

// 4294967301 (2^32 + 5) reads as 5, and 2147483648 as -2147483648.
int32_t FirebaseController::GetRemoteConfigInt(const std::string& _parameterName) const {
    // The 64-bit value cut to its low 32 bits (two's complement).
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(GetRemoteConfigLong(_parameterName))));
}

double FirebaseController::GetRemoteConfigDouble(const std::string& _parameterName) const {
    platform::Analytics* service = ServiceRegistry::Analytics();
    return service ? service->GetValue(_parameterName).AsDouble() : 0.0;
}

float FirebaseController::GetRemoteConfigFloat(const std::string& _parameterName) const {
    return float(GetRemoteConfigDouble(_parameterName));
}

bool FirebaseController::GetRemoteConfigBool(const std::string& _parameterName) const {
    platform::Analytics* service = ServiceRegistry::Analytics();
    return service && service->GetValue(_parameterName).AsBool();
}

}  // namespace Game
