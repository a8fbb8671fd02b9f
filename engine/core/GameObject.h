#pragma once
// GameObject: a named node of a scene's object tree. It owns its children and its components;
// its Transform is always its first component. Objects are created in the active scene.

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Transform;
class Behaviour;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new root object in the active scene (made if there is none).
    static GameObject* Create(std::string name = "GameObject");
    // An object in no scene whose components never wake: an object template (prefab) that
    // Instantiate copies into a scene. Its owner keeps it.
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");
    // A new child, last in child order.
    GameObject* CreateChild(std::string name = "GameObject");

    // Clones the object, its children and every clonable component; references that point
    // inside the original hierarchy are remapped to the clone. The clone is a root of the active
    // scene, or the last child of `parent`; its local transform is the original's.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Makes `target` a copy of `original` in place: its tag, local transform, every clonable
    // component (added after the target's own) and clones of its children (after the target's
    // own). References inside `original` are remapped into `target`. The name and the active
    // flag stay the target's. For readers that build an object as an instance of a template.
    static void CopyInto(const GameObject& original, GameObject& target);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // False for templates and while a scene or a clone is being put together.
    bool IsLive() const { return m_lifecycleLive; }
    void SetActive(bool active);

    Transform& transform() const { return *m_transform; }
    GameObject* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    GameObject* GetChild(size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
    // The direct child of that name, or with "a/b" the path of child names; null if none.
    GameObject* Find(std::string_view path) const;
    // Child order index among the siblings (roots: among the scene's roots).
    size_t SiblingIndex() const;
    Scene scene() const { return Scene(m_sceneId); }

    // Moves this object under `newParent` (null: a root of its scene). With worldPositionStays
    // the world pose is kept; otherwise the local values are. Refused for a parent below self.
    bool SetParent(GameObject* newParent, bool worldPositionStays = true);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    // Depth first, this object first. Inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->m_parent)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Changes whenever a component is added to or removed from the list, for caches built from it.
    uint64_t componentsVersion() const { return m_componentsVersion; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }

    // For caches of object trees: from now on, adding or removing a component or a child of
    // this object, moving it or destroying it grows World::structureVersion(). Active states
    // and enabled flags do not count; a cache reads them each time.
    void WatchStructure() { m_structureWatched = true; }

protected:
    void RequestDestroy() override;

private:
    friend class World;
    friend class Component;
    friend class Behaviour;
    friend class Transform;

    explicit GameObject(std::string name, size_t componentCapacity = 2);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        for (const auto& child : m_children) child->CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    static void ActivateComponent(Component& c);
    static void DeactivateComponent(Component& c);
    // Ends construction: lifecycle calls start and Awake / OnEnable run over the active subtree.
    void MakeLive();
    // Before destruction: OnDisable where enabled, then OnDestroy where awoken, over the subtree.
    void RunTeardown();
    // Empties every Ref to the subtree and takes its behaviours off the world's lists.
    void InvalidateTree();
    void UpdateHierarchyFlags(bool parentActive);
    // Runs Awake / OnEnable or OnDisable over the subtree after its hierarchy state changed.
    void PropagateActive(bool parentActive);
    void SetSceneRecursive(uint32_t sceneId);
    void NoteStructureChange() const;
    // Sets the parent pointer, and the transform's copy of the parent's transform with it.
    void LinkParent(GameObject* parent);
    static std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map,
                                                 std::vector<Component*>& clones);
    // Copies the tag and the local transform of `original` to `target` and clones its other
    // components (not those being destroyed), noting each pair in `map` and each clone in
    // `clones`; `take` receives each clone. A component that cannot be cloned is left out with a
    // warning.
    template <typename Take>
    static void CloneOwnParts(const GameObject& original, GameObject& target, CloneMap& map,
                              std::vector<Component*>& clones, Take&& take);

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    // False while a scene or a clone is being put together; lifecycle calls wait for it.
    bool m_lifecycleLive = true;
    bool m_structureWatched = false;
    uint32_t m_sceneId = 0;
    std::vector<std::unique_ptr<Component>> m_components;
    uint64_t m_componentsVersion = 0;
    // Side by side: a walk down the tree reads each object's transform and children.
    GameObject* m_parent = nullptr;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
};

template <typename T>
T* Component::GetComponent() const {
    return m_live->gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_live->gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
