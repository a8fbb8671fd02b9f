// The opt-out from a running game: stored for good (also when the save file is busy or a save
// fails), passed to every service at once, and applied again at every later start.

#include "game/data/DataTestSupport.h"
#include "game/data/GDDBuilder.h"
#include "game/flow/GameKit.h"
#include "game/services/TrackingOptOut.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using game_test::GameRun;
using ::testing::ElementsAre;
using ::testing::StartsWith;
namespace fs = std::filesystem;

class TrackingOptOutTest : public game_test::GameTest {
protected:
    void TearDown() override {
        gate.Open();
        Game::GDDBuilder::SetWorkerStartHook({});
        GameTest::TearDown();
    }
    // A consented user with tracking on, in the main game with every service ready.
    GameRun& StartInGame(int workers = 0) {
        WriteUserData(1, true, false);
        GameRun& g = Start({}, workers);
        EXPECT_TRUE(g.TickUntilLine("Interstitial loaded: [adUnitId]skillet-interstitial-android"));
        g.services->calls.Clear();
        return g;
    }
    std::vector<std::string> Calls(const GameRun& g) const {
        std::vector<std::string> out;
        for (const platform::CallRecord& r : g.services->calls.Records())
            out.push_back(r.service + "." + r.call + "(" + r.args + ")");
        return out;
    }
    bool SavedOptOut() const {
        const std::string text = ReadSaveFile();
        return text.find("\"isTrackingEnable\": false") != std::string::npos &&
               text.find("\"isDoNotSellMyInformation\": true") != std::string::npos;
    }

    gamedata_test::Gate gate;
};

TEST_F(TrackingOptOutTest, StoresTheChoiceAndTellsEveryServiceAtOnce) {
    GameRun& g = StartInGame();
    ASSERT_TRUE(fs::exists(g.services->attribution.DeviceIdFile()));
    int stored = 0;
    Game::TrackingOptOut::Apply([&] { ++stored; });
    EXPECT_EQ(Calls(g), (std::vector<std::string>{"ads.SetDoNotSell(true)", "attribution.GdprForgetMe()",
                                                  "attribution.SetEnabled(false)",
                                                  "analytics.SetAnalyticsCollectionEnabled(false)"}));
    g.Tick(2);
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(SavedOptOut()) << ReadSaveFile();
    EXPECT_FALSE(g.services->analytics.IsCollectionEnabled());
    EXPECT_FALSE(fs::exists(g.services->attribution.DeviceIdFile()));

    // Every later start keeps tracking off: attribution is never started, analytics stays off.
    GameRun& next = Start();
    ASSERT_TRUE(next.TickUntilLine("Interstitial loaded: [adUnitId]skillet-interstitial-android"));
    EXPECT_FALSE(next.services->attribution.IsStarted());
    EXPECT_FALSE(next.services->analytics.IsCollectionEnabled());
    EXPECT_TRUE(next.services->ads.DoNotSell());
}

TEST_F(TrackingOptOutTest, ABusySaveFileIsWaitedForAndTheChoiceIsStoredAfterIt) {
    GameRun& g = StartInGame(/*workers=*/1);
    Game::GDDBuilder::SetWorkerStartHook([this] { gate.Wait(); });
    gate.Close();
    Game::GameDataUtility::GetUserData()->Save();  // another save holds the file
    ASSERT_TRUE(gate.WaitForHeld());
    int stored = 0;
    Game::TrackingOptOut::Apply([&] { ++stored; });
    g.tw.Tick(10);
    EXPECT_EQ(stored, 0) << "not stored while the file is busy";
    EXPECT_TRUE(Game::TrackingOptOut::IsSavePending());
    EXPECT_FALSE(g.tw.log.Contains("[GDDBuilder] 別の処理が実行中にSaveが実行されました"));
    gate.Open();
    ASSERT_TRUE(g.TickUntil([&] { return stored == 1; }, 60));
    EXPECT_TRUE(SavedOptOut()) << ReadSaveFile();
    EXPECT_FALSE(Game::TrackingOptOut::IsSavePending());
}

TEST_F(TrackingOptOutTest, AFailedSaveIsTriedAgainUntilTheChoiceIsStored) {
    GameRun& g = StartInGame();
    // The save folder is replaced by a plain file: every write fails.
    const fs::path folder = SaveFile().parent_path();
    fs::remove_all(folder);
    std::ofstream(folder.string()) << "not a folder";
    int stored = 0;
    g.tw.log.Clear();
    Game::TrackingOptOut::Apply([&] { ++stored; });
    g.Seconds(5);
    EXPECT_EQ(stored, 0);
    // The first try and its failure, once each, whatever the number of tries.
    EXPECT_THAT(g.tw.log.Lines(),
                ElementsAre("[GDDBuilder] user_data save start",
                            "[GDDBuilder] " + folder.string() + " can't be created: a file is in the way",
                            "[TrackingOptOut] the opt-out could not be saved; trying again every 2 s"));
    g.tw.log.Clear();
    fs::remove(folder);
    fs::create_directories(folder);
    g.Seconds(2.1);
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(SavedOptOut()) << ReadSaveFile();
    EXPECT_THAT(g.tw.log.Lines(), ElementsAre(StartsWith("[GDDBuilder] user_data save done after ")));
}

}  // namespace
