/*
 * Loads and saves one data file on a worker task while the owner carries on. Initialize works out
 * the path and resets the data, and Build or Save then starts a task, one at a time. The task
 * writes its result and its log lines into an outcome, which HandOver turns into the builder's
 * visible flags, normally when the world runs its posted calls. Subclasses supply the file name,
 * the parsing and the record. Two flags matter: busy means that a task still uses the builder,
 * running that its outcome is not handed over yet.
 */
#include "game/data/GDDBuilder.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/DataFolders.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ports/FileSystem.h"
#include "engine/ports/TaskQueue.h"
#include "framework/StringEncoder.h"
#include "game/data/DataFile.h"

#include <exception>
#include <filesystem>
#include <mutex>

namespace Game {
namespace {

// What a world's tests run on the worker before every load or save body.
struct WorkerStartHook final : engine::WorldService {
    std::function<void()> hook;
};

engine::Platform CurrentPlatform() {
    engine::World* world = engine::World::Current();
    return world ? world->platform() : engine::Platform{};
}

// Read on the thread that starts the task, and carried into it by value.
std::function<void()> CurrentWorkerStartHook() {
    const engine::World* world = engine::World::Current();
    const WorkerStartHook* set = world ? world->FindService<WorkerStartHook>() : nullptr;
    return set ? set->hook : std::function<void()>();
}

}  // namespace

void GDDBuilder::SetWorkerStartHook(std::function<void()> hook) {
    // Without a current world the hook is dropped.
    if (WorkerStartHook* set = engine::World::CurrentService<WorkerStartHook>()) set->hook = std::move(hook);
}

GDDBuilder::GDDBuilder() : GDDBuilder(CurrentPlatform()) {}

GDDBuilder::GDDBuilder(const engine::Platform& platform) : m_files(platform.files), m_tasks(platform.tasks) {}

GDDBuilder::~GDDBuilder() {
    WaitForWorker();
}

// Blocks until the task has let go of the builder, then applies its outcome at once instead of
// waiting for the world's posted call. With no task pending it returns directly.
void GDDBuilder::WaitForWorker() {
    {
        std::unique_lock lock(m_worker->mutex);
        m_worker->ended.wait(lock, [&] { return !m_worker->busy; });
    }
    HandOver(*m_worker);
}

// Can be reached twice for one task, from the world's post and from WaitForWorker. The finished
// flag lets only the first call apply the outcome.
void GDDBuilder::HandOver(WorkerState& worker) {
    Outcome outcome;
    {
        std::lock_guard lock(worker.mutex);
        if (!worker.finished) return;
        worker.finished = false;
        outcome = std::move(worker.outcome);
        worker.outcome = {};
    }
    // Logging and the flag updates happen after the mutex is released, so the lock covers only the
    // move of the outcome.
    engine::LogHold::WriteAll(outcome.lines);
    if (outcome.loaded) worker.loadCompleted.store(true, std::memory_order_release);
    if (outcome.saved) {
        worker.unsaved.store(false, std::memory_order_release);
        worker.savedCount.fetch_add(1, std::memory_order_acq_rel);
    }
    if (outcome.saveFailed) worker.unsaved.store(true, std::memory_order_release);
    // Cleared last, so a thread that sees the builder idle through an acquiring read also sees the
    // flags set above.
    worker.running.store(false, std::memory_order_release);
}

// Fills the path members step by step and returns false, after a log line, when the name is
// unusable or there is nowhere to write.
bool GDDBuilder::BuildPaths() {
    m_fileName = FileName();
    m_LocalPath = engine::Log::Format("Save/{0}.{1}", m_fileName, GetFileExtension());
    const std::string unsafe = engine::CheckRelativePath(m_LocalPath);
    if (!unsafe.empty()) {
        engine::Log::Error("[GDDBuilder] '{0}' can't be used as a save file: {1}", engine::PrintablePath(m_LocalPath),
                           unsafe);
        return false;
    }
    if (!m_files) {
        engine::Log::Error("[GDDBuilder] {0}: no file system to keep it in", m_LocalPath);
        return false;
    }
    const std::filesystem::path folder = engine::DataFolders::Writable();  // logs when there is none
    if (folder.empty()) return false;
    m_fullPath = folder.string() + "/" + m_LocalPath;
    m_dirName = std::filesystem::path(m_fullPath).parent_path().string();
    return true;
}

void GDDBuilder::Initialize() {
    if (IsRunning()) {
        engine::Log::Warn("[GDDBuilder] {0}: Initialize while a load or save runs is ignored", m_fileName);
        return;
    }
    const bool located = BuildPaths();
    // The subclass hooks run even when no path was found, so the data holds its reset values
    // although Build and Save will refuse to work.
    OnInitialize();
    OnResetData();
    m_isInitialized = located;
    if (!located) return;

    if (!EnsureFolder()) return;
    // What a killed writer left; kept while another copy of the game writes this file.
    m_files->RemoveStaleTemporaries(m_fullPath);
    // A first run writes the reset data at once, so later loads find a file.
    if (m_files->TypeOf(m_fullPath) == engine::FileType::Missing) Save();
}

// Called from the starting thread and from task bodies, hence the atomic flag. Success rearms it,
// so each unbroken run of failures gives one log line.
bool GDDBuilder::EnsureFolder() {
    if (m_files->TypeOf(m_dirName) == engine::FileType::Folder) {
        m_folderReported.store(false, std::memory_order_release);
        return true;
    }
    const engine::FileResult made = m_files->MakeFolders(m_dirName);
    if (made) {
        m_folderReported.store(false, std::memory_order_release);
        return true;
    }
    if (!m_folderReported.exchange(true, std::memory_order_acq_rel))
        engine::Log::Error("[GDDBuilder] {0} can't be created: {1}", engine::PrintablePath(m_dirName), made.error);
    return false;
}

void GDDBuilder::ResetData() {
    OnResetData();
}

void GDDBuilder::Build() {
    if (!m_isInitialized) {
        engine::Log::Warn("[GDDBuilder] 未初期化状態でBuildが実行されました");
        return;
    }
    if (IsRunning()) {
        engine::Log::Warn("[GDDBuilder] 別の処理が実行中にBuildが実行されました");
        return;
    }
    // Set before the task starts, because HandOver may clear it before StartWorker returns; set
    // afterwards it could stay true for ever.
    m_worker->running.store(true, std::memory_order_release);
    engine::Log::Info("[GDDBuilder] {0} build start", m_fileName);
    StartWorker(&GDDBuilder::BuildAsync);
}

void GDDBuilder::Save() {
    if (!m_isInitialized) {
        engine::Log::Warn("[GDDBuilder] 未初期化状態でSaveが実行されました");
        return;
    }
    if (IsRunning()) {
        engine::Log::Warn("[GDDBuilder] 別の処理が実行中にSaveが実行されました");
        return;
    }
    StartSave(false, false);
}

// Writes again only what an earlier save failed to write. During play a running task makes it
// return, but at quit it waits: if that task was a save that succeeded, nothing is unsaved any
// more and no second write starts.
void GDDBuilder::SaveIfUnsaved(bool atQuit) {
    if (!m_isInitialized || !IsUnsaved()) return;
    if (IsRunning()) {
        if (!atQuit) return;  // the next try comes
        WaitForWorker();
        if (!IsUnsaved()) return;
    }
    StartSave(true, atQuit);
    // At quit no later tick can be relied on to deliver the outcome, so it is collected here.
    if (atQuit) WaitForWorker();
}

void GDDBuilder::StartSave(bool retry, bool atQuit) {
    WaitForWorker();  // the previous task is returning; its fields are free
    m_worker->running.store(true, std::memory_order_release);
    // The task body reads these two fields without a lock, so they may only change while no task
    // is busy.
    m_saveIsRetry = retry;
    m_saveAtQuit = atQuit;
    if (!retry) engine::Log::Info("[GDDBuilder] {0} save start", m_fileName);
    StartWorker(&GDDBuilder::SaveAsync);
}

// Runs the given member function on the task queue, or directly on this thread when the platform
// has none.
void GDDBuilder::StartWorker(void (GDDBuilder::*body)()) {
    {
        std::unique_lock lock(m_worker->mutex);
        m_worker->ended.wait(lock, [&] { return !m_worker->busy; });  // the previous task is returning
        m_worker->busy = true;
    }
    // The world outlives the builder, whose destructor waits for this task.
    engine::World* world = engine::World::Current();
    // The worker state is captured beside the builder because the posted hand-over may run after
    // the builder is gone; it therefore uses only that state.
    auto task = [this, body, world, worker = m_worker, hook = CurrentWorkerStartHook()] {
        {
            // Lines logged by the body are held back and written by HandOver, in order with the
            // flag changes they describe.
            engine::LogHold hold;
            if (hook) hook();
            m_outcome = {};
            (this->*body)();
            m_outcome.lines = hold.Take();
        }
        {
            // The outcome is published under the mutex before the post, so the hand-over finds it
            // complete.
            std::lock_guard lock(worker->mutex);
            worker->outcome = std::move(m_outcome);
            worker->finished = true;
        }
        if (world)
            world->Post([worker] { HandOver(*worker); });
        else
            HandOver(*worker);
        {
            // Once busy is false a waiting destructor may proceed, so nothing after this point
            // touches the builder, only the worker state.
            std::lock_guard lock(worker->mutex);
            worker->busy = false;
        }
        worker->ended.notify_all();
    };
    if (m_tasks)
        m_tasks->Run(std::move(task));
    else
        task();
}

void GDDBuilder::DeleteDataFile() {
    // The path is empty until Initialize has found a place for the file.
    if (m_fullPath.empty()) return;
    if (IsRunning()) {
        engine::Log::Warn("[GDDBuilder] {0}: DeleteDataFile while a load or save runs is ignored", m_fileName);
        return;
    }
    // A file or folder that is already absent counts as deleted and gives no line.
    if (m_files->TypeOf(m_dirName) != engine::FileType::Folder ||
        m_files->TypeOf(m_fullPath) == engine::FileType::Missing)
        return;
    const engine::FileResult removed = m_files->Remove(m_fullPath);
    if (!removed)
        engine::Log::Error("[GDDBuilder] {0} can't be deleted: {1}", engine::PrintablePath(m_fullPath), removed.error);
}

void GDDBuilder::BuildAsync() {
    const std::string where = engine::PrintablePath(m_fullPath);
    // No folder: nothing to load, and the folder's line says why.
    if (!EnsureFolder()) return;
    bool loaded = false;
    const engine::FileResult read = m_files->ReadFile(m_fullPath, kMaxFileBytes);
    std::string failure;
    // A missing file leaves the failure text empty, so the step that keeps a broken file aside is
    // skipped.
    if (read.missing) {
        engine::Log::Error("[GDDBuilder] {0} can't be loaded: {1}", where, read.error);
    } else if (!read) {
        failure = read.error;
    } else {
        m_textWarnings.clear();
        try {
            // UTF-8 is checked by the JSON parser, which refuses ill-formed bytes with their offset.
            OnEndLoadBuffer(std::string(read.bytes.begin(), read.bytes.end()));
            loaded = true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // Logged whether or not the parsing threw, since warnings can be gathered before a text is
        // refused.
        engine::LogJsonWarnings("GDDBuilder", where, m_textWarnings);
        m_textWarnings.clear();
    }
    if (!failure.empty()) {
        // There but unusable: kept aside so that no later save writes over it.
        std::string aside;
        try {
            aside =
                "kept as " + engine::PrintablePath(
                                 std::filesystem::path(data_file::KeepAside(*m_files, m_fullPath)).filename().string());
        } catch (const std::exception& keep) {
            // A failed rename does not throw further; both reasons end up in the one error line
            // below.
            aside = std::string("could not be kept aside: ") + keep.what();
        }
        engine::Log::Error("[GDDBuilder] {0} can't be loaded: {1}; {2}", where, failure, aside);
    }
    if (loaded) {
        m_outcome.loaded = true;
        engine::Log::Info("[GDDBuilder] {0} build done", m_fileName);
    }
}

void GDDBuilder::SaveAsync() {
    std::string text;
    try {
        // The single record has priority, and the list is asked for only when there is none. Both
        // are built on the worker, so the data must not change while a save runs.
        if (std::unique_ptr<SaveRecord> record = GDDData()) {
            text = record->ToIndentedJson();
        } else if (std::unique_ptr<SaveRecord> list = GDDDataList()) {
            text = list->ToIndentedJson();
        }
    } catch (const std::exception& e) {
        SaveFailed(e.what(), false);
        return;
    }
    // Converted before the folder or file is touched, so text that cannot be encoded leaves the
    // old file as it is.
    const auto bytes = TavikLib::StringEncoder::ToByteBuffer(text, TavikLib::StringEncode::UTF8);
    if (!bytes) {
        SaveFailed("the record is not valid UTF-8 text", false);
    } else if (!EnsureFolder()) {
        SaveFailed("the folder can't be created", true);
    } else if (const engine::FileResult written = m_files->WriteAtomically(m_fullPath, *bytes); !written) {
        SaveFailed(written.error, false);
    } else {
        // The counter holds the failures since the last success: after two failed saves this one
        // reports 3 tries.
        if (m_saveIsRetry)
            engine::Log::Info("[GDDBuilder] {0} save done after {1} tries", m_fileName, m_failedSaves + 1);
        else
            engine::Log::Info("[GDDBuilder] {0} save done", m_fileName);
        m_failedSaves = 0;
        m_outcome.saved = true;
    }
}

// Marks the data as unsaved, so that SaveIfUnsaved tries again. A first failure is logged unless
// the folder's own line already covers it, repeated tries stay silent, and a failure at quit is
// always logged because no further try follows.
void GDDBuilder::SaveFailed(const std::string& reason, bool reported) {
    ++m_failedSaves;
    m_outcome.saveFailed = true;
    const std::string where = engine::PrintablePath(m_fullPath);
    if (m_saveAtQuit) {
        engine::Log::Error("[GDDBuilder] {0} can't be saved at quit: {1}; the last change is lost", where, reason);
    } else if (!m_saveIsRetry && !reported) {
        engine::Log::Error("[GDDBuilder] {0} can't be saved: {1}", where, reason);
    }
}

}  // namespace Game
