#pragma once
// FirebaseController: the game's contact with the analytics service and its remote configuration:
// the platform check, the collection switch, the session time-out, the instance id, event logging,
// the remote defaults, fetch, activation and typed reads. A singleton in the persistent scene
// "GameWorld". The status reads as not available until the check has completed.
//
// The collection choice made with SetAnalyticsCollectionEnable is kept: an analytics set-up that
// runs later (a slow platform check) applies it instead of its own default.

#include "framework/SingletonBehaviour.h"
#include "platform/sdk/Analytics.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game {

class FirebaseController final : public TavikLib::SingletonBehaviour<FirebaseController> {
public:
    FirebaseController() : SingletonBehaviour(FrameHooks::None) {}
    FirebaseController(const FirebaseController&) = default;

    // Runs the platform check and, when it succeeds, sets up analytics and the remote defaults;
    // the task completes once that step has run. Without a service, a completed task (error line).
    platform::ServiceTask<void> Initialize(bool _isAutoAnalyticsEnable);
    void InitializeAnalytics(bool _isAutoAnalyticsEnable);
    void SetAnalyticsCollectionEnable(bool _isEnable);
    void OutLog(const std::string& _name);
    void OutLog(const std::string& _name, const std::string& _parameterName, int _value);
    void OutLog(const std::string& _name, const std::vector<platform::AnalyticsParameter>& parameters);
    void InitializeRemoteConfig();
    // Fetches with a zero cache expiration and handles the result; the task completes after the
    // handling (before an activation it started has completed).
    platform::ServiceTask<void> FetchRemoteConfig();
    void OnCompleteFetchRemoteConfig(const platform::ServiceTask<void>& _fetchTask);

    std::string GetRemoteConfigString(const std::string& _parameterName) const;
    int64_t GetRemoteConfigLong(const std::string& _parameterName) const;
    int32_t GetRemoteConfigInt(const std::string& _parameterName) const;
    double GetRemoteConfigDouble(const std::string& _parameterName) const;
    float GetRemoteConfigFloat(const std::string& _parameterName) const;
    bool GetRemoteConfigBool(const std::string& _parameterName) const;

    platform::DependencyStatus DependencyStatus() const { return m_dependencyStatus; }
    const std::string& AnalyticsInstanceId() const { return m_analyticsInstanceId; }
    bool IsInitializeAnalytics() const { return m_isInitializeAnalytics; }
    bool IsInitializeRemoteConfig() const { return m_isInitializeRemoteConfig; }
    bool IsFirebaseEnable() const { return m_dependencyStatus == platform::DependencyStatus::Available; }
    bool IsInitialized() const { return m_isInitializeAnalytics && m_isInitializeRemoteConfig; }

    // Local time text of a service time (ms since the epoch), as the log lines show it.
    static std::string DateTimeText(int64_t epochMs);

protected:
    void Awake() override;

private:
    void OnDependencyChecked(platform::DependencyStatus status, bool isAutoAnalyticsEnable);
    platform::Analytics* Service() const;
    bool CanLog() const;

    platform::DependencyStatus m_dependencyStatus = platform::DependencyStatus::UnavailableDisabled;
    std::string m_app;  // the default application's name once the check succeeded
    std::string m_analyticsInstanceId;
    bool m_isInitializeAnalytics = false;
    bool m_isInitializeRemoteConfig = false;
    std::optional<bool> m_collectionChoice;
    mutable bool m_missingReported = false;
};

}  // namespace Game
