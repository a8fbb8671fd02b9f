#pragma once
// ServiceRegistry: the outside-service ports and the credentials the game's set-up was given,
// for the service controllers (the only code that calls the ports). Main thread only.

#include "game/services/Credentials.h"
#include "platform/sdk/ServicePorts.h"

namespace Game {

class ServiceRegistry {
public:
    static void Set(const platform::ServicePorts& ports, Credentials credentials) {
        s_ports = ports;
        s_credentials = std::move(credentials);
    }
    // Forgets the ports (their owner is going).
    static void Clear() {
        s_ports = {};
        s_credentials = {};
    }

    static platform::AdMediation* Ads() { return s_ports.ads; }
    static platform::Analytics* Analytics() { return s_ports.analytics; }
    static platform::Attribution* Attribution() { return s_ports.attribution; }
    static const Credentials& GetCredentials() { return s_credentials; }

private:
    static inline platform::ServicePorts s_ports;
    static inline Credentials s_credentials;
};

}  // namespace Game
