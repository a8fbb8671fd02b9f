/*
 * Reacts to a trigger entry by logging the tags and names of both objects, then stops the rain
 * only for an object with the player's tag.
 */
#include "game/play/CornShower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/play/Tags.h"

namespace Game {

void CornShower::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& self = gameObject();
    const engine::GameObject& that = other.gameObject();
    engine::Log::Info("enter " + self.tag() + " by " + that.tag() + " (name: " + self.name() + " / " + that.name() +
                      ")");
    if (!that.CompareTag(Tags::kPlayer)) return;
    // A zone without a particle system is accepted, and the closing log line is written either
    // way.
    if (auto* rain = self.GetComponentInChildren<engine::ParticleSystem>(true))
        rain->Stop(engine::StopBehavior::StopEmitting, true);
    engine::Log::Info("Stop!!");
}

}  // namespace Game
