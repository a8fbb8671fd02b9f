/*
 * Builds trees of game objects, moves them, switches them on and off, clones them and takes them
 * down. Ownership runs downwards: a parent's child list or the world's root list holds each linked
 * object, while parent pointers only point back. Hooks run when an object is both live and active
 * in its hierarchy, and each component's flags record which hooks it has already had. Cloning
 * keeps new objects asleep until their references are remapped and their links and active flags
 * are set; then MakeLive wakes them from the top down.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <typeinfo>

namespace engine {
namespace {

World& CurrentWorld() {
    World* w = World::Current();
    // Throws where a world is required. The destructor and NoteStructureChange ask World::Current
    // themselves, because they must also work without one.
    if (!w) throw std::logic_error("no current engine::World");
    return *w;
}

}  // namespace

// The Transform is wired by hand instead of through Attach, which makes it component 0 and sends
// no notices. Without a world the last line throws, and the destructor, which lowers the count,
// does not run for a half-built object.
GameObject::GameObject(std::string name, size_t componentCapacity) : m_name(std::move(name)) {
    m_components.reserve(componentCapacity);
    auto t = std::make_unique<Transform>();
    m_transform = t.get();
    t->m_live->gameObject = this;
    t->m_live->transform = m_transform;
    t->m_state->object = this;
    m_components.push_back(std::move(t));
    ++CurrentWorld().m_liveObjects;
}

GameObject::~GameObject() {
    // Children first, then components, each while this object is still whole.
    m_children.clear();
    m_components.clear();
    // The world may already be gone here, and a throw from a destructor would end the program.
    if (World* w = World::Current()) --w->m_liveObjects;
}

GameObject* GameObject::Create(std::string name) {
    World& w = CurrentWorld();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    // Inside a clone under construction the depth is above 0, so an object created there starts
    // asleep.
    go->m_lifecycleLive = w.m_constructionDepth == 0;
    GameObject* raw = go.get();
    w.AddRoot(std::move(go), w.TargetScene().id);
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    go->m_lifecycleLive = false;
    return go;
}

GameObject* GameObject::CreateChild(std::string name) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    // A child wakes only with its parent: under a template or a clone in progress it stays asleep
    // until MakeLive reaches it.
    go->m_lifecycleLive = m_lifecycleLive && CurrentWorld().m_constructionDepth == 0;
    go->LinkParent(this);
    go->m_sceneId = m_sceneId;
    go->m_activeInHierarchy = m_activeInHierarchy;
    GameObject* raw = go.get();
    m_children.push_back(std::move(go));
    NoteStructureChange();
    return raw;
}

void GameObject::LinkParent(GameObject* parent) {
    m_parent = parent;
    m_transform->m_state->parent = parent ? parent->m_transform : nullptr;
}

void GameObject::NoteStructureChange() const {
    if (!m_structureWatched) return;
    if (World* w = World::Current()) ++w->m_structureVersion;
}

// The back pointers are set before anything is told or woken, since Awake may already ask for its
// object or transform. `raw` stays valid after the move because the list owns the component by
// pointer.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_live->gameObject = this;
    raw->m_live->transform = m_transform;
    m_components.push_back(std::move(component));
    NoteStructureChange();
    ++m_componentsVersion;
    // Objects being put together have no component in any system yet: nobody needs telling.
    if (m_lifecycleLive) CurrentWorld().NoteComponentsChanged(*this);
    // Behaviours are announced to the world even on an object that is not live; only waking waits
    // for that.
    if (raw->IsBehaviour()) CurrentWorld().OnBehaviourAdded(static_cast<Behaviour&>(*raw));
    if (m_lifecycleLive && m_activeInHierarchy) ActivateComponent(*raw);
}

// Brings a component as far as its state allows: Awake once, OnEnable if enabled, then a queued
// start for a behaviour that has not started. Calling it again repeats neither Awake nor OnEnable.
void GameObject::ActivateComponent(Component& c) {
    GameObject& go = c.gameObject();
    if (c.IsDestroyRequested()) return;
    if (!c.m_live->awoken) {
        // Set before the hook runs, so a hook that leads back here, or one that throws, does not
        // get a second Awake.
        c.m_live->awoken = true;
        CallHook(c, "Awake", [&c] { c.Awake(); });
    }
    if (!go.activeInHierarchy() || c.IsDestroyRequested()) return;  // Awake may switch things off
    if (c.IsEnabledSelf() && !c.m_live->enabledCalled) {
        c.m_live->enabledCalled = true;
        CallHook(c, "OnEnable", [&c] { c.OnEnable(); });
    }
    if (c.IsBehaviour()) {
        auto& b = static_cast<Behaviour&>(c);
        if (!b.m_frame->started && b.m_enabled) CurrentWorld().QueueStart(b);
        b.RefreshCanUpdate();
    }
}

void GameObject::DeactivateComponent(Component& c) {
    // OnDisable answers an earlier OnEnable only. A behaviour's updates and routines are stopped
    // below even if it was never enabled.
    if (c.m_live->enabledCalled) {
        c.m_live->enabledCalled = false;
        CallHook(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    if (c.IsBehaviour()) {
        auto& b = static_cast<Behaviour&>(c);
        b.m_frame->canUpdate = false;
        b.StopAllRoutines();
    }
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // A root has no parent to switch it off, so it counts as having an active one.
    PropagateActive(m_parent ? m_parent->m_activeInHierarchy : true);
}

// Stops where the effective state does not change. With an inactive parent, switching a child's
// own flag from false to true gives false && true = false, as before, so no hook runs and the
// subtree is not walked.
void GameObject::PropagateActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    if (now == m_activeInHierarchy) return;
    // Stored before the hooks run, so they see the new state and a nested SetActive compares
    // against it.
    m_activeInHierarchy = now;
    if (m_lifecycleLive) {
        // Index loop: a hook may add components.
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component& c = *m_components[i];
            if (now) {
                ActivateComponent(c);
            } else {
                DeactivateComponent(c);
            }
            // The nested call has already walked this object with the newer state; going on would
            // push the outdated one onto the remaining components and the children.
            if (m_activeInHierarchy != now) return;  // a hook flipped this object again
        }
    }
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->PropagateActive(now);
}

void GameObject::MakeLive() {
    if (m_lifecycleLive) return;
    // Set first, so a component added during an Awake is activated by Attach. The loop then meets
    // it again, and its flags prevent a second Awake or OnEnable.
    m_lifecycleLive = true;
    if (m_activeInHierarchy) {
        for (size_t i = 0; i < m_components.size(); ++i) ActivateComponent(*m_components[i]);
    }
    // Children become live even below an inactive object: their hooks wait, but a later SetActive
    // can then run them.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->MakeLive();
}

// This object's OnDisable calls come first, then the whole teardown of each child, then its own
// OnDestroy calls. A parent's OnDestroy therefore runs after those of its children.
void GameObject::RunTeardown() {
    if (m_activeInHierarchy && m_lifecycleLive) {
        for (auto& c : m_components) DeactivateComponent(*c);
    }
    for (auto& child : m_children) child->RunTeardown();
    for (auto& c : m_components) {
        if (c->m_live->awoken) {
            // Cleared before the hook, so a repeated teardown does not call OnDestroy again.
            c->m_live->awoken = false;
            Component& component = *c;
            CallHook(component, "OnDestroy", [&component] { component.OnDestroy(); });
        }
    }
}

void GameObject::InvalidateTree() {
    InvalidateRefs();
    World& w = CurrentWorld();
    for (auto& c : m_components) {
        c->InvalidateRefs();
        if (c->IsBehaviour()) w.OnBehaviourRemoved(static_cast<Behaviour&>(*c));
    }
    for (auto& child : m_children) child->InvalidateTree();
}

// Takes the first living child that matches at each level and never goes back. If two children are
// named "a" and only the second holds "b", "a/b" gives null.
GameObject* GameObject::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const GameObject* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // "a/b" splits into part "a" and rest "b"; the next round has no slash and takes "b"
        // whole. Empty parts are skipped, so "a//b" works too, and "/" alone ends at this object
        // and gives null.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : node->m_children) {
            if (child->m_name == part && !child->IsDestroyRequested()) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

size_t GameObject::SiblingIndex() const {
    if (m_parent) {
        const auto& v = m_parent->m_children;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].get() == this) return i;
        return 0;
    }
    std::vector<GameObject*> roots = scene().RootObjects();
    auto it = std::find(roots.begin(), roots.end(), this);
    // An object that is not among the roots also gets 0, so 0 does not prove that it is first.
    return it == roots.end() ? 0 : size_t(it - roots.begin());
}

void GameObject::SetSceneRecursive(uint32_t sceneId) {
    m_sceneId = sceneId;
    for (auto& child : m_children) child->SetSceneRecursive(sceneId);
}

bool GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return true;
    // Walks up from the new parent; meeting this object on the way would close a loop of owners.
    for (const GameObject* p = newParent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("Cannot make '{0}' a child of itself or of its own child", m_name);
            return false;
        }
    }
    const uint64_t versionBefore = m_transform->version();
    // The world pose has to be read while the old parent is still linked, because it depends on
    // that chain.
    const glm::vec3 worldPos = m_transform->position();
    const glm::quat worldRot = m_transform->rotation();
    const glm::vec3 worldScale = m_transform->lossyScale();

    NoteStructureChange();
    if (m_parent) m_parent->NoteStructureChange();
    if (newParent) newParent->NoteStructureChange();
    std::unique_ptr<GameObject> self;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        // Ownership is taken out before the erase; otherwise erasing the entry would destroy this
        // object.
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = CurrentWorld().TakeRoot(*this);
    }
    if (newParent) {
        LinkParent(newParent);
        SetSceneRecursive(newParent->m_sceneId);
        newParent->m_children.push_back(std::move(self));
    } else {
        LinkParent(nullptr);
        CurrentWorld().AddRoot(std::move(self), m_sceneId);
    }
    if (worldPositionStays) {
        m_transform->SetPosition(worldPos);
        m_transform->SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->transform().lossyScale() : glm::vec3(1.0f);
        // World scale is divided by the parent's: 6 under a parent of 2 gives a local 3. An axis
        // where the parent is 0 gets 0 instead of a division by zero.
        m_transform->SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                             parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                             parentScale.z != 0 ? worldScale.z / parentScale.z : 0));
    } else {
        // The local values stay as they are, but the world pose now follows from another parent.
        m_transform->MarkDirty();
    }
    m_transform->KeepVersionAbove(versionBefore);
    // Comes last, so hooks run by the move find the object in its new place and pose.
    PropagateActive(newParent ? newParent->m_activeInHierarchy : true);
    return true;
}

void GameObject::RequestDestroy() {
    NoteStructureChange();
    CurrentWorld().QueueDestroy(*this);
}

template <typename Take>
void GameObject::CloneOwnParts(const GameObject& original, GameObject& target, CloneMap& map,
                               std::vector<Component*>& clones, Take&& take) {
    target.m_tag = original.m_tag;
    map.Add(&original, &target);
    const Transform& ot = *original.m_transform;
    // Written straight into the fields; Instantiate and CopyInto mark the transform dirty
    // afterwards.
    target.m_transform->m_localPosition = ot.m_localPosition;
    target.m_transform->m_localRotation = ot.m_localRotation;
    target.m_transform->m_localScale = ot.m_localScale;
    map.Add(&ot, target.m_transform);
    for (const auto& c : original.m_components) {
        // The target has its own Transform already, which took the values above, so cloning this
        // one would give it two.
        if (c.get() == &ot || c->IsDestroyRequested()) continue;
        std::unique_ptr<Component> copy = c->Clone();
        if (!copy) {
            const Component& source = *c;
            Log::Warn("Instantiate: component {0} on '{1}' cannot be cloned and is left out", typeid(source).name(),
                      original.m_name);
            continue;
        }
        map.Add(c.get(), copy.get());
        clones.push_back(copy.get());
        take(std::move(copy));
    }
}

// Only copies and records pairs. Remapping is left to the caller, since a reference may point to a
// sibling that is cloned later.
std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& original, CloneMap& map,
                                                  std::vector<Component*>& clones) {
    std::unique_ptr<GameObject> go(new GameObject(original.m_name, original.m_components.size()));
    // Must precede the attaching of components, or Attach would wake each copy before its
    // references are remapped.
    go->m_lifecycleLive = false;
    go->m_children.reserve(original.m_children.size());
    go->m_activeSelf = original.m_activeSelf;
    CloneOwnParts(original, *go, map, clones, [&](std::unique_ptr<Component> copy) { go->Attach(std::move(copy)); });
    for (const auto& child : original.m_children) {
        if (child->IsDestroyRequested()) continue;
        std::unique_ptr<GameObject> cc = CloneTree(*child, map, clones);
        cc->LinkParent(go.get());
        go->m_children.push_back(std::move(cc));
    }
    return go;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    World& w = CurrentWorld();
    // Scratch tables kept between calls; a nested Instantiate (from a remap) gets its own.
    struct Scratch {
        CloneMap map;
        std::vector<Component*> clones;
        bool inUse = false;
    };
    static thread_local Scratch shared;
    Scratch local;
    Scratch& scratch = shared.inUse ? local : shared;
    scratch.inUse = true;
    scratch.map.clear();
    scratch.clones.clear();
    CloneMap& map = scratch.map;
    std::vector<Component*>& clones = scratch.clones;
    ++w.m_constructionDepth;
    std::unique_ptr<GameObject> clone = CloneTree(original, map, clones);
    map.Seal();
    for (Component* c : clones) c->RemapReferences(map);
    // Released before MakeLive, so an Instantiate called from an Awake can use the shared tables
    // again.
    scratch.inUse = false;
    --w.m_constructionDepth;
    GameObject* raw = clone.get();
    if (parent) {
        raw->LinkParent(parent);
        raw->SetSceneRecursive(parent->m_sceneId);
        parent->m_children.push_back(std::move(clone));
        parent->NoteStructureChange();
    } else {
        w.AddRoot(std::move(clone), w.TargetScene().id);
    }
    raw->UpdateHierarchyFlags(parent ? parent->m_activeInHierarchy : true);
    raw->m_transform->MarkDirty();
    // A clone made during another construction, or under a parent that is not live, stays asleep.
    if (w.m_constructionDepth == 0 && (!parent || parent->m_lifecycleLive)) raw->MakeLive();
    return raw;
}

void GameObject::CopyInto(const GameObject& original, GameObject& target) {
    // Copying an object into itself would add to the child list while it is being walked.
    if (&original == &target) return;
    World& w = CurrentWorld();
    CloneMap map;
    std::vector<Component*> clones;
    ++w.m_constructionDepth;
    std::vector<std::unique_ptr<Component>> copies;
    CloneOwnParts(original, target, map, clones,
                  [&](std::unique_ptr<Component> copy) { copies.push_back(std::move(copy)); });
    target.m_transform->MarkDirty();
    // Remembers just the new clones, so the target's own children are not touched at the end.
    std::vector<GameObject*> children;
    for (const auto& child : original.m_children) {
        if (child->IsDestroyRequested()) continue;
        std::unique_ptr<GameObject> cc = CloneTree(*child, map, clones);
        cc->LinkParent(&target);
        cc->SetSceneRecursive(target.m_sceneId);
        children.push_back(cc.get());
        target.m_children.push_back(std::move(cc));
        target.NoteStructureChange();
    }
    map.Seal();
    for (Component* c : clones) c->RemapReferences(map);
    --w.m_constructionDepth;
    // Components join once their references point into the target, as with Instantiate.
    for (auto& copy : copies) target.Attach(std::move(copy));
    for (GameObject* child : children) {
        child->UpdateHierarchyFlags(target.m_activeInHierarchy);
        if (target.m_lifecycleLive && w.m_constructionDepth == 0) child->MakeLive();
    }
}

// Sets flags without running hooks, for trees that are not live yet. Unlike PropagateActive it
// visits every object, because a fresh clone starts out flagged active whatever its own flag says.
void GameObject::UpdateHierarchyFlags(bool parentActive) {
    m_activeInHierarchy = parentActive && m_activeSelf;
    for (auto& child : m_children) child->UpdateHierarchyFlags(m_activeInHierarchy);
}

}  // namespace engine
