#pragma once
// RunResult: the result of a run, on the root of every map. It counts the score as the goal
// character eats the chain's corn (a piece is eaten when it has ridden the goal path to the
// mouth and switched itself off): each piece by what it became, a bonus for every cup, and the
// stars from the score against the best score the map allows (`_BestScore`, found by playing
// the map: scripts/find-routes.sh). The weights and the star shares are scene data.
//
// A piece counts once, in one kind: burnt if it burnt (whatever else it had; no cup bonus),
// else lidded if it has a lid, else flavoured, popped (state 2 to 4), plain (raw or half
// popped) or empty. Its points: burnt gives `_BurntPoints`; any other piece gives the points
// of its state (plain or popped) plus the flavour's and the lid's when it has them, and the
// cup bonus unless it is the pan's.
//
// The result is complete when every piece of the chain has been eaten, or at the latest when
// the player has finished; from then on it no longer changes. One info line tells it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeState.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Game {

class Player;
class Popcorn;

struct ScoreWeights {
    int32_t plain = 10;    // "_PlainPoints": raw or half popped
    int32_t popped = 25;   // "_PoppedPoints": popped (states 2 to 4)
    int32_t flavour = 20;  // "_FlavorPoints": added for a flavour
    int32_t lid = 30;      // "_LidPoints": added for a lid
    int32_t burnt = -30;   // "_BurntPoints": a burnt piece, in place of everything else
    int32_t cup = 10;      // "_CupBonus": per cup whose piece is eaten (not the pan's, not a burnt one)
};

enum class PieceKind : uint8_t { Empty, Plain, Popped, Flavoured, Lidded, Burnt };
constexpr size_t kPieceKinds = 6;
// "empty", "plain", "popped", "flavoured", "lidded", "burnt".
const char* PieceKindName(PieceKind kind);

// How many pieces of each kind were eaten, by PieceKind.
using PieceCounts = std::array<int32_t, kPieceKinds>;

// What a run came to, as plain data.
struct RunResultInfo {
    int32_t score = 0;
    int32_t stars = 0;
    int32_t mapBest = 0;  // the best score the map allows
    PieceCounts pieces{};
    int32_t eaten = 0;      // pieces eaten so far
    int32_t chain = 0;      // entries of the chain at the goal (the pan included)
    bool atGoal = false;    // the runner has reached the goal
    bool complete = false;  // every piece eaten, or the player finished
    double seconds = 0.0;   // game time from the first touch to the goal
};

class RunResult : public engine::Behaviour {
public:
    RunResult() = default;
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<RunResult>(); }

    static PieceKind KindOf(const Popcorn& piece);
    static int32_t PiecePoints(const ScoreWeights& weights, const Popcorn& piece, bool isPan);
    // Stars 0 to 3: one for each share of `best` the score reaches (shares ascending); none
    // without a best above 0.
    static int32_t StarsFor(int32_t score, int32_t best, const std::array<float, 3>& shares);

    const RunResultInfo& Info() const { return m_run->info; }
    ScoreWeights Weights() const {
        return {m_plainPoints, m_poppedPoints, m_flavorPoints, m_lidPoints, m_burntPoints, m_cupBonus};
    }
    Player* GetPlayer() const { return m_player.Get(); }

    void Update() override;

protected:
    void Awake() override;

private:
    friend void RegisterPlayComponents(engine::ComponentRegistry& registry);

    void Count(const Popcorn& piece, bool isPan);
    void Complete();

    engine::Ref<Player> m_player;  // "_Player"
    // The weights, as ScoreWeights tells them.
    int32_t m_plainPoints = ScoreWeights{}.plain;       // "_PlainPoints"
    int32_t m_poppedPoints = ScoreWeights{}.popped;     // "_PoppedPoints"
    int32_t m_flavorPoints = ScoreWeights{}.flavour;    // "_FlavorPoints"
    int32_t m_lidPoints = ScoreWeights{}.lid;           // "_LidPoints"
    int32_t m_burntPoints = ScoreWeights{}.burnt;       // "_BurntPoints"
    int32_t m_cupBonus = ScoreWeights{}.cup;            // "_CupBonus"
    std::vector<float> m_starShares{0.3f, 0.6f, 0.9f};  // "_StarShares": of the best, for 1, 2, 3 stars
    int32_t m_bestScore = 0;                            // "_BestScore"

    struct Runtime {
        RunResultInfo info;
        std::vector<engine::Ref<Popcorn>> counted;
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace Game
