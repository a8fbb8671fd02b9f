#pragma once
// Fixture for the game-data tests: a ticking world whose read-only and writable data folders
// are fresh temporary folders, a gate that can hold the save-data worker, and file helpers.

#include "engine/assets/AssetLoader.h"
#include "engine/assets/DataFolders.h"
#include "engine/core/Routine.h"
#include "game/GameSetup.h"
#include "game/data/GDDBuilder.h"
#include "game/data/GameDataUtility.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace gamedata_test {

namespace fs = std::filesystem;

// Holds every worker that reaches it while closed.
class Gate {
public:
    void Close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_cv.notify_all();
    }
    void Wait() {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_cv.notify_all();
        m_cv.wait(lock, [&] { return m_open; });
        --m_waiting;
    }
    // Waits until a worker is held (true) or a second has passed (false).
    bool WaitForHeld() {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(1), [&] { return m_waiting > 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = true;
    int m_waiting = 0;
};

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Files directly inside `folder`, by name.
inline std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The default consent record as the game writes it.
inline const std::string kDefaultSaveText =
    "{\n"
    "    \"consentPrivacyPolicyVersion\": -1,\n"
    "    \"isTrackingEnable\": true,\n"
    "    \"isDoNotSellMyInformation\": false\n"
    "}";

class DataFolderTest : public test::WorldTest {
protected:
    void SetUp() override {
        engine::Application::SetIdentity(Game::Identity());
        engine::DataFolders::SetWritableOverride(root / "write");
        world.GetService<engine::AssetLoader>().SetDataRoot(root / "data");
        Game::GDDBuilder::SetWorkerStartHook([this] { gate.Wait(); });
    }
    void TearDown() override {
        // The world outlives the gate: its last saves run past it.
        gate.Open();
        Game::GDDBuilder::SetWorkerStartHook({});
    }

    fs::path SaveFolder() const { return root / "write" / "Save"; }
    fs::path SavePath() const { return SaveFolder() / "user_data.json"; }
    fs::path StageTablePath() const { return root / "data" / "GameData" / "stage_data.json"; }

    // Ticks (letting worker threads run between frames) until `done` holds; false after 5 s.
    bool TickUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Starts the routine now and ticks until it has ended.
    bool RunToEnd(engine::Routine routine) {
        auto ended = std::make_shared<bool>(false);
        engine::Routines::Run(std::move(routine), [ended] { *ended = true; });
        return TickUntil([ended] { return *ended; });
    }

    std::vector<std::string> Lines(engine::LogLevel level) const { return log.Sink().Lines(level); }

    const test::TempFolder tmp{"gamedata"};
    const fs::path root = tmp.path();
    Gate gate;
};

}  // namespace gamedata_test
