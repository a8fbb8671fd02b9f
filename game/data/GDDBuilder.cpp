#include "game/data/GDDBuilder.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/DataFolders.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "framework/StringEncoder.h"
#include "game/data/DataFile.h"

#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace Game {
namespace {

std::mutex s_hookMutex;
std::function<void()> s_workerStartHook;

void RunWorkerStartHook() {
    std::function<void()> hook;
    {
        std::lock_guard lock(s_hookMutex);
        hook = s_workerStartHook;
    }
    if (hook) hook();
}

}  // namespace

void GDDBuilder::SetWorkerStartHook(std::function<void()> hook) {
    std::lock_guard lock(s_hookMutex);
    s_workerStartHook = std::move(hook);
}

GDDBuilder::~GDDBuilder() {
    WaitForWorker();
}

void GDDBuilder::WaitForWorker() {
    if (m_worker.joinable()) m_worker.join();
}

bool GDDBuilder::BuildPaths() {
    m_fileName = FileName();
    m_LocalPath = engine::Log::Format("Save/{0}.{1}", m_fileName, GetFileExtension());
    const std::string unsafe = engine::CheckRelativePath(m_LocalPath);
    if (!unsafe.empty()) {
        engine::Log::Error("[GDDBuilder] '{0}' can't be used as a save file: {1}", engine::PrintablePath(m_LocalPath),
                           unsafe);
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
    OnInitialize();
    OnResetData();
    m_isInitialized = located;
    if (!located) return;

    std::error_code ec;
    if (!std::filesystem::is_directory(m_dirName, ec)) {
        std::filesystem::create_directories(m_dirName, ec);
        if (ec) {
            engine::Log::Error("[GDDBuilder] {0} can't be created: {1}", engine::PrintablePath(m_dirName),
                               ec.message());
            return;
        }
    }
    if (!std::filesystem::exists(m_fullPath, ec)) Save();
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
    m_isRunning.store(true, std::memory_order_release);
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
    m_isRunning.store(true, std::memory_order_release);
    engine::Log::Info("[GDDBuilder] {0} save start", m_fileName);
    StartWorker(&GDDBuilder::SaveAsync);
}

void GDDBuilder::StartWorker(void (GDDBuilder::*body)()) {
    WaitForWorker();  // the previous worker has cleared the flag and is returning
    engine::BackgroundWork::Begin();
    try {
        m_worker = std::thread([this, body] {
            RunWorkerStartHook();
            (this->*body)();
            engine::BackgroundWork::End();
        });
    } catch (const std::system_error& e) {
        engine::BackgroundWork::End();
        engine::Log::Error("[GDDBuilder] {0}: no worker thread: {1}", engine::PrintablePath(m_fullPath), e.what());
        Finish();
    }
}

void GDDBuilder::DeleteDataFile() {
    if (m_fullPath.empty()) return;
    if (IsRunning()) {
        engine::Log::Warn("[GDDBuilder] {0}: DeleteDataFile while a load or save runs is ignored", m_fileName);
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(m_dirName, ec) || !std::filesystem::exists(m_fullPath, ec)) return;
    if (!std::filesystem::remove(m_fullPath, ec) && ec)
        engine::Log::Error("[GDDBuilder] {0} can't be deleted: {1}", engine::PrintablePath(m_fullPath), ec.message());
}

void GDDBuilder::BuildAsync() {
    const std::string where = engine::PrintablePath(m_fullPath);
    bool loaded = false;
    try {
        const std::vector<uint8_t> bytes = data_file::ReadAll(m_fullPath, kMaxFileBytes);
        // UTF-8 is checked by the JSON parser, which refuses ill-formed bytes with their offset.
        OnEndLoadBuffer(std::string(bytes.begin(), bytes.end()));
        loaded = true;
    } catch (const data_file::MissingFile& e) {
        engine::Log::Error("[GDDBuilder] {0} can't be loaded: {1}", where, e.what());
    } catch (const std::exception& e) {
        std::string aside;
        try {
            aside = "kept as " +
                    engine::PrintablePath(std::filesystem::path(data_file::KeepAside(m_fullPath)).filename().string());
        } catch (const std::exception& keep) {
            aside = std::string("could not be kept aside: ") + keep.what();
        }
        engine::Log::Error("[GDDBuilder] {0} can't be loaded: {1}; {2}", where, e.what(), aside);
    }
    if (loaded) {
        m_isLoadCompleted.store(true, std::memory_order_release);
        engine::Log::Info("[GDDBuilder] {0} build done", m_fileName);
    }
    Finish();
}

void GDDBuilder::SaveAsync() {
    try {
        std::string text;
        if (std::unique_ptr<SaveRecord> record = GDDData()) {
            text = record->ToIndentedJson();
        } else if (std::unique_ptr<SaveRecord> list = GDDDataList()) {
            text = list->ToIndentedJson();
        }
        const auto bytes = TavikLib::StringEncoder::ToByteBuffer(text, TavikLib::StringEncode::UTF8);
        if (!bytes) throw DataError("the record is not valid UTF-8 text");
        data_file::WriteAtomically(m_fullPath, *bytes);
        engine::Log::Info("[GDDBuilder] {0} save done", m_fileName);
    } catch (const std::exception& e) {
        engine::Log::Error("[GDDBuilder] {0} can't be saved: {1}", engine::PrintablePath(m_fullPath), e.what());
    }
    Finish();
}

}  // namespace Game
