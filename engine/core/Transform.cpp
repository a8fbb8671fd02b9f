#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

void Transform::MarkDirty() {
    m_worldDirty = true;
    ++m_version;
    if (TransformWatcher* w = m_watch.watcher) {
        m_watch.watcher = nullptr;
        w->OnTransformChanged(*this, m_watch.tag);
    }
    for (const auto& child : gameObject().children()) child->transform().MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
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

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_worldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::toMat4(m_localRotation) *
                          glm::scale(glm::mat4(1.0f), m_localScale);
        const Transform* p = parent();
        m_world = p ? p->localToWorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_world;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    glm::quat r = m_localRotation;
    for (const Transform* p = parent(); p; p = p->parent()) r = p->m_localRotation * r;
    return r;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = m_localScale;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->m_localScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* par = parent();
    SetLocalPosition(par ? glm::vec3(glm::inverse(par->localToWorldMatrix()) * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    const Transform* par = parent();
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
        SetPosition(position() + rotation() * delta);
    } else {
        SetPosition(position() + delta);
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q(glm::radians(eulerDegrees));
    if (space == Space::Self) {
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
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
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH turns +Z towards the direction, which is this engine's forward.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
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
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

}  // namespace engine
