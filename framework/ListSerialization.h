#pragma once
// ListSerialization<T>: the JSON wrapper of a bare list, {"_SerializeList": [ ... ]}.
//
//   auto rows = std::make_shared<std::vector<StageDataInfo>>();
//   ListSerialization<StageDataInfo> wrap(rows);      // shares `rows`, copies nothing
//   nlohmann::json j = wrap;                           // to_json
//   auto parsed = ListSerialization<StageDataInfo>::Parse(text, "GameData/stage_data.json");
//
// The wrapper holds the list through a shared_ptr: ToList() gives the very list it was made
// with, so a change through either side is seen by the other, and the list stays valid for as
// long as anyone holds it (a plain reference would dangle once the caller's vector went away).
// Copies of the wrapper share the list too. Elements use their own to_json / from_json hooks.

#include "engine/core/Log.h"
#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TavikLib {

template <typename T>
class ListSerialization {
public:
    static constexpr const char* kKey = "_SerializeList";

    // A new empty list.
    ListSerialization() : m_list(std::make_shared<std::vector<T>>()) {}
    // Stores the list itself; a null pointer stands for a new empty list.
    explicit ListSerialization(std::shared_ptr<std::vector<T>> list)
        : m_list(list ? std::move(list) : std::make_shared<std::vector<T>>()) {}

    // Takes a list handed over by value (move it in to copy nothing).
    explicit ListSerialization(std::vector<T> list) : m_list(std::make_shared<std::vector<T>>(std::move(list))) {}

    // The stored list itself (never null).
    const std::shared_ptr<std::vector<T>>& ToList() const { return m_list; }

    // Reads the wrapper from JSON text; one error line naming `source` and nullopt when the
    // text is not JSON, has no "_SerializeList" array, or an element does not fit T. Other
    // keys are reported and skipped.
    static std::optional<ListSerialization> Parse(std::string_view text, std::string_view source) {
        nlohmann::json j;
        if (!engine::ParseJsonFile(text, j, "ListSerialization", source).empty()) {
            engine::Log::Error("[ListSerialization] {0}: not valid JSON", source);
            return std::nullopt;
        }
        if (!j.is_object() || !j.contains(kKey) || !j.at(kKey).is_array()) {
            engine::Log::Error("[ListSerialization] {0}: expected an object with an array \"{1}\"", source, kKey);
            return std::nullopt;
        }
        for (const auto& item : j.items())
            if (item.key() != kKey)
                engine::Log::Error("[ListSerialization] {0}: unknown field \"{1}\" skipped", source, item.key());
        try {
            ListSerialization out;
            *out.m_list = j.at(kKey).template get<std::vector<T>>();
            return out;
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Error("[ListSerialization] {0}: {1}", source, e.what());
            return std::nullopt;
        }
    }

    friend void to_json(nlohmann::json& j, const ListSerialization& wrapper) {
        j = nlohmann::json::object();
        j[kKey] = *wrapper.m_list;
    }
    // Throws nlohmann::json exceptions on a wrong shape, like every from_json.
    friend void from_json(const nlohmann::json& j, ListSerialization& wrapper) {
        auto list = std::make_shared<std::vector<T>>(j.at(kKey).template get<std::vector<T>>());
        wrapper.m_list = std::move(list);
    }

private:
    std::shared_ptr<std::vector<T>> m_list;
};

}  // namespace TavikLib
