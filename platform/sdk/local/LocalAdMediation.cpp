/*
 * Plays an ad service on timers: each request is recorded, and the answers to initialisation,
 * loads and shows reach the handlers later through After(). An interstitial moves from loading to
 * ready to showing, and FinishShow ends it whether the presenter, the headless timer or a caller
 * closes it. One unit can be in flight and one can be ready at a time, and a show uses up the
 * ready one. Loads and banners can succeed only if initialisation has finished by the time their
 * timers fire. The banner is separate state, pushed to the presenter after each change.
 */
#include "platform/sdk/local/LocalAdMediation.h"

#include "platform/sdk/local/AdViewPresenter.h"

#include <fmt/format.h>

namespace platform {

namespace {

constexpr const char* kService = "ads";

// A name outside this list, "Unspecified" included, gets -1; Error() still passes the name on
// unchanged, so handlers can tell such errors apart by text.
int32_t ErrorCode(const std::string& name) {
    if (name == "NoFill") return 204;
    if (name == "NetworkError") return -1000;
    if (name == "NetworkTimeout") return -1001;
    if (name == "NoNetwork") return -1009;
    if (name == "InternalError") return -5001;
    return -1;
}

AdErrorInfo Error(const std::string& name) {
    return AdErrorInfo{ErrorCode(name), name};
}

const char* Flag(bool b) {
    return b ? "true" : "false";
}

}  // namespace

LocalAdMediation::LocalAdMediation(std::shared_ptr<ServiceClock> clock, CallRecorder& calls, AdSettings settings,
                                   uint32_t seed)
    : m_clock(std::move(clock)), m_calls(calls), m_settings(std::move(settings)), m_random(seed) {}

// Takes an open view down without reporting hidden. Timers still queued in the shared clock find
// m_alive expired and do nothing.
LocalAdMediation::~LocalAdMediation() {
    if (m_presenter && m_showing) m_presenter->CloseInterstitial();
}

// The clock is shared and can outlive this object, so the callback holds a weak reference to
// m_alive and runs fn only while that can still be locked. Callbacks that capture this have to go
// through here.
void LocalAdMediation::After(double seconds, std::function<void()> fn) {
    m_clock->After(seconds, [alive = std::weak_ptr<int>(m_alive), fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

AdInfo LocalAdMediation::Info(const std::string& adUnitId) const {
    return AdInfo{adUnitId, "LocalNetwork", ""};
}

void LocalAdMediation::SetInitializedHandler(std::function<void(const AdSdkConfiguration&)> handler) {
    m_calls.Record(kService, "SetInitializedHandler");
    m_initializedHandler = std::move(handler);
}

void LocalAdMediation::SetSdkKey(const std::string& sdkKey) {
    m_calls.Record(kService, "SetSdkKey", sdkKey.empty() ? "<empty>" : "<set>");
    m_sdkKey = sdkKey;
}

void LocalAdMediation::InitializeSdk() {
    m_calls.Record(kService, "InitializeSdk");
    // A repeated call while initialising or afterwards is recorded but starts no second timer, so
    // the handler is called once.
    if (m_initializing || m_initialized || m_settings.neverInitialize) return;
    m_initializing = true;
    After(m_settings.initializeDelay, [this] {
        // Both flags change before the handler runs, so a handler that asks IsInitialized() or
        // Configuration() already gets the finished state and the country code.
        m_initializing = false;
        m_initialized = true;
        if (m_initializedHandler) m_initializedHandler(Configuration());
    });
}

AdSdkConfiguration LocalAdMediation::Configuration() const {
    return m_initialized ? AdSdkConfiguration{m_settings.countryCode} : AdSdkConfiguration{};
}

void LocalAdMediation::SetDoNotSell(bool doNotSell) {
    m_calls.Record(kService, "SetDoNotSell", Flag(doNotSell));
    m_doNotSell = doNotSell;
}

void LocalAdMediation::SetInterstitialHandlers(InterstitialHandlers handlers) {
    m_calls.Record(kService, "SetInterstitialHandlers");
    m_interstitial = std::move(handlers);
}

void LocalAdMediation::LoadInterstitial(const std::string& adUnitId) {
    m_calls.Record(kService, "LoadInterstitial", adUnitId);
    if (!m_loadingUnit.empty()) return;  // one request in flight at a time, as the service does
    // The unit is already loaded, so it is reported again without a new fill draw. The answer
    // still comes from a timer, and readiness is checked again there because a show may have used
    // the ad up in between.
    if (m_readyUnit == adUnitId) {
        After(0.0, [this, adUnitId] {
            if (m_interstitial.loaded && m_readyUnit == adUnitId) m_interstitial.loaded(adUnitId, Info(adUnitId));
        });
        return;
    }
    m_loadingUnit = adUnitId;
    After(m_settings.loadDelay, [this, adUnitId] { FinishLoad(adUnitId); });
}

// Takes the unit by value and clears m_loadingUnit before any handler runs, so a handler can
// request the next load straight away instead of being turned down as already in flight.
void LocalAdMediation::FinishLoad(std::string adUnitId) {
    m_loadingUnit.clear();
    // Initialisation is checked when the load ends, not when it was requested, and no random
    // number is drawn if it is missing. A fill replaces whichever unit was ready before.
    const bool filled = m_initialized && m_random.Unit() < m_settings.fillRate;
    if (filled) {
        m_readyUnit = adUnitId;
        if (m_interstitial.loaded) m_interstitial.loaded(adUnitId, Info(adUnitId));
        return;
    }
    const std::vector<std::string>& names = m_settings.loadErrors;
    // Failures step through the configured names in turn: with two names, three failed loads give
    // the first, the second and the first again. The index moves only when a name is taken from
    // the list.
    const std::string name = !m_initialized  ? "Unspecified"
                             : names.empty() ? "NoFill"
                                             : names[m_nextError++ % names.size()];
    if (m_interstitial.loadFailed) m_interstitial.loadFailed(adUnitId, Error(name));
}

bool LocalAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
    return !adUnitId.empty() && m_readyUnit == adUnitId && !m_showing;
}

void LocalAdMediation::ShowInterstitial(const std::string& adUnitId) {
    m_calls.Record(kService, "ShowInterstitial", adUnitId);
    // Refusals are answered through a zero-delay timer rather than inside this call. This one
    // leaves m_readyUnit alone, so an ad loaded during the current show stays ready.
    if (m_showing) {
        After(0.0, [this, adUnitId] {
            if (m_interstitial.displayFailed)
                m_interstitial.displayFailed(adUnitId, AdErrorInfo{-23, "FullscreenAdAlreadyShowing"}, Info(adUnitId));
        });
        return;
    }
    if (m_readyUnit != adUnitId || adUnitId.empty()) {
        After(0.0, [this, adUnitId] {
            if (m_interstitial.displayFailed)
                m_interstitial.displayFailed(adUnitId, AdErrorInfo{-24, "FullscreenAdNotReady"}, Info(adUnitId));
        });
        return;
    }
    m_readyUnit.clear();  // an ad is shown once
    // The ad is used up but m_showing stays false and no handler is called; a later load and show
    // can proceed as usual.
    if (m_settings.showNeverAnswers) return;
    if (m_settings.displayFails) {
        After(m_settings.showDelay, [this, adUnitId] {
            if (m_interstitial.displayFailed)
                m_interstitial.displayFailed(adUnitId, AdErrorInfo{-4205, "AdDisplayFailed"}, Info(adUnitId));
        });
        return;
    }
    // Showing starts here, before the show delay has passed, so a second request during the delay
    // is refused. The serial ties the callbacks below to this show: if this one is 1, closing it
    // raises m_showSerial to 2 and callbacks carrying 1 are ignored.
    m_showing = true;
    m_showingUnit = adUnitId;
    const uint64_t serial = ++m_showSerial;
    After(m_settings.showDelay, [this, adUnitId, serial] {
        // The interstitial may have been closed during the show delay; then neither displayed nor
        // the revenue event is reported.
        if (!m_showing || serial != m_showSerial) return;
        if (m_interstitial.displayed) m_interstitial.displayed(adUnitId, Info(adUnitId));
        if (m_settings.revenuePaid && m_interstitial.revenuePaid) m_interstitial.revenuePaid(adUnitId, Info(adUnitId));
        if (m_presenter) {
            m_presenter->OpenInterstitial(
                adUnitId, m_settings.displayTime,
                [this, serial] {
                    if (serial == m_showSerial) CloseInterstitial();
                },
                [this] { ClickInterstitial(); });
        } else {
            After(m_settings.displayTime, [this, serial] {
                if (serial == m_showSerial) CloseInterstitial();
            });
        }
    });
}

void LocalAdMediation::CloseInterstitial() {
    if (!m_showing) return;
    FinishShow(m_showingUnit);
}

// The unit is a copy because the caller passes m_showingUnit, which is cleared here before the
// handlers need the name. State is reset and the serial raised first, so a hidden handler can load
// or show again, and a late close from the presenter no longer matches.
void LocalAdMediation::FinishShow(std::string adUnitId) {
    m_showing = false;
    m_showingUnit.clear();
    ++m_showSerial;
    if (m_presenter) m_presenter->CloseInterstitial();
    if (m_interstitial.hidden) m_interstitial.hidden(adUnitId, Info(adUnitId));
    // With this setting one show ends in two reports, hidden and then displayFailed, in that
    // order.
    if (m_settings.hiddenAndDisplayFailed && m_interstitial.displayFailed)
        m_interstitial.displayFailed(adUnitId, AdErrorInfo{-4205, "AdDisplayFailed"}, Info(adUnitId));
}

void LocalAdMediation::ClickInterstitial() {
    if (!m_showing) return;
    m_calls.Record(kService, "ClickInterstitial", m_showingUnit);
    if (m_interstitial.clicked) m_interstitial.clicked(m_showingUnit, Info(m_showingUnit));
}

void LocalAdMediation::SetBannerHandlers(BannerHandlers handlers) {
    m_calls.Record(kService, "SetBannerHandlers");
    m_banner = std::move(handlers);
}

void LocalAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    m_calls.Record(kService, "CreateBanner",
                   adUnitId + (position == BannerPosition::BottomCenter ? ", BottomCenter" : ", TopCenter"));
    m_bannerUnit = adUnitId;
    m_bannerCreated = true;
    m_bannerPosition = position;
    // The view is updated at once, before the load is answered. Visibility set for an earlier
    // banner carries over, so a new unit can appear without another ShowBanner.
    UpdateBannerView();
    After(m_settings.bannerLoadDelay, [this, adUnitId] {
        // The load result only chooses which handler is called; it does not change whether the
        // banner is visible. A banner created before initialisation ends can still load if that
        // finishes within the load delay.
        if (!m_initialized || m_random.Unit() >= m_settings.bannerFillRate) {
            if (m_banner.loadFailed) m_banner.loadFailed(adUnitId, Error(m_initialized ? "NoFill" : "Unspecified"));
            return;
        }
        if (m_banner.loaded) m_banner.loaded(adUnitId, Info(adUnitId));
    });
}

void LocalAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) {
    m_calls.Record(kService, "SetBannerBackgroundColor",
                   fmt::format("{}, {} {} {} {}", adUnitId, color.r, color.g, color.b, color.a));
    if (adUnitId == m_bannerUnit) m_bannerColor = color;
    UpdateBannerView();
}

void LocalAdMediation::ShowBanner(const std::string& adUnitId) {
    m_calls.Record(kService, "ShowBanner", adUnitId);
    // Requests apply only to the unit created last; for another one the call is recorded and the
    // state stays as it was.
    if (adUnitId != m_bannerUnit) return;
    m_bannerVisible = true;
    UpdateBannerView();
}

void LocalAdMediation::HideBanner(const std::string& adUnitId) {
    m_calls.Record(kService, "HideBanner", adUnitId);
    if (adUnitId != m_bannerUnit) return;
    m_bannerVisible = false;
    UpdateBannerView();
}

void LocalAdMediation::UpdateBannerView() {
    if (m_presenter) m_presenter->SetBanner(IsBannerVisible(), m_bannerPosition, m_bannerColor);
}

}  // namespace platform
