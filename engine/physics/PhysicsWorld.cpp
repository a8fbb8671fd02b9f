#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr uint64_t kEmptyKey = ~uint64_t(0);
constexpr uint32_t kNone = 0xFFFFFFFFu;
// Speeds into a surface below this come to rest instead of bouncing (no jitter at rest).
constexpr float kBounceThreshold = 1.0f;

uint64_t Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}

// The collider, its object or an object above it has been asked to be destroyed.
bool DestroyAsked(const Collider& c) {
    if (c.IsDestroyRequested()) return true;
    for (const GameObject* g = &c.gameObject(); g; g = g->parent())
        if (g->IsDestroyRequested()) return true;
    return false;
}

bool IsDynamic(const Rigidbody* b) {
    return b && b->IsDynamic();
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    m_tableKeys.assign(64, kEmptyKey);
    m_tableValues.assign(64, 0);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty: the world tears its scenes down before its systems.
    for (Entry& e : m_entries) {
        if (!e.collider) continue;
        if (e.watched) e.transform->Unwatch(this, uint32_t(&e - m_entries.data()));
        e.collider->m_run->slot = Collider::kNoSlot;
        e.collider->m_run->body = nullptr;
        e.collider->m_run->physics = nullptr;
    }
    for (Rigidbody* b : m_bodies) {
        b->m_run->index = Rigidbody::kNoIndex;
        b->m_run->physics = nullptr;
    }
}

void PhysicsWorld::Step(World&) {
    Simulate(Time::deltaTime());
}

void PhysicsWorld::Simulate(float dt) {
    ++m_step;
    Integrate(dt);
    Refresh();
    FindPairs();
    ResolveContacts();
    CollectEvents();
    Drain();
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
    Entry& e = m_entries[slot];
    e = Entry{};
    e.collider = &c;
    e.transform = &c.transform();
    e.object = &c.gameObject();
    e.body = FindBody(c);
    c.m_run->body = e.body;
    c.m_run->slot = slot;
    c.m_run->serial = m_nextSerial++;
    e.serial = c.m_run->serial;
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
    notify = notify && !m_shuttingDown;
    while (!e.partners.empty()) {
        const uint32_t partner = e.partners.back();
        const uint32_t index = FindPair(slot < partner ? Key(slot, partner) : Key(partner, slot));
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
    if (notify) Drain();
}

void PhysicsWorld::MarkDirty(Collider& c) {
    Entry& e = m_entries[c.m_run->slot];
    if (e.dirty) return;
    e.dirty = true;
    m_dirty.push_back(c.m_run->slot);
}

void PhysicsWorld::RegisterBody(Rigidbody& b) {
    b.m_run->index = uint32_t(m_bodies.size());
    m_bodies.push_back(&b);
    ReattachColliders(b);
}

void PhysicsWorld::UnregisterBody(Rigidbody& b) {
    const uint32_t i = b.m_run->index;
    m_bodies[i] = m_bodies.back();
    m_bodies[i]->m_run->index = i;
    m_bodies.pop_back();
    b.m_run->index = Rigidbody::kNoIndex;
    b.m_run->acceleration = glm::vec3(0.0f);
    ReattachColliders(b);
}

void PhysicsWorld::ReattachColliders(Rigidbody& body) {
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (!c->IsRegistered()) continue;
        Entry& e = m_entries[c->m_run->slot];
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
    e.shape = e.collider->ShapeIn(Collider::FrameOf(*e.transform));
    e.version = e.transform->version();
    e.trigger = e.collider->isTrigger();
}

void PhysicsWorld::TakeOffLists(uint32_t slot, bool transformAlive) {
    Entry& e = m_entries[slot];
    const uint32_t i = e.listIndex;
    if (e.still) {
        ++m_treeEpoch;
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
    ++m_treeEpoch;
    e.treeLeaf = m_tree.Insert(e.shape.bounds, slot);
    e.nearStill.clear();
    // Told by the transform when it moves; polled only when another watcher holds it (a second
    // collider on the same object, say).
    e.watched = e.transform->Watch(this, slot);
    if (!e.watched) {
        e.listIndex = uint32_t(m_still.size());
        m_still.push_back({e.transform, e.version, slot});
    }
}

void PhysicsWorld::OnTransformChanged(Transform&, uint32_t slot) {
    m_moved.emplace_back(slot, m_entries[slot].serial);
}

// --- step ---

void PhysicsWorld::Integrate(float dt) {
    if (dt <= 0.0f) return;
    for (Rigidbody* b : m_bodies) {
        if (b->m_isKinematic) {
            b->m_run->acceleration = glm::vec3(0.0f);
            continue;
        }
        const glm::vec3 a = b->m_run->acceleration + (b->m_useGravity ? m_gravity : glm::vec3(0.0f));
        b->m_run->acceleration = glm::vec3(0.0f);
        if (a == glm::vec3(0.0f) && b->m_velocity == glm::vec3(0.0f)) continue;  // at rest: stays quiet
        Transform& t = b->transform();
        // Exact for an acceleration that is constant over the step.
        t.SetPosition(t.position() + b->m_velocity * dt + a * (0.5f * dt * dt));
        b->m_velocity += a * dt;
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
        const StillPoll& s = m_still[i];
        if (s.transform->version() == s.version) continue;
        const uint32_t slot = s.slot;
        MakeMover(slot);
        Entry& e = m_entries[slot];
        RefreshShape(e);
        e.movedStep = m_step;
    }

    for (size_t i = m_movers.size(); i-- > 0;) {
        const uint32_t slot = m_movers[i];
        Entry& e = m_entries[slot];
        if (e.transform->version() != e.version) {
            RefreshShape(e);
            e.movedStep = m_step;
            e.quietSteps = 0;
            continue;
        }
        if (e.movedStep == m_step) continue;
        if (++e.quietSteps >= kStillAfterSteps && !IsDynamic(e.body)) MakeStill(slot);
    }
}

void PhysicsWorld::FindPairs() {
    const size_t n = m_movers.size();
    if (n == 0) return;

    // Sweep along the axis where the movers spread most; switch only for a clear gain, since
    // a switch costs a full sort.
    glm::vec3 sum(0.0f), sumSq(0.0f);
    for (uint32_t slot : m_movers) {
        const phys::Aabb& b = m_entries[slot].shape.bounds;
        const glm::vec3 c = (b.min + b.max) * 0.5f;
        sum += c;
        sumSq += c * c;
    }
    const glm::vec3 var = sumSq - sum * sum / float(n);
    int axis = m_axis;
    for (int k = 0; k < 3; ++k)
        if (var[k] > 1.5f * var[axis]) axis = k;
    m_axis = axis;

    // Insertion sort keeps last step's order cheap to repair; a shuffle falls back to a sort.
    m_moverKeys.resize(n);
    for (size_t i = 0; i < n; ++i) m_moverKeys[i] = m_entries[m_movers[i]].shape.bounds.min[axis];
    size_t budget = 8 * n + 64;
    bool sorted = true;
    for (size_t i = 1; i < n && sorted; ++i) {
        const float key = m_moverKeys[i];
        const uint32_t slot = m_movers[i];
        size_t j = i;
        while (j > 0 && m_moverKeys[j - 1] > key) {
            m_moverKeys[j] = m_moverKeys[j - 1];
            m_movers[j] = m_movers[j - 1];
            --j;
            if (--budget == 0) sorted = false;
        }
        m_moverKeys[j] = key;
        m_movers[j] = slot;
    }
    if (!sorted) {
        m_sortScratch.resize(n);
        for (size_t i = 0; i < n; ++i) m_sortScratch[i] = {m_moverKeys[i], m_movers[i]};
        std::sort(m_sortScratch.begin(), m_sortScratch.end());
        for (size_t i = 0; i < n; ++i) {
            m_moverKeys[i] = m_sortScratch[i].first;
            m_movers[i] = m_sortScratch[i].second;
        }
    }
    m_moverBounds.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Entry& e = m_entries[m_movers[i]];
        e.listIndex = uint32_t(i);
        m_moverBounds[i] = e.shape.bounds;
    }

    // Movers against movers.
    for (size_t i = 0; i < n; ++i) {
        const phys::Aabb& bi = m_moverBounds[i];
        const float end = bi.max[axis];
        for (size_t j = i + 1; j < n && m_moverKeys[j] <= end; ++j)
            if (bi.Overlaps(m_moverBounds[j])) TestPair(m_movers[i], m_movers[j]);
    }

    // Movers that moved against the still ones near them; the tree is asked again only when a
    // mover leaves its grown box or the tree changed.
    if (m_tree.LeafCount() == 0) return;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = m_movers[i];
        Entry& e = m_entries[slot];
        if (e.movedStep != m_step) continue;
        const phys::Aabb& box = m_moverBounds[i];
        if (e.treeEpoch != m_treeEpoch || !e.nearBox.Contains(box)) {
            e.nearBox = box.Grown(kNearMargin);
            e.treeEpoch = m_treeEpoch;
            e.nearStill.clear();
            m_tree.Query(e.nearBox, [&](uint32_t still, const phys::Aabb& b) { e.nearStill.push_back({b, still}); });
        }
        for (const NearStill& still : e.nearStill)
            if (still.bounds.Overlaps(box)) TestPair(slot, still.slot);
    }
}

void PhysicsWorld::TestPair(uint32_t a, uint32_t b) {
    if (m_entries[a].movedStep != m_step && m_entries[b].movedStep != m_step) return;  // nothing changed
    if (a > b) std::swap(a, b);
    const Entry& A = m_entries[a];
    const Entry& B = m_entries[b];
    if (A.object == B.object) return;
    PairKind kind = PairKind::Trigger;
    if (!A.trigger && !B.trigger) {
        if (!IsDynamic(A.body) && !IsDynamic(B.body)) return;
        if (A.body == B.body) return;  // parts of one body
        kind = PairKind::Contact;
    }
    phys::Manifold m;
    const bool hit = kind == PairKind::Trigger ? phys::Overlap(A.shape, B.shape) : phys::Contact(A.shape, B.shape, m);
    if (!hit) return;

    const uint64_t key = Key(a, b);
    uint32_t index = FindPair(key);
    if (index == kNone) {
        if (DestroyAsked(*A.collider) || DestroyAsked(*B.collider)) return;  // on its way out: no new overlaps
        index = AddPair(a, b);
        m_pairs[index].kind = kind;
    }
    Pair& p = m_pairs[index];
    if (p.kind != kind) {
        // A trigger became solid or the other way round: the old overlap ends, a new one begins.
        if (p.entered) QueueEvent(p.kind == PairKind::Trigger ? EventType::TriggerExit : EventType::ContactExit, 3, p);
        p.kind = kind;
        p.entered = false;
    }
    p.foundStep = m_step;
    if (kind == PairKind::Contact) {
        p.manifold = m;
        const glm::vec3 va = A.body ? A.body->velocity() : glm::vec3(0.0f);
        const glm::vec3 vb = B.body ? B.body->velocity() : glm::vec3(0.0f);
        p.relativeVelocity = va - vb;
    }
}

void PhysicsWorld::ResolveContacts() {
    for (const Pair& p : m_pairs) {
        if (p.kind != PairKind::Contact || p.foundStep != m_step) continue;
        const Entry& A = m_entries[p.a];
        const Entry& B = m_entries[p.b];
        Rigidbody* ra = IsDynamic(A.body) ? A.body : nullptr;
        Rigidbody* rb = IsDynamic(B.body) ? B.body : nullptr;
        const float invA = ra ? 1.0f / ra->m_mass : 0.0f;
        const float invB = rb ? 1.0f / rb->m_mass : 0.0f;
        const float invSum = invA + invB;
        if (invSum <= 0.0f) continue;
        // Fresh shapes: an earlier contact of this step may have moved a body already.
        phys::Manifold m;
        if (!phys::Contact(A.collider->worldShape(), B.collider->worldShape(), m)) continue;
        const glm::vec3 n = m.normal;
        if (ra) ra->transform().SetPosition(ra->transform().position() + n * (m.depth * invA / invSum));
        if (rb) rb->transform().SetPosition(rb->transform().position() - n * (m.depth * invB / invSum));

        const glm::vec3 va = ra ? ra->m_velocity : (A.body ? A.body->m_velocity : glm::vec3(0.0f));
        const glm::vec3 vb = rb ? rb->m_velocity : (B.body ? B.body->m_velocity : glm::vec3(0.0f));
        const glm::vec3 rel = va - vb;
        const float vn = glm::dot(rel, n);
        if (vn >= 0.0f) continue;  // already separating
        float bounce = std::max(ra ? ra->m_bounciness : 0.0f, rb ? rb->m_bounciness : 0.0f);
        if (-vn < kBounceThreshold) bounce = 0.0f;
        const float j = -(1.0f + bounce) * vn / invSum;
        // Coulomb friction against the sliding part, at most enough to stop it.
        const glm::vec3 vt = rel - n * vn;
        const float vtLen = glm::length(vt);
        float mu = 0.0f;
        if (ra && rb) {
            mu = 0.5f * (ra->m_friction + rb->m_friction);
        } else {
            mu = ra ? ra->m_friction : rb->m_friction;
        }
        glm::vec3 impulse = n * j;
        if (vtLen > 1e-6f) impulse -= vt * (std::min(vtLen / invSum, mu * j) / vtLen);
        if (ra) ra->m_velocity += impulse * invA;
        if (rb) rb->m_velocity -= impulse * invB;
    }
}

void PhysicsWorld::CollectEvents() {
    m_ended.clear();
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        Pair& p = m_pairs[i];
        const bool trigger = p.kind == PairKind::Trigger;
        if (p.foundStep == m_step) {
            if (!p.entered) {
                p.entered = true;
                QueueEvent(trigger ? EventType::TriggerEnter : EventType::ContactEnter, 3, p);
            } else {
                QueueEvent(trigger ? EventType::TriggerStay : EventType::ContactStay, 3, p);
            }
        } else if (m_entries[p.a].movedStep == m_step || m_entries[p.b].movedStep == m_step) {
            if (p.entered) QueueEvent(trigger ? EventType::TriggerExit : EventType::ContactExit, 3, p);
            m_ended.push_back(uint32_t(i));
        } else if (p.entered) {
            // Neither side moved: still overlapping, without a test.
            QueueEvent(trigger ? EventType::TriggerStay : EventType::ContactStay, 3, p);
        }
    }
    for (size_t k = m_ended.size(); k-- > 0;) RemovePair(m_ended[k]);
}

void PhysicsWorld::QueueEvent(EventType type, uint8_t sides, const Pair& p) {
    const Entry& A = m_entries[p.a];
    const Entry& B = m_entries[p.b];
    uint32_t contact = 0;
    if (p.kind == PairKind::Contact) {
        contact = uint32_t(m_eventContacts.size());
        m_eventContacts.push_back({p.manifold, p.relativeVelocity, A.body, B.body});
    }
    m_events.push_back({type, sides, A.collider, B.collider, A.serial, B.serial, contact});
}

void PhysicsWorld::Drain() {
    if (m_draining) return;  // the running drain picks the new events up
    struct Guard {
        PhysicsWorld& w;
        ~Guard() {
            w.m_events.clear();
            w.m_eventContacts.clear();
            w.m_draining = false;
        }
    } guard{*this};
    m_draining = true;
    // Index loop: hooks may queue more events (a switched-off object's exits).
    for (size_t i = 0; i < m_events.size(); ++i) {
        const Event e = m_events[i];
        Deliver(e);
    }
}

void PhysicsWorld::Deliver(const Event& e) {
    for (int side = 0; side < 2; ++side) {
        if (!(e.sides & (1 << side))) continue;
        Collider& self = side == 0 ? *e.a : *e.b;
        Collider& other = side == 0 ? *e.b : *e.a;
        // The receiving side must still take part, as the same registration.
        if (!self.IsRegistered() || self.m_run->serial != (side == 0 ? e.serialA : e.serialB)) continue;
        if (DestroyAsked(self)) continue;
        const std::vector<Behaviour*>& receivers = self.Receivers();
        if (receivers.empty()) continue;

        if (e.type >= EventType::ContactEnter) {
            DeliverContact(e, side, other, receivers);
            continue;
        }
        for (size_t i = 0; i < receivers.size(); ++i) {
            Behaviour* b = receivers[i];
            if (!b->IsActiveAndEnabled() || b->IsDestroyRequested()) continue;
            try {
                switch (e.type) {
                    case EventType::TriggerEnter:
                        b->OnTriggerEnter(other);
                        break;
                    case EventType::TriggerStay:
                        b->OnTriggerStay(other);
                        break;
                    default:
                        b->OnTriggerExit(other);
                        break;
                }
            } catch (...) {
                ReportHookException(*b, e.type == EventType::TriggerEnter  ? "OnTriggerEnter"
                                        : e.type == EventType::TriggerStay ? "OnTriggerStay"
                                                                           : "OnTriggerExit");
            }
        }
    }
}

void PhysicsWorld::DeliverContact(const Event& e, int side, Collider& other, const std::vector<Behaviour*>& receivers) {
    const EventContact& c = m_eventContacts[e.contact];
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = side == 0 ? c.bodyB : c.bodyA;
    collision.normal = side == 0 ? c.manifold.normal : -c.manifold.normal;
    collision.relativeVelocity = side == 0 ? c.relativeVelocity : -c.relativeVelocity;
    collision.depth = c.manifold.depth;
    collision.points = c.manifold.points;
    collision.pointCount = c.manifold.pointCount;
    for (size_t i = 0; i < receivers.size(); ++i) {
        Behaviour* b = receivers[i];
        if (!b->IsActiveAndEnabled() || b->IsDestroyRequested()) continue;
        try {
            switch (e.type) {
                case EventType::ContactEnter:
                    b->OnCollisionEnter(collision);
                    break;
                case EventType::ContactStay:
                    b->OnCollisionStay(collision);
                    break;
                default:
                    b->OnCollisionExit(collision);
                    break;
            }
        } catch (...) {
            ReportHookException(*b, e.type == EventType::ContactEnter  ? "OnCollisionEnter"
                                    : e.type == EventType::ContactStay ? "OnCollisionStay"
                                                                       : "OnCollisionExit");
        }
    }
}

// --- pair table ---

uint32_t PhysicsWorld::FindPair(uint64_t key) const {
    const size_t mask = m_tableKeys.size() - 1;
    for (size_t h = Hash(key) & mask;; h = (h + 1) & mask) {
        if (m_tableKeys[h] == key) return m_tableValues[h];
        if (m_tableKeys[h] == kEmptyKey) return kNone;
    }
}

uint32_t PhysicsWorld::AddPair(uint32_t a, uint32_t b) {
    if ((m_pairs.size() + 1) * 2 > m_tableKeys.size()) GrowTable();
    const uint32_t index = uint32_t(m_pairs.size());
    Pair p;
    p.a = a;
    p.b = b;
    m_pairs.push_back(p);
    const uint64_t key = Key(a, b);
    const size_t mask = m_tableKeys.size() - 1;
    size_t h = Hash(key) & mask;
    while (m_tableKeys[h] != kEmptyKey) h = (h + 1) & mask;
    m_tableKeys[h] = key;
    m_tableValues[h] = index;
    m_entries[a].partners.push_back(b);
    m_entries[b].partners.push_back(a);
    return index;
}

void PhysicsWorld::RemovePair(uint32_t index) {
    const size_t mask = m_tableKeys.size() - 1;
    auto slotOf = [&](uint64_t key) {
        size_t h = Hash(key) & mask;
        while (m_tableKeys[h] != key) h = (h + 1) & mask;
        return h;
    };
    const Pair& p = m_pairs[index];
    auto unlink = [](std::vector<uint32_t>& list, uint32_t slot) {
        auto it = std::find(list.begin(), list.end(), slot);
        *it = list.back();
        list.pop_back();
    };
    unlink(m_entries[p.a].partners, p.b);
    unlink(m_entries[p.b].partners, p.a);
    // Backward-shift deletion keeps every probe chain whole without tombstones.
    size_t hole = slotOf(Key(p.a, p.b));
    m_tableKeys[hole] = kEmptyKey;
    for (size_t j = (hole + 1) & mask; m_tableKeys[j] != kEmptyKey; j = (j + 1) & mask) {
        const size_t ideal = Hash(m_tableKeys[j]) & mask;
        // Move j into the hole unless its ideal place lies cyclically in (hole, j].
        const bool stays = hole <= j ? (ideal > hole && ideal <= j) : (ideal > hole || ideal <= j);
        if (stays) continue;
        m_tableKeys[hole] = m_tableKeys[j];
        m_tableValues[hole] = m_tableValues[j];
        m_tableKeys[j] = kEmptyKey;
        hole = j;
    }
    const uint32_t last = uint32_t(m_pairs.size() - 1);
    if (index != last) {
        m_pairs[index] = m_pairs[last];
        m_tableValues[slotOf(Key(m_pairs[index].a, m_pairs[index].b))] = index;
    }
    m_pairs.pop_back();
}

void PhysicsWorld::GrowTable() {
    const size_t size = m_tableKeys.size() * 2;
    m_tableKeys.assign(size, kEmptyKey);
    m_tableValues.assign(size, 0);
    const size_t mask = size - 1;
    for (uint32_t i = 0; i < m_pairs.size(); ++i) {
        const uint64_t key = Key(m_pairs[i].a, m_pairs[i].b);
        size_t h = Hash(key) & mask;
        while (m_tableKeys[h] != kEmptyKey) h = (h + 1) & mask;
        m_tableKeys[h] = key;
        m_tableValues[h] = i;
    }
}

}  // namespace engine
