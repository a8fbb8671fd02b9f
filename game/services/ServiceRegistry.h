#pragma once
// ServiceRegistry: the outside-service ports and the credentials of the current world's start
// record (GameStart.h), for the service controllers (the only code that calls the ports). Null
// ports and empty credentials without a world. Main thread only.

#include "game/GameStart.h"
#include "game/services/Credentials.h"
#include "platform/sdk/ServicePorts.h"

namespace Game {

class ServiceRegistry {
public:
    // Replaces the current world's ports and credentials (tests that wire the services without
    // starting the whole game).
    static void Set(const platform::ServicePorts& ports, Credentials credentials);
    // Forgets the current world's ports and credentials.
    static void Clear() { Set({}, {}); }

    static platform::AdMediation* Ads() { return GameStart::Current().services.ads; }
    static platform::Analytics* Analytics() { return GameStart::Current().services.analytics; }
    static platform::Attribution* Attribution() { return GameStart::Current().services.attribution; }
    static const Credentials& GetCredentials() { return GameStart::Current().credentials; }
};

}  // namespace Game
