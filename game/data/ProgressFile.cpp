/*
 * Turns the progress record into JSON text and back. Save writes what Progress holds; Load reads
 * the text, checks it and hands the result to Progress. A failed check throws DataError with a
 * reason, which Load catches, so a faulty record is reported and dropped as a whole instead of
 * being taken in part.
 */
#include "game/data/ProgressFile.h"

#include "game/data/DataJson.h"

#include <limits>

namespace Game {

namespace {

// What a start goes on with when the file gives nothing.
constexpr const char* kFallback = "from stage 1";

}  // namespace

std::string ProgressFile::ToText(const ProgressInfo& info) {
    nlohmann::ordered_json j;
    j["version"] = kVersion;
    j["stagesFinished"] = info.stagesFinished;
    nlohmann::ordered_json bests = nlohmann::ordered_json::array();
    // The map goes in ascending stageId, so equal records give the same text.
    for (const auto& [stageId, score] : info.bests) bests.push_back({{"stageId", stageId}, {"score", score}});
    j["bests"] = std::move(bests);
    return j.dump(2) + "\n";
}

namespace {

// A whole number of 32 bits at `key` of `j`; `where` names it in the reason.
int32_t Int32(const nlohmann::json& j, const char* key, const std::string& where) {
    const auto it = j.find(key);
    if (it == j.end()) throw DataError(where + "no \"" + key + "\"");
    if (!it->is_number_integer()) throw DataError(where + "\"" + key + "\" is not a whole number");
    // The parser stores whole numbers without a minus sign as unsigned, so each kind is compared
    // in its own type before the cast: 3000000000 is above 2147483647 and is refused instead of
    // wrapping to a negative value.
    const bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                               : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                     it->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) throw DataError(where + "\"" + key + "\" is out of range");
    return int32_t(it->get<int64_t>());
}

}  // namespace

ProgressInfo ProgressFile::FromText(const std::string& text) {
    const nlohmann::json j = data_json::Parse(text);
    if (!j.is_object()) throw DataError("not a JSON object");
    const auto version = j.find("version");
    if (version == j.end()) throw DataError("no \"version\"");
    // A version written as 1.0 is a float to the parser and is refused too.
    if (!version->is_number_integer() || version->get<int64_t>() != kVersion)
        throw DataError("\"version\" is " + version->dump() + ", not 1");
    ProgressInfo info;
    if (j.contains("stagesFinished")) {
        info.stagesFinished = Int32(j, "stagesFinished", "");
        if (info.stagesFinished < 0) throw DataError("\"stagesFinished\" is below 0");
    }
    const auto bests = j.find("bests");
    if (bests == j.end()) return info;
    if (!bests->is_array()) throw DataError("\"bests\" is not a list");
    for (size_t i = 0; i < bests->size(); ++i) {
        const nlohmann::json& row = (*bests)[i];
        const std::string where = "\"bests\"[" + std::to_string(i) + "]: ";
        if (!row.is_object()) throw DataError(where + "not an object");
        const int32_t stageId = Int32(row, "stageId", where);
        const int32_t score = Int32(row, "score", where);
        // emplace keeps the first row and reports false for a repeated stageId, which fails the
        // record rather than choosing one of the two scores.
        if (!info.bests.emplace(stageId, score).second)
            throw DataError(where + "stageId " + std::to_string(stageId) + " given twice");
    }
    return info;
}

void ProgressFile::Load() {
    const AtomicFile file(kFileName);
    ProgressInfo info;
    if (const auto text = file.ReadLogged("ProgressFile", kFallback)) {
        try {
            // A throw leaves the assignment undone, so info still holds the defaults.
            info = FromText(*text);
        } catch (const DataError& e) {
            file.ReportBroken("ProgressFile", kFallback, e.what());
        }
    }
    // Runs on failure as well, so values from before the load do not stay.
    Progress::Set(info);
}

bool ProgressFile::Save() {
    return AtomicFile(kFileName).WriteLogged("ProgressFile", ToText(Progress::Get()));
}

}  // namespace Game
