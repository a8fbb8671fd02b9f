#pragma once
// AdjustController: the game's contact with the attribution service. It starts the service with
// the app token (from the credentials file) in production mode with its logging suppressed,
// switches it on and off, asks it to forget the device, tracks events by token and wraps the
// tracking-authorisation prompt. A singleton in the persistent scene "GameWorld".

#include "framework/SingletonBehaviour.h"
#include "platform/sdk/Attribution.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Game {

class AdjustController final : public TavikLib::SingletonBehaviour<AdjustController> {
public:
    enum class ATTAuthorizationStatus : int32_t {
        None = -1,
        NotDetermined = 0,
        Restricted = 1,
        Denied = 2,
        Authorized = 3,
    };

    AdjustController() : SingletonBehaviour(FrameHooks::None) {}
    AdjustController(const AdjustController&) = default;

    void StartAdjust();
    void SetAdjustEnable(bool _isEnable);
    // Reaches the service whether it was started or not.
    void GDPR_ForgetMe();
    void OutLog(const std::string& _eventToken);
    void ShowATTDialog(std::function<void(int32_t)> callback);
    void OnTrackingAuthorizationCompletion(int _status);

    bool IsAdjustEnable() const;
    ATTAuthorizationStatus ATTStatusResult() const { return m_attStatusResult; }
    bool IsStarted() const { return m_isStarted; }

protected:
    void Awake() override;

private:
    platform::Attribution* Service() const;

    ATTAuthorizationStatus m_attStatusResult = ATTAuthorizationStatus::None;
    bool m_isStarted = false;
    mutable bool m_missingReported = false;
};

}  // namespace Game
