#pragma once
// SettingsFile: the player's sound and vibration switches in "Save/settings.json", a file of its
// own beside the user data (never part of it, and not one of the data registry's builders):
//
//   {"version": 1, "sound": true, "vibration": false}
//
// A key that is missing takes its default (on). A missing file, or one that cannot be read or
// is not such a record (another version, a value that is no true or false), gives one line and
// both switches on; the broken file stays as it is until the player changes a switch.

#include "game/data/AtomicFile.h"
#include "game/data/GameSettings.h"

#include <string>

namespace Game {

class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr int kVersion = 1;

    SettingsFile() = delete;

    // Reads the file into GameSettings (the defaults where it fails, with its line).
    static void Load();
    // Writes GameSettings to the file; one error line when it cannot.
    static bool Save();

    // The record's text and its reading (throws DataError with the reason).
    static std::string ToText(const GameSettingsInfo& info);
    static GameSettingsInfo FromText(const std::string& text);
};

}  // namespace Game
