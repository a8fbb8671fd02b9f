#pragma once
// Prefixes: GDS = read-only data shipped with the game; GDD = the player's writable save data.
//
// GDSBuilder: base of a read-only game data file that ships with the app, at
// "<read-only data folder>/GameData/<FileName>.json", read through the engine's web-request
// loader by a stepped routine on the main thread.
//
// A subclass names its file and turns the text into its records. Its constructor calls
// Initialize() (virtual calls do not reach a subclass from the base constructor). Build()
// starts a load and returns at once; callers poll IsRunning() once a frame.
//
// Failures: a file that cannot be read gets the loader's error line and is not passed on; a text
// that OnEndLoadBuffer refuses (by throwing, DataError for a text that does not fit) gets one
// error line with the file and the reason. Warnings that OnEndLoadBuffer adds to TextWarnings()
// (a key given twice) get one line each with the file, whether or not the text was taken. Either way the builder is not
// marked loaded, keeps the records it had, and stops running. Main thread only.

#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace Game {

class GDSBuilder {
public:
    virtual ~GDSBuilder();
    GDSBuilder(const GDSBuilder&) = delete;
    GDSBuilder& operator=(const GDSBuilder&) = delete;

    // Builds the paths, calls OnInitialize() then OnResetData(), marks the builder initialised.
    // Needs a current world (its asset loader knows the read-only data folder); without one, or
    // with an unusable file name, it logs one error line and the builder stays uninitialised.
    void Initialize();
    // Calls OnResetData() only.
    void ResetData();
    // Starts a load, unless the builder is not initialised or already running (warning).
    void Build();

    static std::string GetFileExtension() { return "json"; }

    // The file's base name, without folder and extension.
    virtual std::string FileName() const { return {}; }

    const std::string& Buffer() const { return m_buffer; }
    const std::string& LocalPath() const { return m_LocalPath; }
    const std::string& FullPath() const { return m_fullPath; }
    const std::string& DirName() const { return m_dirName; }
    bool IsInitialized() const { return m_isInitialized; }
    bool IsLoadCompleted() const { return m_isLoadCompleted; }
    bool IsRunning() const { return m_isRunning; }

protected:
    GDSBuilder() = default;

    virtual void OnInitialize() {}
    virtual void OnResetData() {}
    virtual void OnEndLoadBuffer(const std::string& _buffer) { (void)_buffer; }
    // Warnings about the text being taken by OnEndLoadBuffer; the builder logs them.
    std::vector<std::string>& TextWarnings() { return m_textWarnings; }

    // The load, started by Build().
    engine::Routine BuildCoroutine();
    // Reads the whole text at `_filePath` into m_buffer.
    engine::Routine LoadBuffer(std::string _filePath);

private:
    bool BuildPaths();

    std::string m_buffer;
    std::vector<std::string> m_textWarnings;
    std::string m_LocalPath;
    std::string m_fullPath;
    std::string m_dirName;
    bool m_isInitialized = false;
    bool m_isLoadCompleted = false;
    bool m_isRunning = false;
    bool m_bufferRead = false;  // the last LoadBuffer got the file
    engine::RoutineHandle m_routine;
};

}  // namespace Game
