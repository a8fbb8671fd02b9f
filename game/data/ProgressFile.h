#pragma once
// ProgressFile: the player's progress (Progress.h) in "Save/progress.json", a file of its own
// beside the user data (never part of it, and not one of the data registry's builders),
// replaced whole through AtomicFile so a kill while it is written leaves the old record:
//
//   {"version": 1, "stagesFinished": 3, "bests": [{"stageId": 0, "score": 1250}]}
//
// A key that is missing takes its default (no stage finished, no best). A missing file, or one
// that cannot be read or is not such a record (another version, a count below 0, a stageId given
// twice), gives one line and starts from stage 1; a broken file stays as it is until the next
// change is saved.

#include "game/data/AtomicFile.h"
#include "game/data/Progress.h"

#include <string>

namespace Game {

class ProgressFile {
public:
    static constexpr const char* kFileName = "progress.json";
    static constexpr int kVersion = 1;

    ProgressFile() = delete;

    // Reads the file into Progress (the first start's values where it fails, with its line).
    static void Load();
    // Writes Progress to the file; one error line when it cannot.
    static bool Save();

    // The record's text and its reading (throws DataError with the reason).
    static std::string ToText(const ProgressInfo& info);
    static ProgressInfo FromText(const std::string& text);
};

}  // namespace Game
