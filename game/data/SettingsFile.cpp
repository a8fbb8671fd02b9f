/*
 * Converts the two switches to JSON text and back, and moves them between the file and
 * GameSettings. Load starts from the defaults, replaces them only when the whole text passes its
 * checks, and sets the result in either case; Save writes whatever GameSettings holds at the time.
 */
#include "game/data/SettingsFile.h"

#include "game/data/DataJson.h"

namespace Game {

namespace {

// What a start goes on with when the file gives nothing.
constexpr const char* kFallback = "sound and vibration on";

}  // namespace

std::string SettingsFile::ToText(const GameSettingsInfo& info) {
    nlohmann::ordered_json j;
    j["version"] = kVersion;
    j["sound"] = info.sound;
    j["vibration"] = info.vibration;
    return j.dump(2) + "\n";
}

namespace {

// A switch: its default when the key is missing, else true or false.
bool Switch(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    // No conversion is made: 0, 1 or a quoted "true" fails the record.
    if (!it->is_boolean()) throw DataError(std::string("\"") + key + "\" is not true or false");
    return it->get<bool>();
}

}  // namespace

GameSettingsInfo SettingsFile::FromText(const std::string& text) {
    const nlohmann::json j = data_json::Parse(text);
    if (!j.is_object()) throw DataError("not a JSON object");
    const auto version = j.find("version");
    if (version == j.end()) throw DataError("no \"version\"");
    if (!version->is_number_integer() || version->get<int64_t>() != kVersion)
        throw DataError("\"version\" is " + version->dump() + ", not 1");
    // Braced initializers run in order, so with both values wrong the reason names sound.
    return GameSettingsInfo{.sound = Switch(j, "sound"), .vibration = Switch(j, "vibration")};
}

void SettingsFile::Load() {
    const AtomicFile file(kFileName);
    GameSettingsInfo info;
    if (const auto text = file.ReadLogged("SettingsFile", kFallback)) {
        try {
            // If FromText throws, both defaults stay, even when only one switch was wrong.
            info = FromText(*text);
        } catch (const DataError& e) {
            file.ReportBroken("SettingsFile", kFallback, e.what());
        }
    }
    GameSettings::Set(info);
}

bool SettingsFile::Save() {
    return AtomicFile(kFileName).WriteLogged("SettingsFile", ToText(GameSettings::Get()));
}

}  // namespace Game
