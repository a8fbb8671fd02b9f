#pragma once
// Guarded JSON parsing shared by the scene-data reader and the record reader: a size limit and
// a nesting limit checked before parsing, so no input text can exhaust the stack or the memory,
// and a short error text (never the input's own bytes) when the text is refused.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
    size_t maxBytes = size_t(16) << 20;  // larger texts are refused unread
    int maxDepth = 128;                  // arrays and objects nested deeper are refused
};

// Parses `text` into `out`. Returns the empty string on success, else why the text was refused
// ("not valid JSON at byte 17", "nested deeper than 128 levels", ...). A leading UTF-8 byte
// order mark is skipped; trailing text after the value is an error.
std::string ParseJson(std::string_view text, nlohmann::json& out, const JsonLimits& limits = {});

// The JSON type of a value in words, for error lines ("a string", "an array", ...).
const char* JsonKindName(const nlohmann::json& value);

}  // namespace engine
