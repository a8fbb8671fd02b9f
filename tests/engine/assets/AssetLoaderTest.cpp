/*
 * Runs asset loading against real temporary folders in a headless test world and checks what a
 * caller can see: handle state, results, callbacks and log lines. The usual path is to set the
 * loader's root, request an address, advance a frame with Tick, then inspect the handle. A handle
 * is still open in the frame of its request, even for a refused address, because results are
 * delivered by a later tick on the main thread. Worker timing is varied by parameter, by blocking
 * the single worker and by destroying worlds during reads. The last part checks path resolution by
 * itself with generated texts.
 */
#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/WebRequest.h"
#include "engine/assets/internal/JsonAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Gives each test a fresh folder with two known files and a loader rooted there, so the addresses
// in the tests are relative to that folder.
class AssetLoaderTest : public test::WorldTest {
protected:
    void SetUp() override {
        folder.Write("Text/hello.txt", "hello");
        folder.Write("Data/GameData/table.json", R"({"rows": [1, 2, 3]})");
        // Addresses are resolved against this root, so it has to be set before a test makes its
        // first request.
        loader().SetRoot(folder.path());
    }
    AssetLoader& loader() { return world.GetService<AssetLoader>(); }
    std::vector<std::string> Errors() const { return log.Sink().Lines(LogLevel::Error); }
    // Frames until `done` holds, letting the workers run between frames (WhenRead timing
    // completes whenever a read ends); false after a generous bound.
    bool TickUntilDone(const std::function<bool()>& done) {
        // The sleeps alone add up to at least 5 seconds (20000 x 250 microseconds) before giving
        // up, so a slow machine gets time while a load that hangs still ends the test.
        for (int i = 0; i < 20000 && !done(); ++i) {
            Tick(1);
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        // Asks once more because the loop may have stopped on its bound right after a tick that
        // completed the work.
        return done();
    }

    test::TempFolder folder;
    // Taken when the fixture is built, which is on the thread that runs the test and its ticks;
    // callbacks and type loaders are compared with it.
    const std::thread::id mainThread = std::this_thread::get_id();
};

// --- the asynchronous contract, for each worker set-up ---

struct Setup {
    // Becomes the last part of the test's name through the generator passed to
    // INSTANTIATE_TEST_SUITE_P, so it has to be unique and free of spaces and punctuation.
    const char* name;
    AssetLoaderSettings settings;
};

// Joins the folder fixture with a Setup parameter, so each TEST_P body runs once per worker set-up
// and has to pass its settings to Configure before loading.
class AssetContractTest : public AssetLoaderTest, public ::testing::WithParamInterface<Setup> {};

// A behaviour that asks for an asset in its Update, as game code does.
class Requester : public Behaviour {
public:
    void Update() override {
        // Update runs every frame; without this guard a later tick would replace the handle and
        // overwrite askedFrame.
        if (asked) return;
        asked = true;
        askedFrame = Time::frameCount();
        handle = Assets::LoadAsync<TextAsset>("Text/hello.txt");
        // The callback records frame, thread and text instead of asserting, so the test can
        // compare them after the tick. It captures this, so the component has to outlive the
        // request.
        handle.Completed([this](const AssetHandle<TextAsset>& h) {
            doneFrame = Time::frameCount();
            callbackThread = std::this_thread::get_id();
            text = h.Result() ? h.Result()->text : "?";
        });
        // Read after the callback is attached but still within the requesting Update, which shows
        // that neither step completes the load on the spot.
        doneAtOnce = handle.IsDone();
    }
    bool asked = false;
    // Starts as true so that the check for false fails if Update did not get as far as setting it.
    bool doneAtOnce = true;
    uint64_t askedFrame = 0;
    // Zero means the callback has not run: completion comes after askedFrame, so a real value is
    // at least 1.
    uint64_t doneFrame = 0;
    std::thread::id callbackThread;
    std::string text;
    AssetHandle<TextAsset> handle;
};

TEST_P(AssetContractTest, CompletesOnALaterFrameOnTheMainThread) {
    loader().Configure(GetParam().settings);
    auto* r = GameObject::Create("requester")->AddComponent<Requester>();
    Tick(1);
    ASSERT_TRUE(r->asked);
    EXPECT_FALSE(r->doneAtOnce);
    EXPECT_EQ(r->handle.Status(), AssetStatus::None);
    EXPECT_EQ(r->doneFrame, 0u);
    ASSERT_TRUE(TickUntilDone([&] { return r->handle.IsDone(); }));
    EXPECT_GT(r->doneFrame, r->askedFrame);
    // NextFrame promises an exact frame: asked in frame n, done in n + 1. WhenRead depends on when
    // the read ends, so for it only "later" can be checked.
    if (GetParam().settings.timing == CompletionTiming::NextFrame) {
        EXPECT_EQ(r->doneFrame, r->askedFrame + 1);
    }
    EXPECT_EQ(r->callbackThread, mainThread);
    EXPECT_EQ(r->handle.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(r->text, "hello");
    EXPECT_EQ(r->handle.Error(), "");

    // A callback attached after completion runs at once.
    int late = 0;
    // The odd weights tell the outcomes apart: 1 means one call with a finished handle, 2 would
    // mean two calls, and 100 a call with an unfinished handle.
    r->handle.Completed([&](const AssetHandle<TextAsset>& h) { late += h.IsDone() ? 1 : 100; });
    EXPECT_EQ(late, 1);
    EXPECT_THAT(Errors(), ElementsAre());
}

TEST_P(AssetContractTest, ManyRequestsAllComplete) {
    loader().Configure(GetParam().settings);
    // File i holds i squared, so a result delivered to the wrong handle shows up: 7.txt must give
    // "49".
    for (int i = 0; i < 40; ++i) folder.Write("Many/" + std::to_string(i) + ".txt", std::to_string(i * i));
    std::vector<AssetHandle<TextAsset>> handles;
    for (int i = 0; i < 40; ++i) handles.push_back(loader().LoadAsync<TextAsset>("Many/" + std::to_string(i) + ".txt"));
    // Same frame as the requests (frame 0 here): none is done.
    for (auto& h : handles) EXPECT_FALSE(h.IsDone());
    // With NextFrame a single tick has to finish the whole batch of 40, however far the workers
    // have got; WhenRead is polled instead.
    if (GetParam().settings.timing == CompletionTiming::NextFrame) {
        Tick(1);
    } else {
        ASSERT_TRUE(TickUntilDone(
            [&] { return std::all_of(handles.begin(), handles.end(), [](auto& h) { return h.IsDone(); }); }));
    }
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(handles[i].Status(), AssetStatus::Succeeded) << i;
        EXPECT_EQ(handles[i].Result()->text, std::to_string(i * i));
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, AssetContractTest,
                         ::testing::Values(Setup{"TaskQueueNextFrame", {false, CompletionTiming::NextFrame}},
                                           Setup{"TaskQueueWhenRead", {false, CompletionTiming::WhenRead}},
                                           Setup{"MainThreadRead", {true, CompletionTiming::NextFrame}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Blocks the only worker so that the queued read can't start, then expects the tick to deliver the
// asset anyway by reading on the main thread.
TEST(AssetLoaderTasks, ABusyTaskQueueDoesNotHoldANextFrameLoad) {
    test::TempFolder folder;
    folder.Write("Text/hello.txt", "hello");
    test::TestWorld tw(platform::HeadlessSettings{.workerThreads = 1});
    AssetLoader& loader = tw.world.GetService<AssetLoader>();
    loader.SetRoot(folder.path());
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    tw.headless.tasks.Run([&] {  // the only worker is busy with something slow
        std::unique_lock lock(mutex);
        // The predicate covers spurious wake-ups and the case where release is set before the
        // worker starts to wait.
        cv.wait(lock, [&] { return release; });
    });
    auto handle = loader.LoadAsync<TextAsset>("Text/hello.txt");
    // Counts the blocked task, which is still running, and the read queued behind it.
    EXPECT_EQ(tw.headless.tasks.Pending(), 2u);
    tw.Tick();
    ASSERT_EQ(handle.Status(), AssetStatus::Succeeded) << "the frame did the read itself";
    EXPECT_EQ(handle.Result()->text, "hello");
    {
        // The worker has to be let go before WaitIdle, which could not finish while the first task
        // waits.
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    EXPECT_TRUE(tw.headless.tasks.WaitIdle(std::chrono::seconds(10)));
    // The queued read has by now had its turn after the load was already complete; this tick
    // checks that the late outcome leaves the result unchanged.
    tw.Tick();
    EXPECT_EQ(handle.Result()->text, "hello");
}

// --- refusals and failures ---

TEST_F(AssetLoaderTest, UnsafeAddressesAreRefusedWithOneErrorLine) {
    // A link inside the catalogue that leads out of it, and one that stays inside.
    test::TempFolder outside;
    outside.Write("secret.txt", "secret");
    std::filesystem::create_directory_symlink(outside.path(), folder.path() / "out");
    std::filesystem::create_directory_symlink(folder.path() / "Text", folder.path() / "alias");

    struct Case {
        std::string address;
        std::string reason;
    };
    // Reasons are compared word for word. The entry with an embedded NUL passes its length, 14 + 1
    // + 4 = 19, because a plain literal would end at the NUL and become the valid address
    // Text/hello.txt.
    const std::vector<Case> cases = {
        {"", "the path is empty"},
        {"../secret.txt", "the path contains '..'"},
        {"Text/../../secret.txt", "the path contains '..'"},
        {"Text/..", "the path contains '..'"},
        {"/etc/passwd", "the path must be relative"},
        {"Text\\hello.txt", "the path contains a backslash"},
        {"C:/Windows/win.ini", "the path names a drive"},
        {"c:hello.txt", "the path names a drive"},
        {"Text/hel\x01lo.txt", "the path contains a control character"},
        {std::string("Text/hello.txt\0.png", 19), "the path contains a control character"},
        {"Text/hello\n.txt", "the path contains a control character"},
        {"out/secret.txt", "the path leads outside " + folder.path().string()},
        {".", "the path names the folder itself"},
    };
    for (const Case& c : cases) {
        // Clearing per case lets the counts below mean one error for this address and no other log
        // line of any level.
        log.Clear();
        auto h = loader().LoadAsync<TextAsset>(c.address);
        // A refusal is known without reading anything, yet it is still reported on the next tick,
        // so callers have one path for success and failure.
        EXPECT_FALSE(h.IsDone());
        Tick(1);
        EXPECT_EQ(h.Status(), AssetStatus::Failed) << c.address;
        EXPECT_EQ(h.Result(), nullptr);
        EXPECT_EQ(h.Error(), c.reason) << c.address;
        ASSERT_EQ(Errors().size(), 1u) << c.address;
        EXPECT_THAT(Errors()[0], HasSubstr(c.reason));
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // The control characters are shown, not written into the log line.
    log.Clear();
    auto nl = loader().LoadAsync<TextAsset>("a\nb");
    Tick(1);
    EXPECT_THAT(Errors(),
                ElementsAre("[AssetLoader] Asset 'a\\x0ab' couldn't be loaded: the path contains a control character"));

    log.Clear();
    // Links as such are accepted; what counts is where they lead. This one ends in Text, inside
    // the root.
    auto inside = loader().LoadAsync<TextAsset>("alias/hello.txt");
    Tick(1);
    ASSERT_EQ(inside.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(inside.Result()->text, "hello");
    EXPECT_THAT(Errors(), ElementsAre());
}

TEST_F(AssetLoaderTest, MissingFileAndFolderFail) {
    auto missing = loader().LoadAsync<TextAsset>("Text/missing.txt");
    auto dir = loader().LoadAsync<AssetBytes>("Text");
    Tick(1);
    EXPECT_EQ(missing.Status(), AssetStatus::Failed);
    EXPECT_EQ(dir.Status(), AssetStatus::Failed);
    // The "not a file" message shows the resolved path, while "no such file" shows the root as it
    // was set. The two differ when the temporary folder is itself reached through a link.
    const std::string root = std::filesystem::weakly_canonical(folder.path()).string();
    EXPECT_THAT(Errors(), ElementsAre("[AssetLoader] Asset 'Text/missing.txt' couldn't be loaded: no such file in " +
                                          folder.path().string(),
                                      "[AssetLoader] Asset 'Text' couldn't be loaded: not a file: " + root + "/Text"));
    // A failure is not kept: once the file exists, the next load finds it.
    folder.Write("Text/missing.txt", "here now");
    // The failed handle is still held here, so this also shows that a new request does not share a
    // failed entry.
    auto again = loader().LoadAsync<TextAsset>("Text/missing.txt");
    Tick(1);
    ASSERT_EQ(again.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(again.Result()->text, "here now");
}

// --- types ---

struct Widget {
    std::string name;
    std::thread::id builtOn;
};

TEST_F(AssetLoaderTest, TypeLoadersTurnBytesIntoObjectsOnTheMainThread) {
    folder.Write("w/good.widget", "gear");
    folder.Write("w/bad.widget", "");
    folder.Write("w/throws.widget", "boom");
    folder.Write("bad.json", "{\"rows\": [1, 2");
    folder.Write("twice.json", R"({"rows": [0], "rows": [1, 2, 3]})");
    // A type loader reports failure in two ways, both used here: return null with error filled in,
    // or throw, in which case the exception's text becomes the handle's Error.
    loader().RegisterType<Widget>("widget", [](std::vector<uint8_t>& bytes, const std::string& address,
                                               std::string& error) {
        if (bytes.empty()) {
            error = "empty widget " + address;
            return std::shared_ptr<Widget>();
        }
        if (bytes[0] == 'b') throw std::runtime_error("widget exploded");
        return std::make_shared<Widget>(Widget{std::string(bytes.begin(), bytes.end()), std::this_thread::get_id()});
    });
    auto good = loader().LoadAsync<Widget>("w/good.widget");
    auto bad = loader().LoadAsync<Widget>("w/bad.widget");
    auto boom = loader().LoadAsync<Widget>("w/throws.widget");
    auto json = loader().LoadAsync<JsonAsset>("Data/GameData/table.json");
    auto badJson = loader().LoadAsync<JsonAsset>("bad.json");
    auto twice = loader().LoadAsync<JsonAsset>("twice.json");
    struct Unregistered {};
    auto unknown = loader().LoadAsync<Unregistered>("Text/hello.txt");
    Tick(1);

    ASSERT_EQ(good.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(good.Result()->name, "gear");
    EXPECT_EQ(good.Result()->builtOn, mainThread);
    EXPECT_EQ(bad.Error(), "empty widget w/bad.widget");
    EXPECT_EQ(boom.Error(), "widget exploded");
    ASSERT_EQ(json.Status(), AssetStatus::Succeeded);
    // The table's rows are [1, 2, 3], so index 2 holds 3.
    EXPECT_EQ(json.Result()->value["rows"][2], 3);
    EXPECT_EQ(badJson.Status(), AssetStatus::Failed);
    ASSERT_EQ(twice.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(twice.Result()->value["rows"].size(), 3u);  // the last value counts
    EXPECT_EQ(log.Sink().Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "[AssetLoader] twice.json: key 'rows' is given more than once in the root object; the last value "
                  "counts"});
    EXPECT_EQ(unknown.Error(), "no loader is registered for its type");
    const auto errors = Errors();
    // Four of the seven loads fail: the empty widget, the throwing one, bad.json and the
    // unregistered type. Lines follow request order, which puts bad.json at index 2. Its text is
    // 14 bytes long, hence "byte 14" in the message.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "[AssetLoader] Asset 'w/bad.widget' couldn't be loaded: empty widget w/bad.widget");
    EXPECT_EQ(errors[2],
              "[AssetLoader] Asset 'bad.json' couldn't be loaded: not valid JSON: the text ends early, at byte 14");
}

// --- sharing and release ---

TEST_F(AssetLoaderTest, LoadsOfOneAddressShareUntilReleased) {
    auto a = loader().LoadAsync<TextAsset>("Text/hello.txt");
    auto b = loader().LoadAsync<TextAsset>("Text/hello.txt");
    auto bytes = loader().LoadAsync<AssetBytes>("Text/hello.txt");  // another type: its own entry
    // Three handles but two entries: a and b share the TextAsset entry, and the AssetBytes load
    // has its own.
    EXPECT_EQ(loader().HeldCount(), 2u);
    Tick(1);
    ASSERT_TRUE(a.Result());
    EXPECT_EQ(a.Result(), b.Result());
    EXPECT_EQ(bytes.Result()->data.size(), 5u);

    std::shared_ptr<TextAsset> kept = a.Result();
    // The file changes while b holds the entry, so the text that c gets tells sharing ("hello")
    // from a fresh read ("changed").
    folder.Write("Text/hello.txt", "changed");
    a.Release();
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.Result(), nullptr);
    EXPECT_TRUE(b.IsDone());  // b still holds the entry
    auto c = loader().LoadAsync<TextAsset>("Text/hello.txt");
    EXPECT_TRUE(c.IsDone());  // shared with b: complete at once
    EXPECT_EQ(c.Result()->text, "hello");

    b.Release();
    c = {};  // the last copy of a handle going away releases it too
    bytes.Release();
    EXPECT_EQ(loader().HeldCount(), 0u);
    EXPECT_EQ(kept->text, "hello");  // what the caller kept stays alive

    auto d = loader().LoadAsync<TextAsset>("Text/hello.txt");
    // With no handle left the entry is gone, so this load starts over: it is open until the tick
    // and then sees the new file content.
    EXPECT_FALSE(d.IsDone());
    Tick(1);
    EXPECT_EQ(d.Result()->text, "changed");
}

TEST_F(AssetLoaderTest, ReleasingInsideTheCompletionIsSafe) {
    auto h = std::make_shared<AssetHandle<TextAsset>>(loader().LoadAsync<TextAsset>("Text/hello.txt"));
    std::string seen;
    h->Completed([&](const AssetHandle<TextAsset>& done) {
        // Drops the caller's handle while its own completion is running; the result is read from
        // done afterwards, so the entry has to last until the callback returns.
        h->Release();
        seen = done.Result() ? done.Result()->text : "none";
    });
    Tick(1);
    EXPECT_EQ(seen, "hello");
    EXPECT_EQ(loader().HeldCount(), 0u);
}

TEST_F(AssetLoaderTest, ReadNowAppliesTheSameRules) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(loader().ReadNow("Text/hello.txt", bytes, error));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
    EXPECT_FALSE(loader().ReadNow("../Text/hello.txt", bytes, error));
    EXPECT_EQ(error, "the path contains '..'");
    // The buffer still held "hello" from the first call, so this shows that a refused read empties
    // it.
    EXPECT_TRUE(bytes.empty());
}

// --- shutdown ---

TEST(AssetLoaderShutdown, WorkerReadsRacingWorldShutdown) {
    test::TempFolder folder;
    for (int i = 0; i < 16; ++i) folder.Write("f" + std::to_string(i), std::string(4096, char('a' + i)));
    // Declared outside the loop, like survivor, because callbacks refer to it and both have to
    // outlast every round's world.
    int completions = 0;  // touched on the main thread only
    AssetHandle<AssetBytes> survivor;
    for (int round = 0; round < 30; ++round) {
        const CompletionTiming timing = round % 2 ? CompletionTiming::WhenRead : CompletionTiming::NextFrame;
        // Held by pointer so that the world can be destroyed at a chosen point in the round, while
        // survivor and req still exist.
        auto tw = std::make_unique<test::TestWorld>(platform::HeadlessSettings{.workerThreads = 4});
        AssetLoader& loader = tw->world.GetService<AssetLoader>();
        loader.SetRoot(folder.path());
        loader.SetDataRoot(folder.path());
        loader.Configure({false, timing});
        for (int i = 0; i < 64; ++i) {
            // Every fifth address gets an "x" and names no file (f0x, f5x, f10x), so failing reads
            // are in flight along with good ones. The 64 requests over 16 files also make some
            // share an entry.
            auto h = loader.LoadAsync<AssetBytes>("f" + std::to_string(i % 16) + (i % 5 == 0 ? "x" : ""));
            // The callback holds its own handle, as request tables do: no cycle may outlive the world.
            h.Completed([&completions, h](const AssetHandle<AssetBytes>&) { completions += h.IsDone() ? 1 : 0; });
            // Request 7 asks for f7, an existing file, as 7 is not a multiple of 5.
            if (i == 7) survivor = h;
        }
        WebRequest req = WebRequest::Get("f3");
        req.Send();
        req.Completed([req, &completions](const WebRequest&) { completions += req.IsSuccess() ? 1 : 0; });
        // One round in three ticks once, so shutdown meets both untouched and partly delivered
        // loads.
        if (round % 3 == 0) tw->Tick(1);
        tw.reset();  // workers stop while reads are in flight
        // A handle that outlives its world still answers, and releases quietly.
        (void)survivor.IsDone();
        (void)survivor.Status();
        survivor.Release();
    }
    // Does not hang on worker speed: rounds 0, 6, 12, 18 and 24 use NextFrame and tick, which
    // completes their loads.
    EXPECT_GT(completions, 0);  // the rounds that ticked completed their loads
}

}  // namespace

namespace {

// Whatever the text, a resolved path lies inside the folder (links included).
TEST(AssetPathTest, NoTextResolvesOutsideTheFolder) {
    test::TempFolder root;
    test::TempFolder outside;
    root.Write("a/b.txt", "x");
    std::filesystem::create_directory_symlink(outside.path(), root.path() / "out");
    // A link back to its own parent: a/loop/loop/b.txt still resolves to a/b.txt, so repeated
    // links have to be followed correctly.
    std::filesystem::create_directory_symlink(root.path() / "a", root.path() / "a" / "loop");
    const std::vector<std::string> tokens = {
        "a", "b.txt", "..", ".", "/", "/", "\\", "C:", "\n", std::string(1, '\0'), "out", "loop", "secret"};
    // Resolved paths have their links followed, so the base needs the same treatment. The trailing
    // slash keeps a sibling such as /tmp/x1 from counting as inside /tmp/x.
    const std::string base = std::filesystem::canonical(root.path()).string() + "/";
    // A fixed seed gives the same 5000 texts on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int resolved = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        // Gives 0 to 6 tokens; zero yields the empty text, which has to be refused.
        const int len = int(next() % 7);
        // The shift drops the lowest bits, which repeat with short periods in this kind of
        // generator.
        for (int k = 0; k < len; ++k) text += tokens[(next() >> 8) % tokens.size()];
        std::string error;
        const auto path = ResolveInside(root.path(), text, error);
        if (!path) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++resolved;
        // rfind with position 0 can only match at the start, so this is a prefix test. The text
        // may hold control characters, hence PrintablePath.
        EXPECT_EQ(path->string().rfind(base, 0), 0u) << PrintablePath(text) << " -> " << path->string();
    }
    // Without this, a resolver that refused everything would pass, since the prefix check runs for
    // resolved paths only.
    EXPECT_GT(resolved, 100);  // the generator does reach safe paths
}

}  // namespace
