// save_file_fuzz: any text as the save file. A text is either refused with a reason or gives a
// record that the save writes in its indented form and that reads back as the same record.

#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"
#include "game/data/DataRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Game::UserDataInfo record;
    try {
        record = Game::ParseUserDataInfo(text);
    } catch (const Game::DataError& e) {
        if (std::string(e.what()).empty()) __builtin_trap();
        return 0;
    }
    const std::string written = engine::WriteJsonRecord(record);
    if (written.empty() || written.front() != '{' || Game::ParseUserDataInfo(written) != record) __builtin_trap();
    return 0;
}
