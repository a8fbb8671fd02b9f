/*
 * Finds the app's writable folder and resolves paths inside it. Writable works the answer out anew
 * on each call, from the world's override, the environment and the app's identity, and logs an
 * error when it returns an empty path. EnsureWritable and ResolveWritable both start from it and
 * stop on that empty path.
 */
#include "engine/assets/DataFolders.h"

#include "engine/assets/AssetPath.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ports/FileSystem.h"

#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

// The folder a world was given, which wins over the rules.
struct WritableOverride final : WorldService {
    // Empty means no override, so Writable goes on to its other rules.
    std::filesystem::path folder;
};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and an empty one look the same to callers, and both are passed over.
    return v ? std::string(v) : std::string();
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    // When the path can't be made absolute it comes back as given. Normalising is textual and
    // resolves no links.
    return ec ? p : a.lexically_normal();
}

}  // namespace

void DataFolders::SetWritableOverride(const std::filesystem::path& folder) {
    World* world = World::Current();
    if (!world) throw std::logic_error("DataFolders::SetWritableOverride needs a current engine::World");
    // Made absolute when set, so a later change of the working directory doesn't move the folder.
    world->GetService<WritableOverride>().folder = folder.empty() ? std::filesystem::path() : Absolute(folder);
}

std::filesystem::path DataFolders::Writable() {
    if (const World* world = World::Current())
        if (const WritableOverride* set = world->FindService<WritableOverride>(); set && !set->folder.empty())
            return set->folder;
    const AppIdentity& app = Application::identity();
    if (!app.dataFolderEnv.empty())
        if (std::string dir = Env(app.dataFolderEnv.c_str()); !dir.empty()) return Absolute(dir);
    // The app's folder name must be one plain name: it goes below a shared folder.
    const std::string unsafe = CheckRelativePath(app.dataFolderName);
    // CheckRelativePath accepts nested paths such as "Studio/Game", so a slash needs its own test;
    // an empty name is already refused by it.
    if (!unsafe.empty() || app.dataFolderName.find('/') != std::string::npos) {
        Log::Error("[DataFolders] No writable data folder: the app gives no usable folder name ('{0}')",
                   PrintablePath(app.dataFolderName));
        return {};
    }
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return std::filesystem::path(xdg) / app.dataFolderName;
    if (std::string home = Env("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / app.dataFolderName;
    Log::Error("[DataFolders] No writable data folder: set {0}XDG_DATA_HOME or HOME",
               app.dataFolderEnv.empty() ? std::string() : app.dataFolderEnv + ", ");
    return {};
}

bool DataFolders::EnsureWritable(FileSystem& files) {
    const std::filesystem::path folder = Writable();
    // Writable has logged the reason, so a second line here would repeat it.
    if (folder.empty()) return false;
    const FileResult made = files.MakeFolders(folder);
    if (!made) {
        Log::Error("[DataFolders] The writable data folder {0} can't be created: {1}", folder.string(), made.error);
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataFolders::ResolveWritable(std::string_view relative) {
    const std::filesystem::path folder = Writable();
    if (folder.empty()) return std::nullopt;
    std::string error;
    // Goes through the disk as well as the text, so a link inside the folder that points elsewhere
    // is refused.
    auto path = ResolveInside(folder, relative, error);
    if (!path)
        Log::Error("[DataFolders] '{0}' can't be used in the writable data folder: {1}", PrintablePath(relative),
                   error);
    return path;
}

}  // namespace engine
