/*
 * Builds box objects in one call and turns the callbacks they get into text lines that a test can
 * compare whole. Enter and exit calls become lines through Note, while stay calls only raise a
 * counter, so a resting pair adds nothing to the list. Several recorders may write to one list,
 * which then shows the order of calls across objects.
 */
#pragma once
// Objects with colliders and a behaviour that writes down every physics call it receives.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace test {

// Lines "<frame> <own object> <call> <other object>".
class PhysicsRecorder : public engine::Behaviour {
public:
    // Owned by the test and must outlive the calls; while null, no lines are written but the other
    // fields still change.
    std::vector<std::string>* out = nullptr;
    engine::Collider* lastOther = nullptr;
    engine::Collision lastCollision;
    engine::Collision lastExit;
    // Trigger and collision stays share this count.
    int stays = 0;

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<PhysicsRecorder>(); }
    void OnTriggerEnter(engine::Collider& c) override { Note("enter", c); }
    void OnTriggerStay(engine::Collider& c) override {
        ++stays;
        lastOther = &c;
    }
    void OnTriggerExit(engine::Collider& c) override { Note("exit", c); }
    void OnCollisionEnter(const engine::Collision& c) override {
        lastCollision = c;
        Note("hit", *c.collider);
    }
    void OnCollisionStay(const engine::Collision& c) override {
        ++stays;
        // Unlike a trigger stay, this leaves lastOther as it was.
        lastCollision = c;
    }
    void OnCollisionExit(const engine::Collision& c) override {
        lastExit = c;
        Note("part", *c.collider);
    }

private:
    void Note(const char* what, engine::Collider& other) {
        lastOther = &other;
        // A cup entering a zone in frame 1 gives "1 Zone enter Cup" on the zone's recorder.
        if (out)
            out->push_back(std::to_string(engine::Time::frameCount()) + " " + gameObject().name() + " " + what + " " +
                           other.gameObject().name());
    }
};

// The size is in full edge lengths: 2 at z = 10 spans 9 to 11.
inline engine::GameObject* MakeBoxObject(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger,
                                         std::vector<std::string>* out = nullptr) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    // Without a list the object has no recorder at all, so GetComponent finds none.
    if (out) go->AddComponent<PhysicsRecorder>()->out = out;
    return go;
}

}  // namespace test
