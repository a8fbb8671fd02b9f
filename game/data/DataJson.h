#pragma once
// Reading and writing the records of the game's data files.
//
// Readers here report instead of logging: a text that does not fit gives DataError with a short
// reason (never the input's own bytes), and the builder that loaded the file writes the one
// error line with the file's path. Records are read by the engine's JSON record reader
// (JsonRecord.h, the reader the fuzz targets run): keys are matched by field name, keys a record
// lacks are ignored, a key the text lacks leaves the field at zero (0 / false), whole numbers
// written with a fraction ("2.0") are integers. The field list is the record's static
// JsonFields().
//
// SaveRecord boxes a record (or a list of records) for GDDBuilder's save: the builder turns it
// into its indented JSON without knowing the type.

#include "engine/data/JsonRecord.h"
#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Game {

// A data text that cannot be turned into its records; what() is the reason.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace data_json {

// Size and nesting limits for data files (they are a few hundred bytes).
inline constexpr engine::JsonLimits kLimits{size_t(1) << 20, 32};

// Parses the text or throws DataError with the reason. With `warnings`, each key given twice in
// one object adds a warning naming it (the last value counts), also when the text is refused.
inline nlohmann::json Parse(std::string_view text, std::vector<std::string>* warnings = nullptr) {
    nlohmann::json doc;
    const std::string why = engine::ParseJson(text, doc, kLimits, warnings);
    if (!why.empty()) throw DataError(why);
    return doc;
}

// Reads one record from a JSON object by the engine's record reader (JsonRecord.h); `path`
// names it in reasons ("" for the root). The first field that does not fit is the reason.
template <typename T>
T ReadRecord(const nlohmann::json& j, const std::string& path) {
    if (!j.is_object())
        throw DataError((path.empty() ? std::string("expected an object") : "'" + path + "': expected an object") +
                        ", got " + engine::JsonKindName(j));
    T out{};
    std::vector<std::string> errors;
    engine::ReadJsonValue(j, out, path, errors);
    if (!errors.empty()) throw DataError(errors.front());
    return out;
}

}  // namespace data_json

// A record to save, as an object whose type the saving builder does not know.
class SaveRecord {
public:
    virtual ~SaveRecord() = default;
    // The record's JSON in the indented form (4 spaces, one key per line, declared order).
    virtual std::string ToIndentedJson() const = 0;
};

template <typename T>
class SaveRecordOf final : public SaveRecord {
public:
    explicit SaveRecordOf(T value) : m_value(std::move(value)) {}
    std::string ToIndentedJson() const override {
        if constexpr (engine::json_record::IsVector<T>::value) {
            return engine::WriteJsonRecords(m_value);
        } else {
            return engine::WriteJsonRecord(m_value);
        }
    }

private:
    T m_value;
};

template <typename T>
std::unique_ptr<SaveRecord> MakeSaveRecord(T value) {
    return std::make_unique<SaveRecordOf<T>>(std::move(value));
}

}  // namespace Game
