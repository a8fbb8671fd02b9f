// The row a run plays with the stage progression on: the rows in file order, then round from the
// loop row, whatever the table's size.

#include "game/run/StageProgression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::StageDataInfo;

// The stageIds played after 0, 1, 2, ... goals.
std::vector<int32_t> Played(const std::vector<StageDataInfo>& rows, int32_t loopStageId, int goals) {
    std::vector<int32_t> out;
    for (int32_t finished = 0; finished < goals; ++finished) {
        const auto row = RunGame::ProgressionRowFor(rows, finished, loopStageId);
        out.push_back(row ? row->stageId : -1);
        if (row) {
            EXPECT_EQ(rows[row->index].stageId, row->stageId);
        }
    }
    return out;
}

TEST(StageProgressionTest, TheRowsInOrderThenRoundFromTheLoopRow) {
    const std::vector<StageDataInfo> five{{10, 0}, {11, 1}, {12, 2}, {13, 0}, {14, 1}};
    struct Case {
        std::vector<StageDataInfo> rows;
        int32_t loop;
        std::vector<int32_t> played;
        bool loopRowMissing;
    };
    const Case cases[] = {
        {five, 12, {10, 11, 12, 13, 14, 12, 13, 14, 12, 13}, false},
        {five, 10, {10, 11, 12, 13, 14, 10, 11, 12, 13, 14}, false},  // round from the first
        {five, 14, {10, 11, 12, 13, 14, 14, 14, 14, 14, 14}, false},  // the last row again and again
        {five, 99, {10, 11, 12, 13, 14, 10, 11, 12, 13, 14}, true},   // no such row: from the first
        {{{0, 0}}, 0, {0, 0, 0}, false},
        // Rows out of stageId order: file order counts.
        {{{3, 0}, {1, 1}, {2, 2}}, 1, {3, 1, 2, 1, 2, 1}, false},
    };
    for (const Case& c : cases) {
        const std::string label = "loop " + std::to_string(c.loop) + ", " + std::to_string(c.rows.size()) + " rows";
        EXPECT_EQ(Played(c.rows, c.loop, int(c.played.size())), c.played) << label;
        EXPECT_EQ(RunGame::ProgressionRowFor(c.rows, 0, c.loop)->loopRowMissing, c.loopRowMissing) << label;
        const int32_t last = int32_t(c.rows.size()) - 1;
        EXPECT_FALSE(RunGame::ProgressionRowFor(c.rows, last, c.loop)->goingRound) << label;
        EXPECT_TRUE(RunGame::ProgressionRowFor(c.rows, last + 1, c.loop)->goingRound) << label;
    }
}

TEST(StageProgressionTest, AnEmptyTableHasNoRowAndLongRunsStayInTheLoop) {
    EXPECT_FALSE(RunGame::ProgressionRowFor({}, 0, 0).has_value());
    const std::vector<StageDataInfo> rows{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    // 2^31 - 1 goals: past the last row, into the loop of rows 1 to 3.
    const auto row = RunGame::ProgressionRowFor(rows, 2147483647, 1);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->index, 1u + (2147483647u - 4u) % 3u);
}

}  // namespace
