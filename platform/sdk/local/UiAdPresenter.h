#pragma once
// UiAdPresenter: draws the local ad service's ads with the engine's UI: a full-screen
// interstitial on a topmost canvas (a backdrop that takes every touch, so nothing reaches the
// game below, a countdown, then a close button) and a banner strip at the bottom on a canvas just
// below it. The objects are made when first needed and again after a scene change took them.
// Times run on unscaled time. For a front end with a window; headless runs go without.

#include "engine/core/Ref.h"
#include "platform/sdk/local/AdViewPresenter.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace platform {

class UiAdPresenter final : public AdViewPresenter {
public:
    static constexpr int kInterstitialSortingOrder = 32000;
    static constexpr int kBannerSortingOrder = 31000;
    static constexpr float kBannerHeight = 112.0f;  // reference pixels

    ~UiAdPresenter() override;

    void OpenInterstitial(const std::string& adUnitId, double displayTime, std::function<void()> onClose,
                          std::function<void()> onClick) override;
    void CloseInterstitial() override;
    void SetBanner(bool visible, BannerPosition position, AdColor color) override;

    // The live views, for tests; null when not shown.
    engine::GameObject* Interstitial() const { return m_interstitial.Get(); }
    engine::GameObject* Banner() const { return m_banner.Get(); }

private:
    engine::Ref<engine::GameObject> m_interstitial;
    engine::Ref<engine::GameObject> m_banner;
};

}  // namespace platform
