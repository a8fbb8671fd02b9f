#pragma once
// A JSON document loaded through the asset loader (built-in type).

#include <nlohmann/json.hpp>

namespace engine {

struct JsonAsset {
    nlohmann::json value;
};

}  // namespace engine
