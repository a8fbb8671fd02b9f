/*
 * Tests the options that depend on the disk: the four output paths, then the stage id against the
 * stage table. The first failure prints one line to stderr and makes the result false.
 */
#include "app/skillet/StartChecks.h"

#include "app/skillet/GameAssetChecks.h"
#include "engine/core/Log.h"
#include "game/data/DataRecords.h"
#include "platform/headless/LocalFileSystem.h"
#include "platform/headless/OutputFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace skillet {
namespace {

// The fixed "%s" format keeps a percent sign in a path from being read as a conversion.
void Refuse(const std::string& line) {
    std::fprintf(stderr, "%s\n", engine::PrintableText(line).c_str());
}

// An empty path means the option was not given and passes.
bool CheckOutput(const char* option, const std::string& path) {
    if (path.empty()) return true;
    std::string why;
    if (platform::ClassifyOutput(path, &why) != platform::OutputTarget::Refused) return true;
    Refuse(fmt::format("{0}: {1} is {2}, not a regular file", option, path, why));
    return false;
}

// A stage table that cannot be read is the game's to report; only a readable table without the
// row is refused here.
bool CheckStage(const Options& options) {
    // Only a stage given on the command line is looked up, an explicit 0 included.
    if (!options.stage) return true;
    platform::LocalFileSystem files;
    const engine::FileResult read = files.ReadAsset(options.assetsDir, kStageTableAddress);
    if (!read) return true;
    std::vector<Game::StageDataInfo> rows;
    try {
        rows = Game::ParseStageTable(
            std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    } catch (const std::exception&) {
        return true;
    }
    const int id = *options.stage;
    // A table that parses but has no rows refuses every id.
    if (std::any_of(rows.begin(), rows.end(), [id](const Game::StageDataInfo& row) { return row.stageId == id; }))
        return true;
    Refuse(fmt::format("--stage: {0} has no row in {1}", id, kStageTableAddress));
    return false;
}

}  // namespace

bool CheckStartOptions(const Options& options) {
    // && stops at the first refusal, so the table is read and parsed only once all output paths
    // have passed.
    return CheckOutput("--dump-state", options.dumpStateFile) && CheckOutput("--record", options.recordFile) &&
           CheckOutput("--screenshot", options.screenshot) && CheckOutput("--log", options.logFile) &&
           CheckStage(options);
}

}  // namespace skillet
