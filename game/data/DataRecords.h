#pragma once
// The texts of the game's two data files turned into their records (header only, so the fuzz
// targets can use it without the builders). Each throws DataError with the reason when the text
// does not fit, and adds to `warnings` (when given) a line for each key given twice; see
// DataJson.h for how records read.
//
//   stage table: {"_SerializeList": [{"stageId": 0, "mapId": 0}, ...]}, rows in file order; a
//                text without the "_SerializeList" array, or with any row that does not fit,
//                gives no row at all
//   save file:   {"consentPrivacyPolicyVersion": -1, "isTrackingEnable": true,
//                 "isDoNotSellMyInformation": false}

#include "framework/ListSerialization.h"
#include "game/data/DataJson.h"
#include "game/data/StageDataInfo.h"
#include "game/data/UserDataInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game {

inline std::vector<StageDataInfo> ParseStageTable(std::string_view text, std::vector<std::string>* warnings = nullptr) {
    constexpr const char* kKey = TavikLib::ListSerialization<StageDataInfo>::kKey;
    const nlohmann::json doc = data_json::Parse(text, warnings);
    if (!doc.is_object()) throw DataError(std::string("expected an object, got ") + engine::JsonKindName(doc));
    const auto list = doc.find(kKey);
    if (list == doc.end()) throw DataError(std::string("no \"") + kKey + "\" array");
    if (!list->is_array())
        throw DataError(std::string("\"") + kKey + "\": expected an array, got " + engine::JsonKindName(*list));
    std::vector<StageDataInfo> rows;
    rows.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i)
        rows.push_back(
            data_json::ReadRecord<StageDataInfo>((*list)[i], std::string(kKey) + "[" + std::to_string(i) + "]"));
    return rows;
}

inline UserDataInfo ParseUserDataInfo(std::string_view text, std::vector<std::string>* warnings = nullptr) {
    return data_json::ReadRecord<UserDataInfo>(data_json::Parse(text, warnings), "");
}

}  // namespace Game
