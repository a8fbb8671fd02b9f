#pragma once
// Internal: the records PhysicsWorld keeps per collider, per pair and per queued event. Only
// the physics' own sources include this header.

#include "engine/physics/internal/AabbTree.h"
#include "engine/physics/internal/Shapes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace phys {

enum class PairKind : uint8_t { Trigger, Contact };
enum class EventType : uint8_t { TriggerEnter, TriggerStay, TriggerExit, ContactEnter, ContactStay, ContactExit };

constexpr uint32_t kNoPair = 0xFFFFFFFFu;

struct NearStill {
    Aabb bounds;
    uint32_t slot;
    // The index of the pair record with this still one when last found: checked before use,
    // since records move when others go, and spares a table probe while the overlap lasts.
    uint32_t pair = kNoPair;
};

// One registered collider, by slot.
struct ColliderEntry {
    Collider* collider = nullptr;  // null: a free slot
    Transform* transform = nullptr;
    const GameObject* object = nullptr;
    uint32_t serial = 0;  // the collider's registration
    Rigidbody* body = nullptr;
    uint64_t version = 0;    // transform version the shape was built from
    uint64_t movedStep = 0;  // last step whose pose or shape changed
    WorldShape shape;
    int32_t treeLeaf = AabbTree::kNull;
    uint32_t listIndex = 0;   // in the movers or the polled still list
    uint32_t quietSteps = 0;  // steps without a change, while a mover
    bool still = false;
    bool watched = false;  // still, and its transform tells us when it moves
    bool trigger = false;
    bool dirty = false;  // in the dirty list
    // Movers: the still colliders near a grown copy of the bounds, valid while no change of the
    // tree since epoch treeEpoch reached the grown box and the bounds stay inside it.
    Aabb nearBox;
    uint64_t treeEpoch = 0;
    std::vector<NearStill> nearStill;
    std::vector<uint32_t> pairs;  // indices of its pair records
    uint32_t pairedIndex = 0;     // in the list of colliders with pairs, while it has some
    // Its behaviours' stay wants (bit 0 triggers, bit 1 contacts), kept until the object's
    // component list changes or a stay delivery finds a default hook; and, asked once a step,
    // whether it is on its way out (no hook runs while pairs are found, so it does not change
    // meanwhile).
    bool wantsKnown = false;
    uint8_t wants = 0;
    uint64_t leavingStep = 0;
    bool leaving = false;
    // The step of its first pair search: until then it has no pair, so every pair found with it
    // in that step is new.
    uint64_t firstStep = 0;
    // How many of its pairs were found again in step `unchangedStep` with nothing to tell
    // (entered before, same kind, no stay wanted): when that is all of them, the event pass
    // skips it.
    uint64_t unchangedStep = 0;
    uint32_t unchanged = 0;
};

// A still collider whose transform another watcher holds: polled by version.
struct StillPoll {
    const Transform* transform;
    uint64_t version;
    uint32_t slot;
};

constexpr uint32_t kNoContact = 0xFFFFFFFFu;

// Two colliders that overlap (or did until this step). Small: a pile makes one per couple, so
// contact data is kept only for the step that found it.
struct PairRecord {
    uint32_t a, b;                  // slots, a < b
    uint32_t linkA, linkB;          // this record's place in the pair lists of a and b
    uint32_t found = 0;             // the step it was last found in, as PhysicsWorld::StepMark() gives it
    uint32_t contact = kNoContact;  // a solid pair found in this step: index of its contact
    PairKind kind = PairKind::Trigger;
    bool entered = false;
};
static_assert(sizeof(PairRecord) <= 28, "a pile makes one record per couple of colliders");

// A pair found overlapping in this step, before its record is found or made.
struct FoundPair {
    uint32_t a, b;  // slots, a < b
    PairKind kind;
    Manifold manifold;         // contacts
    uint32_t* hint = nullptr;  // where the record's index was last kept, if anywhere
};

// The contact of a solid pair as found in this step.
struct PairContact {
    Manifold manifold;                 // normal from b to a
    glm::vec3 relativeVelocity{0.0f};  // a's velocity minus b's
};

struct PhysicsEvent {
    Collider* a;
    Collider* b;
    uint32_t serialA, serialB;
    uint32_t contact;  // index into the event contacts for contact events
    EventType type;
    uint8_t sides;  // bit 0: deliver to a, bit 1: deliver to b
};

struct EventContact {
    Manifold manifold;
    glm::vec3 relativeVelocity;
    Rigidbody* bodyA;
    Rigidbody* bodyB;
};

// The collider, its object or an object above it has been asked to be destroyed.
bool DestroyAsked(const Collider& c);

}  // namespace phys
}  // namespace engine
