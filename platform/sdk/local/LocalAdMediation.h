#pragma once
// LocalAdMediation: a stand-in of the ad mediation service that behaves like one: it initialises
// after a delay, fills interstitial requests at its fill rate, shows an interstitial for its
// display time (through an AdViewPresenter when one is set; headless it closes itself), keeps a
// banner that loads after a delay and is shown or hidden on request, and reports every event on
// the main thread, driven by the ServiceClock. Its faults come from AdSettings. Every call is
// recorded for the state dump; the SDK key is kept but never recorded or logged.

#include "platform/sdk/AdMediation.h"
#include "platform/sdk/local/CallRecorder.h"
#include "platform/sdk/local/LocalRandom.h"
#include "platform/sdk/local/ServiceClock.h"
#include "platform/sdk/local/ServiceSettings.h"

#include <memory>
#include <string>

namespace platform {

class AdViewPresenter;

class LocalAdMediation final : public AdMediation {
public:
    LocalAdMediation(std::shared_ptr<ServiceClock> clock, CallRecorder& calls, AdSettings settings, uint32_t seed);
    ~LocalAdMediation() override;

    void SetInitializedHandler(std::function<void(const AdSdkConfiguration&)> handler) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return m_initialized; }
    AdSdkConfiguration Configuration() const override;
    void SetDoNotSell(bool doNotSell) override;

    void SetInterstitialHandlers(InterstitialHandlers handlers) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void SetBannerHandlers(BannerHandlers handlers) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    // --- for the front end, tests and the state dump ---
    void SetPresenter(AdViewPresenter* presenter) { m_presenter = presenter; }
    void SetSettings(const AdSettings& settings) { m_settings = settings; }
    const AdSettings& settings() const { return m_settings; }
    bool HasSdkKey() const { return !m_sdkKey.empty(); }
    bool DoNotSell() const { return m_doNotSell; }
    bool IsShowingInterstitial() const { return m_showing; }
    bool IsBannerCreated() const { return m_bannerCreated; }
    bool IsBannerVisible() const { return m_bannerCreated && m_bannerVisible; }
    // Closes a shown interstitial as its close button does.
    void CloseInterstitial();
    // Clicks into a shown interstitial.
    void ClickInterstitial();

private:
    void After(double seconds, std::function<void()> fn);
    AdInfo Info(const std::string& adUnitId) const;
    void FinishLoad(std::string adUnitId);
    void FinishShow(std::string adUnitId);
    void UpdateBannerView();

    std::shared_ptr<ServiceClock> m_clock;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // timers of a destroyed stand-in do nothing
    CallRecorder& m_calls;
    AdSettings m_settings;
    LocalRandom m_random;
    AdViewPresenter* m_presenter = nullptr;

    std::function<void(const AdSdkConfiguration&)> m_initializedHandler;
    InterstitialHandlers m_interstitial;
    BannerHandlers m_banner;

    std::string m_sdkKey;
    bool m_initializing = false;
    bool m_initialized = false;
    bool m_doNotSell = false;

    std::string m_loadingUnit;  // the unit with a load in flight
    std::string m_readyUnit;    // the unit with a loaded interstitial
    bool m_showing = false;
    std::string m_showingUnit;
    uint64_t m_showSerial = 0;  // tells a display-time timer of an earlier show from this one
    size_t m_nextError = 0;

    std::string m_bannerUnit;
    bool m_bannerCreated = false;
    bool m_bannerVisible = false;
    BannerPosition m_bannerPosition = BannerPosition::BottomCenter;
    AdColor m_bannerColor;
};

}  // namespace platform
