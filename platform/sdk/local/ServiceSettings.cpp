/*
 * Turns the JSON text of the services settings into a ServiceSettings value, strictly: an unknown
 * key, a wrong type or a value out of range refuses the whole text. Load reads the file and calls
 * Parse, which hands the root object to ReadObject; that looks up a reader for each key, and the
 * readers of the three sections call ReadObject again for their own keys. A reader that refuses a
 * value throws SettingError with the key's full name, and Parse turns it into an error text. Keys
 * that are absent keep their defaults.
 */
#include "platform/sdk/local/ServiceSettings.h"

#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/ports/FileSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace platform {

namespace {

using nlohmann::json;

// A setting that does not fit; what() names the key.
struct SettingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives the JSON type, such as "object" or "null", so that a value of the wrong type is not dumped
// whole into the message.
std::string Kind(const json& j) {
    return j.type_name();
}

// Zero is accepted; a key that needs more than zero must check that itself, as uploadInterval
// does.
double ReadTime(const json& j, const std::string& key) {
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0.0)
        throw SettingError(key + ": expected a time in seconds (0 or more), got " + j.dump());
    return j.get<double>();
}

// Both ends are allowed: 0 and 1 pass, 1.5 is refused.
double ReadRate(const json& j, const std::string& key) {
    if (!j.is_number() || j.get<double>() < 0.0 || j.get<double>() > 1.0)
        throw SettingError(key + ": expected a rate from 0 to 1, got " + j.dump());
    return j.get<double>();
}

bool ReadBool(const json& j, const std::string& key) {
    if (!j.is_boolean()) throw SettingError(key + ": expected true or false, got " + Kind(j));
    return j.get<bool>();
}

std::string ReadText(const json& j, const std::string& key) {
    if (!j.is_string()) throw SettingError(key + ": expected a text, got " + Kind(j));
    return j.get<std::string>();
}

// Takes whole JSON numbers from `lo` to `hi`, both included. A number written as 5.0 is a float to
// the JSON library and is refused, even though its value is whole.
int64_t ReadInt(const json& j, const std::string& key, int64_t lo, int64_t hi) {
    if (!j.is_number_integer() || j.get<int64_t>() < lo || j.get<int64_t>() > hi)
        throw SettingError(key + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                           ", got " + j.dump());
    return j.get<int64_t>();
}

// The names that "loadErrors" may hold, spelled exactly so. The list is built once and lives until
// the program ends, so the returned reference stays valid.
const std::vector<std::string>& KnownErrorNames() {
    static const std::vector<std::string> names = {"NoFill",        "NetworkError", "NetworkTimeout",
                                                   "InternalError", "NoNetwork",    "Unspecified"};
    return names;
}

// Maps a text to its enum value by an exact, case-sensitive match. The names passed on the way are
// collected, so that a miss can list all choices in table order: "Success" for fetchOutcome is
// refused with "one of success, throttled, error, invalid, pending, never".
template <typename E>
E ReadName(const json& j, const std::string& key, const std::vector<std::pair<std::string, E>>& names) {
    const std::string text = ReadText(j, key);
    std::string all;
    for (const auto& [name, value] : names) {
        if (name == text) return value;
        all += (all.empty() ? "" : ", ") + name;
    }
    throw SettingError(key + ": unknown value \"" + text + "\" (one of " + all + ")");
}

using Reader = std::function<void(const json&, const std::string& key)>;

// Reads each key of an object with its reader; an unknown key is refused.
void ReadObject(const json& j, const std::string& where, const std::map<std::string, Reader>& readers) {
    // An empty `where` stands for the root object. It adds no prefix, so the root gives "ads",
    // while a key inside that section gives "ads.fillRate".
    if (!j.is_object()) throw SettingError(where + ": expected an object, got " + Kind(j));
    // The JSON library keeps object keys sorted, so with several bad keys the error names the
    // first in alphabetical order, not the first in the file. Values read before the throw stay in
    // the target, which is why Parse works on a copy.
    for (const auto& [key, value] : j.items()) {
        const std::string full = where.empty() ? key : where + "." + key;
        auto it = readers.find(key);
        if (it == readers.end()) throw SettingError(full + ": unknown key");
        it->second(value, full);
    }
}

// The readers hold `a` by reference; that is sound because ReadObject runs them before this call
// returns. The same holds in the other two sections.
void ReadAds(const json& j, AdSettings& a) {
    ReadObject(
        j, "ads",
        {
            {"initializeDelay", [&](const json& v, const std::string& k) { a.initializeDelay = ReadTime(v, k); }},
            {"neverInitialize", [&](const json& v, const std::string& k) { a.neverInitialize = ReadBool(v, k); }},
            {"countryCode", [&](const json& v, const std::string& k) { a.countryCode = ReadText(v, k); }},
            {"loadDelay", [&](const json& v, const std::string& k) { a.loadDelay = ReadTime(v, k); }},
            {"fillRate", [&](const json& v, const std::string& k) { a.fillRate = ReadRate(v, k); }},
            {"loadErrors",
             [&](const json& v, const std::string& k) {
                 // An empty list is refused, so a list that was read has at least one name.
                 if (!v.is_array() || v.empty()) throw SettingError(k + ": expected a list of error names");
                 // The given list replaces the default one and does not add to it. Repeated names
                 // are kept: NoFill, NoFill, NetworkError gives three entries.
                 a.loadErrors.clear();
                 for (const json& e : v) {
                     const std::string name = ReadText(e, k);
                     const auto& known = KnownErrorNames();
                     if (std::find(known.begin(), known.end(), name) == known.end())
                         throw SettingError(k + ": unknown error name \"" + name + "\"");
                     a.loadErrors.push_back(name);
                 }
             }},
            {"showDelay", [&](const json& v, const std::string& k) { a.showDelay = ReadTime(v, k); }},
            {"displayTime", [&](const json& v, const std::string& k) { a.displayTime = ReadTime(v, k); }},
            {"displayFails", [&](const json& v, const std::string& k) { a.displayFails = ReadBool(v, k); }},
            {"hiddenAndDisplayFailed",
             [&](const json& v, const std::string& k) { a.hiddenAndDisplayFailed = ReadBool(v, k); }},
            {"showNeverAnswers", [&](const json& v, const std::string& k) { a.showNeverAnswers = ReadBool(v, k); }},
            {"revenuePaid", [&](const json& v, const std::string& k) { a.revenuePaid = ReadBool(v, k); }},
            {"bannerLoadDelay", [&](const json& v, const std::string& k) { a.bannerLoadDelay = ReadTime(v, k); }},
            {"bannerFillRate", [&](const json& v, const std::string& k) { a.bannerFillRate = ReadRate(v, k); }},
        });
}

// The two tables hold the spellings the file may use. A new enum value needs a row here before the
// settings can select it.
void ReadAnalytics(const json& j, AnalyticsSettings& a) {
    const std::vector<std::pair<std::string, DependencyStatus>> statuses = {
        {"Available", DependencyStatus::Available},
        {"UnavailableDisabled", DependencyStatus::UnavailableDisabled},
        {"UnavailableInvalid", DependencyStatus::UnavailableInvalid},
        {"UnavailableMissing", DependencyStatus::UnavailableMissing},
        {"UnavailablePermission", DependencyStatus::UnavailablePermission},
        {"UnavailableUpdaterequired", DependencyStatus::UnavailableUpdaterequired},
        {"UnavailableUpdating", DependencyStatus::UnavailableUpdating},
        {"UnavailableOther", DependencyStatus::UnavailableOther},
    };
    // These spellings match those of FetchOutcomeName; change both together.
    const std::vector<std::pair<std::string, FetchOutcome>> outcomes = {
        {"success", FetchOutcome::Success}, {"throttled", FetchOutcome::Throttled}, {"error", FetchOutcome::Error},
        {"invalid", FetchOutcome::Invalid}, {"pending", FetchOutcome::Pending},     {"never", FetchOutcome::Never},
    };
    ReadObject(
        j, "analytics",
        {
            {"dependencyDelay", [&](const json& v, const std::string& k) { a.dependencyDelay = ReadTime(v, k); }},
            {"dependencyStatus",
             [&](const json& v, const std::string& k) { a.dependencyStatus = ReadName(v, k, statuses); }},
            {"dependencyNeverCompletes",
             [&](const json& v, const std::string& k) { a.dependencyNeverCompletes = ReadBool(v, k); }},
            {"instanceIdDelay", [&](const json& v, const std::string& k) { a.instanceIdDelay = ReadTime(v, k); }},
            {"setDefaultsDelay", [&](const json& v, const std::string& k) { a.setDefaultsDelay = ReadTime(v, k); }},
            {"fetchDelay", [&](const json& v, const std::string& k) { a.fetchDelay = ReadTime(v, k); }},
            {"fetchOutcome", [&](const json& v, const std::string& k) { a.fetchOutcome = ReadName(v, k, outcomes); }},
            {"throttleSeconds", [&](const json& v, const std::string& k) { a.throttleSeconds = ReadTime(v, k); }},
            {"activateDelay", [&](const json& v, const std::string& k) { a.activateDelay = ReadTime(v, k); }},
            {"uploadInterval",
             [&](const json& v, const std::string& k) {
                 a.uploadInterval = ReadTime(v, k);
                 // ReadTime lets 0 through, but the event queue is emptied once per interval, so
                 // the interval has to have a length.
                 if (a.uploadInterval <= 0.0) throw SettingError(k + ": expected a time above 0");
             }},
            {"remoteConfigFile",
             [&](const json& v, const std::string& k) {
                 // An address of the asset catalogue: refused when it could lead out of it.
                 a.remoteConfigFile = ReadText(v, k);
                 // The check returns the reason for a refusal, and an empty text means the path is
                 // accepted.
                 if (const std::string why = engine::CheckRelativePath(a.remoteConfigFile); !why.empty())
                     throw SettingError(k + ": " + why);
             }},
            {"clockStartMs",
             [&](const json& v, const std::string& k) { a.clockStartMs = ReadInt(v, k, 0, int64_t(1) << 50); }},
        });
}

// The status may be any 32-bit value and is not checked against known answers, so a run can also
// try an unexpected one. The range makes the cast to int32_t lossless.
void ReadAttribution(const json& j, AttributionSettings& a) {
    ReadObject(
        j, "attribution",
        {
            {"authorizationStatus",
             [&](const json& v, const std::string& k) {
                 a.authorizationStatus = int32_t(ReadInt(v, k, INT32_MIN, INT32_MAX));
             }},
            {"authorizationDelay", [&](const json& v, const std::string& k) { a.authorizationDelay = ReadTime(v, k); }},
        });
}

}  // namespace

// Gives the name the settings file uses for an outcome. The return after the switch serves a value
// outside the enum; the switch has no default.
const char* FetchOutcomeName(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Success:
            return "success";
        case FetchOutcome::Throttled:
            return "throttled";
        case FetchOutcome::Error:
            return "error";
        case FetchOutcome::Invalid:
            return "invalid";
        case FetchOutcome::Pending:
            return "pending";
        case FetchOutcome::Never:
            return "never";
    }
    return "success";
}

// Returns false with `error` set and leaves `out` as it was when the text is refused. `warnings`
// is handed on to the JSON parser and may be filled even then.
bool ServiceSettings::Parse(const std::string& text, ServiceSettings& out, std::string& error,
                            std::vector<std::string>* warnings) {
    json root;
    if (std::string why = engine::ParseJson(text, root, {}, warnings); !why.empty()) {
        error = std::move(why);
        return false;
    }
    // Starts from the defaults, not from what `out` holds, so a key missing from the text resets
    // to its default.
    ServiceSettings s;
    try {
        // The range of the seed fits uint32_t exactly: 4294967295 is accepted, and 4294967296 is
        // refused instead of wrapping to 0.
        ReadObject(
            root, "",
            {
                {"seed", [&](const json& v, const std::string& k) { s.seed = uint32_t(ReadInt(v, k, 0, UINT32_MAX)); }},
                {"ads", [&](const json& v, const std::string&) { ReadAds(v, s.ads); }},
                {"analytics", [&](const json& v, const std::string&) { ReadAnalytics(v, s.analytics); }},
                {"attribution", [&](const json& v, const std::string&) { ReadAttribution(v, s.attribution); }},
            });
    } catch (const SettingError& e) {
        error = e.what();
        return false;
    }
    // Reached only when every key was accepted, so the caller gets all of the new settings or
    // none.
    out = std::move(s);
    return true;
}

ServiceSettings ServiceSettings::Load(engine::FileSystem& files, const std::filesystem::path& path) {
    const engine::FileResult read = files.ReadFile(path, kMaxFileBytes);
    if (!read) {
        engine::Log::Error("[ServiceSettings] cannot read the services settings, using the defaults: {0} ({1})",
                           path.string(), read.error);
        return {};
    }
    ServiceSettings settings;
    std::string error;
    std::vector<std::string> warnings;
    const bool parsed = Parse(std::string(read.bytes.begin(), read.bytes.end()), settings, error, &warnings);
    // Logged before the result is checked, so the warnings of a refused file are seen too.
    engine::LogJsonWarnings("ServiceSettings", path.string(), warnings);
    if (!parsed) {
        engine::Log::Error("[ServiceSettings] services settings refused, using the defaults: {0}: {1}", path.string(),
                           error);
        return {};
    }
    return settings;
}

}  // namespace platform
