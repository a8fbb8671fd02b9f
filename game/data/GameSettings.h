#pragma once
// GameSettings: the player's sound and vibration switches, both on unless the player turned them
// off. Kept in a file of their own (see SettingsFile.h), apart from the user data and its builder.
// The values in memory are the current world's (both on without a world). Main thread only.

namespace Game {

struct GameSettingsInfo {
    bool sound = true;
    bool vibration = true;
    bool operator==(const GameSettingsInfo&) const = default;
};

class GameSettings {
public:
    GameSettings() = delete;

    static const GameSettingsInfo& Get();
    static bool SoundOn() { return Get().sound; }
    static bool VibrationOn() { return Get().vibration; }
    // Sets the current world's values in memory only (the file is written by SettingsFile::Save).
    static void Set(const GameSettingsInfo& info);
};

}  // namespace Game
