#pragma once
// Progress: where the player stands, kept across starts: how many stages they have finished and
// their best score on each stage (by stageId). Held by the current world (the first start's
// values without a world) and written to "Save/progress.json" by ProgressFile on every change
// (see ProgressFile.h). Main thread only.
//
//   Progress::StageNumber();             // 1 before the first goal
//   Progress::Best(stageId);             // none before a result on that stage
//   if (Progress::Record(stageId, score)) ...  // a new best, saved
//   Progress::StageFinished();           // one stage more, saved

#include <cstdint>
#include <map>
#include <optional>

namespace Game {

struct ProgressInfo {
    int32_t stagesFinished = 0;
    std::map<int32_t, int32_t> bests;  // stageId -> best score
    bool operator==(const ProgressInfo&) const = default;
};

class Progress {
public:
    Progress() = delete;

    // Stages finished so far.
    static int32_t StagesFinished() { return Get().stagesFinished; }
    // The number of the stage being played: stages finished plus one.
    static int32_t StageNumber();
    // The best score recorded on `stageId`, or none.
    static std::optional<int32_t> Best(int32_t stageId);
    // Records a result on `stageId`: true when it is the stage's first result or beats the best,
    // which is then saved; false (nothing written) otherwise.
    static bool Record(int32_t stageId, int32_t score);
    // Counts one stage more as finished and saves.
    static void StageFinished();

    static const ProgressInfo& Get();
    // Sets the current world's values in memory only (ProgressFile::Load and ::Save use the file).
    static void Set(const ProgressInfo& info);
};

}  // namespace Game
