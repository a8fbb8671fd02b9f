#include "engine/assets/DataFolders.h"

#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

std::mutex s_mutex;
std::filesystem::path s_override;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    return ec ? p : a.lexically_normal();
}

}  // namespace

void DataFolders::SetWritableOverride(const std::filesystem::path& folder) {
    std::lock_guard lock(s_mutex);
    s_override = folder.empty() ? std::filesystem::path() : Absolute(folder);
}

std::filesystem::path DataFolders::Writable() {
    {
        std::lock_guard lock(s_mutex);
        if (!s_override.empty()) return s_override;
    }
    if (std::string dir = Env(kEnvVariable); !dir.empty()) return Absolute(dir);
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return std::filesystem::path(xdg) / kAppFolderName;
    if (std::string home = Env("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / kAppFolderName;
    Log::Error("[DataFolders] No writable data folder: set {0}, XDG_DATA_HOME or HOME", kEnvVariable);
    return {};
}

bool DataFolders::EnsureWritable() {
    const std::filesystem::path folder = Writable();
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Log::Error("[DataFolders] The writable data folder {0} can't be created: {1}", folder.string(),
                   ec ? ec.message() : std::string("it is not a folder"));
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataFolders::ResolveWritable(std::string_view relative) {
    const std::filesystem::path folder = Writable();
    if (folder.empty()) return std::nullopt;
    std::string error;
    auto path = ResolveInside(folder, relative, error);
    if (!path)
        Log::Error("[DataFolders] '{0}' can't be used in the writable data folder: {1}", PrintablePath(relative),
                   error);
    return path;
}

}  // namespace engine
