#pragma once
// Prefixes: GDS = read-only data shipped with the game; GDD = the player's writable save data.
//
// GDDUserData: the user's consent record in Save/user_data.json. Getters and setters act on the
// record in memory only; the caller stores a change with Save(). The record is guarded by a
// mutex, since the worker of a load or save reads and replaces it.

#include "game/data/GDDBuilder.h"
#include "game/data/UserDataInfo.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace Game {

class GDDUserData final : public GDDBuilder {
public:
    GDDUserData() { Initialize(); }
    ~GDDUserData() override { WaitForWorker(); }

    std::string FileName() const override { return "user_data"; }

    // A copy of the record.
    UserDataInfo GetUserDataInfo() const;
    int32_t ConsentPrivacyPolicyVersion() const;
    bool IsTrackingEnable() const;
    bool IsDoNotSellMyInformation() const;
    void SetTrackingEnable(bool _isEnable);
    void SetDoNotSellMyInformation(bool _isEnable);
    // Sets the consented version to the current privacy policy version of the game definitions;
    // without a loaded SerializeGameDef it logs an error and changes nothing.
    void UpdateConsentPrivacyPolicyVersion();

    // The record of a save file text; throws DataError with the reason when it does not fit.
    // Keys given twice add warnings to `warnings`, when given.
    static UserDataInfo ParseRecord(const std::string& text, std::vector<std::string>* warnings = nullptr);

protected:
    std::unique_ptr<SaveRecord> GDDData() const override;
    void OnResetData() override;
    void OnEndLoadBuffer(const std::string& _buffer) override;

private:
    mutable std::mutex m_mutex;
    UserDataInfo m_data;
};

}  // namespace Game
