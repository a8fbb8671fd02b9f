#pragma once
// Guarded JSON parsing shared by the scene-data reader and the record reader: a size limit and
// a nesting limit checked before parsing, so no input text can exhaust the stack or the memory,
// and a short error text (never the input's own bytes) when the text is refused.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonLimits {
    size_t maxBytes = size_t(16) << 20;  // larger texts are refused unread
    int maxDepth = 128;                  // arrays and objects nested deeper are refused
};

// Parses `text` into `out`. Returns the empty string on success, else why the text was refused
// ("not valid JSON at byte 17", "the file is empty", "not valid JSON: the text ends early, at
// byte 33", "not valid JSON: invalid UTF-8 at byte 25", "not valid JSON: the number at
// 'objects[0].transform.position[0]' is too large", "nested deeper than 128 levels", ...). Byte
// offsets count from 1. A leading UTF-8 byte order mark is skipped; trailing text after the
// value is an error. With `warnings`, a key given twice in one object adds a warning naming the
// key and where (the last value counts).
std::string ParseJson(std::string_view text, nlohmann::json& out, const JsonLimits& limits = {},
                      std::vector<std::string>* warnings = nullptr);

// Writes each warning of ParseJson as one warning line "[<who>] <file>: <warning>".
void LogJsonWarnings(std::string_view who, std::string_view file, const std::vector<std::string>& warnings);

// ParseJson for a file the game reads: its warnings (keys given twice) are written as
// LogJsonWarnings does, also for a text it then refuses. Returns ParseJson's reason.
std::string ParseJsonFile(std::string_view text, nlohmann::json& out, std::string_view who, std::string_view file,
                          const JsonLimits& limits = {});

// The JSON type of a value in words, for error lines ("a string", "an array", ...).
const char* JsonKindName(const nlohmann::json& value);

}  // namespace engine
