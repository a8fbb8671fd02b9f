#pragma once
// Transform: local position, rotation (a quaternion) and scale of a GameObject, and the world
// values derived through its parents. +Z is forward, +Y up, +X right. Euler angles in degrees.

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

namespace engine {

enum class Space { Self, World };

class Transform;

// Told when a watched transform's world pose may have changed (see Transform::Watch).
class TransformWatcher {
public:
    virtual void OnTransformChanged(Transform& transform, uint32_t tag) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform final : public Component {
public:
    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Moves by `delta`, in the object's own axes (Space::Self) or in world axes.
    void Translate(const glm::vec3& delta, Space space = Space::Self);
    // Rotates by Euler degrees about the object's own axes or the world's.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    // Turns forward towards `target`, with `worldUp` as up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const {
        return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
    }
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // Hierarchy, mirrored from the GameObject.
    Transform* parent() const;
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;

    // Grows whenever the world pose of this transform may have changed (its own or a parent's).
    uint64_t version() const { return m_version; }

    // One watch at a time: the watcher is told, once, of the next change of the world pose (the
    // moment version() grows), with its tag; then the watch is over. False, and nothing
    // changes, while a watch is on. A watcher must Unwatch before it goes away. Clones start
    // unwatched.
    bool Watch(TransformWatcher* watcher, uint32_t tag) {
        if (m_watch.watcher) return false;
        m_watch.watcher = watcher;
        m_watch.tag = tag;
        return true;
    }
    // Stops the watch if `watcher` holds it with `tag`.
    void Unwatch(const TransformWatcher* watcher, uint32_t tag) {
        if (m_watch.watcher == watcher && m_watch.tag == tag) m_watch.watcher = nullptr;
    }

    std::unique_ptr<Component> Clone() const override { return CloneAs<Transform>(); }

private:
    friend class GameObject;

    void MarkDirty();

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable glm::mat4 m_world{1.0f};
    mutable bool m_worldDirty = true;
    uint64_t m_version = 1;

    struct WatchSlot {
        TransformWatcher* watcher = nullptr;
        uint32_t tag = 0;
        WatchSlot() = default;
        WatchSlot(const WatchSlot&) {}  // a copy starts unwatched
        WatchSlot& operator=(const WatchSlot&) { return *this; }
    };
    WatchSlot m_watch;
};

}  // namespace engine
