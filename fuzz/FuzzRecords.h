/*
 * Declares plain structs whose JsonFields functions pair JSON names with member pointers, so that
 * a reader can fill them. FuzzRecord holds FuzzRow both directly and in a list, and also holds a
 * list of itself, so the data can nest to any depth.
 */
#pragma once
// A record with every kind of field the JSON record reader knows, for json_record_fuzz.

#include "engine/data/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// A signed one-byte type with a negative enumerator, so values below zero occur too.
enum class FuzzLevel : int8_t { Low = -1, High = 9 };

struct FuzzRow {
    int32_t stageId;
    int32_t mapId;
    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("stageId", &FuzzRow::stageId),
                                     engine::JsonField("mapId", &FuzzRow::mapId));
    }
};

// The scalar members have no initializers: `FuzzRecord r;` leaves them indeterminate, while
// `FuzzRecord r{}` zeroes them.
struct FuzzRecord {
    int32_t i32;
    uint8_t u8;
    int64_t i64;
    uint64_t u64;
    bool flag;
    float f32;
    double f64;
    std::string text;
    FuzzLevel level;
    std::vector<int32_t> ints;
    std::vector<std::string> texts;
    FuzzRow row;
    std::vector<FuzzRow> _SerializeList;
    // A vector may be declared with the still incomplete FuzzRecord as its element type since
    // C++17.
    std::vector<FuzzRecord> nested;

    // A new member must also be listed here to be part of the field list.
    static constexpr auto JsonFields() {
        using engine::JsonField;
        return engine::JsonFieldList(JsonField("i32", &FuzzRecord::i32), JsonField("u8", &FuzzRecord::u8),
                                     JsonField("i64", &FuzzRecord::i64), JsonField("u64", &FuzzRecord::u64),
                                     JsonField("flag", &FuzzRecord::flag), JsonField("f32", &FuzzRecord::f32),
                                     JsonField("f64", &FuzzRecord::f64), JsonField("text", &FuzzRecord::text),
                                     JsonField("level", &FuzzRecord::level), JsonField("ints", &FuzzRecord::ints),
                                     JsonField("texts", &FuzzRecord::texts), JsonField("row", &FuzzRecord::row),
                                     JsonField("_SerializeList", &FuzzRecord::_SerializeList),
                                     JsonField("nested", &FuzzRecord::nested));
    }
};

}  // namespace fuzz
