#pragma once
// Prefixes: GDS = read-only data shipped with the game; GDD = the player's writable save data.
//
// GDSStageData: the read-only stage table GameData/stage_data.json, the list wrapper
// {"_SerializeList": [{"stageId": 0, "mapId": 0}, ...]} in file order. A text that does not
// fit (not JSON, no "_SerializeList" array, a row that is not an object or has a field of the
// wrong type or range) adds no row at all.

#include "game/data/GDSBuilder.h"
#include "game/data/StageDataInfo.h"

#include <string>
#include <vector>

namespace Game {

class GDSStageData final : public GDSBuilder {
public:
    GDSStageData() { Initialize(); }

    std::string FileName() const override { return "stage_data"; }

    // The first row in list order with that stage number (the list's own row), or null.
    StageDataInfo* SearchDataInfo(int _stageId);
    const StageDataInfo* SearchDataInfo(int _stageId) const;
    // The list itself.
    std::vector<StageDataInfo>& GetDataList() { return m_dataList; }
    const std::vector<StageDataInfo>& GetDataList() const { return m_dataList; }

    // The rows of a stage table text; throws DataError with the reason when it does not fit.
    // Keys given twice add warnings to `warnings`, when given.
    static std::vector<StageDataInfo> ParseTable(const std::string& text, std::vector<std::string>* warnings = nullptr);

protected:
    void OnInitialize() override { m_dataList.clear(); }
    void OnResetData() override { m_dataList.clear(); }
    void OnEndLoadBuffer(const std::string& _buffer) override;

private:
    std::vector<StageDataInfo> m_dataList;
};

}  // namespace Game
