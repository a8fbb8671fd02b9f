#include "game/data/SettingsFile.h"

#include "engine/core/Log.h"
#include "game/data/DataJson.h"

namespace Game {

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
    return GameSettingsInfo{.sound = Switch(j, "sound"), .vibration = Switch(j, "vibration")};
}

void SettingsFile::Load() {
    const AtomicFile file(kFileName);
    const AtomicFile::ReadResult read = file.Read();
    GameSettingsInfo info;
    if (read.missing) {
        engine::Log::Info("[SettingsFile] no {0} yet: sound and vibration on", file.LocalPath());
    } else if (!read.text) {
        engine::Log::Warn("[SettingsFile] {0} cannot be read ({1}): sound and vibration on", file.LocalPath(),
                          read.error);
    } else {
        try {
            info = FromText(*read.text);
        } catch (const DataError& e) {
            engine::Log::Warn("[SettingsFile] {0} is broken ({1}): sound and vibration on", file.LocalPath(),
                              std::string(e.what()));
        }
    }
    GameSettings::Set(info);
}

bool SettingsFile::Save() {
    const AtomicFile file(kFileName);
    std::string error;
    if (file.Write(ToText(GameSettings::Get()), &error)) return true;
    engine::Log::Error("[SettingsFile] {0} cannot be written: {1}", file.LocalPath(), error);
    return false;
}

}  // namespace Game
