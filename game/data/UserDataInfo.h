#pragma once
// UserDataInfo: the user's consent record (Save/user_data.json), a value copied on every
// hand-over. A new record is all zero (as read from a text that lacks every key); Clear() sets
// the reset defaults -1 / true / false.

#include "engine/data/JsonRecord.h"
#include "game/data/GameDef.h"

#include <cstdint>

namespace Game {

struct UserDataInfo {
    int32_t consentPrivacyPolicyVersion = 0;  // version consented to; -1: never consented
    bool isTrackingEnable = false;            // analytics and attribution allowed
    bool isDoNotSellMyInformation = false;    // handed to the ad service

    void Clear() {
        consentPrivacyPolicyVersion = GameDef::InvalidPrivacyPolicyVersion;
        isTrackingEnable = true;
        isDoNotSellMyInformation = false;
    }

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(
            engine::JsonField("consentPrivacyPolicyVersion", &UserDataInfo::consentPrivacyPolicyVersion),
            engine::JsonField("isTrackingEnable", &UserDataInfo::isTrackingEnable),
            engine::JsonField("isDoNotSellMyInformation", &UserDataInfo::isDoNotSellMyInformation));
    }
    friend bool operator==(const UserDataInfo&, const UserDataInfo&) = default;
};

}  // namespace Game
