#pragma once
// AppLovinMaxController: the game's one contact with the ad mediation service. It initialises the
// service with the SDK key (from the credentials file), then keeps one interstitial loaded
// (reloading after every show, retrying a failed load after 2, 4, 8, 16, 32, 64, 64, ... s),
// shows it on request, shows and hides the banner, passes the do-not-sell choice on and logs
// every ad event. A singleton in the persistent scene "GameWorld". An empty ad unit id switches
// that ad type off.

#include "framework/Callback.h"
#include "framework/SingletonBehaviour.h"
#include "game/services/ServiceComponents.h"
#include "platform/sdk/AdMediation.h"

#include <cstdint>
#include <string>

namespace Game {

class AppLovinMaxController final : public TavikLib::SingletonBehaviour<AppLovinMaxController> {
public:
    AppLovinMaxController() : SingletonBehaviour(FrameHooks::None) {}
    AppLovinMaxController(const AppLovinMaxController&) = default;

    TavikLib::Callback<> OnInitializedListener;
    TavikLib::Callback<> OnInterstitialDisplayed;
    TavikLib::Callback<> OnInterstitialFailedToDisplay;
    TavikLib::Callback<> OnInterstitialAdClicked;
    TavikLib::Callback<> OnInterstitialHidden;
    TavikLib::Callback<> OnInterstitialRevenuePaid;

    // Registers the initialisation handler, sets the SDK key and starts the initialisation. A
    // second call does nothing (warning): the service initialises, and the listener runs, once.
    void Initialize();
    bool IsInitialized() const;
    void SetDoNotSell(bool _isEnable);
    void ShowInterstitial();
    bool IsInterstitialReady() const;
    void LoadInterstitial();
    // The show asked for got no answer in time: it counts as over, and the next interstitial
    // loads as after any other show.
    void AbandonInterstitial();
    // Records the choice; a banner that does not exist yet shows when it is created.
    void SetBannerShowing(bool _isEnable);
    void ToggleBannerVisibility() { SetBannerShowing(!m_isBannerShowing); }
    void ShowMediationDebugger() {}

    // The Android ad unit ids are scene data; tools and tests set them here, before Initialize().
    void SetAndroidAdUnitIds(std::string interstitial, std::string banner) {
        _InterstitialAdUnitId_ANDROID = std::move(interstitial);
        _BannerAdUnitId_ANDROID = std::move(banner);
    }
    const std::string& GetInterstitialAdUnitId() const { return _InterstitialAdUnitId_ANDROID; }
    const std::string& GetBannerAdUnitId() const { return _BannerAdUnitId_ANDROID; }
    const std::string& InterstitialStatusText() const { return m_interstitialStatusText; }
    bool IsBannerShowing() const { return m_isBannerShowing; }
    int32_t InterstitialRetryAttempt() const { return m_interstitialRetryAttempt; }

    // The retry delay in seconds after the n-th failed load in a row: 2^min(6, n).
    static double RetryDelay(int32_t attempt);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend void RegisterServiceComponents(engine::ComponentRegistry& registry);

    void OnSdkInitialized(const platform::AdSdkConfiguration& configuration);
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    std::string RevenueLine(const platform::AdInfo& info) const;

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::AdInfo& info);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const platform::AdErrorInfo& error);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& info);
    void OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, const platform::AdErrorInfo& error,
                                            const platform::AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const platform::AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const platform::AdInfo& info);
    void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& info);
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& info);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const platform::AdErrorInfo& error);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const platform::AdInfo& info);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& info);

    // The service's port; null (with one error line the first time) when the set-up gave none.
    platform::AdMediation* Service() const;

    std::string _MaxSdkKey;  // from the credentials file, never from the scene data
    std::string _InterstitialAdUnitId_IOS;
    std::string _BannerAdUnitId_IOS;
    std::string _InterstitialAdUnitId_ANDROID;
    std::string _BannerAdUnitId_ANDROID;

    std::string m_interstitialStatusText;
    int32_t m_interstitialRetryAttempt = 0;
    bool m_isBannerShowing = false;

    bool m_isInitializeRequested = false;
    bool m_isInitializedHandled = false;
    bool m_isBannerCreated = false;
    mutable bool m_missingReported = false;
};

}  // namespace Game
