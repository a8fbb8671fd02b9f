#include "engine/data/JsonText.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Deepest nesting of arrays and objects outside strings; stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                if (deepest > limit) return deepest;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

}  // namespace

std::string ParseJson(std::string_view text, nlohmann::json& out, const JsonLimits& limits) {
    out = nullptr;
    if (text.size() > limits.maxBytes) return fmt::format("larger than {} bytes", limits.maxBytes);
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return fmt::format("nested deeper than {} levels", limits.maxDepth);
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        out = nullptr;
        return fmt::format("not valid JSON at byte {}", e.byte);
    } catch (const nlohmann::json::out_of_range&) {
        out = nullptr;
        return "not valid JSON: a number is too large";
    } catch (const std::exception&) {
        out = nullptr;
        return "not valid JSON";
    }
    return {};
}

const char* JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::binary:
            return "binary data";
        case nlohmann::json::value_t::discarded:
            return "nothing";
    }
    return "a value";
}

}  // namespace engine
