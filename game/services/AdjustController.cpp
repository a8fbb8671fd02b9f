/*
 * Passes the game's attribution calls to the service held by the registry, which may be absent.
 * Awake puts the app token into the service's component, and StartAdjust copies it from there into
 * the start configuration, so Awake must have run first. Events go out only after a start and
 * while the service is enabled.
 */
#include "game/services/AdjustController.h"

#include "engine/core/Log.h"
#include "game/services/ServiceRegistry.h"

namespace Game {

void AdjustController::Awake() {
    SingletonBehaviour::Awake();
    m_attStatusResult = ATTAuthorizationStatus::None;
    // The service's component takes the app token from the credentials file.
    if (platform::Attribution* service = ServiceRegistry::Attribution())
        service->Component().appToken = ServiceRegistry::GetCredentials().adjustAppToken.Reveal();
}

// Looks the service up on each call and logs its absence only once; the flag is mutable so that
// const callers can use this too.
platform::Attribution* AdjustController::Service() const {
    platform::Attribution* service = ServiceRegistry::Attribution();
    if (!service && !m_missingReported) {
        m_missingReported = true;
        engine::Log::Error("[AdjustController] no attribution service was given to the game; attribution stays off");
    }
    return service;
}

void AdjustController::StartAdjust() {
    platform::Attribution* service = Service();
    if (!service) return;
    platform::AttributionComponent& component = service->Component();
    component.logLevel = platform::AttributionLogLevel::Suppress;
    component.environment = platform::AttributionEnvironment::Production;
    platform::AttributionConfig config;
    config.appToken = component.appToken;
    config.environment = platform::AttributionEnvironment::Production;
    config.allowSuppressLogLevel = true;
    config.logLevel = component.logLevel;
    service->Start(config);
    m_isStarted = true;
}

void AdjustController::SetAdjustEnable(bool _isEnable) {
    if (platform::Attribution* service = Service()) service->SetEnabled(_isEnable);
}

// Asks the registry directly, so a plain query does not log a missing service.
bool AdjustController::IsAdjustEnable() const {
    platform::Attribution* service = ServiceRegistry::Attribution();
    return service && service->IsEnabled();
}

void AdjustController::GDPR_ForgetMe() {
    if (platform::Attribution* service = Service()) service->GdprForgetMe();
}

void AdjustController::OutLog(const std::string& _eventToken) {
    if (!m_isStarted || !IsAdjustEnable()) return;
    engine::Log::Info("[AdjustController] OutLog:{0}", _eventToken);
    // Needs no null test: IsAdjustEnable has just returned true, which requires a service.
    Service()->TrackEvent(_eventToken);
}

void AdjustController::ShowATTDialog(std::function<void(int32_t)> callback) {
    platform::Attribution* service = Service();
    if (!service) return;
    engine::Ref<AdjustController> self(this);
    service->RequestTrackingAuthorization(
        [self, callback = std::move(callback)](int32_t status) {
            // Only 0 to 3 map to the enum: 3 is stored as Authorized, while 4 leaves the stored
            // result unchanged. The callback gets the raw status either way, even if this object
            // is gone.
            if (self && status >= 0 && status <= 3) self->m_attStatusResult = ATTAuthorizationStatus(status);
            if (callback) callback(status);
        },
        "Adjust");
}

void AdjustController::OnTrackingAuthorizationCompletion(int _status) {
    if (_status >= 0 && _status <= 3) m_attStatusResult = ATTAuthorizationStatus(_status);
}

}  // namespace Game
