/*
 * Holds one consent record behind a mutex: setters change it in memory, the save task takes a
 * snapshot of it, and the load task swaps in a fully parsed replacement.
 */
#include "game/data/GDDUserData.h"

#include "engine/core/Log.h"
#include "game/data/DataRecords.h"
#include "game/data/SerializeGameDef.h"

namespace Game {

UserDataInfo GDDUserData::ParseRecord(const std::string& text, std::vector<std::string>* warnings) {
    return ParseUserDataInfo(text, warnings);
}

// Copies all fields under one lock, so they belong together; separate getter calls could straddle
// a load that replaces the record.
UserDataInfo GDDUserData::GetUserDataInfo() const {
    std::lock_guard lock(m_mutex);
    return m_data;
}

int32_t GDDUserData::ConsentPrivacyPolicyVersion() const {
    std::lock_guard lock(m_mutex);
    return m_data.consentPrivacyPolicyVersion;
}

bool GDDUserData::IsTrackingEnable() const {
    std::lock_guard lock(m_mutex);
    return m_data.isTrackingEnable;
}

bool GDDUserData::IsDoNotSellMyInformation() const {
    std::lock_guard lock(m_mutex);
    return m_data.isDoNotSellMyInformation;
}

void GDDUserData::SetTrackingEnable(bool _isEnable) {
    std::lock_guard lock(m_mutex);
    m_data.isTrackingEnable = _isEnable;
}

void GDDUserData::SetDoNotSellMyInformation(bool _isEnable) {
    std::lock_guard lock(m_mutex);
    m_data.isDoNotSellMyInformation = _isEnable;
}

void GDDUserData::UpdateConsentPrivacyPolicyVersion() {
    if (!SerializeGameDef::Instance()) {
        engine::Log::Error("[GDDUserData] UpdateConsentPrivacyPolicyVersion needs a loaded SerializeGameDef");
        return;
    }
    // Read before locking, so the mutex covers only the assignment.
    const int32_t version = SerializeGameDef::PrivacyPolicyVersion();
    std::lock_guard lock(m_mutex);
    m_data.consentPrivacyPolicyVersion = version;
}

// Must not hold m_mutex here: GetUserDataInfo locks it, and std::mutex is not recursive.
std::unique_ptr<SaveRecord> GDDUserData::GDDData() const {
    return MakeSaveRecord(GetUserDataInfo());
}

void GDDUserData::OnResetData() {
    std::lock_guard lock(m_mutex);
    m_data.Clear();
}

void GDDUserData::OnEndLoadBuffer(const std::string& _buffer) {
    const UserDataInfo loaded = ParseRecord(_buffer, &TextWarnings());  // throws before touching the record
    // Locked only after parsing, so getters never wait for it; the assignment also replaces values
    // set during the load.
    std::lock_guard lock(m_mutex);
    m_data = loaded;
}

}  // namespace Game
