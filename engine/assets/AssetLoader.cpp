#include "engine/assets/AssetLoader.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

bool ReadFile(const std::filesystem::path& folder, const std::string& relative, std::vector<uint8_t>& out,
              std::string& error) {
    const auto path = ResolveInside(folder, relative, error);
    if (!path) return false;
    std::error_code ec;
    const auto status = std::filesystem::status(*path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "no such file in " + folder.string();
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a file: " + path->string();
        return false;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        error = "can't open " + path->string();
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) {
        error = "can't read " + path->string();
        return false;
    }
    out.resize(size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        error = "can't read " + path->string();
        out.clear();
        return false;
    }
    return true;
}

std::string CacheKey(const std::string& address, std::type_index type) {
    return address + '\n' + std::to_string(type.hash_code());
}

}  // namespace

AssetLoader::AssetLoader() : m_world(World::Current()) {
    RegisterType<AssetBytes>("bytes", [](std::vector<uint8_t>& bytes, const std::string&, std::string&) {
        auto a = std::make_shared<AssetBytes>();
        a->data = std::move(bytes);
        return a;
    });
    RegisterType<TextAsset>("text", [](std::vector<uint8_t>& bytes, const std::string&, std::string&) {
        auto a = std::make_shared<TextAsset>();
        a->text.assign(bytes.begin(), bytes.end());
        return a;
    });
    RegisterType<JsonAsset>("JSON", [](std::vector<uint8_t>& bytes, const std::string&, std::string& error) {
        auto a = std::make_shared<JsonAsset>();
        try {
            a->value = nlohmann::json::parse(bytes.begin(), bytes.end());
        } catch (const nlohmann::json::exception& e) {
            error = e.what();
            return std::shared_ptr<JsonAsset>();
        }
        return a;
    });
}

AssetLoader::~AssetLoader() {
    StopWorkers(false);
    // Requests still in flight never complete: drop their callbacks, which may hold handles
    // of their own requests and would keep them alive for ever.
    for (auto& weak : m_pending)
        if (auto request = weak.lock()) request->DropCallbacks();
    m_pending.clear();
    // Operations may outlive the loader through their handles; they forget the table.
    m_cache.reset();
}

void AssetLoader::Configure(const AssetLoaderSettings& settings) {
    if (settings.workerThreads != m_settings.workerThreads) StopWorkers(true);
    m_settings = settings;
    if (m_settings.workerThreads < 0) m_settings.workerThreads = 0;
}

void AssetLoader::SetRoot(std::filesystem::path root) {
    m_root = NormalFolder(root);
}

void AssetLoader::SetDataRoot(std::filesystem::path dataRoot) {
    m_dataRoot = dataRoot.empty() ? dataRoot : NormalFolder(dataRoot);
}

std::filesystem::path AssetLoader::dataRoot() const {
    return m_dataRoot.empty() ? m_root / "Data" : m_dataRoot;
}

bool AssetLoader::ReadNow(const std::string& address, std::vector<uint8_t>& out, std::string& error) const {
    out.clear();
    return ReadFile(m_root, address, out, error);
}

void AssetLoader::TrackPending(const std::shared_ptr<PendingRequest>& request) {
    if (m_pending.size() >= m_pendingCompactAt) {
        std::erase_if(m_pending, [](const std::weak_ptr<PendingRequest>& w) { return w.expired(); });
        m_pendingCompactAt = std::max<size_t>(64, m_pending.size() * 2);
    }
    m_pending.push_back(request);
}

std::shared_ptr<AssetOperation> AssetLoader::Load(const std::string& address, std::type_index type) {
    const std::string key = CacheKey(address, type);
    if (auto it = m_cache->entries.find(key); it != m_cache->entries.end()) {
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
        m_world->Post([op] { op->Complete(AssetStatus::Failed, nullptr, "no loader is registered for its type"); });
        return op;
    }
    std::shared_ptr<TypeEntry> entry = typeIt->second;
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

    if (m_settings.workerThreads == 0) {
        Execute(*job);
        m_world->Post([job, onMain = std::move(onMain)] { onMain(job->result); });
        return;
    }
    if (m_settings.timing == CompletionTiming::NextFrame) {
        m_world->Post([job, onMain = std::move(onMain)] {
            {
                std::unique_lock lock(job->mutex);
                job->cv.wait(lock, [&] { return job->finished; });
            }
            onMain(job->result);
        });
    } else {
        job->onMain = std::move(onMain);
    }
    StartWorkers();
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(job));
    }
    m_queueCv.notify_one();
}

void AssetLoader::StartWorkers() {
    if (!m_workers.empty()) return;
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = false;
    }
    for (int i = 0; i < m_settings.workerThreads; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

void AssetLoader::StopWorkers(bool finishPending) {
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueCv.notify_all();
    for (auto& t : m_workers) t.join();
    m_workers.clear();
    std::deque<std::shared_ptr<ReadJob>> pending;
    {
        std::lock_guard lock(m_queueMutex);
        pending.swap(m_queue);
    }
    // Reads that never started: done here when the loader goes on (their completions are
    // posted or awaited), dropped when it goes (they never complete).
    if (!finishPending) return;
    for (auto& job : pending) {
        std::function<void(FileRead&)> onMain = std::move(job->onMain);
        Execute(*job);
        if (onMain) m_world->Post([job, onMain = std::move(onMain)] { onMain(job->result); });
    }
}

void AssetLoader::WorkerLoop() {
    for (;;) {
        std::shared_ptr<ReadJob> job;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueCv.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Taken before the read ends: once `finished` is set the main thread may drop the job.
        std::function<void(FileRead&)> onMain = std::move(job->onMain);
        Execute(*job);
        if (onMain) {
            // WhenRead: hand the result to the main-thread queue. The world outlives the workers.
            m_world->Post([job, onMain = std::move(onMain)] { onMain(job->result); });
        }
    }
}

void AssetLoader::Execute(ReadJob& job) {
    FileRead read;
    read.ok = ReadFile(job.folder, job.relative, read.bytes, read.error);
    {
        std::lock_guard lock(job.mutex);
        job.result = std::move(read);
        job.finished = true;
    }
    job.cv.notify_all();
}

}  // namespace engine
