/*
 * Parses the stage table into a list and looks rows up by a linear search.
 */
#include "game/data/GDSStageData.h"

#include "game/data/DataRecords.h"

#include <algorithm>

namespace Game {

std::vector<StageDataInfo> GDSStageData::ParseTable(const std::string& text, std::vector<std::string>* warnings) {
    return ParseStageTable(text, warnings);
}

void GDSStageData::OnEndLoadBuffer(const std::string& _buffer) {
    // Parsed into a local first, so a throw leaves m_dataList untouched.
    std::vector<StageDataInfo> rows = ParseTable(_buffer, &TextWarnings());
    m_dataList.insert(m_dataList.end(), rows.begin(), rows.end());
}

StageDataInfo* GDSStageData::SearchDataInfo(int _stageId) {
    auto it = std::find_if(m_dataList.begin(), m_dataList.end(),
                           [_stageId](const StageDataInfo& row) { return row.stageId == _stageId; });
    // Points into the vector, so a load that appends rows or a reset invalidates it.
    return it == m_dataList.end() ? nullptr : &*it;
}

const StageDataInfo* GDSStageData::SearchDataInfo(int _stageId) const {
    // The cast is sound because the other overload modifies nothing.
    return const_cast<GDSStageData*>(this)->SearchDataInfo(_stageId);
}

}  // namespace Game
