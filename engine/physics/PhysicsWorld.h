#pragma once
// PhysicsWorld: the world system that steps the physics in the frame's physics phase (made by
// World::GetSystem<PhysicsWorld>() when the first collider or body wakes). One step, with the
// frame's scaled time:
//   1. dynamic bodies integrate (gravity, forces, velocity; exact for constant acceleration);
//   2. colliders whose transform version or shape changed are refreshed. Colliders that have
//      not moved for a few steps stand in a bounding-volume tree and cost nothing a step: their
//      transform tells us when it moves (Transform::Watch; a second collider on one object,
//      whose transform is watched already, is polled by version instead); the others are movers;
//   3. pairs: movers against each other (sort and sweep along the axis where they spread
//      most) and against the still tree (each mover keeps the still colliders near a grown
//      copy of its bounds and asks the tree again only when it leaves that box or a still one
//      comes or goes inside it); pairs between two colliders that did not move keep their
//      state without a test;
//   4. solid contacts of dynamic bodies are resolved: pushed out along the normal, the speed
//      into the surface removed (a share comes back as bounce above 1 m/s), Coulomb friction
//      on the sliding part. Bodies translate only;
//   5. enter, stay and exit are delivered to the behaviours of both objects.
// The hot path allocates nothing per collider: all lists keep their capacity, but for the lists
// of one step grown past kKeptStepList (a pile met once). A pair holds its record (28
// bytes), its place in the pair table (16 to 24) and in its colliders' lists (8 to 12); a solid
// pair's contact is kept only for the step that found it.

#include "engine/core/SwapList.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/internal/AabbTree.h"
#include "engine/physics/internal/ChunkedList.h"
#include "engine/physics/internal/PairTable.h"
#include "engine/physics/internal/Shapes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

namespace phys {
enum class PairKind : uint8_t;
enum class EventType : uint8_t;
struct ColliderEntry;
struct PairRecord;
struct PairContact;
struct FoundPair;
struct PhysicsEvent;
struct EventContact;
struct StillPoll;
}  // namespace phys

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsWorld final : public WorldSystem, private TransformWatcher {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    SystemSlot Slot() const override { return SystemSlot::Physics; }
    void Step(World& world) override;
    // The world is going away: colliders leave quietly from now on, no Exit is delivered.
    void OnWorldShutdown() override { m_shuttingDown = true; }
    // The stay wants of the object's colliders are asked anew.
    void OnComponentsChanged(GameObject& go) override;
    // One step of `dt` seconds (Step uses the frame's scaled time).
    void Simulate(float dt);

    const glm::vec3& gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& g);

    // Counts, for tests and benchmarks.
    size_t ColliderCount() const;
    size_t StillCount() const { return m_tree.LeafCount(); }
    size_t MoverCount() const { return m_movers.size(); }
    size_t PairCount() const;
    size_t BodyCount() const { return m_bodies.size() + m_resting.size(); }
    size_t RestingBodyCount() const { return m_resting.size(); }

    // Steps without a change after which a mover joins the still tree.
    static constexpr uint32_t kStillAfterSteps = 8;
    // How far, in world units, a mover's bounds are grown for its list of nearby still ones.
    static constexpr float kNearMargin = 2.0f;

private:
    friend class Collider;
    friend class Rigidbody;

    using Entry = phys::ColliderEntry;
    using Pair = phys::PairRecord;
    using Event = phys::PhysicsEvent;
    using PairKind = phys::PairKind;
    using EventType = phys::EventType;

    // --- called by components ---
    void Register(Collider& c);
    // notify: the other sides of its overlaps get their Exit (false when freed without teardown).
    void Unregister(Collider& c, bool notify = true);
    void MarkDirty(Collider& c);
    void RegisterBody(Rigidbody& b);
    void UnregisterBody(Rigidbody& b);
    void WakeBody(Rigidbody& b);

    // --- step ---
    void Integrate(float dt);
    void Refresh();
    void FindPairs();
    // hint: where the index of their record was kept (see phys::NearStill), or null.
    void TestPair(uint32_t a, uint32_t b, uint32_t* hint = nullptr);
    void RecordPair(const phys::FoundPair& found);
    void RecordFound();                                                  // the found pairs still waiting
    bool HintHolds(const uint32_t* hint, uint32_t a, uint32_t b) const;  // the hint names the record of (a, b)
    void ResolveContacts();
    void CollectEvents();
    void Drain();
    void Deliver(const Event& e);
    void DeliverContact(const Event& e, int side, Collider& other, const std::vector<Behaviour*>& receivers);

    // --- lists ---
    void MakeMover(uint32_t slot);
    void MakeStill(uint32_t slot);
    void NoteTreeChange(const phys::Aabb& leafBox);  // counts the change in the epoch and the log
    bool NearListHolds(Entry& e);  // no change of the tree since its list was made reached its grown box
    // transformAlive: false when the collider is freed without teardown (its transform may be gone).
    void TakeOffLists(uint32_t slot, bool transformAlive = true);
    void OnTransformChanged(Transform& transform, uint32_t slot) override;
    void RefreshShape(Entry& e);
    void RefreshShape(Entry& e, uint64_t version);  // version: the transform's, read already
    void ReattachColliders(Rigidbody& body);
    Rigidbody* FindBody(const Collider& c) const;
    void QueueEvent(EventType type, uint8_t sides, const Pair& p);
    void QueueStay(const Pair& p);
    uint8_t StayWants(Entry& e);  // bit 0: trigger stays, bit 1: contact stays
    // After a stay delivery: the collider takes its wants anew, and so does its entry.
    void RefreshStayWants(Collider& c);
    bool Leaving(Entry& e);  // destruction asked for it or above it
    void MarkFound(Pair& p);
    void CountUnchanged(Entry& e);

    // --- pair records: m_pairTable maps (a, b) to the index in m_pairs ---
    uint32_t AddPair(uint32_t a, uint32_t b);
    void RemovePair(uint32_t index);
    // The contact of a solid pair found in this step.
    void SetContact(uint32_t index, const phys::Manifold& manifold);
    // The step's mark in the pair records: its low 32 bits (the records are marked anew when
    // they wrap, so an old mark never reads as this step).
    uint32_t StepMark() const { return uint32_t(m_step); }
    bool FoundThisStep(const phys::PairRecord& p) const;
    // The velocity of `a`'s body relative to `b`'s (a static collider stands still).
    static glm::vec3 RelativeVelocity(const Entry& a, const Entry& b);
    // Big lists that only one step needed give their memory back.
    void TrimStepLists();
    void CollectPairEvents(uint32_t index);
    // Takes the record at `link` of the pair list of `slot` out of that list.
    void UnlinkPair(uint32_t slot, uint32_t link);
    // Forgets every pair at once, without a word (the world is going away).
    void DropAllPairs();

    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    uint64_t m_step = 0;
    uint32_t m_nextSerial = 1;

    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_freeSlots;
    std::vector<uint32_t> m_movers;  // kept sorted along m_axis from step to step
    std::vector<float> m_moverKeys;
    std::vector<phys::Aabb> m_moverBounds;  // in sorted order, for the sweep
    std::vector<std::pair<float, uint32_t>> m_sortScratch;
    std::vector<phys::StillPoll> m_still;
    std::vector<std::pair<uint32_t, uint32_t>> m_moved;  // (slot, serial) of watched still ones told
    std::vector<uint32_t> m_dirty;
    phys::AabbTree m_tree;
    uint64_t m_treeEpoch = 1;  // grows with every change of the tree
    // The box of each leaf that came or went, in order, since epoch m_treeLogStart: a mover's
    // near list still holds after changes whose boxes all miss its grown box (a query of the
    // tree would find the same leaves). Emptied when full; older lists are asked again.
    static constexpr size_t kTreeLogSize = 64;
    std::vector<phys::Aabb> m_treeLog;
    uint64_t m_treeLogStart = 1;
    int m_axis = 0;

    // Bodies the step moves, and those at rest (see Rigidbody); each knows its index in its list.
    static size_t& BodySlot(Rigidbody& b);
    SwapList<Rigidbody, &PhysicsWorld::BodySlot> m_bodies;
    SwapList<Rigidbody, &PhysicsWorld::BodySlot> m_resting;

    // Pairs found and not yet recorded: a short queue, so the pair table is read ahead.
    static constexpr size_t kFoundAhead = 16;
    std::vector<phys::FoundPair> m_found;
    size_t m_foundHead = 0;

    // Pairs made in this step with a collider new to the search: the table learns them at the
    // end of the search, all at once.
    std::vector<phys::PairTable::NewKey> m_newKeys;
    std::vector<phys::PairTable::NewKey> m_newKeysScratch;

    phys::ChunkedList<Pair> m_pairs;
    std::vector<phys::PairContact> m_contacts;  // of the solid pairs found in this step
    phys::PairTable m_pairTable;
    std::vector<uint32_t> m_paired;  // slots of the colliders with at least one pair
    std::vector<uint32_t> m_visit;   // pair indices CollectEvents looks at
    std::vector<uint32_t> m_ended;   // pair indices to remove after CollectEvents

    std::vector<Event> m_events;
    std::vector<phys::EventContact> m_eventContacts;
    // A list of one step longer than this gives its memory back after the step: a pile met once
    // does not hold it for ever, and common scenes keep their capacity.
    static constexpr size_t kKeptStepList = size_t(1) << 14;
    bool m_draining = false;
    bool m_shuttingDown = false;
};

}  // namespace engine
