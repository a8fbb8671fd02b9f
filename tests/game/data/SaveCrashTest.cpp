// A process that saves in a loop is killed with SIGKILL at random moments; after every kill the
// save file on disk must parse and hold one whole record that was written.

#include "engine/assets/DataFolders.h"
#include "engine/core/Log.h"
#include "game/data/GDDBuilder.h"
#include "game/data/GDDUserData.h"
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Game::UserDataInfo;

// Every record written satisfies this, so a record assembled from two writes would not.
UserDataInfo RecordFor(int32_t version) {
    UserDataInfo r;
    r.consentPrivacyPolicyVersion = version;
    r.isTrackingEnable = version % 2 == 1;
    r.isDoNotSellMyInformation = version % 3 == 0;
    return r;
}

// Saves the consent record through the save-data builder with a version it is told.
class CrashData final : public Game::GDDBuilder {
public:
    explicit CrashData(const engine::Platform& platform) : GDDBuilder(platform) { Initialize(); }
    ~CrashData() override { WaitForWorker(); }
    std::string FileName() const override { return "user_data"; }
    std::atomic<int32_t> version{0};

protected:
    std::unique_ptr<Game::SaveRecord> GDDData() const override {
        return Game::MakeSaveRecord(RecordFor(version.load()));
    }
};

void SaveAndWait(CrashData& data, int32_t version) {
    data.version = version;
    data.Save();
    while (data.IsRunning()) std::this_thread::sleep_for(std::chrono::microseconds(20));
}

[[noreturn]] void SaveForever(int32_t firstVersion) {
    // Saves run on this thread: no worker to start after the fork, so the kills meet the saves.
    platform::HeadlessPlatform headless({.workerThreads = 0});
    CrashData data(headless.Ports());
    for (int32_t v = firstVersion;; ++v) SaveAndWait(data, v);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SaveCrashTest, TheSaveFileIsAlwaysAWholeRecordAfterAKill) {
    std::string pattern = (fs::temp_directory_path() / "skillet-savecrash-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    engine::DataFolders::SetWritableOverride(root);
    engine::Log::SetConsoleEnabled(false);
    const fs::path file = root / "Save" / "user_data.json";

    // Time a few saves here to aim the kills at the middle of the loop's work.
    std::chrono::nanoseconds perSave{};
    {
        platform::HeadlessPlatform headless({.workerThreads = 0});  // as in the saving process
        CrashData data(headless.Ports());
        SaveAndWait(data, 0);
        const auto start = std::chrono::steady_clock::now();
        for (int32_t v = 0; v < 10; ++v) SaveAndWait(data, v);
        perSave = (std::chrono::steady_clock::now() - start) / 10;
    }
    ASSERT_EQ(Game::GDDUserData::ParseRecord(ReadText(file)), RecordFor(9));
    const auto maxDelay =
        std::clamp<std::chrono::microseconds>(std::chrono::duration_cast<std::chrono::microseconds>(perSave * 4),
                                              std::chrono::microseconds(500), std::chrono::microseconds(15000));

    constexpr int kKills = 200;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int64_t> delay(0, maxDelay.count());
    int32_t lastVersion = 9;
    int changed = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int32_t first = 1000000 * (kill + 1);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) SaveForever(first);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself, status " << status;

        const std::string text = ReadText(file);
        UserDataInfo record;
        try {
            record = Game::GDDUserData::ParseRecord(text);
        } catch (const std::exception& e) {
            FAIL() << "after kill " << kill << " the file does not parse (" << e.what() << "): " << text;
        }
        const int32_t v = record.consentPrivacyPolicyVersion;
        ASSERT_EQ(record, RecordFor(v)) << "after kill " << kill << ": " << text;
        // Either the last record that was there, or one this process wrote.
        ASSERT_TRUE(v == lastVersion || (v >= first && v < first + 1000000)) << "after kill " << kill << ": " << v;
        if (v != lastVersion) ++changed;
        lastVersion = v;
    }
    // The kills met the loop while it was saving, not only before its first save.
    EXPECT_GT(changed, kKills / 4);

    engine::DataFolders::SetWritableOverride({});
    engine::Log::SetConsoleEnabled(true);
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
