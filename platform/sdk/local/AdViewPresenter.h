#pragma once
// AdViewPresenter: draws what the local ad service shows: a full-screen interstitial with a
// countdown and a close button, and a banner strip. Without one (headless) the interstitial
// closes itself after its display time and the banner is only a state.

#include "platform/sdk/AdMediation.h"

#include <functional>
#include <string>

namespace platform {

class AdViewPresenter {
public:
    virtual ~AdViewPresenter() = default;
    // Opens the interstitial of `adUnitId` for `displayTime` seconds; `onClose` when the user
    // closes it (or the presenter closes it at the end), `onClick` on a click into the ad.
    virtual void OpenInterstitial(const std::string& adUnitId, double displayTime, std::function<void()> onClose,
                                  std::function<void()> onClick) = 0;
    // Takes the interstitial down without calling onClose (the service ended it).
    virtual void CloseInterstitial() = 0;
    virtual void SetBanner(bool visible, BannerPosition position, AdColor color) = 0;
};

}  // namespace platform
