/*
 * Turns trigger contacts into animator parameters and lets a clip of the controller call back for
 * the fire. Start caches the Animator that the other methods read through m_run, and adds the
 * "MouthFire" event to the clip; RegisterMethods ties that name to the member function. Without an
 * Animator the contacts do nothing.
 */
#include "game/play/GoalAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Methods.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/play/EffectUtility.h"
#include "game/play/GameFeel.h"
#include "game/play/Player.h"
#include "game/play/Tags.h"

namespace Game {

void GoalAnimation::RegisterMethods() {
    static const bool done = [] {
        engine::Methods::Register<GoalAnimation>("MouthFire", &GoalAnimation::MouthFire);
        return true;
    }();
    (void)done;
}

void GoalAnimation::Start() {
    m_run->animator = GetComponent<engine::Animator>();
    if (!m_run->animator) {
        engine::Log::Error("[GoalAnimation] {0}: no Animator on the goal character", engine::ObjectPath(gameObject()));
        return;
    }
    m_run->animator->SetInteger("reactionType", 0);
    m_run->animator->SetInteger("eatReactionType", 0);
    m_run->animator->SetBool("isOpenMouth", true);
    m_run->animator->SetBool("isEating", false);
    // The mouth is checked before the clip is touched, so a character without one adds no event.
    // The clip may still carry an event added by another instance, so reportedMouth is set here to
    // keep MouthFire from logging the same error again.
    engine::GameObject* first = gameObject().GetChild(0);
    if (!first || !first->GetChild(0)) {
        engine::Log::Error("[GoalAnimation] {0}: no mouth two levels below the character; no fire",
                           engine::ObjectPath(gameObject()));
        m_run->reportedMouth = true;
        return;
    }
    const auto& clips = m_run->animator->clips();
    if (clips.size() <= size_t(kFireClip) || !clips[size_t(kFireClip)]) {
        engine::Log::Error("[GoalAnimation] {0}: the controller has {1} clips; clip {2} is needed for the mouth fire",
                           engine::ObjectPath(gameObject()), clips.size(), kFireClip);
        return;
    }
    // The clip is shared by every instance: the event is added once.
    engine::AnimationClip& clip = *clips[size_t(kFireClip)];
    if (clip.events().empty()) clip.AddEvent({.time = kFireTime, .functionName = "MouthFire", .parameter = 0});
}

void GoalAnimation::OnTriggerEnter(engine::Collider& other) {
    engine::Animator* a = m_run->animator.Get();
    if (!a) return;
    const engine::GameObject& that = other.gameObject();
    // Reported for each cup that enters, whereas the flag below is set only while it is still
    // clear.
    if (that.CompareTag(Tags::kCap)) GameFeel::CupEaten();
    if (that.CompareTag(Tags::kCap) && !a->GetBool("isEating")) {
        a->SetBool("isEating", true);
    } else if (that.CompareTag(Tags::kPlayer) && a->GetBool("isOpenMouth")) {
        // Clearing the flag first makes it the guard against a second contact with the runner: the
        // reaction is picked and the goal reported once per open mouth.
        a->SetBool("isOpenMouth", false);
        const Player* player = m_player.Get();
        if (!player)
            engine::Log::Error("[GoalAnimation] {0}: _Player is not set; the reaction counts no burnt piece",
                               engine::ObjectPath(gameObject()));
        // A missing player counts as nothing burnt. One burnt piece or more gives reaction 2, a
        // count of 0 gives 3.
        const bool burnt = player && player->firePopcornNum() > 0;
        a->SetInteger("eatReactionType", burnt ? 2 : 3);
        GameFeel::GoalReached(burnt, transform().position());
    }
}

void GoalAnimation::MouthFire(int /*value*/) {
    engine::GameObject* first = gameObject().GetChild(0);
    engine::GameObject* mouth = first ? first->GetChild(0) : nullptr;
    if (!mouth) {
        if (m_run->reportedMouth) return;
        m_run->reportedMouth = true;
        engine::Log::Error("[GoalAnimation] {0}: no mouth two levels below the character; no fire",
                           engine::ObjectPath(gameObject()));
        return;
    }
    engine::GameObject* fire =
        EffectUtility::PlayOrReport("SoftFireBigRed03 1", mouth->transform().position(), "GoalAnimation.MouthFire");
    if (fire) {
        fire->SetParent(mouth, true);
        // World space keeps the offset at 6 units toward lower z, however the mouth is turned by
        // the animation.
        fire->transform().Translate(glm::vec3(0, 0, -6), engine::Space::World);
        // Multiplying keeps the effect's own proportions: a local scale of 2 becomes 3.
        fire->transform().SetLocalScale(fire->transform().localScale() * 1.5f);
        m_run->fire = fire;
    }
    // Reached with or without a fire object, but not without a mouth.
    if (engine::Animator* a = m_run->animator.Get()) a->speed = 2.0f;
}

}  // namespace Game
