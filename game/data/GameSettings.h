#pragma once
// GameSettings: the player's sound and vibration switches, both on unless the player turned them
// off. Kept in a file of their own (see SettingsFile.h), apart from the user data and its builder.
// Main thread only.

namespace Game {

struct GameSettingsInfo {
    bool sound = true;
    bool vibration = true;
    bool operator==(const GameSettingsInfo&) const = default;
};

class GameSettings {
public:
    GameSettings() = delete;

    static const GameSettingsInfo& Get() { return s_info; }
    static bool SoundOn() { return s_info.sound; }
    static bool VibrationOn() { return s_info.vibration; }
    // Sets the values in memory only (the file is written by SettingsFile::Save).
    static void Set(const GameSettingsInfo& info) { s_info = info; }

private:
    static inline GameSettingsInfo s_info;
};

}  // namespace Game
