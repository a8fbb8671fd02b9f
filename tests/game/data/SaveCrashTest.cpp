// A process that saves in a loop is killed with SIGKILL at random moments; after every kill the
// save file on disk must parse and hold one whole record that was written. The kills are timed
// from the moment the saver reports it is ready, not from the fork: starting a forked process
// costs more than a save under the sanitizers, and kills timed from the fork would mostly land
// before the first save.

#include "engine/assets/DataFolders.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/GDDBuilder.h"
#include "game/data/GDDUserData.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"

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
    // The world's frame takes the save's outcome over.
    engine::World& world = *engine::World::Current();
    while (data.IsRunning()) {
        world.Tick(0.0);
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

// Writes one byte to `ready` once the builder is set up, then saves until it is killed.
[[noreturn]] void SaveForever(int32_t firstVersion, int ready) {
    // Saves run on this thread: no worker to start after the fork, so the kills meet the saves.
    platform::HeadlessPlatform headless({.workerThreads = 0});
    CrashData data(headless.Ports());
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) ::_exit(3);
    for (int32_t v = firstVersion;; ++v) SaveAndWait(data, v);
}

// Whether a temporary file of the writer `pid` is in `folder`: that writer was killed between
// creating it and renaming it into place, in the middle of a save.
bool HasTemporaryOf(const fs::path& folder, pid_t pid) {
    const std::string prefix = "user_data.json.tmp-" + std::to_string(pid) + "-";
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) return true;
    return false;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SaveCrashTest, TheSaveFileIsAlwaysAWholeRecordAfterAKill) {
    const test::TempFolder tmp("savecrash");  // the killed savers end without destructors
    const fs::path& root = tmp.path();
    engine::World world;  // keeps the writable folder, for the forked savers too
    engine::DataFolders::SetWritableOverride(root);
    engine::Log::SetConsoleEnabled(false);
    const fs::path file = root / "Save" / "user_data.json";

    // Time a few saves here to spread the kills over the saver's first few saves.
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
    const auto maxDelay = std::max<std::chrono::microseconds>(
        std::chrono::duration_cast<std::chrono::microseconds>(perSave * 3), std::chrono::microseconds(300));

    constexpr int kKills = 200;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int64_t> delay(0, maxDelay.count());
    int32_t lastVersion = 9;
    int midSave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int32_t first = 1000000 * (kill + 1);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            SaveForever(first, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        const ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        if (got == 1) std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself, status " << status;
        ASSERT_EQ(got, 1) << "the saving process did not get ready";
        if (HasTemporaryOf(file.parent_path(), pid)) ++midSave;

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
        lastVersion = v;
    }
    // Many kills met a save between its temporary file and the rename, the moment a torn save
    // would show.
    EXPECT_GT(midSave, kKills / 4);

    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
