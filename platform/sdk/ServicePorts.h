#pragma once
// The outside-service ports the app hands to the game's set-up. Not owned; each may be null (the
// controller of a missing service logs one error line and stays off).

namespace platform {

class AdMediation;
class Analytics;
class Attribution;

struct ServicePorts {
    AdMediation* ads = nullptr;
    Analytics* analytics = nullptr;
    Attribution* attribution = nullptr;
};

}  // namespace platform
