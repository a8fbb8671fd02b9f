#pragma once
// json_text_fuzz: the guard in front of every JSON parse. With small limits, a text it accepts
// must really be within them, and must survive a dump and a second parse unchanged.

#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace fuzz {

inline int Depth(const nlohmann::json& j) {
    if (!j.is_structured()) return 0;
    int deepest = 0;
    for (const auto& e : j) {
        const int d = Depth(e);
        if (d > deepest) deepest = d;
    }
    return deepest + 1;
}

inline void CheckParseJson(std::string_view text) {
    const engine::JsonLimits limits{512, 8};
    nlohmann::json doc;
    const std::string why = engine::ParseJson(text, doc, limits);
    if (!why.empty()) {
        if (!doc.is_null()) __builtin_trap();
        return;
    }
    if (text.size() > limits.maxBytes || Depth(doc) > limits.maxDepth) __builtin_trap();
    nlohmann::json again;
    if (!engine::ParseJson(doc.dump(), again, engine::JsonLimits{}).empty() || again != doc) __builtin_trap();
}

}  // namespace fuzz
