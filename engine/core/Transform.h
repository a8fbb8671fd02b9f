#pragma once
// Transform: local position, rotation (a quaternion) and scale of a GameObject, and the world
// values derived through its parents. +Z is forward, +Y up, +X right. Euler angles in degrees.

#include "engine/core/Component.h"
#include "engine/core/RuntimeState.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

namespace engine {

enum class Space { Self, World };

class Transform;

// The matrix that scales, then rotates, then moves by `position`.
glm::mat4 LocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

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
    // The inverse of localToWorldMatrix, kept until the world pose changes.
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const {
        return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
    }
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // Hierarchy, mirrored from the GameObject.
    Transform* parent() const { return m_state->parent; }
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;

    // Grows whenever the world pose of this transform may have changed (its own or a parent's).
    uint64_t version() const;

    // One watch at a time: the watcher is told, once, of the next change of the world pose (the
    // moment version() grows), with its tag; then the watch is over. False, and nothing
    // changes, while a watch is on. A watcher must Unwatch before it goes away. Clones start
    // unwatched.
    bool Watch(TransformWatcher* watcher, uint32_t tag);
    // Stops the watch if `watcher` holds it with `tag`.
    void Unwatch(const TransformWatcher* watcher, uint32_t tag) {
        if (m_state->watcher == watcher && m_state->watchTag == tag) m_state->watcher = nullptr;
    }

    std::unique_ptr<Component> Clone() const override { return CloneAs<Transform>(); }

private:
    friend class GameObject;

    // A setter changed the local pose: counts the change and marks the world pose stale.
    void MarkDirty();
    // The world pose may have changed: the watcher is told, and this transform and those below
    // it are marked stale. A stale transform's children are stale already, so the walk stops
    // there: a second setter in one frame costs nothing below. Nor does it go down when no child
    // has been valid since the last walk (a stale transform has no watcher, see Watch).
    void Invalidate();
    // Rebuilds the world pose from the parent's (rebuilt first when stale).
    void UpdateWorld() const;
    // After a change of parent: version() stays above `before`, as the new parents may have
    // counted fewer changes than the old.
    void KeepVersionAbove(uint64_t before);

    // What a setter, version() and a check for a valid world pose read stands beside the local
    // position: a moved transform, and each child marked stale, touch little memory. (Aligning
    // it to a cache line of its own measured slower: larger objects, dearer allocation.) The
    // derived and watched state starts anew in a copy: stale and unwatched.
    struct State {
        // The world pose is valid while `stale` is false; a valid pose has a valid parent pose.
        mutable bool stale = true;
        mutable bool inverseValid = false;  // inverseWorld is the inverse of the world pose
        // Set when a child's world pose is rebuilt, cleared when the children are marked stale:
        // while it is false every child is stale, and the walk down need not visit them.
        mutable bool childValid = false;
        uint32_t watchTag = 0;
        // Changes of this transform's own pose; version() adds those of its parents.
        uint64_t changes = 1;
        TransformWatcher* watcher = nullptr;
        // The parent object's transform, kept by GameObject with its parent pointer, so walks up
        // the tree need not visit the objects.
        Transform* parent = nullptr;
        GameObject* object = nullptr;  // its object, set once with the transform: a walk down starts here
    };
    glm::vec3 m_localPosition{0.0f};
    RuntimeState<State> m_state;
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};

    // The world pose, valid while m_state->stale is false, and its inverse, built when asked.
    struct Runtime {
        mutable glm::mat4 world{1.0f};
        mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        mutable glm::vec3 lossyScale{1.0f};
        mutable glm::mat4 inverseWorld{1.0f};
    };
    RuntimeState<Runtime> m_run;
};

}  // namespace engine
