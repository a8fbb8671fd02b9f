/*
 * Connects the game to the ad mediation service and keeps one interstitial and one banner going.
 * Initialize registers a handler and starts the SDK; its answer reaches OnSdkInitialized, which
 * sets up each ad format that has a unit id. From then on the service's events drive the
 * interstitial: a failed load is retried after a growing delay, and an ad that was closed or could
 * not be shown is followed by a new load. The game hears of these events through the listener
 * members.
 */
#include "game/services/AppLovinMaxController.h"

#include "engine/core/Log.h"
#include "engine/core/Methods.h"
#include "framework/SystemUtility.h"
#include "game/services/ServiceRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Game {

using TavikLib::SystemUtility::SafeCall;

// Doubles with each failure and stops growing at the sixth: attempt 1 gives 2 s, attempt 3 gives 8
// s, attempt 6 and later give 64 s.
double AppLovinMaxController::RetryDelay(int32_t attempt) {
    return std::pow(2.0, double(std::min<int32_t>(6, attempt)));
}

void AppLovinMaxController::Awake() {
    SingletonBehaviour::Awake();
    // Initialize hands this key to the service, so Awake must have run before it.
    _MaxSdkKey = ServiceRegistry::GetCredentials().maxSdkKey.Reveal();
}

void AppLovinMaxController::OnDestroy() {
    // The service outlives this object: its handlers hold a Ref and do nothing once it is gone.
}

// For calls that need the service: a missing one is logged once, not at each call. IsInitialized,
// IsInterstitialReady and RevenueLine ask the registry directly, so a mere query logs no error.
platform::AdMediation* AppLovinMaxController::Service() const {
    platform::AdMediation* service = ServiceRegistry::Ads();
    if (!service && !m_missingReported) {
        m_missingReported = true;
        engine::Log::Error("[AppLovinMaxController] no ad service was given to the game; ads stay off");
    }
    return service;
}

void AppLovinMaxController::Initialize() {
    if (m_isInitializeRequested) {
        engine::Log::Warn("[AppLovinMaxController] Initialize called again; the service initialises once");
        return;
    }
    platform::AdMediation* service = Service();
    if (!service) return;
    // Set only once a service was found, so a call made without one doesn't block a later try.
    m_isInitializeRequested = true;
    engine::Ref<AppLovinMaxController> self(this);
    // The handler and the key go in before InitializeSdk, so even an immediate answer finds its
    // handler.
    service->SetInitializedHandler([self](const platform::AdSdkConfiguration& configuration) {
        if (self) self->OnSdkInitialized(configuration);
    });
    service->SetSdkKey(_MaxSdkKey);
    engine::Log::Info("[AppLovinMaxController] Max SDK Initialize begin");
    service->InitializeSdk();
}

void AppLovinMaxController::OnSdkInitialized(const platform::AdSdkConfiguration&) {
    if (m_isInitializedHandled) return;  // a service that reports twice sets up once
    m_isInitializedHandled = true;
    engine::Log::Info("[AppLovinMaxController] Max SDK Initialize done");
    // The listener runs before either ad format is set up, so no interstitial has been requested
    // and no banner exists yet at that moment.
    SafeCall(OnInitializedListener);
    // An empty unit id leaves that format off: its handlers are never registered and nothing is
    // loaded.
    if (!_InterstitialAdUnitId_ANDROID.empty()) InitializeInterstitialAds();
    if (!_BannerAdUnitId_ANDROID.empty()) InitializeBannerAds();
}

bool AppLovinMaxController::IsInitialized() const {
    platform::AdMediation* service = ServiceRegistry::Ads();
    return service && service->IsInitialized();
}

void AppLovinMaxController::SetDoNotSell(bool _isEnable) {
    if (platform::AdMediation* service = Service()) service->SetDoNotSell(_isEnable);
}

// Registers all handlers before the first load, so no result of that load can be missed. Each
// handler captures a Ref instead of a bare this, because the service can still report after this
// object is destroyed.
void AppLovinMaxController::InitializeInterstitialAds() {
    platform::AdMediation* service = Service();
    if (!service) return;
    engine::Ref<AppLovinMaxController> self(this);
    platform::AdMediation::InterstitialHandlers h;
    h.loaded = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnInterstitialLoadedEvent(id, info);
    };
    h.loadFailed = [self](const std::string& id, const platform::AdErrorInfo& error) {
        if (self) self->OnInterstitialFailedEvent(id, error);
    };
    h.displayed = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnInterstitialDisplayedEvent(id, info);
    };
    h.displayFailed = [self](const std::string& id, const platform::AdErrorInfo& error, const platform::AdInfo& info) {
        if (self) self->OnInterstitialFailedToDisplayEvent(id, error, info);
    };
    h.clicked = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnInterstitialClickedEvent(id, info);
    };
    h.hidden = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnInterstitialHiddenEvent(id, info);
    };
    h.revenuePaid = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnInterstitialRevenuePaidEvent(id, info);
    };
    service->SetInterstitialHandlers(std::move(h));
    LoadInterstitial();
}

// Reached from setup, from the delayed retry, after an ad was hidden or failed to show, and from
// AbandonInterstitial. Without a unit id or a service it does nothing and leaves the status text
// alone.
void AppLovinMaxController::LoadInterstitial() {
    if (_InterstitialAdUnitId_ANDROID.empty()) return;
    platform::AdMediation* service = Service();
    if (!service) return;
    m_interstitialStatusText = "Loading...";
    service->LoadInterstitial(_InterstitialAdUnitId_ANDROID);
}

bool AppLovinMaxController::IsInterstitialReady() const {
    platform::AdMediation* service = ServiceRegistry::Ads();
    return service && !_InterstitialAdUnitId_ANDROID.empty() &&
           service->IsInterstitialReady(_InterstitialAdUnitId_ANDROID);
}

void AppLovinMaxController::ShowInterstitial() {
    // When no ad is ready only the status text changes: no listener is called and no load is
    // started. A caller that waits for a listener must test IsInterstitialReady first.
    if (!IsInterstitialReady()) {
        m_interstitialStatusText = "Ad not ready";
        return;
    }
    m_interstitialStatusText = "Showing";
    // Needs no null test: IsInterstitialReady has just returned true, which it does only with a
    // service present.
    Service()->ShowInterstitial(_InterstitialAdUnitId_ANDROID);
}

// For a show that brought no event: requests a fresh ad without calling any listener, so the
// caller has to carry on by itself.
void AppLovinMaxController::AbandonInterstitial() {
    m_interstitialStatusText = "No answer";
    LoadInterstitial();
}

void AppLovinMaxController::OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::AdInfo&) {
    m_interstitialStatusText = "Loaded";
    engine::Log::Info("Interstitial loaded: [adUnitId]{0}", adUnitId);
    // The next failure starts again at the shortest delay, 2 s.
    m_interstitialRetryAttempt = 0;
}

void AppLovinMaxController::OnInterstitialFailedEvent(const std::string&, const platform::AdErrorInfo& error) {
    // Counted before the delay is worked out, so the first failure waits 2 s and not 1 s.
    ++m_interstitialRetryAttempt;
    const double delay = RetryDelay(m_interstitialRetryAttempt);
    m_interstitialStatusText = "Load failed: " + error.codeName + "\nRetrying in " + fmt::format("{}", delay) + "s...";
    engine::Log::Info("Interstitial failed to load with error code: " + error.codeName);
    // The retry names its method by string, so renaming LoadInterstitial means changing this text
    // too.
    Invoke("LoadInterstitial", delay);
}

void AppLovinMaxController::OnInterstitialDisplayedEvent(const std::string& adUnitId, const platform::AdInfo&) {
    m_interstitialStatusText = "Showed";
    engine::Log::Info("Interstitial Displayed: [adUnitId]{0}", adUnitId);
    SafeCall(OnInterstitialDisplayed);
}

void AppLovinMaxController::OnInterstitialFailedToDisplayEvent(const std::string&, const platform::AdErrorInfo& error,
                                                               const platform::AdInfo&) {
    engine::Log::Info("Interstitial failed to display with error code: " + error.codeName);
    // The replacement is requested before the listener runs, so the load is already under way when
    // the game reacts.
    LoadInterstitial();
    SafeCall(OnInterstitialFailedToDisplay);
}

void AppLovinMaxController::OnInterstitialClickedEvent(const std::string& adUnitId, const platform::AdInfo&) {
    engine::Log::Info("Interstitial clicked: [adUnitId]{0}", adUnitId);
    SafeCall(OnInterstitialAdClicked);
}

void AppLovinMaxController::OnInterstitialHiddenEvent(const std::string& adUnitId, const platform::AdInfo&) {
    engine::Log::Info("Interstitial hidden: [adUnitId]{0}", adUnitId);
    // A shown ad is used up, and this is the normal place where the next one is requested; without
    // it IsInterstitialReady would have no new ad to report. As after a failed show, the load
    // comes before the listener.
    LoadInterstitial();
    SafeCall(OnInterstitialHidden);
}

// Builds the log text shared by interstitial and banner revenue events. The country comes from the
// service's configuration and stays empty when there is no service.
std::string AppLovinMaxController::RevenueLine(const platform::AdInfo& info) const {
    platform::AdMediation* service = ServiceRegistry::Ads();
    const std::string country = service ? service->Configuration().countryCode : std::string();
    return engine::Log::Format("[countryCode]{0}, [networkName]{1}, [adUnitIdentifier]{2}, [placement]{3}", country,
                               info.networkName, info.adUnitIdentifier, info.placement);
}

void AppLovinMaxController::OnInterstitialRevenuePaidEvent(const std::string&, const platform::AdInfo& info) {
    engine::Log::Info("Interstitial revenue paid");
    engine::Log::Info(RevenueLine(info));
    SafeCall(OnInterstitialRevenuePaid);
}

// Creates the banner once the SDK is up, with its handlers registered first so that early load
// events are logged. The background is opaque white.
void AppLovinMaxController::InitializeBannerAds() {
    platform::AdMediation* service = Service();
    if (!service) return;
    engine::Ref<AppLovinMaxController> self(this);
    platform::AdMediation::BannerHandlers h;
    h.loaded = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnBannerAdLoadedEvent(id, info);
    };
    h.loadFailed = [self](const std::string& id, const platform::AdErrorInfo& error) {
        if (self) self->OnBannerAdFailedEvent(id, error);
    };
    h.clicked = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnBannerAdClickedEvent(id, info);
    };
    h.revenuePaid = [self](const std::string& id, const platform::AdInfo& info) {
        if (self) self->OnBannerAdRevenuePaidEvent(id, info);
    };
    service->SetBannerHandlers(std::move(h));
    service->CreateBanner(_BannerAdUnitId_ANDROID, platform::BannerPosition::BottomCenter);
    service->SetBannerBackgroundColor(_BannerAdUnitId_ANDROID, platform::AdColor{1.0f, 1.0f, 1.0f, 1.0f});
    m_isBannerCreated = true;
    // Carries out a SetBannerShowing(true) that came before the banner existed; otherwise the
    // banner is not shown from here.
    if (m_isBannerShowing) service->ShowBanner(_BannerAdUnitId_ANDROID);
}

void AppLovinMaxController::SetBannerShowing(bool _isEnable) {
    // The wish is stored even when it can't be carried out yet. With SetBannerShowing(true) then
    // (false) before creation, only the last value counts and the banner stays unshown.
    m_isBannerShowing = _isEnable;
    if (!m_isBannerCreated) return;  // applied when the banner is created
    platform::AdMediation* service = Service();
    if (!service) return;
    if (_isEnable) {
        service->ShowBanner(_BannerAdUnitId_ANDROID);
    } else {
        service->HideBanner(_BannerAdUnitId_ANDROID);
    }
}

void AppLovinMaxController::OnBannerAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo&) {
    engine::Log::Info("Banner ad loaded: [adUnitId]{0}", adUnitId);
}

// Only logs: unlike the interstitial, a failed banner load schedules no retry here.
void AppLovinMaxController::OnBannerAdFailedEvent(const std::string&, const platform::AdErrorInfo& error) {
    engine::Log::Info("Banner ad failed to load with error code: " + error.codeName);
}

void AppLovinMaxController::OnBannerAdClickedEvent(const std::string&, const platform::AdInfo&) {
    engine::Log::Info("Banner ad clicked");
}

// Banner revenue goes to the log only; no listener is called, unlike for interstitial revenue.
void AppLovinMaxController::OnBannerAdRevenuePaidEvent(const std::string&, const platform::AdInfo& info) {
    engine::Log::Info("Banner ad revenue paid");
    engine::Log::Info(RevenueLine(info));
}

}  // namespace Game
