#pragma once
// Attribution: the port of an install-attribution service, shaped after what the game's
// attribution controller calls. Handlers are called on the main thread.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
enum class AttributionEnvironment { Sandbox, Production };

// The service's component settings: the app token (a credential, never to be logged), the log
// level and the environment.
struct AttributionComponent {
    std::string appToken;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
};

// A start configuration.
struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
};

class Attribution {
public:
    virtual ~Attribution() = default;

    // The component settings the controller fills before it starts the service.
    virtual AttributionComponent& Component() = 0;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // Asks the service to forget this device (erasure request); reaches it even before a start.
    virtual void GdprForgetMe() = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    // Asks the platform's tracking-authorisation prompt; `completion` gets the answer (0 to 3 on
    // a real device). `receiverName` names the object that receives the service's messages.
    virtual void RequestTrackingAuthorization(std::function<void(int32_t status)> completion,
                                              const std::string& receiverName) = 0;
};

}  // namespace platform
