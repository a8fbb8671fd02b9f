#pragma once
// JSON records by field name, for data files (the stage table, the save file). A record type
// lists its fields in declaration order:
//
//   struct StageDataInfo {
//       int32_t stageId;
//       int32_t mapId;
//       static constexpr auto JsonFields() {
//           return engine::JsonFieldList(engine::JsonField("stageId", &StageDataInfo::stageId),
//                                        engine::JsonField("mapId", &StageDataInfo::mapId));
//       }
//   };
//
// (See JsonFields.h; a type that cannot have the member specialises JsonRecordFields<T>.)
// Field types: bool, integers, float, double, std::string, enums (written as
// their integer), other records, and std::vector of any of these.
//
// Reading starts from a value-initialised record (T{}): keys the record lacks are ignored, a
// key the text lacks leaves its field as T{} has it (0 / false / empty for fields without a
// default member initialiser). A value of the wrong type, or an integer out of the field's
// range, leaves that field as T{} has it and gets one error line
//   [JsonRecord] <source>: field '<path>': <what is wrong>
// while the other fields load; the read then reports failure, so the caller decides whether to
// use the record. After 50 error lines one "<n> more errors" line ends the report. Text that is not JSON (or too large,
// or too deep) gives one line and T{}.
//
// Writing gives the indented form: 4 spaces, one key per line, keys in declaration order,
// UTF-8 without a byte order mark (invalid UTF-8 in a string is written as U+FFFD). A float
// is written with the shortest digits that read back to the same float; NaN and infinity,
// which JSON cannot hold, are written as null.

#include "engine/core/Log.h"
#include "engine/core/ShortestFloat.h"
#include "engine/data/JsonText.h"
#include "engine/data/internal/JsonFields.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

constexpr int kJsonRecordIndent = 4;

namespace json_record {

// Error reporting for one read: the source name and the path of the value being read. Errors
// go to the log, or to a caller's list (which then reports them itself).
class ReadContext {
public:
    static constexpr size_t kMaxLines = 50;  // then one "<n> more errors" line

    explicit ReadContext(std::string_view source) : m_source(source) {}
    explicit ReadContext(std::vector<std::string>& errors) : m_list(&errors) {}
    ~ReadContext() {
        if (m_errors > kMaxLines && !m_list)
            Log::Error("[JsonRecord] {0}: {1} more errors", m_source, m_errors - kMaxLines);
    }
    void Error(std::string_view message) {
        if (++m_errors > kMaxLines) return;
        const std::string& path = m_path.empty() ? std::string("(root)") : m_path;
        if (m_list) {
            m_list->push_back("field '" + path + "': " + std::string(message));
        } else {
            Log::Error("[JsonRecord] {0}: field '{1}': {2}", m_source, path, message);
        }
    }
    void FileError(std::string_view message) {
        if (++m_errors > kMaxLines) return;
        if (m_list) {
            m_list->emplace_back(message);
        } else {
            Log::Error("[JsonRecord] {0}: {1}", m_source, message);
        }
    }
    size_t errors() const { return m_errors; }
    std::string& path() { return m_path; }

private:
    std::string m_source;
    std::vector<std::string>* m_list = nullptr;
    std::string m_path;
    size_t m_errors = 0;
};

// A float as the double with the fewest digits that reads back to it, so 0.1f writes "0.1".
inline double ShortestDouble(float f) {
    return ShortestDecimal(f);
}

template <typename V>
void ReadValue(V& out, const nlohmann::json& j, ReadContext& ctx);
template <typename V>
nlohmann::ordered_json WriteValue(const V& v);

template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// Integers: JSON integers in range, and whole numbers written with a fraction ("2.0").
template <typename V>
bool ReadInteger(V& out, const nlohmann::json& j, ReadContext& ctx) {
    using Lim = std::numeric_limits<V>;
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > uint64_t(Lim::max())) return ctx.Error("integer out of range"), false;
        out = static_cast<V>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t s = j.get<int64_t>();
        if (s < int64_t(Lim::min()) || (s > 0 && uint64_t(s) > uint64_t(Lim::max())))
            return ctx.Error("integer out of range"), false;
        out = static_cast<V>(s);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return ctx.Error("expected an integer, got a number"), false;
        if (d < double(Lim::min()) || d > double(Lim::max()) || d >= 9.2e18)
            return ctx.Error("integer out of range"), false;
        out = static_cast<V>(d);
        return true;
    }
    ctx.Error(std::string("expected an integer, got ") + JsonKindName(j));
    return false;
}

template <typename R>
void ReadRecord(R& out, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error(std::string("expected an object, got ") + JsonKindName(j));
        return;
    }
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                const auto it = j.find(f.name);
                if (it == j.end()) return;
                std::string& path = ctx.path();
                const size_t keep = path.size();
                if (!path.empty()) path += '.';
                path += f.name;
                ReadValue(out.*(f.member), *it, ctx);
                path.resize(keep);
            };
            (one(field), ...);
        },
        JsonFieldsOf<R>());
}

template <typename V>
void ReadValue(V& out, const nlohmann::json& j, ReadContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) {
        if (j.is_boolean()) {
            out = j.get<bool>();
        } else {
            ctx.Error(std::string("expected true or false, got ") + JsonKindName(j));
        }
    } else if constexpr (std::is_integral_v<V>) {
        ReadInteger(out, j, ctx);
    } else if constexpr (std::is_enum_v<V>) {
        std::underlying_type_t<V> raw{};
        if (ReadInteger(raw, j, ctx)) out = static_cast<V>(raw);
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!j.is_number()) {
            ctx.Error(std::string("expected a number, got ") + JsonKindName(j));
            return;
        }
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<V>::max())) {
            ctx.Error("number out of range");
            return;
        }
        out = static_cast<V>(d);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (j.is_string()) {
            out = j.get<std::string>();
        } else {
            ctx.Error(std::string("expected a string, got ") + JsonKindName(j));
        }
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) {
            ctx.Error(std::string("expected an array, got ") + JsonKindName(j));
            return;
        }
        out.clear();
        out.resize(j.size());
        std::string& path = ctx.path();
        const size_t keep = path.size();
        for (size_t i = 0; i < j.size(); ++i) {
            path += '[' + std::to_string(i) + ']';
            ReadValue(out[i], j[i], ctx);
            path.resize(keep);
        }
    } else {
        static_assert(JsonRecordType<V>, "not a JSON record field type");
        ReadRecord(out, j, ctx);
    }
}

template <typename V>
nlohmann::ordered_json WriteValue(const V& v) {
    if constexpr (std::is_same_v<V, bool> || std::is_integral_v<V> || std::is_same_v<V, std::string>) {
        return nlohmann::ordered_json(v);
    } else if constexpr (std::is_enum_v<V>) {
        return nlohmann::ordered_json(static_cast<std::underlying_type_t<V>>(v));
    } else if constexpr (std::is_same_v<V, float>) {
        if (!std::isfinite(v)) return nullptr;
        return nlohmann::ordered_json(ShortestDouble(v));
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!std::isfinite(v)) return nullptr;
        return nlohmann::ordered_json(double(v));
    } else if constexpr (IsVector<V>::value) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const auto& e : v) a.push_back(WriteValue(e));
        return a;
    } else {
        static_assert(JsonRecordType<V>, "not a JSON record field type");
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        std::apply([&](const auto&... f) { ((o[f.name] = WriteValue(v.*(f.member))), ...); }, JsonFieldsOf<V>());
        return o;
    }
}

std::string Dump(const nlohmann::ordered_json& j, int indent);

template <typename V>
bool ReadText(std::string_view text, V& out, std::string_view source, const JsonLimits& limits) {
    out = V{};
    ReadContext ctx(source);
    nlohmann::json doc;
    const std::string why = ParseJsonFile(text, doc, "JsonRecord", source, limits);
    if (!why.empty()) {
        ctx.FileError(why);
        return false;
    }
    try {
        ReadValue(out, doc, ctx);
    } catch (const std::exception& e) {
        out = V{};
        ctx.FileError(std::string("reading stopped: ") + e.what());
    }
    return ctx.errors() == 0;
}

}  // namespace json_record

// Reads a value of a record field type (a record, a list of records, ...) from parsed JSON, for
// a caller that reports itself: each error, "field '<path>': <what is wrong>", goes to `errors`
// in reading order, none to the log. `path` names the value in those lines ("" for the root).
template <typename V>
void ReadJsonValue(const nlohmann::json& j, V& out, std::string_view path, std::vector<std::string>& errors) {
    json_record::ReadContext ctx(errors);
    ctx.path() = path;
    json_record::ReadValue(out, j, ctx);
}

// Reads one record from JSON text; true when the text and every field were right.
template <JsonRecordType T>
bool ReadJsonRecord(std::string_view text, T& out, std::string_view source, const JsonLimits& limits = {}) {
    return json_record::ReadText(text, out, source, limits);
}

// Reads a JSON array of records.
template <JsonRecordType T>
bool ReadJsonRecords(std::string_view text, std::vector<T>& out, std::string_view source,
                     const JsonLimits& limits = {}) {
    return json_record::ReadText(text, out, source, limits);
}

// The indented JSON text of a record (or of an array of records).
template <JsonRecordType T>
std::string WriteJsonRecord(const T& record, int indent = kJsonRecordIndent) {
    return json_record::Dump(json_record::WriteValue(record), indent);
}
template <JsonRecordType T>
std::string WriteJsonRecords(const std::vector<T>& records, int indent = kJsonRecordIndent) {
    return json_record::Dump(json_record::WriteValue(records), indent);
}

}  // namespace engine
