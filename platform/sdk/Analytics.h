#pragma once
// Analytics: the port of an analytics service with remote configuration, shaped after what the
// game's analytics controller calls. Asynchronous calls return a ServiceTask whose continuations
// run on the main thread.

#include "platform/sdk/ServiceTask.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Result of the platform check that the service can run on the device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

inline const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

// One parameter of an analytics event.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// The remote configuration's information record. Times are milliseconds since the Unix epoch.
struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t throttledEndTimeMs = 0;
    int64_t fetchTimeMs = 0;
};

// A remote value as the service keeps it (text), with the service's conversions.
struct RemoteValue {
    std::string text;
    std::string AsString() const { return text; }
    int64_t AsLong() const;
    double AsDouble() const;
    bool AsBool() const;
};

class Analytics {
public:
    virtual ~Analytics() = default;

    // --- platform check ---
    virtual ServiceTask<DependencyStatus> CheckAndFixDependencies() = 0;
    // The name of the default application (after a successful check).
    virtual std::string DefaultAppName() const = 0;

    // --- analytics ---
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) = 0;
    virtual ServiceTask<std::string> GetAnalyticsInstanceId() = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName, int64_t value) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

    // --- remote configuration (its default instance) ---
    virtual ServiceTask<void> SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // Fetches the values; with a zero expiration they are always asked from the server.
    virtual ServiceTask<void> Fetch(std::chrono::seconds cacheExpiration) = 0;
    // Makes the fetched values the active ones; true when something changed.
    virtual ServiceTask<bool> Activate() = 0;
    virtual RemoteConfigInfo Info() const = 0;
    // The active value of a key (its default, or an empty text when it has none).
    virtual RemoteValue GetValue(const std::string& key) const = 0;
};

// Conversions of a remote value: a text that is not a number reads as 0, one that is not
// "true"/"1" (any case) reads as false.
inline int64_t RemoteValue::AsLong() const {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used, 10);
        return used == text.size() ? int64_t(v) : 0;
    } catch (...) {
        return 0;
    }
}
inline double RemoteValue::AsDouble() const {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        return used == text.size() ? v : 0.0;
    } catch (...) {
        return 0.0;
    }
}
inline bool RemoteValue::AsBool() const {
    std::string lower;
    for (char c : text) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "true" || lower == "1";
}

}  // namespace platform
