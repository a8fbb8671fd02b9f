/*
 * Scores a run by polling the player's chain once the goal is reached. Each frame Update looks for
 * pieces that are newly eaten and hands them to Count, which adds their points and works out the
 * stars again, so Info can be read while the score still grows. The list of counted pieces keeps a
 * piece from scoring twice. Complete then freezes the result, and Update returns early from there
 * on.
 */
#include "game/play/RunResult.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/play/Cap.h"
#include "game/play/Player.h"
#include "game/play/Popcorn.h"

#include <algorithm>
#include <cmath>

namespace Game {

const char* PieceKindName(PieceKind kind) {
    // The names follow the order of PieceKind, which is used as the index without a check; a new
    // kind needs its name at the same place.
    static constexpr const char* kNames[kPieceKinds] = {"empty", "plain", "popped", "flavoured", "lidded", "burnt"};
    return kNames[size_t(kind)];
}

PieceKind RunResult::KindOf(const Popcorn& piece) {
    // The order decides the kind, since a burnt piece keeps its flavour and lid, and a lidded one
    // its flavour.
    if (piece.isFire()) return PieceKind::Burnt;
    if (piece.state() < Popcorn::s_stateRaw) return PieceKind::Empty;
    if (piece.isCap()) return PieceKind::Lidded;
    if (piece.flavor() >= 0) return PieceKind::Flavoured;
    return piece.state() >= Popcorn::s_statePopLow ? PieceKind::Popped : PieceKind::Plain;
}

// With the default weights a popped, flavoured and lidded piece gives 25 + 20 + 30 = 75, and 85 in
// a cup. An empty cup still gives its 10, an empty pan 0.
int32_t RunResult::PiecePoints(const ScoreWeights& w, const Popcorn& piece, bool isPan) {
    const PieceKind kind = KindOf(piece);
    if (kind == PieceKind::Burnt) return w.burnt;
    const int32_t cup = isPan ? 0 : w.cup;
    if (kind == PieceKind::Empty) return cup;
    int32_t points = piece.state() >= Popcorn::s_statePopLow ? w.popped : w.plain;
    if (piece.flavor() >= 0) points += w.flavour;
    if (piece.isCap()) points += w.lid;
    return points + cup;
}

// With a best of 100 and shares of 0.3, 0.6 and 0.9, a score of 60 gives 2 stars: 60000 reaches
// 30000 and 60000 but not 90000.
int32_t RunResult::StarsFor(int32_t score, int32_t best, const std::array<float, 3>& shares) {
    if (best <= 0) return 0;
    int32_t stars = 0;
    // Shares in thousandths, so 0.6 of 100 is 60 and not a float's 60.000002.
    for (const float share : shares)
        if (int64_t(score) * 1000 >= std::lround(double(share) * 1000.0) * int64_t(best)) ++stars;
    return stars;
}

void RunResult::Awake() {
    if (!m_player)
        engine::Log::Error("[RunResult] {0}: _Player is not set; the run has no result",
                           engine::ObjectPath(gameObject()));
    if (m_bestScore <= 0)
        engine::Log::Error("[RunResult] {0}: _BestScore is {1}; every result gets no star",
                           engine::ObjectPath(gameObject()), m_bestScore);
}

void RunResult::Update() {
    RunResultInfo& info = m_run->info;
    const Player* player = m_player.Get();
    if (info.complete || !player) return;
    if (!player->isGoal()) return;
    if (!info.atGoal) {
        info.atGoal = true;
        if (player->StartTicks() >= 0)
            info.seconds = engine::Time::ToSeconds(engine::Time::ticks() - player->StartTicks());
    }
    const auto& chain = player->CapList();
    info.chain = int32_t(chain.size());
    bool allEaten = true;
    for (size_t i = 0; i < chain.size(); ++i) {
        const engine::GameObject* entry = chain[i].Get();
        if (!entry) continue;
        const Cap* cap = entry->GetComponent<Cap>();
        // The search includes switched-off objects, because an eaten piece is switched off and
        // would otherwise not be found.
        const Popcorn* piece =
            cap && cap->GetPopcorn() ? cap->GetPopcorn() : entry->GetComponentInChildren<Popcorn>(true);
        if (!piece) continue;
        const bool counted = std::any_of(m_run->counted.begin(), m_run->counted.end(),
                                         [piece](const engine::Ref<Popcorn>& c) { return c.Get() == piece; });
        if (counted) continue;
        if (piece->isGoal() && !piece->gameObject().activeSelf())
            Count(*piece, i == 0);
        else
            allEaten = false;
    }
    // Entries that are gone or hold no piece do not hold up the result. Pieces still on their way
    // when the player finishes stay uncounted.
    if (allEaten || player->isFinish()) Complete();
}

void RunResult::Count(const Popcorn& piece, bool isPan) {
    RunResultInfo& info = m_run->info;
    m_run->counted.emplace_back(const_cast<Popcorn*>(&piece));
    ++info.pieces[size_t(KindOf(piece))];
    ++info.eaten;
    info.score += PiecePoints(Weights(), piece, isPan);
    // A share list shorter than three leaves zeros here, and a score of 0 or more reaches a share
    // of 0.
    std::array<float, 3> shares{};
    std::copy_n(m_starShares.begin(), std::min<size_t>(3, m_starShares.size()), shares.begin());
    info.mapBest = m_bestScore;
    info.stars = StarsFor(info.score, m_bestScore, shares);
}

void RunResult::Complete() {
    RunResultInfo& info = m_run->info;
    info.complete = true;
    // Set here too, for a run that ends before Count has run even once.
    info.mapBest = m_bestScore;
    const PieceCounts& n = info.pieces;
    engine::Log::Info(
        "[RunResult] score {0}, {1} stars (best {2}): plain {3}, popped {4}, flavoured {5}, lidded {6}, burnt {7}, "
        "empty {8}",
        info.score, info.stars, info.mapBest, n[size_t(PieceKind::Plain)], n[size_t(PieceKind::Popped)],
        n[size_t(PieceKind::Flavoured)], n[size_t(PieceKind::Lidded)], n[size_t(PieceKind::Burnt)],
        n[size_t(PieceKind::Empty)]);
}

}  // namespace Game
