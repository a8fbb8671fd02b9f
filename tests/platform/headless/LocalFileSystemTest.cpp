// The local file system: whole-file replacement beside other writers and kills, refusals that
// never block on a special file, folders made and removed.

#include "platform/headless/LocalFileSystem.h"

#include "engine/assets/AssetPath.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::FileType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads with a plain stream, not the class under test, so its answer is independent of ReadFile. A
// file that cannot be opened gives an empty string, which IsRecord rejects.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates any old content. The stream closes when the function returns, so the text can be read
// back by the very next call.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Sorted because directory_iterator gives no fixed order, while ElementsAre compares position by
// position. Subfolders are listed along with files.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The span only points into the string. Passing Bytes(Record(n)) straight into a call works
// because the temporary string lives until the whole expression ends; a span kept in a variable
// would dangle.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A record whose length depends on its number and that names its number twice, so a file made
// of two writes, or cut short, is not a record.
std::string Record(int64_t n) {
    // The padding runs from 0 to 996 characters. Record 1000000 has 9 of them and record 1000001
    // has 10, so neighbouring records differ in length and a mix of two does not match either.
    return "{\"n\": " + std::to_string(n) + ", \"pad\": \"" + std::string(size_t(n % 997), 'x') +
           "\", \"end\": " + std::to_string(n) + "}";
}

// Takes the number from the text, builds the record that number should give, and compares the
// whole of it, so a missing tail or leftover bytes both fail.
bool IsRecord(const std::string& text) {
    const size_t start = text.find("{\"n\": ");
    if (start != 0) return false;
    // The prefix is 6 characters long, and atoll stops at the comma after the number.
    const int64_t n = std::atoll(text.c_str() + 6);
    // The sign is checked first: a negative number would give a negative remainder in Record,
    // which turns into a huge length when cast to size_t.
    return n >= 0 && text == Record(n);
}

// Runs in a forked child and must not return, or the child would carry on with its copy of the
// test. Only a kill ends it.
[[noreturn]] void WriteForever(const fs::path& file, int64_t first) {
    platform::LocalFileSystem files;
    for (int64_t n = first;; ++n) files.WriteAtomically(file, Bytes(Record(n)));
}

// Each round forks two writers onto one file, reads it while they race, then kills both at an
// arbitrary moment and checks what is left on disk.
TEST(LocalFileSystemTest, TwoWritersInTwoProcessesNeverTearTheFileForAReaderOrAKill) {
    const test::TempFolder dir("files");
    const fs::path file = dir.path() / "user_data.json";
    platform::LocalFileSystem files;
    // The file must exist before the first round, since a failed read is counted as torn. Number 1
    // lies below every writer's range, so it cannot pass for a child's work.
    ASSERT_TRUE(files.WriteAtomically(file, Bytes(Record(1))));

    constexpr int kRounds = 40;
    constexpr int kReadsPerRound = 60;
    std::mt19937 random(777);
    // Pauses of 0 to 300 microseconds spread the reads over different moments of a write.
    std::uniform_int_distribution<int> pause(0, 300);
    int torn = 0;
    int changed = 0;  // rounds whose writers replaced the file
    for (int round = 0; round < kRounds; ++round) {
        pid_t writers[2];
        for (int w = 0; w < 2; ++w) {
            writers[w] = ::fork();
            ASSERT_GE(writers[w], 0);
            // Gives each writer its own range: round 0 starts at 1000000 and 2000000, round 1 at
            // 3000000 and 4000000. The number left in the file then tells which round wrote it.
            if (writers[w] == 0) WriteForever(file, 1000000LL * (2 * round + w + 1));
        }
        for (int r = 0; r < kReadsPerRound; ++r) {
            const engine::FileResult read = files.ReadFile(file, 1 << 20);
            const std::string text(read.bytes.begin(), read.bytes.end());
            // A read that fails counts as torn too, so the file may not vanish even for an
            // instant. It is counted rather than asserted because an assertion returning here
            // would leave both writers running.
            if (!read || !IsRecord(text)) ++torn;
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        }
        for (pid_t pid : writers) {
            // SIGKILL cannot be caught, so a writer gets no chance to finish or tidy up its write.
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
            int status = 0;
            // Waiting makes sure the writer is really gone before the file is judged and the next
            // round begins.
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        }
        const std::string after = ReadText(file);
        ASSERT_TRUE(IsRecord(after)) << "round " << round << " left a torn file: " << after.substr(0, 80);
        // Compares with the lowest start of this round. In round 3 that is 7000000, while a file
        // left from round 2 holds a number from 5000000 or 6000000 upwards and is not counted.
        if (std::atoll(after.c_str() + 6) >= 1000000LL * (2 * round + 1)) ++changed;
    }
    // Without this the test could pass with writers that never got as far as a write. At least 21
    // of the 40 rounds must have replaced the file.
    EXPECT_GT(changed, kRounds / 2) << "the writers were killed before they wrote";
    EXPECT_EQ(torn, 0) << "reads that were not one whole record, of " << kRounds * kReadsPerRound;

    // The kills leave temporary files; with no writer left they are cleared, the file stays.
    files.RemoveStaleTemporaries(file);
    EXPECT_THAT(FileNames(dir.path()), ElementsAre("user_data.json"));
    EXPECT_TRUE(IsRecord(ReadText(file)));
}

// The same clean-up is called twice on the same folder: first while a child holds the write lock,
// when nothing may go, then after the child's death, when only this file's own temporaries may go.
TEST(LocalFileSystemTest, StaleTemporariesStayWhileAWriterHoldsTheFileAndGoOnceItIsFree) {
    const test::TempFolder dir("files");
    const fs::path file = dir.path() / "user_data.json";
    platform::LocalFileSystem files;
    WriteText(file, "live");
    WriteText(dir.path() / "user_data.json.tmp", "left by an old version");
    WriteText(dir.path() / "user_data.json.tmp-123-4", "left by a killed writer");
    // Differs from a temporary's name by one trailing letter, so it catches a match on the bare
    // prefix.
    WriteText(dir.path() / "user_data.json.tmpl", "not ours");
    WriteText(dir.path() / "other.json.tmp-1-1", "another file's");

    // Another process is in the middle of a write: it holds the lock.
    int ready[2];
    // The pipe is the signal between the processes: the child writes one byte from inside the
    // lock.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    // The callback pauses without returning, so the lock stays held until the kill. The child
    // leaves by _exit, which skips the exit handlers it copied from the test process.
    if (holder == 0) {
        platform::LocalFileSystem child;
        const bool held = child.WithWriteLock(file, [&] {
            const char c = 'x';
            (void)!::write(ready[1], &c, 1);
            ::pause();
        });
        ::_exit(held ? 0 : 1);
    }
    char c = 0;
    // Blocks until the child's byte arrives, so the clean-up below cannot run before the lock is
    // taken.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    files.RemoveStaleTemporaries(file);
    EXPECT_THAT(FileNames(dir.path()), ElementsAre("other.json.tmp-1-1", "user_data.json", "user_data.json.tmp",
                                                   "user_data.json.tmp-123-4", "user_data.json.tmpl"));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // The holder has been killed and waited for, and its lock went with it, so this call can clear
    // the files.
    files.RemoveStaleTemporaries(file);
    EXPECT_THAT(FileNames(dir.path()), ElementsAre("other.json.tmp-1-1", "user_data.json", "user_data.json.tmpl"));
    EXPECT_EQ(ReadText(file), "live");
}

TEST(LocalFileSystemTest, SpecialFilesAreRefusedWithoutBlocking) {
    const test::TempFolder dir("files");
    platform::LocalFileSystem files;
    // Nobody opens the writing end, so a plain blocking open for reading would wait for ever.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0666), 0);
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink(dir.path() / "pipe", dir.path() / "link-to-pipe");
    struct Case {
        const char* name;
        std::string readFileError;
        std::string readAssetError;
    };
    const std::string root = dir.path().string();
    // ReadFile reports the kind of thing it found, while ReadAsset reports the path it resolved
    // to: the link's row expects the pipe's path, not the link's.
    const Case cases[] = {
        {"pipe", "a named pipe, not a regular file", "not a file: " + root + "/pipe"},
        {"link-to-pipe", "a named pipe, not a regular file", "not a file: " + root + "/pipe"},
        {"folder", "a folder, not a regular file", "not a file: " + root + "/folder"},
    };
    for (const Case& c : cases) {
        // A read that blocked would hang here; the alarm ends the test instead.
        ::alarm(10);
        const engine::FileResult file = files.ReadFile(dir.path() / c.name, 1 << 20);
        const engine::FileResult asset = files.ReadAsset(dir.path(), c.name);
        ::alarm(0);
        EXPECT_FALSE(file) << c.name;
        // The thing exists and is refused, which callers can tell apart from a file that is not
        // there.
        EXPECT_FALSE(file.missing) << c.name;
        EXPECT_EQ(file.error, c.readFileError) << c.name;
        EXPECT_FALSE(asset) << c.name;
        EXPECT_EQ(asset.error, c.readAssetError) << c.name;
    }
    EXPECT_EQ(files.TypeOf(dir.path() / "pipe"), FileType::Other);
    EXPECT_EQ(files.TypeOf(dir.path() / "link-to-pipe"), FileType::Other);
    EXPECT_EQ(files.TypeOf(dir.path() / "folder"), FileType::Folder);
    EXPECT_EQ(files.TypeOf(dir.path() / "nothing"), FileType::Missing);
}

// An address that leads outside the root gets the same answer as one that does not exist, so the
// caller learns nothing about what lies there.
TEST(LocalFileSystemTest, AssetTypesFollowLinksInsideTheCatalogueAndRefuseUnsafeAddresses) {
    const test::TempFolder dir("files");
    platform::LocalFileSystem files;
    const fs::path root = dir.path() / "assets";
    fs::create_directories(root / "Scenes");
    WriteText(root / "Scenes" / "A.scene", "{}");
    // This file really exists, so Missing for link-out and for ../outside.txt comes from the
    // refusal and not from absence.
    WriteText(dir.path() / "outside.txt", "secret");
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0666), 0);
    fs::create_symlink(root / "Scenes" / "A.scene", root / "link-in");
    fs::create_symlink(dir.path() / "outside.txt", root / "link-out");
    const struct {
        const char* address;
        FileType type;
    } cases[] = {
        {"Scenes/A.scene", FileType::Regular},  {"Scenes", FileType::Folder},
        {"Scenes/B.scene", FileType::Missing},  {"pipe", FileType::Other},
        {"link-in", FileType::Regular},         {"link-out", FileType::Missing},
        {"../outside.txt", FileType::Missing},  {"/etc/passwd", FileType::Missing},
        {"Scenes\\A.scene", FileType::Missing},
    };
    for (const auto& c : cases) EXPECT_EQ(files.AssetType(root, c.address), c.type) << c.address;
}

TEST(LocalFileSystemTest, FoldersAreMadeWithTheirParentsAndAFileInTheWayIsNamed) {
    const test::TempFolder dir("files");
    platform::LocalFileSystem files;
    EXPECT_TRUE(files.MakeFolders(dir.path() / "a" / "b" / "c"));
    EXPECT_EQ(files.TypeOf(dir.path() / "a" / "b" / "c"), FileType::Folder);
    EXPECT_TRUE(files.MakeFolders(dir.path() / "a" / "b")) << "already there";

    WriteText(dir.path() / "Save", "a file");
    const engine::FileResult inTheWay = files.MakeFolders(dir.path() / "Save");
    EXPECT_FALSE(inTheWay);
    EXPECT_EQ(inTheWay.error, "a file is in the way");
    // The error names the parent that blocks the way, Save, and not the folder that was asked for.
    const engine::FileResult below = files.MakeFolders(dir.path() / "Save" / "deeper");
    EXPECT_FALSE(below);
    EXPECT_EQ(below.error, (dir.path() / "Save").string() + " is not a folder");
    EXPECT_EQ(ReadText(dir.path() / "Save"), "a file");
}

TEST(LocalFileSystemTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const test::TempFolder dir("files");
    platform::LocalFileSystem files;
    const fs::path file = dir.path() / "data.json";
    ASSERT_TRUE(files.WriteAtomically(file, Bytes("old")));
    fs::create_directory(dir.path() / "in-the-way");
    // Gives the folder content, so it is not an empty one at the moment of the rename.
    WriteText(dir.path() / "in-the-way" / "keep", "x");
    // A file cannot be renamed over a folder, so this write fails at its last step, when the new
    // bytes are already in a temporary.
    const engine::FileResult failed = files.WriteAtomically(dir.path() / "in-the-way", Bytes("new"));
    EXPECT_FALSE(failed);
    // rfind from position 0 is a prefix test: the failing step is fixed, the system's wording
    // after it is not.
    EXPECT_EQ(failed.error.rfind("rename: ", 0), 0u) << failed.error;
    const engine::FileResult noFolder = files.WriteAtomically(dir.path() / "gone" / "data.json", Bytes("new"));
    EXPECT_FALSE(noFolder);
    EXPECT_EQ(ReadText(file), "old");
    // Shows that the temporary of the failed rename was removed, and that writing into the absent
    // folder did not create it.
    EXPECT_THAT(FileNames(dir.path()), ElementsAre("data.json", "in-the-way"));
}

}  // namespace

// Prefetch hands a result to the first ReadAsset of the same address; that read uses it up, and
// later reads go to the disk.
TEST(LocalFileSystemTest, APrefetchedAssetIsTakenByOneReadAndTheNextReadsTheFileAgain) {
    const test::TempFolder dir("files");
    WriteText(dir.path() / "font.ttf", "first");
    platform::LocalFileSystem files;
    files.Prefetch(dir.path(), "font.ttf");
    files.Prefetch(dir.path(), "font.ttf");  // one is waiting already: no second read
    files.Prefetch(dir.path(), "missing.ttf");
    files.Prefetch(dir.path(), "../outside.ttf");

    auto text = [](const engine::FileResult& r) { return std::string(r.bytes.begin(), r.bytes.end()); };
    const engine::FileResult prefetched = files.ReadAsset(dir.path(), "font.ttf");
    ASSERT_TRUE(prefetched.ok) << prefetched.error;
    EXPECT_EQ(text(prefetched), "first");
    // Changed only after the prefetched copy was taken. Had the repeated Prefetch left a second
    // copy waiting, the next read could still give the old text.
    WriteText(dir.path() / "font.ttf", "second");
    EXPECT_EQ(text(files.ReadAsset(dir.path(), "font.ttf")), "second");
    // Failures come back as a direct read gives them.
    for (const char* address : {"missing.ttf", "../outside.ttf"}) {
        // The first read takes the prefetched failure and the second goes to the disk, so the two
        // can be compared field by field.
        const engine::FileResult fromPrefetch = files.ReadAsset(dir.path(), address);
        const engine::FileResult direct = files.ReadAsset(dir.path(), address);
        EXPECT_FALSE(fromPrefetch.ok) << address;
        EXPECT_EQ(fromPrefetch.error, direct.error) << address;
        EXPECT_EQ(fromPrefetch.missing, direct.missing) << address;
    }
}
