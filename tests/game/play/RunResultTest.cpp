/*
 * Checks how a finished piece of corn is sorted into a kind, turned into points, and how a total
 * score becomes stars. The fixture takes a real cup's corn through tagged zones, so the scoring
 * reads state that the gameplay hooks produced, not values set by hand. The star test needs no
 * world and feeds plain numbers to the rule.
 */
#include "PlayKit.h"
#include "game/play/Cap.h"
#include "game/play/Flavor.h"
#include "game/play/Popcorn.h"
#include "game/play/RunResult.h"

#include <gmock/gmock.h>

using namespace engine;
using Game::PieceKind;
using Game::Popcorn;
using Game::RunResult;

namespace {

class RunResultTest : public playtest::PlayTest {
protected:
    // A free cup of the shipped template, its piece taken through `zones` a frame apart.
    Popcorn& Piece(const std::vector<const char*>& zones) {
        // The counter goes up before it is used, so the names run Cup1, Cup2 and so on within a
        // test.
        GameObject* cup = Spawn("Prefabs/Cup.prefab", "Cup" + std::to_string(++cups));
        Popcorn& p = *cup->GetComponent<Game::Cap>()->GetPopcorn();
        for (const char* tag : zones) {
            Collider& zone = Zone(tag);
            // The flavour is set before the hook runs, so the zone is complete when the piece
            // meets it.
            if (std::string(tag) == "Flavor") zone.gameObject().AddComponent<Game::Flavor>()->SetFlavorType("Butter");
            p.OnTriggerEnter(zone);
            Tick();
        }
        return p;
    }
    int cups = 0;
};

TEST_F(RunResultTest, EachPieceCountsOnceByWhatItBecame) {
    // Popped, flavour, lid and cup points add up: 25 + 20 + 30 + 10 = 85. Burnt replaces the whole
    // sum with -30.
    const Game::ScoreWeights w{.plain = 10, .popped = 25, .flavour = 20, .lid = 30, .burnt = -30, .cup = 10};
    struct Case {
        const char* name;
        std::vector<const char*> zones;
        // Passed to PiecePoints only; the piece still comes from a cup. The same popped corn gives
        // 35 without it and 25 with it.
        bool pan;
        PieceKind kind;
        int32_t points;
    };
    const Case cases[] = {
        {"an empty cup gives only its bonus", {"Burn"}, false, PieceKind::Empty, 10},
        {"the empty pan gives nothing", {}, true, PieceKind::Empty, 0},
        {"raw corn is plain", {"CornShower"}, false, PieceKind::Plain, 20},
        {"half popped is plain", {"CornShower", "Burn"}, false, PieceKind::Plain, 20},
        {"popped from state 2", {"CornShower", "Burn", "Burn"}, false, PieceKind::Popped, 35},
        {"the pan's popped corn has no cup bonus", {"CornShower", "Burn", "Burn"}, true, PieceKind::Popped, 25},
        {"flavoured", {"CornShower", "Burn", "Burn", "Burn", "Flavor"}, false, PieceKind::Flavoured, 55},
        {"lidded", {"CornShower", "Burn", "Burn", "Burn", "CapMachine"}, false, PieceKind::Lidded, 65},
        {"flavoured and lidded counts as lidded with both",
         {"CornShower", "Burn", "Burn", "Burn", "Flavor", "CapMachine"},
         false,
         PieceKind::Lidded,
         85},
        {"burnt, whatever it had, and no bonus",
         {"CornShower", "Burn", "Burn", "Burn", "Flavor", "CapMachine", "Fire"},
         false,
         PieceKind::Burnt,
         -30},
        {"overheated burns", {"CornShower", "Burn", "Burn", "Burn", "Burn", "Burn"}, true, PieceKind::Burnt, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Popcorn& p = Piece(c.zones);
        EXPECT_EQ(RunResult::KindOf(p), c.kind);
        // Compares the names too, so a failure shows words beside the enum values.
        EXPECT_STREQ(Game::PieceKindName(RunResult::KindOf(p)), Game::PieceKindName(c.kind));
        EXPECT_EQ(RunResult::PiecePoints(w, p, c.pan), c.points);
    }
    // The log gathers over all the cases, so one check at the end covers them.
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST(RunResultStars, OneStarForEachShareOfTheBestReached) {
    const std::array<float, 3> shares{0.3f, 0.6f, 0.9f};
    struct Case {
        int32_t score, best, stars;
    };
    // A share counts once it is reached: 30 of 100 gives a star, 29 none. With a best of 585 the
    // third star starts at 526.5, so 527 earns it and 526 does not. A best of 0 gives no stars,
    // whatever the score.
    const Case cases[] = {{0, 100, 0},  {29, 100, 0},  {30, 100, 1},  {59, 100, 1},  {60, 100, 2},
                          {89, 100, 2}, {90, 100, 3},  {100, 100, 3}, {140, 100, 3}, {-40, 100, 0},
                          {500, 0, 0},  {527, 585, 3}, {526, 585, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(RunResult::StarsFor(c.score, c.best, shares), c.stars) << c.score << " of " << c.best;
}

}  // namespace
