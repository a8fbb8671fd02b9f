#pragma once
// StageDataInfo: one row of the stage table (GameData/stage_data.json).

#include "engine/data/JsonRecord.h"

#include <cstdint>

namespace Game {

struct StageDataInfo {
    int32_t stageId = 0;  // stage number, the key
    int32_t mapId = 0;    // number of the map to build for this stage

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("stageId", &StageDataInfo::stageId),
                                     engine::JsonField("mapId", &StageDataInfo::mapId));
    }
    friend bool operator==(const StageDataInfo&, const StageDataInfo&) = default;
};

}  // namespace Game
