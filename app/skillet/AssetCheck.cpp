/*
 * Runs over an asset folder and turns whatever the engine logs while loading it into an exit code.
 * CheckAssets lists the files, sets up a headless world with the game's components and hands each
 * address to CheckFile, which reads it the way its extension calls for. Then come the checks that
 * span several files. Findings aren't returned: they are plain log lines, held by one capture and
 * counted at the end, so a check that logs nothing counts as passed.
 */
#include "app/skillet/AssetCheck.h"

#include "app/skillet/GameAssetChecks.h"
#include "app/skillet/LaneCheck.h"

#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonText.h"
#include "engine/data/SceneReader.h"
#include "game/GameSetup.h"
#include "game/data/DataRecords.h"
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace skillet {
namespace {

namespace fs = std::filesystem;

// Every regular file below `root` as an asset address, in name order.
std::vector<std::string> Addresses(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // generic_string writes forward slashes on every platform, so a file comes out as
        // "Scenes/MainGame.scene" and the prefix test in CheckAssets holds.
        if (it->is_regular_file(ec)) out.push_back(it->path().lexically_relative(root).generic_string());
    }
    if (ec) engine::Log::Error("[AssetCheck] {0}: the folder can't be listed: {1}", root.string(), ec.message());
    // Directory iteration has no fixed order; sorting makes the report come out in the same order
    // on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Checks one file by its kind; false when it is of no kind that is checked.
bool CheckFile(engine::World& world, const engine::ComponentRegistry& registry, const std::string& address) {
    // The extension is compared as written, so "a.JSON" is of no checked kind and isn't counted.
    const std::string ext = fs::path(address).extension().string();
    if (ext == ".prefab") {
        if (const engine::GameObject* object = engine::ResolveReferencedTemplate(world, address))
            CheckLanes(*object, address);
        // True says that the file was looked at, not that it is in order; CheckAssets counts it
        // either way.
        return true;
    }
    if (ext != ".scene" && ext != ".json" && ext != ".controller" && ext != ".wav" && ext != ".mp3") return false;

    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine::Assets::Loader().ReadNow(address, bytes, error)) {
        engine::Log::Error("[AssetCheck] {0}: can't be read: {1}", address, error);
        return true;
    }
    const std::string text(bytes.begin(), bytes.end());
    if (ext == ".scene") {
        // The roots stay inactive: no behaviour of the game wakes while its data is checked.
        engine::SceneReadLimits limits;
        limits.wakeRoots = false;
        engine::SceneReader reader(
            registry, [&world](const std::string& a) { return engine::ResolveReferencedTemplate(world, a); }, limits);
        reader.ReadScene(text, address);
    } else if (ext == ".json") {
        nlohmann::json doc;
        std::string why = engine::ParseJsonFile(text, doc, "AssetCheck", address);
        // The stage table has to fit the game's own records as well as being valid JSON. An
        // exception from that parse becomes one log line here, so the remaining files still get
        // checked.
        if (why.empty() && address == kStageTableAddress) {
            try {
                Game::ParseStageTable(text);
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        if (!why.empty()) engine::Log::Error("[AssetCheck] {0}: {1}", address, why);
    } else if (ext == ".controller") {
        if (!engine::ReadAnimatorController(text, error, address))
            engine::Log::Error("[AssetCheck] {0}: {1}", address, error);
    } else {
        std::string message;
        if (!engine::AudioClip::FromBytes(std::span<const uint8_t>(bytes), address, &message))
            engine::Log::Error("[AssetCheck] {0}", message);
    }
    return true;
}

}  // namespace

int CheckAssets(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        engine::Log::Error("[AssetCheck] {0}: not a folder", root.string());
        return 2;
    }
    const std::vector<std::string> addresses = Addresses(root);
    // A folder of no scenes is no asset folder (a mistyped path, say): nothing more to check.
    if (std::none_of(addresses.begin(), addresses.end(), [](const std::string& address) {
            return address.starts_with("Scenes/") && address.ends_with(".scene");
        })) {
        engine::Log::Error("[AssetCheck] {0}: holds no scenes (Scenes/*.scene): not an asset folder", root.string());
        return 1;
    }
    // The capture starts only here: the two early returns above have their own exit codes and need
    // no count.
    engine::ScopedLogCapture capture;
    engine::ComponentRegistry registry;
    Game::RegisterAllComponents(registry);
    platform::HeadlessPlatform headless({.workerThreads = 0});
    size_t checked = 0;
    {
        // The world has its own block so that it is gone before the count: anything logged while
        // it is taken down is counted too. It also ends before the registry and the platform it
        // was given.
        engine::World world(headless.Ports());
        Game::InstallGameAssets(world, registry, root);
        for (const std::string& address : addresses)
            if (CheckFile(world, registry, address)) ++checked;
        // What the game finds through other files, and what it cannot boot or show text without.
        engine::FileSystem& files = headless.files;
        CheckBootScenes(files, root);
        if (CheckUiFont(files, root, &headless.fonts)) ++checked;
        CheckTextGlyphs(files, root, headless.fonts);
        CheckStageTable(files, root);
        CheckSceneSounds(files, root);
    }
    // Warnings weigh as much as errors, and log lines are counted, not files: one scene with three
    // bad fields, each logged, gives 3 problems.
    const size_t problems =
        capture.Sink().Lines(engine::LogLevel::Error).size() + capture.Sink().Lines(engine::LogLevel::Warning).size();
    if (problems == 0) {
        engine::Log::Info("[AssetCheck] {0}: {1} files checked, no problems", root.string(), checked);
        return 0;
    }
    engine::Log::Error("[AssetCheck] {0}: {1} files checked, {2} problem{3}", root.string(), checked, problems,
                       problems == 1 ? "" : "s");
    return 1;
}

}  // namespace skillet
