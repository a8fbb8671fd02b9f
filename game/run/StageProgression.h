#pragma once
// StageProgression: which row of the stage table a run plays when the stages are played in
// order. Row i (file order) is the stage after i goals; past the last row the stages go round
// from the row whose stageId is the loop row, so after the last row comes the loop row again.
//
//   rows 0..4, loop row 2:  goals 0 1 2 3 4 | 5 6 7 | 8 ...  ->  rows 0 1 2 3 4 | 2 3 4 | 2 ...

#include "game/data/StageDataInfo.h"

#include <cstdint>
#include <optional>
#include <span>

namespace RunGame {

struct ProgressionRow {
    size_t index = 0;             // in file order
    bool goingRound = false;      // past the last row
    bool loopRowMissing = false;  // no row has the loop row's stageId: round from the first
    int32_t stageId = 0;
};

// The row to play after `stagesFinished` goals; none for an empty table.
std::optional<ProgressionRow> ProgressionRowFor(std::span<const Game::StageDataInfo> rows, int32_t stagesFinished,
                                                int32_t loopStageId);

}  // namespace RunGame
