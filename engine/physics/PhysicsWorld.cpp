/*
 * Runs the physics step and keeps the lists it works from. Colliders live in reusable slots, and a
 * slot in use is either a mover or still; still ones sit in the tree and return to the movers when
 * their transform changes or they are marked dirty. Bodies are likewise either active or resting.
 * Simulate moves the active bodies, refreshes the shapes, finds pairs, resolves contacts, then
 * collects and delivers events, and the later stages rely on the step marks set by the earlier
 * ones.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsInternal.h"

namespace engine {
namespace {

bool IsDynamic(const Rigidbody* b) {
    return b && b->IsDynamic();
}

}  // namespace

namespace phys {

// A request on a parent counts too, so the whole chain up to the root is walked.
bool DestroyAsked(const Collider& c) {
    if (c.IsDestroyRequested()) return true;
    for (const GameObject* g = &c.gameObject(); g; g = g->parent())
        if (g->IsDestroyRequested()) return true;
    return false;
}

}  // namespace phys

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    // Normally empty: the world tears its scenes down before its systems.
    for (Entry& e : m_entries) {
        if (!e.collider) continue;
        // The watch was made under the slot number, which here is the entry's offset in m_entries.
        if (e.watched) e.transform->Unwatch(this, uint32_t(&e - m_entries.data()));
        e.collider->m_run->slot = Collider::kNoSlot;
        e.collider->m_run->body = nullptr;
        e.collider->m_run->physics = nullptr;
    }
    for (const auto* list : {&m_bodies, &m_resting})
        for (Rigidbody* b : list->items()) {
            b->m_run->index = Rigidbody::kNoIndex;
            b->m_run->resting = false;
            b->m_run->physics = nullptr;
        }
}

size_t PhysicsWorld::ColliderCount() const {
    return m_entries.size() - m_freeSlots.size();
}

size_t PhysicsWorld::PairCount() const {
    return m_pairs.size();
}

void PhysicsWorld::Step(World&) {
    Simulate(Time::deltaTime());
}

void PhysicsWorld::Simulate(float dt) {
    // Raised before anything else: movedStep, firstStep and the found marks are all compared with
    // this step's number.
    ++m_step;
    if (StepMark() == 0)
        m_pairs.ForEach([](Pair& p) { p.found = ~0u; });  // the marks wrapped: none was found in this step
    // Pairs hold indices into m_contacts, read only when the pair was found this step, so old
    // indices do no harm.
    m_contacts.clear();
    Integrate(dt);
    Refresh();
    FindPairs();
    ResolveContacts();
    CollectEvents();
    Drain();
    TrimStepLists();
}

bool PhysicsWorld::FoundThisStep(const Pair& p) const {
    return p.found == StepMark();
}

glm::vec3 PhysicsWorld::RelativeVelocity(const Entry& a, const Entry& b) {
    return (a.body ? a.body->velocity() : glm::vec3(0.0f)) - (b.body ? b.body->velocity() : glm::vec3(0.0f));
}

void PhysicsWorld::TrimStepLists() {
    auto trim = [](auto& list) {
        // Swapping with an empty list gives the memory back, which clear() would not. Lists at or
        // below the limit keep theirs for the next step.
        if (list.capacity() > kKeptStepList) std::decay_t<decltype(list)>().swap(list);
    };
    trim(m_contacts);
    trim(m_events);
    trim(m_eventContacts);
    trim(m_newKeys);
    trim(m_newKeysScratch);
    trim(m_visit);
    trim(m_ended);
}

// --- registration ---

void PhysicsWorld::Register(Collider& c) {
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = uint32_t(m_entries.size());
        m_entries.emplace_back();
    }
    // Taken only now, since emplace_back may have moved the entries.
    Entry& e = m_entries[slot];
    e = Entry{};
    e.collider = &c;
    e.transform = &c.transform();
    e.object = &c.gameObject();
    e.body = FindBody(c);
    c.m_run->body = e.body;
    c.m_run->slot = slot;
    // Slots are reused, serials tell registrations apart: a queued event or move notice for an
    // earlier holder of the slot no longer matches.
    c.m_run->serial = m_nextSerial++;
    e.serial = c.m_run->serial;
    // The next Simulate raises m_step to this value: registered after step 41, the collider is new
    // in step 42. RecordPair then adds its pairs without probing the table.
    e.firstStep = m_step + 1;
    RefreshShape(e);
    e.still = false;
    e.listIndex = uint32_t(m_movers.size());
    m_movers.push_back(slot);
    // New colliders are tested against everything in the next step.
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
    const uint32_t slot = c.m_run->slot;
    Entry& e = m_entries[slot];
    const bool transformAlive = notify;  // false only when freed without teardown
    if (m_shuttingDown) DropAllPairs();  // nobody is told any more: every pair goes at once
    notify = notify && !m_shuttingDown;
    // RemovePair also takes the record out of e.pairs, so the loop ends. The event is queued
    // first, while the record p refers to still exists.
    while (!e.pairs.empty()) {
        const uint32_t index = e.pairs.back();
        const Pair& p = m_pairs[index];
        if (notify && p.entered) {
            // Only the side that stays is told.
            const uint8_t other = p.a == slot ? 2 : 1;
            QueueEvent(p.kind == PairKind::Trigger ? EventType::TriggerExit : EventType::ContactExit, other, p);
        }
        RemovePair(index);
    }
    TakeOffLists(slot, transformAlive);
    e = Entry{};
    m_freeSlots.push_back(slot);
    c.m_run->slot = Collider::kNoSlot;
    c.m_run->body = nullptr;
    // Last, because hooks may register colliders and move the entries, so e must not be used after
    // this. Inside a running drain it returns at once and that drain delivers the exits.
    if (notify) Drain();
}

void PhysicsWorld::DropAllPairs() {
    if (m_pairs.empty()) return;
    // m_paired names the slots whose pair lists are not empty, so the other entries need no visit.
    for (uint32_t slot : m_paired) m_entries[slot].pairs.clear();
    m_paired.clear();
    m_pairs.clear();
    m_pairTable.Clear();
    m_contacts.clear();
}

void PhysicsWorld::MarkDirty(Collider& c) {
    Entry& e = m_entries[c.m_run->slot];
    // The flag keeps a collider changed several times between steps from being listed again.
    if (e.dirty) return;
    e.dirty = true;
    m_dirty.push_back(c.m_run->slot);
}

void PhysicsWorld::RegisterBody(Rigidbody& b) {
    b.m_run->transform = &b.transform();
    b.m_run->resting = false;
    m_bodies.Add(b);
    // After Add, since FindBody accepts only bodies that have a list index.
    ReattachColliders(b);
}

void PhysicsWorld::UnregisterBody(Rigidbody& b) {
    (b.m_run->resting ? m_resting : m_bodies).Remove(b);
    b.m_run->resting = false;
    b.m_run->acceleration = glm::vec3(0.0f);
    // After Remove, so FindBody passes this body over and the colliders go to the next one up, or
    // to none.
    ReattachColliders(b);
}

void PhysicsWorld::WakeBody(Rigidbody& b) {
    if (!b.m_run->resting) return;
    // Off one list before joining the other: both keep the body's place in the same index field.
    m_resting.Remove(b);
    b.m_run->resting = false;
    m_bodies.Add(b);
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (g == m_gravity) return;
    // Waking takes the body off m_resting, so the loop ends. Those that still have nothing to move
    // them, kinematic ones included, rest again in the next Integrate.
    m_gravity = g;
    while (m_resting.size() > 0) WakeBody(*m_resting.items().back());  // gravity may move them now
}

size_t& PhysicsWorld::BodySlot(Rigidbody& b) {
    static_assert(Rigidbody::kNoIndex == decltype(m_bodies)::kNoSlot,
                  "a body off both lists has the lists' empty slot");
    return b.m_run->index;
}

void PhysicsWorld::ReattachColliders(Rigidbody& body) {
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (!c->IsRegistered()) continue;
        Entry& e = m_entries[c->m_run->slot];
        // Looked up per collider, as a body nearer to it in the hierarchy goes before this one.
        e.body = FindBody(*c);
        c->m_run->body = e.body;
        MarkDirty(*c);
    }
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent())
        if (Rigidbody* b = g->GetComponent<Rigidbody>(); b && b->m_run->index != Rigidbody::kNoIndex) return b;
    return nullptr;
}

// --- lists ---

void PhysicsWorld::RefreshShape(Entry& e) {
    RefreshShape(e, e.transform->version());
}

void PhysicsWorld::RefreshShape(Entry& e, uint64_t version) {
    e.shape = e.collider->ShapeIn(Collider::FrameOf(*e.transform));
    e.version = version;
    e.trigger = e.collider->IsTrigger();
}

// Removes by moving the last element into the gap and correcting its listIndex: taking 7 out of
// movers 4, 7, 9 leaves 4, 9, with entry 9 now at index 1. The caller sets e.still afterwards, as
// it decides here which list is meant.
void PhysicsWorld::TakeOffLists(uint32_t slot, bool transformAlive) {
    Entry& e = m_entries[slot];
    const uint32_t i = e.listIndex;
    if (e.still) {
        // The box is read before the leaf goes; near lists that overlap it must be asked anew.
        NoteTreeChange(m_tree.LeafBox(e.treeLeaf));
        m_tree.Remove(e.treeLeaf);
        e.treeLeaf = phys::AabbTree::kNull;
        if (e.watched) {
            if (transformAlive) e.transform->Unwatch(this, slot);
            e.watched = false;
        } else {
            m_still[i] = m_still.back();
            m_entries[m_still[i].slot].listIndex = i;
            m_still.pop_back();
        }
    } else {
        m_movers[i] = m_movers.back();
        m_entries[m_movers[i]].listIndex = i;
        m_movers.pop_back();
    }
}

void PhysicsWorld::MakeMover(uint32_t slot) {
    Entry& e = m_entries[slot];
    if (!e.still) return;
    TakeOffLists(slot);
    e.still = false;
    e.quietSteps = 0;
    e.listIndex = uint32_t(m_movers.size());
    m_movers.push_back(slot);
}

void PhysicsWorld::MakeStill(uint32_t slot) {
    Entry& e = m_entries[slot];
    if (e.still) return;
    TakeOffLists(slot);
    e.still = true;
    NoteTreeChange(e.shape.bounds);
    e.treeLeaf = m_tree.Insert(e.shape.bounds, slot);
    e.nearStill.clear();
    e.treeEpoch = 0;  // asks the tree anew once it moves again
    // Told by the transform when it moves; polled only when another watcher holds it (a second
    // collider on the same object, say).
    e.watched = e.transform->Watch(this, slot);
    if (!e.watched) {
        e.listIndex = uint32_t(m_still.size());
        m_still.push_back({e.transform, e.version, slot});
    }
}

// Log element k is the change made at epoch m_treeLogStart + k. A full log starts over at the
// current epoch, which makes near lists from before it unprovable.
void PhysicsWorld::NoteTreeChange(const phys::Aabb& leafBox) {
    if (m_treeLog.size() == kTreeLogSize) {
        m_treeLog.clear();
        m_treeLogStart = m_treeEpoch;
    }
    m_treeLog.push_back(leafBox);
    ++m_treeEpoch;
}

// Tests only the changes since the list was read: with a log starting at 100, a list from 103 and
// the tree at 106, elements 3, 4 and 5 are compared with the grown box.
bool PhysicsWorld::NearListHolds(Entry& e) {
    if (e.treeEpoch == m_treeEpoch) return true;
    if (e.treeEpoch < m_treeLogStart) return false;
    for (size_t k = size_t(e.treeEpoch - m_treeLogStart); k < m_treeLog.size(); ++k)
        if (m_treeLog[k].Overlaps(e.nearBox)) return false;
    // Those changes missed the box, so they need not be tested again.
    e.treeEpoch = m_treeEpoch;
    return true;
}

// Only noted here; Refresh changes the lists, so a move made while a step walks them does not
// disturb it.
void PhysicsWorld::OnTransformChanged(Transform&, uint32_t slot) {
    m_moved.emplace_back(slot, m_entries[slot].serial);
}

// --- step ---

// --- step: integrate, refresh ---

void PhysicsWorld::Integrate(float dt) {
    // The gathered acceleration is kept for the next step that has a length.
    if (dt <= 0.0f) return;
    // Descending: a body that comes to rest leaves its place to the last one, looked at already.
    for (size_t i = m_bodies.size(); i-- > 0;) {
        Rigidbody* b = m_bodies[i];
        if (b->m_isKinematic || (b->m_run->acceleration == glm::vec3(0.0f) && b->m_velocity == glm::vec3(0.0f) &&
                                 (!b->m_useGravity || m_gravity == glm::vec3(0.0f)))) {
            // Moved only by its transform, or nothing moves it: it rests until woken.
            b->m_run->acceleration = glm::vec3(0.0f);
            m_bodies.Remove(*b);
            b->m_run->resting = true;
            m_resting.Add(*b);
            continue;
        }
        const glm::vec3 a = b->m_run->acceleration + (b->m_useGravity ? m_gravity : glm::vec3(0.0f));
        // Acceleration counts for one step only.
        b->m_run->acceleration = glm::vec3(0.0f);
        Transform& t = *b->m_run->transform;
        // Exact for an acceleration that is constant over the step. A root's local position is
        // its world position: no world matrix is built for it.
        if (t.parent())
            t.SetPosition(t.position() + b->m_velocity * dt + a * (0.5f * dt * dt));
        else
            t.SetLocalPosition(t.localPosition() + b->m_velocity * dt + a * (0.5f * dt * dt));
        // After the position, which uses the velocity at the start of the step: from rest, with a
        // = -10 and dt = 0.1, the body moves -0.05 and ends at speed -1.
        b->m_velocity += a * dt;
        // The factor stays between 0 and 1 however long the step, so drag slows a body but cannot
        // reverse it: drag 2 over 0.5 s halves the speed.
        if (b->m_drag > 0.0f) b->m_velocity *= 1.0f / (1.0f + b->m_drag * dt);
    }
}

void PhysicsWorld::Refresh() {
    for (uint32_t slot : m_dirty) {
        Entry& e = m_entries[slot];
        if (!e.collider || !e.dirty) continue;  // left since, or listed twice
        e.dirty = false;
        MakeMover(slot);
        RefreshShape(e);
        // Set even if the transform stood still: a new body or trigger flag also needs the pairs
        // tested again, and TestPair skips pairs with no moved side.
        e.movedStep = m_step;
        e.quietSteps = 0;
    }
    m_dirty.clear();

    // Still colliders whose transform told us it changed become movers.
    for (const auto& [slot, serial] : m_moved) {
        Entry& e = m_entries[slot];
        if (!e.collider || e.serial != serial || !e.still) continue;  // gone since, or moved already
        MakeMover(slot);
        RefreshShape(e);
        e.movedStep = m_step;
    }
    m_moved.clear();
    // And the polled ones. Descending: a removal moves the last element, which has been looked
    // at, into the current place.
    for (size_t i = m_still.size(); i-- > 0;) {
        const phys::StillPoll& s = m_still[i];
        if (s.transform->version() == s.version) continue;
        // Copied first, since MakeMover overwrites or removes the element s refers to.
        const uint32_t slot = s.slot;
        MakeMover(slot);
        Entry& e = m_entries[slot];
        RefreshShape(e);
        e.movedStep = m_step;
    }

    // Descending for the same reason: MakeStill fills the gap with the last mover, already looked
    // at.
    for (size_t i = m_movers.size(); i-- > 0;) {
        const uint32_t slot = m_movers[i];
        Entry& e = m_entries[slot];
        if (const uint64_t version = e.transform->version(); version != e.version) {
            RefreshShape(e, version);
            e.movedStep = m_step;
            e.quietSteps = 0;
            continue;
        }
        // Refreshed above in this step, so it does not count as quiet.
        if (e.movedStep == m_step) continue;
        // Colliders of dynamic bodies stay movers however long they are quiet; those of kinematic
        // bodies may become still.
        if (++e.quietSteps >= kStillAfterSteps && !IsDynamic(e.body)) MakeStill(slot);
    }
}

}  // namespace engine
