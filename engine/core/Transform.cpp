/*
 * Keeps a local pose that the setters write and a world pose rebuilt only when it is read. A
 * setter counts the change and marks the world pose stale; the next read goes through UpdateWorld,
 * which brings stale parents up to date first and then combines the parent's world pose with the
 * local one. The world-space setters convert their value to the parent's space and end in the
 * local setters, so counting, marking and telling the watcher happen on one path.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtx/quaternion.hpp>

namespace engine {

void Transform::MarkDirty() {
    ++m_state->changes;
    Invalidate();
}

void Transform::Invalidate() {
    if (TransformWatcher* w = m_state->watcher) {
        // Cleared before the call, so the watch is already over when the watcher runs.
        m_state->watcher = nullptr;
        w->OnTransformChanged(*this, m_state->watchTag);
    }
    if (m_state->stale) return;
    m_state->stale = true;
    if (!m_state->childValid) return;
    m_state->childValid = false;
    for (const auto& child : m_state->object->children()) child->transform().Invalidate();
}

// Summed up the parent chain at each call, so a parent's change shows here without writing to its
// children: an own count of 3 under a root at 5 gives 8.
uint64_t Transform::version() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent()) v += t->m_state->changes;
    return v;
}

void Transform::KeepVersionAbove(uint64_t before) {
    const uint64_t now = version();
    // With 12 before and 7 now, 6 is added and version() gives 13.
    if (now <= before) m_state->changes += before - now + 1;
}

bool Transform::Watch(TransformWatcher* watcher, uint32_t tag) {
    if (m_state->watcher) return false;
    // Watched poses are valid, so the next change above or here reaches this transform.
    if (m_state->stale) UpdateWorld();
    m_state->watcher = watcher;
    m_state->watchTag = tag;
    return true;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    // UpdateWorld builds its matrix with mat3_cast, which expects a unit quaternion; products of
    // rotations drift from unit length.
    m_localRotation = glm::normalize(r);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(m_localRotation));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

glm::mat4 LocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    // translate x rotate x scale written out: the rotation's columns scaled, the position
    // beside them. The same values as the 4x4 products (but for the sign of a zero), whose
    // other terms only add zeros and multiply by ones.
    const glm::mat3 r = glm::mat3_cast(rotation);
    return glm::mat4(glm::vec4(r[0] * scale.x, 0.0f), glm::vec4(r[1] * scale.y, 0.0f), glm::vec4(r[2] * scale.z, 0.0f),
                     glm::vec4(position, 1.0f));
}

void Transform::UpdateWorld() const {
    const Runtime& run = *m_run;  // the world pose fields are mutable
    const glm::mat4 local = LocalMatrix(m_localPosition, m_localRotation, m_localScale);
    if (const Transform* p = parent()) {
        if (p->m_state->stale) p->UpdateWorld();
        // Tells the parent that a child is valid again. Without it the parent's next Invalidate
        // would stop early and leave this child with an old pose.
        p->m_state->childValid = true;
        const Runtime& up = *p->m_run;
        run.world = up.world * local;
        run.worldRotation = up.worldRotation * m_localRotation;
        // Multiplied axis by axis without regard to rotation, so under an unevenly scaled parent a
        // rotated child's value only approximates what the matrix does.
        run.lossyScale = up.lossyScale * m_localScale;
    } else {
        run.world = local;
        run.worldRotation = m_localRotation;
        run.lossyScale = m_localScale;
    }
    m_state->stale = false;
    m_state->inverseValid = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_state->stale) UpdateWorld();
    return m_run->world;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    // Comes before the check below: rebuilding a stale pose clears inverseValid, so an outdated
    // inverse is not returned.
    const glm::mat4& world = localToWorldMatrix();
    if (!m_state->inverseValid) {
        m_run->inverseWorld = glm::inverse(world);
        m_state->inverseValid = true;
    }
    return m_run->inverseWorld;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    if (m_state->stale) UpdateWorld();
    return m_run->worldRotation;
}

glm::vec3 Transform::lossyScale() const {
    if (m_state->stale) UpdateWorld();
    return m_run->lossyScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* par = parent();
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(par ? glm::vec3(par->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    const Transform* par = parent();
    // The world rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(par ? glm::inverse(par->rotation()) * r : r);
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) {
        // Only the rotation is applied to delta, so its length stays in world units whatever the
        // scale.
        SetPosition(position() + rotation() * delta);
    } else {
        SetPosition(position() + delta);
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q(glm::radians(eulerDegrees));
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    // A zero axis has no direction, and normalizing it would put NaN into the rotation.
    if (glm::length(axis) == 0.0f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target at this position gives no direction to face, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH turns +Z towards the direction, which is this engine's forward.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

size_t Transform::childCount() const {
    return gameObject().childCount();
}

Transform* Transform::GetChild(size_t index) const {
    GameObject* c = gameObject().GetChild(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* c = gameObject().Find(path);
    return c ? &c->transform() : nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    return gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform itself, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

}  // namespace engine
