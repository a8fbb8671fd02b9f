#pragma once
// AssetLoader: the world's asset catalogue and asynchronous loader by address.
//
// The catalogue is a folder (the app passes it; "assets" by default); an address is a path
// relative to it ("Map/Map_0.prefab"). Unsafe addresses (see AssetPath.h) are refused. Files
// are read through the platform's file system, as tasks of its task queue; results reach the
// main thread through the world's main-thread queue, so a load completes on a later frame.
// With the default timing every request completes in step 2 of the next frame (the frame waits
// for a read that is still running, and does one that has not started itself), which keeps
// runs deterministic; CompletionTiming::WhenRead lets a slow read complete later.
//
// Asset types are pluggable: a type loader turns the bytes of a file into an object, on the
// main thread. Bytes, text and JSON come built in; other modules register theirs.
// The loader is a world service: it is made on first use and goes with the world; reads still
// queued then are dropped and their requests never complete.

#include "engine/assets/AssetHandle.h"
#include "engine/core/WorldSystem.h"
#include "engine/ports/FileSystem.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

// The outcome of one file read, handed to the main thread.
using FileRead = FileResult;

enum class CompletionTiming : uint8_t {
    NextFrame,  // every request completes in the next frame
    WhenRead,   // a request completes in the first frame after its read ended
};

struct AssetLoaderSettings {
    // Reads on the main thread when asked (completion is still later) instead of on the
    // platform's task queue; a platform without one always reads so.
    bool readOnMainThread = false;
    CompletionTiming timing = CompletionTiming::NextFrame;
};

// Turns bytes into an object of one type; null with a reason in `error` on failure.
template <typename T>
using AssetTypeFn =
    std::function<std::shared_ptr<T>(std::vector<uint8_t>& bytes, const std::string& address, std::string& error)>;

// Built-in asset types.
struct AssetBytes {
    std::vector<uint8_t> data;
};
struct TextAsset {
    std::string text;
};

struct AssetCache {
    std::unordered_map<std::string, std::shared_ptr<AssetOperation>> entries;  // by address and type
};

class AssetLoader final : public WorldService {
public:
    AssetLoader();
    ~AssetLoader() override;

    // Where reads run and when they complete; takes effect for the requests that follow.
    void Configure(const AssetLoaderSettings& settings);
    const AssetLoaderSettings& settings() const { return m_settings; }

    // The catalogue folder, and the read-only data folder (`<root>/Data` unless set).
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return m_root; }
    void SetDataRoot(std::filesystem::path dataRoot);
    std::filesystem::path dataRoot() const;

    // Registers (or replaces) the loader of type T; `name` is used in log lines.
    template <typename T>
    void RegisterType(std::string name, AssetTypeFn<T> fn) {
        auto entry = std::make_shared<TypeEntry>();
        entry->name = std::move(name);
        entry->load = [fn = std::move(fn)](std::vector<uint8_t>& bytes, const std::string& address,
                                           std::string& error) -> std::shared_ptr<void> {
            return fn(bytes, address, error);
        };
        m_types[typeid(T)] = std::move(entry);
    }
    template <typename T>
    bool HasType() const {
        return m_types.count(typeid(T)) != 0;
    }

    // Starts loading the asset at `address` as a T and returns its handle at once.
    template <typename T>
    AssetHandle<T> LoadAsync(const std::string& address) {
        return AssetHandle<T>(std::make_shared<AssetTicket>(Load(address, typeid(T)), true));
    }

    // Reads the file of `address` now, on the calling thread; false with the reason in `error`.
    bool ReadNow(const std::string& address, std::vector<uint8_t>& out, std::string& error) const;

    // Reads `relative` inside `folder` and calls `onMain` on the main thread in a later frame.
    // Unsafe paths fail the same way, with the reason in FileRead::error.
    void ReadAsync(std::filesystem::path folder, std::string relative, std::function<void(FileRead&)> onMain);

    // Remembers a request whose callbacks are dropped if the loader goes before it completes.
    void TrackPending(const std::shared_ptr<PendingRequest>& request);

    // Addresses currently held (loaded or loading), for tests.
    size_t HeldCount() const { return m_cache->entries.size(); }

private:
    struct TypeEntry {
        std::string name;
        std::function<std::shared_ptr<void>(std::vector<uint8_t>&, const std::string&, std::string&)> load;
    };
    enum class JobState : uint8_t { Queued, Running, Finished };
    struct ReadJob {
        std::filesystem::path folder;
        std::string relative;
        std::function<void(FileRead&)> onMain;  // WhenRead: moved to the main-thread queue by the task
        std::mutex mutex;
        std::condition_variable cv;
        JobState state = JobState::Queued;
        FileRead result;
    };
    // What the queued tasks share with the loader; once `alive` is false they do nothing.
    struct TaskLink {
        std::mutex mutex;
        std::condition_variable idle;
        bool alive = true;
        int running = 0;
        World* world = nullptr;
        FileSystem* files = nullptr;
    };

    std::shared_ptr<AssetOperation> Load(const std::string& address, std::type_index type);
    // Runs the job's read unless another thread took it; true when this call did the read.
    static bool TryExecute(ReadJob& job, FileSystem* files);
    static void RunTask(const std::shared_ptr<TaskLink>& link, const std::shared_ptr<ReadJob>& job);
    static FileRead Read(FileSystem* files, const std::filesystem::path& folder, const std::string& relative);

    World* m_world = nullptr;
    std::shared_ptr<TaskLink> m_link = std::make_shared<TaskLink>();
    AssetLoaderSettings m_settings;
    std::filesystem::path m_root = "assets";
    std::filesystem::path m_dataRoot;  // empty: <root>/Data
    std::unordered_map<std::type_index, std::shared_ptr<TypeEntry>> m_types;
    std::shared_ptr<AssetCache> m_cache = std::make_shared<AssetCache>();
    std::vector<std::weak_ptr<PendingRequest>> m_pending;
    size_t m_pendingCompactAt = 64;
};

}  // namespace engine
