#include "game/data/GDSStageData.h"

#include "framework/ListSerialization.h"
#include "game/data/DataJson.h"

#include <algorithm>

namespace Game {

std::vector<StageDataInfo> GDSStageData::ParseTable(const std::string& text) {
    constexpr const char* kKey = TavikLib::ListSerialization<StageDataInfo>::kKey;
    const nlohmann::json doc = data_json::Parse(text);
    if (!doc.is_object()) throw DataError(std::string("expected an object, got ") + engine::JsonKindName(doc));
    const auto list = doc.find(kKey);
    if (list == doc.end()) throw DataError(std::string("no \"") + kKey + "\" array");
    if (!list->is_array())
        throw DataError(std::string("\"") + kKey + "\": expected an array, got " + engine::JsonKindName(*list));
    std::vector<StageDataInfo> rows;
    rows.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i)
        rows.push_back(data_json::ReadRecord<StageDataInfo>((*list)[i], std::string(kKey) + "[" + std::to_string(i) + "]"));
    return rows;
}

void GDSStageData::OnEndLoadBuffer(const std::string& _buffer) {
    std::vector<StageDataInfo> rows = ParseTable(_buffer);
    m_dataList.insert(m_dataList.end(), rows.begin(), rows.end());
}

StageDataInfo* GDSStageData::SearchDataInfo(int _stageId) {
    auto it = std::find_if(m_dataList.begin(), m_dataList.end(),
                           [_stageId](const StageDataInfo& row) { return row.stageId == _stageId; });
    return it == m_dataList.end() ? nullptr : &*it;
}

const StageDataInfo* GDSStageData::SearchDataInfo(int _stageId) const {
    return const_cast<GDSStageData*>(this)->SearchDataInfo(_stageId);
}

}  // namespace Game
