#pragma once
// The body of every JSON record fuzzer: any text reads without a fault, and what a record
// writes reads back, with no error, to a record that writes the same text.

#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline void QuietLog() {
    engine::Log::SetConsoleEnabled(false);
}

template <typename T>
int FuzzJsonRecord(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    T record{};
    engine::ReadJsonRecord(text, record, "fuzz");
    const std::string written = engine::WriteJsonRecord(record);
    T again{};
    if (!engine::ReadJsonRecord(written, again, "fuzz-written")) __builtin_trap();
    if (engine::WriteJsonRecord(again) != written) __builtin_trap();
    return 0;
}

}  // namespace fuzz
