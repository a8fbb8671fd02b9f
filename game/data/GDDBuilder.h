#pragma once
// Prefixes: GDS = read-only data shipped with the game; GDD = the player's writable save data.
//
// GDDBuilder: base of a save-data file in the app's writable data folder, at
// "<writable data folder>/Save/<FileName>.json", loaded and saved as tasks of the platform's task
// queue, through its file system (the current world's platform unless one is given).
//
// A subclass names its file, turns loaded text into its record (OnEndLoadBuffer, throwing
// DataError for a text that does not fit) and hands its record back for saving (GDDData, else
// GDDDataList; neither writes an empty file). Its constructor calls Initialize() (virtual calls
// do not reach a subclass from the base constructor) and its destructor calls WaitForWorker()
// first, since the worker task calls its hooks. Build() and Save() return at once; callers poll
// IsRunning() once a frame, and one load or save runs per builder at a time.
//
// Threads: the worker reads the record (GDDData) and replaces it (OnEndLoadBuffer) while the
// main thread may use the subclass's getters and setters, so the subclass guards its record.
// The worker's outcome (its lines, the loaded and saved flags) is handed over on the main
// thread in step 2 of the next frame (World::Post), and only then does the running flag clear:
// a load or save ends in the same frame in every run, however fast the worker is, and also
// when tasks run inline. Without a world the worker hands its outcome over itself.
//
// Warnings that OnEndLoadBuffer adds to TextWarnings() (a key given twice) get one line each
// with the file, before the load's outcome. Failures end the operation with one error line
// naming the file and the reason, and the running flag cleared: a save leaves the previous file whole (it is replaced
// atomically); a load leaves the record as it was, and a file that is there but cannot be read or parsed is kept aside
// as "<file>.broken-<time>" so that no later save writes over it. A "Save" folder that cannot be made gets one line
// naming it and the cause (not one per load or save); one removed while the game runs is made again by the next load or
// save.
//
// A failed save leaves the record unsaved: SaveIfUnsaved writes it again (the registry calls
// it every few seconds and when the app goes to the background or quits). Those retries log
// nothing while they fail; the outcome gets one line: "save done after N tries", or, when the
// try at quit fails too, one error line saying the change is lost.

#include "engine/core/Log.h"
#include "engine/ports/Platform.h"
#include "game/data/DataJson.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Game {

class GDDBuilder {
public:
    // Files larger than this are refused unread.
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;

    virtual ~GDDBuilder();
    GDDBuilder(const GDDBuilder&) = delete;
    GDDBuilder& operator=(const GDDBuilder&) = delete;

    // Builds the paths, calls OnInitialize() then OnResetData(), marks the builder initialised,
    // creates the folder when missing and, when the file is missing, starts a save of the record
    // (without waiting for it). Without a writable data folder or a file system, or with an
    // unusable file name, it logs one error line and the builder stays uninitialised, touching no
    // file.
    void Initialize();
    // Calls OnResetData() only.
    void ResetData();
    // Starts a load / a save, unless not initialised or already running (warning).
    void Build();
    void Save();
    // Deletes the file if the folder and the file exist; records and flags stay. Main thread,
    // not while running.
    void DeleteDataFile();
    // Writes the record again if the last save failed, unless a load or save runs. `atQuit`
    // waits for a running one first, and for the write. Main thread.
    void SaveIfUnsaved(bool atQuit);

    static std::string GetFileExtension() { return "json"; }

    // For tests: runs on the worker task before every load or save body of the current world's
    // builders (those started from then on), so a test can hold a worker at a known point.
    // Empty by default. Main thread.
    static void SetWorkerStartHook(std::function<void()> hook);

    // The file's base name, without folder and extension.
    virtual std::string FileName() const { return {}; }

    const std::string& Buffer() const { return m_buffer; }  // not filled by this builder
    const std::string& LocalPath() const { return m_LocalPath; }
    const std::string& FullPath() const { return m_fullPath; }
    const std::string& DirName() const { return m_dirName; }
    bool IsInitialized() const { return m_isInitialized; }
    bool IsLoadCompleted() const { return m_worker->loadCompleted.load(std::memory_order_acquire); }
    bool IsRunning() const { return m_worker->running.load(std::memory_order_acquire); }
    // Saves that have written the file since the builder was made; a caller that needs to know
    // its save went through compares the count before Save() and after IsRunning() clears.
    uint64_t SavedCount() const { return m_worker->savedCount.load(std::memory_order_acquire); }
    // The last save failed: the record in memory is newer than the file.
    bool IsUnsaved() const { return m_worker->unsaved.load(std::memory_order_acquire); }

protected:
    // On the current world's platform (none without a world).
    GDDBuilder();
    // On `platform`'s file system and task queue, which must outlive the builder; without a task
    // queue, loads and saves run on the calling thread.
    explicit GDDBuilder(const engine::Platform& platform);

    // The single record to save, or none; called on the worker.
    virtual std::unique_ptr<SaveRecord> GDDData() const { return nullptr; }
    // A list record to save when GDDData gives none; called on the worker.
    virtual std::unique_ptr<SaveRecord> GDDDataList() const { return nullptr; }
    virtual void OnInitialize() {}
    virtual void OnResetData() {}
    // Takes the loaded text; called on the worker. Throws DataError when the text does not fit,
    // leaving the record as it was.
    virtual void OnEndLoadBuffer(const std::string& _buffer) { (void)_buffer; }
    // Warnings about the text being taken by OnEndLoadBuffer; the builder logs them. Worker only.
    std::vector<std::string>& TextWarnings() { return m_textWarnings; }

    // The bodies run on the worker by Build() and Save().
    void BuildAsync();
    void SaveAsync();

    // Waits until the worker task of the last load or save has ended and hands its outcome
    // over. Main thread.
    void WaitForWorker();

private:
    // What a finished task leaves for the main thread.
    struct Outcome {
        std::vector<engine::CaptureSink::Entry> lines;
        bool loaded = false;
        bool saved = false;
        bool saveFailed = false;
    };
    // The task's state and the flags callers read; shared with the task and its hand-over, which
    // may run after the builder is gone.
    struct WorkerState {
        std::mutex mutex;
        std::condition_variable ended;
        bool busy = false;      // a task is queued or running
        bool finished = false;  // `outcome` waits to be handed over
        Outcome outcome;
        std::atomic<bool> running{false};
        std::atomic<bool> loadCompleted{false};
        std::atomic<bool> unsaved{false};
        std::atomic<uint64_t> savedCount{0};
    };
    // Writes a finished task's lines and applies its outcome, then clears the running flag;
    // nothing when none waits. Main thread (or the worker, without a world).
    static void HandOver(WorkerState& worker);

    bool BuildPaths();
    // Makes the "Save" folder when it is not there; false when it cannot be, with one error line
    // for the first failure after it was last there. Any thread.
    bool EnsureFolder();
    void StartSave(bool retry, bool atQuit);
    void StartWorker(void (GDDBuilder::*body)());
    // A save that did not write: marks the record unsaved and logs what the kind of try asks.
    void SaveFailed(const std::string& reason, bool reported);

    engine::FileSystem* m_files = nullptr;
    engine::TaskQueue* m_tasks = nullptr;
    std::shared_ptr<WorkerState> m_worker = std::make_shared<WorkerState>();

    std::string m_buffer;
    std::vector<std::string> m_textWarnings;  // worker tasks only
    std::string m_LocalPath;
    std::string m_fullPath;
    std::string m_dirName;
    std::string m_fileName;  // FileName(), taken at initialisation for the worker's lines
    bool m_isInitialized = false;
    Outcome m_outcome;                          // of the running task; worker tasks only
    std::atomic<bool> m_folderReported{false};  // the folder's failure has its line
    // Set on the main thread before a save's task starts, read by that task.
    bool m_saveIsRetry = false;
    bool m_saveAtQuit = false;
    int m_failedSaves = 0;  // since the last save that wrote; worker tasks only
};

}  // namespace Game
