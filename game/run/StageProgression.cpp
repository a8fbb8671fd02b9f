/*
 * Maps a count of finished stages to a table row, first straight through, then round a loop.
 */
#include "game/run/StageProgression.h"

#include <algorithm>

namespace RunGame {

std::optional<ProgressionRow> ProgressionRowFor(std::span<const Game::StageDataInfo> rows, int32_t stagesFinished,
                                                int32_t loopStageId) {
    if (rows.empty()) return std::nullopt;
    ProgressionRow out;
    const auto loop = std::find_if(
        rows.begin(), rows.end(), [loopStageId](const Game::StageDataInfo& row) { return row.stageId == loopStageId; });
    out.loopRowMissing = loop == rows.end();
    const size_t loopIndex = out.loopRowMissing ? 0 : size_t(loop - rows.begin());
    const size_t finished = size_t(std::max<int32_t>(stagesFinished, 0));
    out.goingRound = finished >= rows.size();
    // Five rows, loop row at index 2, 9 finished: 2 + (9 - 5) % 3 = row 3. The divisor is at least
    // 1, because loopIndex is always a valid index.
    out.index = out.goingRound ? loopIndex + (finished - rows.size()) % (rows.size() - loopIndex) : finished;
    out.stageId = rows[out.index].stageId;
    return out;
}

}  // namespace RunGame
