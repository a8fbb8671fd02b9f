/*
 * Turns a JSON tree into text, replacing invalid UTF-8 instead of throwing.
 */
#include "engine/data/JsonRecord.h"

namespace engine::json_record {

std::string Dump(const nlohmann::ordered_json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine::json_record
