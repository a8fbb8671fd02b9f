// Solid contacts of dynamic bodies: pushed apart along the normal, the speed into the surface
// removed (a share comes back as bounce), Coulomb friction on the sliding part.

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Speeds into a surface below this come to rest instead of bouncing (no jitter at rest).
constexpr float kBounceThreshold = 1.0f;

bool IsDynamic(const Rigidbody* b) {
    return b && b->IsDynamic();
}

}  // namespace

void PhysicsWorld::ResolveContacts() {
    if (m_contacts.empty()) return;  // no solid pair found: nothing to scan
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        const Pair& p = m_pairs[i];
        if (p.kind != PairKind::Contact || !FoundThisStep(p)) continue;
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
        if (ra) {
            ra->m_velocity += impulse * invA;
            ra->Wake();
        }
        if (rb) {
            rb->m_velocity -= impulse * invB;
            rb->Wake();
        }
    }
}

}  // namespace engine
