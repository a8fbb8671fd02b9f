// stage_table_fuzz: any text as the stage table. A text is either refused with a reason or
// gives rows that, written back in the table's shape, read again as the same rows.

#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"
#include "game/data/DataRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Game::StageDataInfo> rows;
    try {
        rows = Game::ParseStageTable(text);
    } catch (const Game::DataError& e) {
        if (std::string(e.what()).empty()) __builtin_trap();
        return 0;
    }
    const std::string written = "{\"_SerializeList\": " + engine::WriteJsonRecords(rows) + "}";
    if (Game::ParseStageTable(written) != rows) __builtin_trap();
    return 0;
}
