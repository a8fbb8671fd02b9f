// Events: enter, stay and exit found from the pair records, queued, and delivered to the
// behaviours of both objects.

#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsInternal.h"

#include <algorithm>

namespace engine {

// Only pairs with a side that moved this step or takes stay calls can have events: the others
// still overlap and nobody is told. A collider whose pairs were all found again unchanged has
// none either. Those pairs are found through the pair lists of their colliders and looked at in
// record order, so the events come in the same order as from a scan of every record; when they
// are a good share of all records, every record is scanned instead.
void PhysicsWorld::CollectEvents() {
    m_ended.clear();
    m_visit.clear();
    const size_t scanAbove = m_pairs.size() / 4;
    bool scanAll = false;
    for (uint32_t slot : m_paired) {
        Entry& e = m_entries[slot];
        // A trigger's pairs are all trigger pairs (a change of kind comes with a move).
        if (e.movedStep != m_step && (StayWants(e) & (e.trigger ? 1 : 3)) == 0) continue;
        // Moved, but every pair was found again with nothing to tell (each pair is found once a
        // step, so the count cannot pass the list).
        if (e.unchangedStep == m_step && e.unchanged == e.pairs.size()) continue;
        if (m_visit.size() + e.pairs.size() > scanAbove) {
            scanAll = true;
            break;
        }
        m_visit.insert(m_visit.end(), e.pairs.begin(), e.pairs.end());
    }
    if (scanAll) {
        for (size_t i = 0; i < m_pairs.size(); ++i) CollectPairEvents(uint32_t(i));
    } else {
        std::sort(m_visit.begin(), m_visit.end());
        m_visit.erase(std::unique(m_visit.begin(), m_visit.end()), m_visit.end());
        for (uint32_t i : m_visit) CollectPairEvents(i);
    }
    for (size_t k = m_ended.size(); k-- > 0;) RemovePair(m_ended[k]);
}

void PhysicsWorld::CollectPairEvents(uint32_t index) {
    Pair& p = m_pairs[index];
    const bool trigger = p.kind == PairKind::Trigger;
    if (FoundThisStep(p)) {
        if (!p.entered) {
            p.entered = true;
            QueueEvent(trigger ? EventType::TriggerEnter : EventType::ContactEnter, 3, p);
        } else {
            QueueStay(p);
        }
    } else if (m_entries[p.a].movedStep == m_step || m_entries[p.b].movedStep == m_step) {
        if (p.entered) QueueEvent(trigger ? EventType::TriggerExit : EventType::ContactExit, 3, p);
        m_ended.push_back(index);
    } else if (p.entered) {
        // Neither side moved: still overlapping, without a test.
        QueueStay(p);
    }
}

// Stays go only to the sides with a behaviour that takes them: most have none, and a pile of
// overlapping colliders would otherwise call every empty hook of both objects every step.
void PhysicsWorld::QueueStay(const Pair& p) {
    const bool trigger = p.kind == PairKind::Trigger;
    const uint8_t kind = trigger ? 1 : 2;
    const uint8_t sides =
        uint8_t(((StayWants(m_entries[p.a]) & kind) ? 1 : 0) | ((StayWants(m_entries[p.b]) & kind) ? 2 : 0));
    if (sides) QueueEvent(trigger ? EventType::TriggerStay : EventType::ContactStay, sides, p);
}

uint8_t PhysicsWorld::StayWants(Entry& e) {
    if (!e.wantsKnown) {
        e.wantsKnown = true;
        e.wants = uint8_t((e.collider->WantsStay(true) ? 1 : 0) | (e.collider->WantsStay(false) ? 2 : 0));
    }
    return e.wants;
}

// A contact event carries the contact found in this step; a stay of a pair that was not tested
// (neither side moved) the same contact found anew; an exit none (no points, no depth), with the
// velocities as the bodies part.
void PhysicsWorld::QueueEvent(EventType type, uint8_t sides, const Pair& p) {
    const Entry& A = m_entries[p.a];
    const Entry& B = m_entries[p.b];
    uint32_t contact = 0;
    if (p.kind == PairKind::Contact) {
        contact = uint32_t(m_eventContacts.size());
        phys::EventContact& c = m_eventContacts.emplace_back(phys::EventContact{{}, glm::vec3(0.0f), A.body, B.body});
        if (type != EventType::ContactExit && FoundThisStep(p)) {
            c.manifold = m_contacts[p.contact].manifold;
            c.relativeVelocity = m_contacts[p.contact].relativeVelocity;
        } else {
            if (type != EventType::ContactExit) phys::Contact(A.shape, B.shape, c.manifold);
            c.relativeVelocity = RelativeVelocity(A, B);
        }
    }
    m_events.push_back({A.collider, B.collider, A.serial, B.serial, contact, type, sides});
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
        if (phys::DestroyAsked(self)) continue;
        const std::vector<Behaviour*>& receivers = self.Receivers();
        if (receivers.empty()) continue;

        if (e.type >= EventType::ContactEnter) {
            DeliverContact(e, side, other, receivers);
            if (e.type == EventType::ContactStay) RefreshStayWants(self);
            continue;
        }
        for (size_t i = 0; i < receivers.size(); ++i) {
            Behaviour* b = receivers[i];
            if (!b->IsActiveAndEnabled() || b->IsDestroyRequested()) continue;
            if (e.type == EventType::TriggerStay && !b->HasTriggerStayHook()) continue;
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
        if (e.type == EventType::TriggerStay) RefreshStayWants(self);
    }
}

void PhysicsWorld::RefreshStayWants(Collider& c) {
    c.RefreshStayWants();
    if (c.IsRegistered() && c.m_run->physics == this) m_entries[c.m_run->slot].wantsKnown = false;
}

void PhysicsWorld::OnComponentsChanged(GameObject& go) {
    for (const auto& component : go.components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c && c->IsRegistered() && c->m_run->physics == this) m_entries[c->m_run->slot].wantsKnown = false;
    }
}

void PhysicsWorld::DeliverContact(const Event& e, int side, Collider& other, const std::vector<Behaviour*>& receivers) {
    const phys::EventContact& c = m_eventContacts[e.contact];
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
        if (e.type == EventType::ContactStay && !b->HasCollisionStayHook()) continue;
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

}  // namespace engine
