#pragma once
// AdMediation: the port of an ad mediation service (interstitial and banner ad units), shaped
// after what the game's ad controller calls. Every handler is called on the main thread. Setting
// a handler replaces the previous one; an empty handler is never called.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// What the service tells about the ad that an event concerns.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
};

// What the service tells about a failure: its error code and the service's name for it.
struct AdErrorInfo {
    int32_t code = 0;
    std::string codeName;
};

// The configuration the service reports once it is initialised.
struct AdSdkConfiguration {
    std::string countryCode;
};

enum class BannerPosition { TopCenter, BottomCenter };

struct AdColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

class AdMediation {
public:
    using AdHandler = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
    using ErrorHandler = std::function<void(const std::string& adUnitId, const AdErrorInfo& error)>;
    using DisplayErrorHandler =
        std::function<void(const std::string& adUnitId, const AdErrorInfo& error, const AdInfo& info)>;

    struct InterstitialHandlers {
        AdHandler loaded;
        ErrorHandler loadFailed;
        AdHandler displayed;
        DisplayErrorHandler displayFailed;
        AdHandler clicked;
        AdHandler hidden;
        AdHandler revenuePaid;
    };
    struct BannerHandlers {
        AdHandler loaded;
        ErrorHandler loadFailed;
        AdHandler clicked;
        AdHandler revenuePaid;
    };

    virtual ~AdMediation() = default;

    // Called once the service has initialised, with its configuration.
    virtual void SetInitializedHandler(std::function<void(const AdSdkConfiguration&)> handler) = 0;
    // The game's key for the service; a credential, never to be logged.
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Starts the initialisation; the initialised handler follows later.
    virtual void InitializeSdk() = 0;
    // The service's own initialised state.
    virtual bool IsInitialized() const = 0;
    // The configuration of the initialised service (empty before).
    virtual AdSdkConfiguration Configuration() const = 0;
    // The user's do-not-sell choice (privacy law), passed before ads are requested.
    virtual void SetDoNotSell(bool doNotSell) = 0;

    virtual void SetInterstitialHandlers(InterstitialHandlers handlers) = 0;
    // Requests an interstitial for the unit; loaded or load failed follows.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    // Shows the loaded interstitial; displayed then hidden, or display failed, follow.
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void SetBannerHandlers(BannerHandlers handlers) = 0;
    // Creates the banner of the unit at a position; it loads by itself and stays hidden.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
};

}  // namespace platform
