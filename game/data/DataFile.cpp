/*
 * Moves an unusable data file out of the way under a new name, so its content is kept while the
 * original path becomes free.
 */
#include "game/data/DataFile.h"

#include "engine/ports/FileSystem.h"

#include <fmt/format.h>
#include <chrono>
#include <ctime>

namespace Game::data_file {

std::string KeepAside(engine::FileSystem& files, const std::string& path) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    // Milliseconds are padded to three digits, so 7 becomes "007" and names sort by time.
    const std::string base = fmt::format("{0}.broken-{1}.{2:03}Z", path, stamp, millis);
    std::string target = base;
    // If the base name and "-2" are both taken, the loop stops at "-3".
    for (int n = 2; files.TypeOf(target) != engine::FileType::Missing; ++n) target = fmt::format("{0}-{1}", base, n);
    const engine::FileResult renamed = files.Rename(path, target);
    if (!renamed) throw DataError(renamed.error);
    return target;
}

}  // namespace Game::data_file
