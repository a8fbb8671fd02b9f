#pragma once
// Device: the current device ports that game code reaches without a world at hand: the URL
// opener and the vibrator. The app (or a test) installs them; none installed means the call
// is logged and dropped. The ports are not owned.

#include "engine/core/UrlOpener.h"
#include "engine/core/Vibrator.h"

#include <cstdint>
#include <string>

namespace engine {

class Device {
public:
    static void SetUrlOpener(UrlOpener* opener) { s_urlOpener = opener; }
    static void SetVibrator(Vibrator* vibrator) { s_vibrator = vibrator; }
    static UrlOpener* urlOpener() { return s_urlOpener; }
    static Vibrator* vibrator() { return s_vibrator; }

    // Opens a web address in the system's browser. Anything but a well-formed http or https
    // address is refused with one warning; false when refused or not handed on.
    static bool OpenUrl(const std::string& url);
    // Vibrates for `milliseconds`; nothing without a vibrator or for 0 or less.
    static void Vibrate(int64_t milliseconds);

private:
    static inline UrlOpener* s_urlOpener = nullptr;
    static inline Vibrator* s_vibrator = nullptr;
};

}  // namespace engine
