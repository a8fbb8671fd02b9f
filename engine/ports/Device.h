#pragma once
// Device: the current world's device ports that game code reaches without a world at hand:
// the URL opener and the vibrator of its Platform. A port left null means the call is
// dropped (a URL with a warning).

#include "engine/ports/UrlOpener.h"
#include "engine/ports/Vibrator.h"

#include <cstdint>
#include <string>

namespace engine {

class Device {
public:
    // The current world's ports; null without a world or a port.
    static UrlOpener* urlOpener();
    static Vibrator* vibrator();

    // Opens a web address in the system's browser. Anything but a well-formed http or https
    // address is refused with one warning; false when refused or not handed on.
    static bool OpenUrl(const std::string& url);
    // Vibrates for `milliseconds`; nothing without a vibrator or for 0 or less.
    static void Vibrate(int64_t milliseconds);
};

}  // namespace engine
