/*
 * Loads files by address and turns their bytes into typed objects on the main thread. Load shares
 * one operation per address and type while the table holds it; for a new one it calls ReadAsync,
 * and the callback posted to the world's queue runs the type's loader and completes the operation.
 * The read itself goes through TryExecute, where the job's state decides which thread does it.
 * Tasks hold a shared TaskLink instead of the loader, so the destructor can turn queued ones away
 * and wait for running ones.
 */
#include "engine/assets/AssetLoader.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/internal/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonText.h"
#include "engine/ports/TaskQueue.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

std::string CacheKey(const std::string& address, std::type_index type) {
    // The type is part of the key, so one file loaded as text and as JSON gives two entries and
    // two operations.
    return address + '\n' + std::to_string(type.hash_code());
}

}  // namespace

AssetLoader::AssetLoader() : m_world(World::Current()) {
    m_link->world = m_world;
    // Without a current world this stays null, and Read then reports a failure instead of calling
    // through it.
    m_link->files = m_world ? m_world->platform().files : nullptr;
    RegisterType<AssetBytes>("bytes", [](std::vector<uint8_t>& bytes, const std::string&, std::string&) {
        auto a = std::make_shared<AssetBytes>();
        // A type loader may consume the buffer: Load hands it over once and doesn't use it
        // afterwards.
        a->data = std::move(bytes);
        return a;
    });
    RegisterType<TextAsset>("text", [](std::vector<uint8_t>& bytes, const std::string&, std::string&) {
        auto a = std::make_shared<TextAsset>();
        a->text.assign(bytes.begin(), bytes.end());
        return a;
    });
    RegisterType<JsonAsset>("JSON", [](std::vector<uint8_t>& bytes, const std::string& address, std::string& error) {
        auto a = std::make_shared<JsonAsset>();
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        error = ParseJsonFile(text, a->value, "AssetLoader", address);
        // Spelled as a typed pointer because both returns of the lambda must deduce the same type;
        // a bare nullptr would not compile.
        if (!error.empty()) return std::shared_ptr<JsonAsset>();
        return a;
    });
}

AssetLoader::~AssetLoader() {
    // Queued reads do nothing from now on; running ones end before the world goes.
    {
        std::unique_lock lock(m_link->mutex);
        m_link->alive = false;
        // The wait lets go of the mutex, so a running task can take it to lower the count; tasks
        // that start later see `alive` false and leave.
        m_link->idle.wait(lock, [&] { return m_link->running == 0; });
    }
    // Requests still in flight never complete: drop their callbacks, which may hold handles
    // of their own requests and would keep them alive for ever.
    for (auto& weak : m_pending)
        if (auto request = weak.lock()) request->DropCallbacks();
    m_pending.clear();
    // Operations may outlive the loader through their handles; they forget the table.
    m_cache.reset();
}

void AssetLoader::Configure(const AssetLoaderSettings& settings) {
    m_settings = settings;
}

void AssetLoader::SetRoot(std::filesystem::path root) {
    m_root = NormalFolder(root);
}

void AssetLoader::SetDataRoot(std::filesystem::path dataRoot) {
    m_dataRoot = dataRoot.empty() ? dataRoot : NormalFolder(dataRoot);
}

std::filesystem::path AssetLoader::dataRoot() const {
    // Worked out on each call, so without a data root of its own the folder follows a later
    // SetRoot.
    return m_dataRoot.empty() ? m_root / "Data" : m_dataRoot;
}

FileRead AssetLoader::Read(FileSystem* files, const std::filesystem::path& folder, const std::string& relative) {
    if (!files) return FileRead::Failure("no file system to read from");
    return files->ReadAsset(folder, relative);
}

bool AssetLoader::ReadNow(const std::string& address, std::vector<uint8_t>& out, std::string& error) const {
    FileRead read = Read(m_link->files, m_root, address);
    out = std::move(read.bytes);
    if (!read.ok) {
        out.clear();
        error = std::move(read.error);
    }
    return read.ok;
}

void AssetLoader::TrackPending(const std::shared_ptr<PendingRequest>& request) {
    // Sweeping only at a threshold that doubles with the survivors keeps the cost per request
    // small: 50 live requests put the next sweep at 100 entries, 10 put it at the floor of 64.
    if (m_pending.size() >= m_pendingCompactAt) {
        std::erase_if(m_pending, [](const std::weak_ptr<PendingRequest>& w) { return w.expired(); });
        m_pendingCompactAt = std::max<size_t>(64, m_pending.size() * 2);
    }
    m_pending.push_back(request);
}

std::shared_ptr<AssetOperation> AssetLoader::Load(const std::string& address, std::type_index type) {
    const std::string key = CacheKey(address, type);
    if (auto it = m_cache->entries.find(key); it != m_cache->entries.end()) {
        // A hit takes one more reference on the shared operation, whatever its status, and starts
        // no second read.
        ++it->second->m_refs;
        return it->second;
    }
    auto op = std::make_shared<AssetOperation>(address, type);
    op->m_refs = 1;
    op->m_cache = m_cache;
    op->m_cacheKey = key;
    m_cache->entries.emplace(key, op);
    TrackPending(op);

    auto typeIt = m_types.find(type);
    if (typeIt == m_types.end()) {
        // Posted rather than completed here, so the caller has its handle and can add callbacks
        // before the failure arrives.
        m_world->Post([op] { op->Complete(AssetStatus::Failed, nullptr, "no loader is registered for its type"); });
        return op;
    }
    std::shared_ptr<TypeEntry> entry = typeIt->second;
    // The callback owns both the operation and the type entry, so replacing the type's loader
    // during the read leaves this request with the one it started with.
    ReadAsync(m_root, address, [op, entry](FileRead& read) {
        if (!read.ok) {
            op->Complete(AssetStatus::Failed, nullptr, read.error);
            return;
        }
        std::string error;
        std::shared_ptr<void> result;
        try {
            result = entry->load(read.bytes, op->Address(), error);
        } catch (const std::exception& e) {
            // A throwing loader ends up on the same path as one that returns null, and the
            // exception does not reach the main-thread queue.
            error = e.what();
            result = nullptr;
        }
        if (!result) {
            if (error.empty()) error = "the " + entry->name + " loader gave nothing";
            op->Complete(AssetStatus::Failed, nullptr, error);
            return;
        }
        op->Complete(AssetStatus::Succeeded, std::move(result), {});
    });
    return op;
}

void AssetLoader::ReadAsync(std::filesystem::path folder, std::string relative, std::function<void(FileRead&)> onMain) {
    std::string error = CheckRelativePath(relative);
    if (!error.empty()) {
        // A refused path fails through the same queue as a finished read, so `onMain` isn't called
        // from inside ReadAsync.
        m_world->Post([onMain = std::move(onMain), error = std::move(error)] {
            FileRead read;
            read.error = error;
            onMain(read);
        });
        return;
    }
    auto job = std::make_shared<ReadJob>();
    job->folder = std::move(folder);
    job->relative = std::move(relative);

    TaskQueue* tasks = m_world->platform().tasks;
    if (m_settings.readOnMainThread || !tasks) {
        // No other thread knows the job yet, so this call does the read itself; only the callback
        // is put off.
        TryExecute(*job, m_link->files);
        m_world->Post([job, onMain = std::move(onMain)] { onMain(job->result); });
        return;
    }
    if (m_settings.timing == CompletionTiming::NextFrame) {
        // The frame needs the result: a read that has not started yet is done here.
        m_world->Post([job, files = m_link->files, onMain = std::move(onMain)] {
            // False means a task has claimed the read. If it has already finished, the wait
            // returns at once.
            if (!TryExecute(*job, files)) {
                std::unique_lock lock(job->mutex);
                job->cv.wait(lock, [&] { return job->state == JobState::Finished; });
            }
            onMain(job->result);
        });
    } else {
        // Must be set before the task is queued, since RunTask takes it without a lock.
        job->onMain = std::move(onMain);
    }
    tasks->Run([link = m_link, job] { RunTask(link, job); });
}

bool AssetLoader::TryExecute(ReadJob& job, FileSystem* files) {
    {
        std::lock_guard lock(job.mutex);
        // Checking and claiming under one lock lets a single caller do the read. The read then
        // runs unlocked, so the main thread can find the job taken and wait on `cv`.
        if (job.state != JobState::Queued) return false;
        job.state = JobState::Running;
    }
    FileRead read = Read(files, job.folder, job.relative);
    {
        std::lock_guard lock(job.mutex);
        // Stored before the state changes and under the same lock, so whoever sees Finished also
        // sees the whole result.
        job.result = std::move(read);
        job.state = JobState::Finished;
    }
    job.cv.notify_all();
    return true;
}

void AssetLoader::RunTask(const std::shared_ptr<TaskLink>& link, const std::shared_ptr<ReadJob>& job) {
    {
        std::lock_guard lock(link->mutex);
        // Tested and counted under one lock: either the destructor sees this task in `running` and
        // waits, or the task sees `alive` false and touches neither world nor files.
        if (!link->alive) return;
        ++link->running;
    }
    // Taken before the read ends: once it has, the main thread may drop the job.
    std::function<void(FileRead&)> onMain = std::move(job->onMain);
    TryExecute(*job, link->files);
    // WhenRead: hand the result to the main-thread queue; the world is there while `running` holds.
    if (onMain) link->world->Post([job, onMain = std::move(onMain)] { onMain(job->result); });
    {
        std::lock_guard lock(link->mutex);
        // Lowered only after the post, because from zero on the destructor may go ahead and the
        // world may end.
        --link->running;
    }
    link->idle.notify_all();
}

}  // namespace engine
