/*
 * Loads assets by address through ResourceManager and follows each load from its handle to the
 * entry that receives the asset. Load() returns at once and the asset arrives during a later
 * Tick(), so the tests look at the state on both sides of that call. The handle, the manager's
 * entry and the request are separate things that can outlive one another. Several tests remove an
 * entry or destroy the manager in between to show what each still holds.
 */
#include "framework/ResourceManager.h"

#include "SoundTestKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>

using namespace TavikLib;
using engine::LogLevel;
using engine::TextAsset;
using testing::ElementsAre;

namespace {

using TextManager = ResourceManager<TextAsset>;

class ResourceManagerTest : public test::AssetFolderTest {
protected:
    void SetUp() override {
        WriteText("Text/a.txt", "alpha");
        WriteText("Text/b.txt", "beta");
        manager = engine::GameObject::Create("Resources")->AddComponent<TextManager>();
    }
    std::string TextOf(const ResourceHandle<TextAsset>& handle) const {
        auto entry = manager->GetResource(handle);
        return entry && entry->Rsc() ? entry->Rsc()->text : "<none>";
    }

    TextManager* manager = nullptr;
};

TEST_F(ResourceManagerTest, LoadReturnsAHandleAtOnceAndTheEntryReceivesTheAsset) {
    EXPECT_EQ(TextManager::Instance(), manager);
    EXPECT_FALSE(manager->IsLoadingAny());
    const ResourceHandle<TextAsset> handle = manager->Load("Text/a.txt");
    EXPECT_TRUE(handle.IsLoading());
    EXPECT_TRUE(manager->IsLoadingAny());
    EXPECT_EQ(handle.RequestHandle().Address(), "Text/a.txt");
    auto entry = manager->GetResource(handle);
    // The entry exists from the moment of the call, with its path set and its asset still null, so
    // callers must expect a null Rsc() until the load completes.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ResourcePath(), "Text/a.txt");
    EXPECT_EQ(entry->Rsc(), nullptr);
    Tick();
    EXPECT_FALSE(handle.IsLoading());
    EXPECT_FALSE(manager->IsLoadingAny());
    EXPECT_EQ(TextOf(handle), "alpha");
    // The request and the entry share one asset object. This compares pointers, not text.
    EXPECT_EQ(handle.RequestHandle().Result(), entry->Rsc());
    EXPECT_THAT(log.Lines(),
                ElementsAre("[ResourceManager] LoadResource:Text/a.txt", "[ResourceManager] LoadSuccess:Text/a.txt"));
}

TEST_F(ResourceManagerTest, TwoLoadsOfOneAddressAreTwoEntriesFoundInLoadOrder) {
    const auto first = manager->Load("Text/a.txt");
    const auto other = manager->Load("Text/b.txt");
    const auto second = manager->Load("Text/a.txt");
    // Handles compare by load and not by address: two loads of one file differ, while a copy of a
    // handle equals its source.
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first == ResourceHandle<TextAsset>(first));
    EXPECT_EQ(manager->Count(), 3u);
    Tick();
    EXPECT_EQ(TextOf(first), "alpha");
    EXPECT_EQ(TextOf(second), "alpha");
    EXPECT_TRUE(manager->Search("Text/a.txt", false) == first);
    EXPECT_TRUE(manager->Search("Text/b.txt", false) == other);

    struct Step {
        // Each step removes one handle, then states what must still be found by handle and by
        // address.
        const ResourceHandle<TextAsset>* removed;
        bool firstExists, secondExists, pathExists;
        const ResourceHandle<TextAsset>* found;  // null: a default handle
    };
    // With both entries present, a search for the address finds the first. Once that is removed
    // the address still exists through the second, and only after the second goes does the search
    // give an invalid handle.
    const Step steps[] = {
        {&first, false, true, true, &second},
        {&first, false, true, true, &second},  // removing again changes nothing
        {&second, false, false, false, nullptr},
    };
    for (const Step& s : steps) {
        manager->Remove(*s.removed);
        EXPECT_EQ(manager->IsExist(first), s.firstExists);
        EXPECT_EQ(manager->IsExist(second), s.secondExists);
        EXPECT_EQ(manager->IsExist("Text/a.txt"), s.pathExists);
        const auto found = manager->Search("Text/a.txt", false);
        if (s.found) {
            EXPECT_TRUE(found == *s.found);
        } else {
            EXPECT_FALSE(found.IsValid());
        }
    }
    EXPECT_EQ(manager->GetResource(first), nullptr);
    // The entry of the other address was loaded between the two and must survive both removals.
    EXPECT_TRUE(manager->IsExist(other));
}

TEST_F(ResourceManagerTest, SearchLoadsAnUnknownAddressOnlyWhenAskedTo) {
    const auto none = manager->Search("Text/b.txt", false);
    // The default handle is accepted by the manager's lookups: it finds no entry, isn't loading
    // and doesn't exist.
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.IsLoading());
    EXPECT_EQ(manager->GetResource(none), nullptr);
    EXPECT_FALSE(manager->IsExist(none));
    EXPECT_EQ(manager->Count(), 0u);
    EXPECT_TRUE(log.Lines().empty());

    const auto loaded = manager->Search("Text/b.txt", true);
    EXPECT_TRUE(loaded.IsLoading());
    EXPECT_TRUE(manager->IsExist(loaded));
    EXPECT_THAT(log.Lines(), ElementsAre("[ResourceManager] LoadResource:Text/b.txt"));
    Tick();
    EXPECT_EQ(TextOf(loaded), "beta");
    // Asking to load makes no second entry when the address is already there. The same handle
    // comes back and the count stays at 1.
    EXPECT_TRUE(manager->Search("Text/b.txt", true) == loaded);
    EXPECT_EQ(manager->Count(), 1u);
}

TEST_F(ResourceManagerTest, RemovedBeforeCompletionWarnsAndStoresNothing) {
    const auto handle = manager->Load("Text/a.txt");
    // Held by the test so that the entry can still be looked at once the manager has dropped it.
    auto entry = manager->GetResource(handle);
    manager->Remove(handle);
    // False straight after the removal, although the request itself finishes only in the Tick()
    // below. The manager counts its entries, not the requests under way.
    EXPECT_FALSE(manager->IsLoadingAny());
    Tick();
    EXPECT_THAT(log.Lines(), ElementsAre("[ResourceManager] LoadResource:Text/a.txt",
                                         "[ResourceManager] 対象リソースが既に削除されています:Text/a.txt"));
    EXPECT_EQ(log.Sink().Lines(LogLevel::Warning).size(), 1u);
    // The late result isn't written into the removed entry, even though the test still keeps that
    // entry alive.
    EXPECT_EQ(entry->Rsc(), nullptr);
    EXPECT_EQ(manager->GetResource(handle), nullptr);
}

TEST_F(ResourceManagerTest, AFailedLoadRemovesItsOwnEntry) {
    // Two ways to fail: this file exists but holds no sound data, while Text/none.txt doesn't
    // exist at all.
    WriteText("Sound/broken.wav", "not a sound");
    auto clips = engine::GameObject::Create("Clips")->AddComponent<ResourceManager<engine::AudioClip>>();
    const auto missing = manager->Load("Text/none.txt");
    const auto broken = clips->Load("Sound/broken.wav");
    Tick();
    // The pairs are built after the Tick(), so the flags show the state once both loads have
    // failed.
    for (const auto& [exists, address] : {std::pair{manager->IsExist(missing), "Text/none.txt"},
                                          std::pair{clips->IsExist(broken), "Sound/broken.wav"}}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(exists);
        EXPECT_TRUE(log.Contains(std::string("[ResourceManager] LoadFailed:") + address));
    }
    EXPECT_EQ(manager->GetResource(missing), nullptr);
    EXPECT_EQ(clips->GetResource(broken), nullptr);
    EXPECT_FALSE(manager->IsExist("Text/none.txt"));
    EXPECT_FALSE(manager->IsLoadingAny());
    // The loader names each address once, at error level.
    const auto errors = log.Sink().Lines(LogLevel::Error);
    // Exactly two lines, so the LoadFailed messages checked above must be logged at another level.
    // The order follows the order of the two loads.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("[AssetLoader] Asset 'Text/none.txt' couldn't be loaded")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with("[AssetLoader] Asset 'Sound/broken.wav' couldn't be loaded")) << errors[1];
}

TEST_F(ResourceManagerTest, ManagersOfTwoTypesAreSeparateSingletons) {
    WriteClip("Sound/tap.wav", 0.1);
    auto clips = engine::GameObject::Create("Clips")->AddComponent<ResourceManager<engine::AudioClip>>();
    EXPECT_EQ(ResourceManager<engine::AudioClip>::Instance(), clips);
    EXPECT_EQ(TextManager::Instance(), manager);
    const auto clip = clips->Load("Sound/tap.wav");
    const auto text = manager->Load("Text/a.txt");
    // Each manager knows only its own entries, so an address loaded by the clip manager is unknown
    // to the text manager.
    EXPECT_FALSE(manager->IsExist("Sound/tap.wav"));
    Tick();
    ASSERT_NE(clips->GetResource(clip)->Rsc(), nullptr);
    // The clip is named after its file, without folder and extension: "Sound/tap.wav" gives "tap".
    EXPECT_EQ(clips->GetResource(clip)->Rsc()->name(), "tap");
    EXPECT_EQ(TextOf(text), "alpha");
}

TEST_F(ResourceManagerTest, EntriesFromTheCallerStayUsableAfterRemove) {
    const auto handle = manager->Load("Text/a.txt");
    Tick();
    auto entry = manager->GetResource(handle);
    auto asset = entry->Rsc();
    manager->Remove(handle);
    // Remove() takes the entry out of the manager but doesn't clear it, so code that holds an
    // entry keeps its asset.
    EXPECT_EQ(entry->Rsc(), asset);
    EXPECT_EQ(asset->text, "alpha");
    EXPECT_EQ(handle.RequestHandle().Result(), asset);  // the request still holds it
}

// Runs a function in its first Update.
class RunInUpdate : public engine::Behaviour {
public:
    std::function<void()> fn;
    void Update() override {
        // The exchange empties fn before the call, so the function runs once however many frames
        // follow, and the local copy keeps it alive while it runs.
        if (auto f = std::exchange(fn, nullptr)) f();
    }
};

TEST_F(ResourceManagerTest, LoadsThatCompleteAfterTheManagerWentAreDropped) {
    ResourceHandle<TextAsset> handle;
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<RunInUpdate>();
    // `handle` is captured by reference, which holds because the frames that run this function are
    // ticked inside this test.
    runner->fn = [this, &handle] {
        handle = manager->Load("Text/a.txt");
        // Load and destruction fall in the same Update, so the manager goes while its load is
        // still under way.
        engine::Object::Destroy(&manager->gameObject());
    };
    Tick(3);
    // Neither LoadSuccess nor the warning about a removed resource follows: a manager that is gone
    // logs nothing more. The handle still reports that loading has ended.
    EXPECT_THAT(log.Lines(), ElementsAre("[ResourceManager] LoadResource:Text/a.txt"));
    EXPECT_FALSE(handle.IsLoading());
    EXPECT_EQ(TextManager::Instance(), nullptr);
}

}  // namespace
