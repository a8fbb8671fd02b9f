/*
 * Loads a text file over several frames and hands it to the subclass. Build starts BuildCoroutine,
 * which waits for LoadBuffer and passes m_buffer to OnEndLoadBuffer only if m_bufferRead says the
 * request succeeded. m_isRunning spans the whole load, refuses a second Build meanwhile and tells
 * the destructor to stop the routine.
 */
#include "game/data/GDSBuilder.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/WebRequest.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonText.h"

#include <exception>
#include <filesystem>

namespace Game {

GDSBuilder::~GDSBuilder() {
    // The load routine runs on this object: it must not outlive it.
    if (m_isRunning) m_routine.Stop();
}

void GDSBuilder::Initialize() {
    const bool located = BuildPaths();
    OnInitialize();
    OnResetData();
    // Set last, from the path result: the hooks run even when the paths fail, but Build then
    // refuses to start.
    m_isInitialized = located;
}

bool GDSBuilder::BuildPaths() {
    // A FileName of "stage_data" gives "GameData/stage_data.json"; m_dirName then ends in
    // "GameData".
    m_LocalPath = engine::Log::Format("GameData/{0}.{1}", FileName(), GetFileExtension());
    const std::string unsafe = engine::CheckRelativePath(m_LocalPath);
    if (!unsafe.empty()) {
        engine::Log::Error("[GDSBuilder] '{0}' can't be used as a data file: {1}", engine::PrintablePath(m_LocalPath),
                           unsafe);
        return false;
    }
    if (!engine::World::Current()) {
        engine::Log::Error("[GDSBuilder] {0}: no world, so no read-only data folder", m_LocalPath);
        return false;
    }
    const std::filesystem::path folder = engine::Assets::Loader().dataRoot();
    m_fullPath = folder.string() + "/" + m_LocalPath;
    m_dirName = std::filesystem::path(m_fullPath).parent_path().string();
    return true;
}

void GDSBuilder::ResetData() {
    OnResetData();
}

void GDSBuilder::Build() {
    if (!m_isInitialized) {
        engine::Log::Warn("[GDSBuilder] 未初期化状態でBuildが実行されました");
        return;
    }
    if (m_isRunning) {
        engine::Log::Warn("[GDSBuilder] 別の処理が実行中にBuildが実行されました");
        return;
    }
    if (!engine::World::Current()) {
        engine::Log::Error("[GDSBuilder] {0}: Build needs a running world", m_fullPath);
        return;
    }
    m_isRunning = true;
    m_routine = engine::Routines::Run(BuildCoroutine());
}

engine::Routine GDSBuilder::BuildCoroutine() {
    engine::Log::Info("[GDSBuilder] {0} build start", FileName());
    auto load = LoadBuffer(m_fullPath);
    co_await load;
    bool loaded = false;
    if (m_bufferRead) {
        const std::string where = engine::PrintablePath(m_fullPath);
        m_textWarnings.clear();
        std::string failure;
        try {
            OnEndLoadBuffer(m_buffer);
            // Reached only when the hook returns without throwing, so it decides between the error
            // line and the completed flag.
            loaded = true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        engine::LogJsonWarnings("GDSBuilder", where, m_textWarnings);
        m_textWarnings.clear();
        if (!loaded) engine::Log::Error("[GDSBuilder] {0} can't be loaded: {1}", where, failure);
    }
    // A later failed load does not clear this flag; it means that some load has succeeded, not
    // that the latest one did.
    if (loaded) m_isLoadCompleted = true;
    m_isRunning = false;
    if (loaded) engine::Log::Info("[GDSBuilder] {0} build done", FileName());
}

// The path is taken by value because a coroutine keeps its own copy, while a reference could
// dangle across a suspension.
engine::Routine GDSBuilder::LoadBuffer(std::string _filePath) {
    m_buffer.clear();
    m_bufferRead = false;
    engine::WebRequest request = engine::WebRequest::Get(std::move(_filePath));
    request.Send();
    // A failed request has logged its own line with the location and the reason.
    while (!request.IsDone()) {
        engine::NextFrame next;
        co_await next;
    }
    m_buffer = request.Text();
    // The buffer is assigned on failure too, so this flag, not the text, tells whether the file
    // was read.
    m_bufferRead = request.IsSuccess();
}

}  // namespace Game
