/*
 * Builds the credentials in layers: Load starts with an empty pair, applies the defaults file,
 * then the override file or else the per-user file on top. ApplyFile edits a copy and hands it
 * over only after each key has passed, so a refused file leaves the values of the earlier layer in
 * place.
 */
#include "game/services/Credentials.h"

#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/ports/FileSystem.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string_view>

namespace Game {

std::filesystem::path Credentials::UserFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // An empty or relative XDG_CONFIG_HOME counts as unset, and HOME decides instead.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        // Load takes the empty path as a sign to skip the per-user layer.
        return {};
    }
    return base / "skillet-run" / kFileName;
}

bool Credentials::ApplyFile(engine::FileSystem& files, const std::filesystem::path& file, bool mayBeMissing,
                            Credentials& out) {
    // Never blocks: a pipe in the file's place is refused, as anything but a regular file is.
    const engine::FileResult read = files.ReadFile(file, kMaxFileBytes);
    if (!read) {
        // Only a file that is not there passes quietly; one that exists but cannot be read is
        // still an error.
        if (mayBeMissing && read.missing) return true;
        engine::Log::Error("[Credentials] cannot read the credentials file: {0} ({1})", file.string(), read.error);
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    nlohmann::json root;
    if (const std::string why = engine::ParseJsonFile(text, root, "Credentials", file.string()); !why.empty()) {
        engine::Log::Error("[Credentials] credentials file refused: {0}: {1}", file.string(), why);
        return false;
    }
    if (!root.is_object()) {
        engine::Log::Error("[Credentials] credentials file refused: {0}: expected a JSON object", file.string());
        return false;
    }
    // Starting from a copy of the current values lets keys that this file leaves out keep what an
    // earlier file gave them.
    Credentials next = out;
    for (const auto& [key, value] : root.items()) {
        // An unknown key refuses the whole file, so a misspelt key gets reported instead of being
        // silently ignored.
        Secret* slot = key == "maxSdkKey" ? &next.maxSdkKey : key == "adjustAppToken" ? &next.adjustAppToken : nullptr;
        if (!slot) {
            engine::Log::Error("[Credentials] credentials file refused: {0}: unknown key \"{1}\"", file.string(), key);
            return false;
        }
        if (!value.is_string()) {
            engine::Log::Error("[Credentials] credentials file refused: {0}: {1}: expected a text", file.string(), key);
            return false;
        }
        *slot = Secret(value.get<std::string>());
    }
    out = std::move(next);
    return true;
}

Credentials Credentials::Load(engine::FileSystem& files, const std::filesystem::path& defaults,
                              const std::optional<std::filesystem::path>& override) {
    Credentials c;
    ApplyFile(files, defaults, false, c);
    // With an override the per-user file is not read at all.
    if (override) {
        ApplyFile(files, *override, false, c);
    } else if (const std::filesystem::path user = UserFile(); !user.empty()) {
        ApplyFile(files, user, true, c);
    }
    return c;
}

}  // namespace Game
