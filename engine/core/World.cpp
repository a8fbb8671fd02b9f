/*
 * Runs the frame loop of a world and owns what lives in it: scenes with their root objects,
 * behaviour lists, timers, systems and services. Scene loads, posted functions, first starts and
 * queued destruction are only recorded when requested; a step of Tick carries them out later, in a
 * way that lets hooks request more meanwhile. Objects are owned by their scene's roots or by their
 * parent, while the queues hold only raw pointers or Refs. Each behaviour stores its slots in the
 * update lists and the start queue, so list and slot must change together.
 */
#include "engine/core/World.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Methods.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ports/RenderBackend.h"

#include <algorithm>

namespace engine {

World::World() : World(Platform{}) {}

World::World(const Platform& platform) : m_platform(platform) {
    s_current = this;
}

World::~World() {
    TearDown();
    // The scope inside TearDown has put back whatever world was current before; if that was this
    // one, the pointer must not outlive it.
    if (s_current == this) s_current = nullptr;
}

void World::TearDown() {
    // Shutdown hooks, OnDestroy and service destructors may use the static facades, which have to
    // reach this world even if another one is current.
    const WorldScope current(*this);
    m_routines.Clear();
    m_delayedCalls.clear();
    m_timedDestroys.clear();
    for (auto& system : m_systems)
        if (system) system->OnWorldShutdown();
    for (auto& service : m_services) service->OnWorldShutdown();
    // Tear every scene down with the usual hooks, newest first.
    while (!m_scenes.empty()) {
        DestroySceneObjects(*m_scenes.back());
        m_scenes.pop_back();
    }
    // A behaviour removed during scene teardown writes to its slot in this queue, so the queue has
    // to keep its entries until the scenes are gone.
    m_startQueue.clear();
    m_destroyQueue.clear();
    m_systemIndex.clear();
    for (auto& system : m_systems) system.reset();
    // Services go last, newest first: a later one may use an earlier one.
    m_serviceIndex.clear();
    // The index is already empty here, so a destructor that calls GetService makes a fresh
    // service. That one lands at the back of m_services and is taken by the next round, which is
    // why the loop tests for empty instead of counting, and why the index is cleared again
    // afterwards.
    while (!m_services.empty()) {
        std::unique_ptr<WorldService> last = std::move(m_services.back());
        m_services.pop_back();
        last.reset();  // it may still ask for another service, which goes next
    }
    m_serviceIndex.clear();
}

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    // The row in kSystemOrder decides the place, not the order of creation: a system with slot
    // Tweens goes to row 3 whether it is made first or last.
    std::unique_ptr<WorldSystem>& slot = m_systems[SystemOrderIndex(system->Slot())];
    // Thrown before anything is stored, so the index and the table still agree afterwards.
    // GetSystem looks the type up first, so this means two different types claim one slot.
    if (slot) throw std::logic_error("two systems of one world fill the same slot");
    m_systemIndex[type] = system.get();
    slot = std::move(system);
}

void World::AddService(std::type_index type, std::unique_ptr<WorldService> service) {
    m_serviceIndex[type] = service.get();
    m_services.push_back(std::move(service));
}

// Looks at each row when the loop gets there. If the system in row 4 makes one of the same phase
// for row 6, that one still steps in this pass; one made for row 3 waits for the next pass.
void World::StepSystems(SystemPhase phase) {
    // Index loop over the table: a step may create another system.
    for (size_t i = 0; i < kSystemOrder.size(); ++i)
        if (kSystemOrder[i].phase == phase && m_systems[i]) m_systems[i]->Step(*this);
}

void World::Post(std::function<void()> fn) {
    std::lock_guard lock(m_postMutex);
    m_posted.push_back(std::move(fn));
}

void World::Tick(double dt) {
    const WorldScope current(*this);
    Time::BeginFrame(m_time, dt);

    // 1. Input snapshot.
    Input::Snapshot(m_input, m_platform.input ? m_platform.input->Poll() : InputState{});

    // 2. Main-thread queue.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(m_postMutex);
        // Swapped out under the lock but run without it: a posted function may call Post without
        // deadlocking, and what it posts runs next frame.
        posted.swap(m_posted);
    }
    for (auto& fn : posted) fn();

    // 3. Scene loads and unloads.
    ProcessScenes();

    // 4. Physics.
    StepSystems(SystemPhase::Physics);

    // 5-6. Start, Update.
    RunStart();
    RunUpdate();

    // 7. Delayed calls, timed destroys, then routines.
    RunDelayedCalls();
    // After the delayed calls, so a call and a destroy due on the same tick happen in that order.
    RunTimedDestroys();
    m_routines.Step();

    // 8. Tweens, animators, carts, particles.
    StepSystems(SystemPhase::Animate);

    // 9. LateUpdate.
    RunLateUpdate();

    // 10. Deferred destruction, then drawing.
    RunDestruction();
    RenderBackend* render = m_platform.render;
    if (render) render->BeginFrame();
    // Render systems are stepped even without a backend; only the BeginFrame and EndFrame around
    // them are left out.
    StepSystems(SystemPhase::Render);
    if (render) render->EndFrame();
}

void World::DrawFrame(RenderBackend& backend) {
    const WorldScope current(*this);
    RenderBackend* const own = m_platform.render;
    // Systems read the backend from the world's platform, so it is swapped for the length of the
    // step. Time, input and the queues are not touched.
    m_platform.render = &backend;
    backend.BeginFrame();
    StepSystems(SystemPhase::Render);
    backend.EndFrame();
    m_platform.render = own;
}

// --- scenes ---

void World::RegisterSceneBuilder(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its earlier builder.
    m_builders[std::move(name)] = std::move(builder);
}

bool World::HasSceneSource(const std::string& name) const {
    // Once a loader is set every name passes, so LoadScene can hand out a scene that later turns
    // out not to exist; BuildScene then marks it failed.
    return m_builders.count(name) != 0 || bool(m_sceneLoader);
}

// Only records the request. A scene asked for in frame 7 is built in step 3 of frame 8, and until
// then its state is Loading. Loading a name twice gives two scenes with separate ids.
Scene World::LoadScene(const std::string& name) {
    if (!HasSceneSource(name)) {
        Log::Error("Scene '{0}' couldn't be loaded: no scene of that name is registered", name);
        return Scene();
    }
    auto data = std::make_unique<SceneData>();
    // Ids start at 1, which leaves 0 to mean no scene in m_activeSceneId and m_buildingSceneId.
    data->id = m_nextSceneId++;
    data->name = name;
    data->state = SceneState::Loading;
    data->requestFrame = Time::frameCount();
    const uint32_t id = data->id;
    m_scenes.push_back(std::move(data));
    return Scene(id);
}

bool World::UnloadScene(const std::string& name) {
    for (auto& s : m_scenes) {
        // Skipping scenes already asked to go lets a second call reach the next scene of the same
        // name, or fail when there is none.
        if (s->name == name && !s->unloadRequested) {
            s->unloadRequested = true;
            // A scene still waiting to be loaded changes from Loading to Unloading here, so
            // ProcessScenes removes it without building it.
            s->state = SceneState::Unloading;
            s->requestFrame = Time::frameCount();
            return true;
        }
    }
    Log::Error("Scene '{0}' couldn't be unloaded: it is not loaded", name);
    return false;
}

Scene World::GetSceneByName(const std::string& name) const {
    // The oldest scene of that name wins, whatever its state, so the result may still be loading
    // or already be on its way out.
    for (const auto& s : m_scenes)
        if (s->name == name) return Scene(s->id);
    return Scene();
}

bool World::SetActiveScene(Scene scene) {
    const SceneData* s = FindScene(scene.Id());
    if (!s || s->state != SceneState::Loaded) {
        Log::Error("SetActiveScene: scene '{0}' is not loaded", s ? s->name : std::string());
        return false;
    }
    m_activeSceneId = s->id;
    return true;
}

std::vector<Scene> World::Scenes() const {
    std::vector<Scene> out;
    out.reserve(m_scenes.size());
    for (const auto& s : m_scenes) out.emplace_back(s->id);
    return out;
}

bool World::AnySceneFailed() const {
    return std::any_of(m_scenes.begin(), m_scenes.end(), [](const auto& s) { return s->failed; });
}

// The pointer stays valid while m_scenes grows, because the vector holds unique_ptrs; it ends when
// that scene is erased.
World::SceneData* World::FindScene(uint32_t id) {
    for (auto& s : m_scenes)
        if (s->id == id) return s.get();
    return nullptr;
}

const World::SceneData* World::FindScene(uint32_t id) const {
    for (const auto& s : m_scenes)
        if (s->id == id) return s.get();
    return nullptr;
}

World::SceneData& World::TargetScene() {
    if (m_buildingSceneId != 0)
        if (SceneData* s = FindScene(m_buildingSceneId)) return *s;
    if (SceneData* s = FindScene(m_activeSceneId)) return *s;
    // No scene yet: objects made in code get one of their own.
    auto data = std::make_unique<SceneData>();
    data->id = m_nextSceneId++;
    data->name = "Untitled";
    // Loaded from the start: ProcessScenes passes over Loaded scenes, so this one is never sent to
    // a builder.
    data->state = SceneState::Loaded;
    m_activeSceneId = data->id;
    m_scenes.push_back(std::move(data));
    return *m_scenes.back();
}

void World::ProcessScenes() {
    const uint64_t frame = Time::frameCount();
    bool anyDue = false;
    // The strict comparison keeps requests of the current frame, including those made by posted
    // functions in step 2, for the next one.
    for (const auto& s : m_scenes) anyDue = anyDue || (s->requestFrame < frame && s->state != SceneState::Loaded);
    if (!anyDue) return;

    if (!m_startupDone) {
        m_startupDone = true;
        // Moved out first, so a hook that adds another hook does not change the vector being
        // walked.
        auto hooks = std::move(m_startupHooks);
        for (auto& hook : hooks) hook();
    }

    // Ids first: building a scene may request more scenes (they wait for the next frame).
    std::vector<uint32_t> due;
    for (const auto& s : m_scenes)
        if (s->requestFrame < frame && s->state != SceneState::Loaded) due.push_back(s->id);
    for (uint32_t id : due) {
        // Looked up afresh, and its state read only now: a scene built earlier in this loop may
        // have asked to unload this one, which is then torn down instead of built.
        SceneData* s = FindScene(id);
        if (!s) continue;
        if (s->state == SceneState::Unloading) {
            DestroySceneObjects(*s);
            const uint32_t gone = s->id;
            m_scenes.erase(
                std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& p) { return p->id == gone; }));
            // The oldest loaded scene takes over. If scene 1 unloads while scene 2 is still
            // Loading, the id drops to 0, and BuildScene makes 2 active when it builds it.
            if (m_activeSceneId == gone) {
                m_activeSceneId = 0;
                for (const auto& other : m_scenes)
                    if (other->state == SceneState::Loaded) {
                        m_activeSceneId = other->id;
                        break;
                    }
            }
        } else if (s->state == SceneState::Loading) {
            BuildScene(*s);
        }
    }
}

void World::BuildScene(SceneData& scene) {
    const uint32_t id = scene.id;
    const std::string name = scene.name;
    const uint32_t previousBuilding = m_buildingSceneId;
    // While this is set, TargetScene sends new root objects here and not to the active scene. The
    // previous value is put back afterwards.
    m_buildingSceneId = id;
    bool failed = false;
    ++m_constructionDepth;
    try {
        auto it = m_builders.find(name);
        std::string error;
        // A registered builder comes before the loader, which is asked only for names without one.
        if (it != m_builders.end()) {
            it->second(Scene(id));
        } else if (!m_sceneLoader || !m_sceneLoader(name, Scene(id), error)) {
            failed = true;
            Log::Error("Scene '{0}' couldn't be loaded: {1}", name,
                       error.empty() ? std::string("no scene of that name is registered") : error);
        }
    } catch (const std::exception& e) {
        Log::Error("Scene '{0}' failed while loading: {1}", name, e.what());
    }
    --m_constructionDepth;
    m_buildingSceneId = previousBuilding;

    SceneData* s = FindScene(id);
    if (!s) return;
    s->state = SceneState::Loaded;
    s->failed = failed;
    // Set before MakeLive, so Awake and OnEnable of the first scene already see it as the active
    // one.
    if (m_activeSceneId == 0) m_activeSceneId = id;
    // Awake / OnEnable once every object of the scene exists. Copy: hooks may add roots.
    std::vector<GameObject*> roots;
    for (const auto& r : s->roots) roots.push_back(r.get());
    const uint32_t previous = m_buildingSceneId;
    m_buildingSceneId = id;  // objects made in Awake join this scene
    for (GameObject* r : roots) r->MakeLive();
    m_buildingSceneId = previous;
}

void World::DestroySceneObjects(SceneData& scene) {
    // Taken out of the scene first: a hook that adds a root to this scene would otherwise change
    // the vector during the loop.
    std::vector<std::unique_ptr<GameObject>> roots = std::move(scene.roots);
    scene.roots.clear();
    for (auto& r : roots) DestroyTree(std::move(r));
}

void World::AddRoot(std::unique_ptr<GameObject> root, uint32_t sceneId) {
    SceneData* s = FindScene(sceneId);
    if (!s) s = &TargetScene();
    // The whole tree gets the id of the scene that really took it, which may differ from sceneId;
    // TakeRoot later finds the owning scene by that id.
    root->SetSceneRecursive(s->id);
    s->roots.push_back(std::move(root));
}

// Hands ownership to the caller and keeps the order of the remaining roots. Null when the object
// is in no scene's root list, which DestroyTree accepts and ignores.
std::unique_ptr<GameObject> World::TakeRoot(GameObject& root) {
    SceneData* s = FindScene(root.m_sceneId);
    if (!s) return nullptr;
    auto it = std::find_if(s->roots.begin(), s->roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == s->roots.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    s->roots.erase(it);
    return out;
}

// --- behaviours ---

namespace {
// Fills removed slots of the update lists; never awake, so it never updates.
class PlaceholderBehaviour final : public Behaviour {
public:
    PlaceholderBehaviour() : Behaviour(FrameHooks::None) {}
};
}  // namespace

// One instance shared by the lists of all worlds. It lets the update loops read m_frame of every
// entry without a null check, and its canUpdate flag must stay false.
Behaviour* BehaviourList::Placeholder() {
    static PlaceholderBehaviour placeholder;
    return &placeholder;
}

void World::OnBehaviourAdded(Behaviour& b) {
    b.m_frame->registered = true;
    ++m_behaviourCount;
    // A behaviour without frame hooks is counted but joins neither list. OnBehaviourRemoved still
    // calls Remove for both, so Remove has to accept a slot that was never filled.
    if (b.m_wantsFrameHooks) {
        m_updateList.Add(&b, b.m_frame->updateSlot);
        m_lateList.Add(&b, b.m_frame->lateSlot);
    }
}

void World::OnBehaviourRemoved(Behaviour& b) {
    // Makes a second call harmless; without it the count would drop twice for one behaviour.
    if (!b.m_frame->registered) return;
    b.m_frame->registered = false;
    m_updateList.Remove(b.m_frame->updateSlot);
    m_lateList.Remove(b.m_frame->lateSlot);
    if (b.m_frame->startSlot != UINT32_MAX) {
        // Nulled, not erased: the other behaviours' slots are indices into this queue, and
        // RunStart may be walking it.
        m_startQueue[b.m_frame->startSlot] = nullptr;
        b.m_frame->startSlot = UINT32_MAX;
    }
    --m_behaviourCount;
    b.m_frame->canUpdate = false;
    if (b.m_frame->routineCount > 0) m_routines.StopOwnedBy(&b);
}

void World::QueueStart(Behaviour& b) {
    // The slot doubles as the mark for being queued, with UINT32_MAX for not queued, so a
    // behaviour is queued once at a time and never again after its Start.
    if (b.m_frame->startSlot != UINT32_MAX || b.m_frame->started) return;
    b.m_frame->startSlot = uint32_t(m_startQueue.size());
    m_startQueue.push_back(&b);
}

void World::RunStart() {
    if (m_startQueue.empty()) return;
    // Behaviours queued by a Start are appended and start next frame.
    const size_t count = m_startQueue.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = m_startQueue[i];
        if (!b) continue;
        // The entry and the slot are released before Start runs, so removing the behaviour from
        // inside its own Start does not write to this queue.
        m_startQueue[i] = nullptr;
        b->m_frame->startSlot = UINT32_MAX;
        // One that is inactive or disabled now leaves the queue with started still false, so
        // QueueStart can take it again later.
        if (b->m_frame->started || !b->IsActiveAndEnabled() || b->IsDestroyRequested()) continue;
        // Set before the call, so a QueueStart from within Start, or after a Start that threw, is
        // refused.
        b->m_frame->started = true;
        CallHook(*b, "Start", [b] { b->Start(); });
        b->RefreshCanUpdate();
    }
    // The appended entries move to the front and need new slots. With 3 handled and 2 added during
    // the loop, slots 3 and 4 become 0 and 1.
    m_startQueue.erase(m_startQueue.begin(), m_startQueue.begin() + std::ptrdiff_t(count));
    for (size_t i = 0; i < m_startQueue.size(); ++i)
        if (Behaviour* b = m_startQueue[i]) b->m_frame->startSlot = uint32_t(i);
}

void World::RunUpdate() {
    // Behaviours made during the loop are appended and wait for their Start next frame.
    const size_t count = m_updateList.size();
    for (size_t i = 0; i < count; ++i) {
        // Index and count stay good during the loop: a removed behaviour leaves a placeholder in
        // its slot, and the lists are compacted only in RunDestruction.
        Behaviour* b = m_updateList[i];
        if (!b->m_frame->canUpdate) continue;
        try {
            b->Update();  // the default Update takes itself off the list
        } catch (...) {
            // Caught for each behaviour, so one that throws does not keep the rest from updating.
            ReportHookException(*b, "Update");
        }
    }
}

void World::RunLateUpdate() {
    const size_t count = m_lateList.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = m_lateList[i];
        // The same flag as for Update, read at this behaviour's turn, so a change made earlier in
        // the frame already counts.
        if (!b->m_frame->canUpdate) continue;
        try {
            b->LateUpdate();
        } catch (...) {
            ReportHookException(*b, "LateUpdate");
        }
    }
}

// --- delayed calls ---

void World::AddDelayedCall(DelayedCall call) {
    m_delayedCalls.push_back(std::move(call));
}

void World::CancelDelayedCalls(const Behaviour& target, std::string_view method, bool all) {
    std::erase_if(m_delayedCalls,
                  [&](const DelayedCall& c) { return c.target.Get() == &target && (all || c.method == method); });
}

bool World::HasDelayedCall(const Behaviour& target, std::string_view method, bool any) const {
    return std::any_of(m_delayedCalls.begin(), m_delayedCalls.end(),
                       [&](const DelayedCall& c) { return c.target.Get() == &target && (any || c.method == method); });
}

void World::DestroyAt(Object& object, int64_t dueTick) {
    // Held as a Ref, so an object destroyed sooner just drops out of the list when
    // RunTimedDestroys next looks.
    m_timedDestroys.push_back({Ref<Object>(&object), dueTick});
}

void World::RunTimedDestroys() {
    if (m_timedDestroys.empty()) return;
    const int64_t now = Time::ticks();
    std::vector<Ref<Object>> due;
    // The predicate both collects and prunes, which relies on erase_if testing each entry exactly
    // once. Destroy is called only after the list is settled.
    std::erase_if(m_timedDestroys, [&](const TimedDestroy& t) {
        if (t.object && t.dueTick <= now) due.push_back(t.object);
        return !t.object || t.dueTick <= now;
    });
    for (const Ref<Object>& object : due) Object::Destroy(object.Get());
}

void World::RunDelayedCalls() {
    if (m_delayedCalls.empty()) return;
    const int64_t now = Time::ticks();
    // Take the due calls out first: a call may add or cancel others.
    std::vector<DelayedCall> due;
    for (auto it = m_delayedCalls.begin(); it != m_delayedCalls.end();) {
        if (!it->target) {
            it = m_delayedCalls.erase(it);
        } else if (it->dueTick <= now) {
            // Copied, because a repeating entry stays in the list. A single call is erased before
            // it runs, so its method can schedule itself again.
            due.push_back(*it);
            if (it->repeatTicks > 0) {
                // Counted from the due tick and not from now, so the rhythm does not drift. After
                // a long frame it catches up one call per frame: due at 100 with repeat 10 and now
                // at 135, it runs once and is next due at 110.
                it->dueTick += it->repeatTicks;
                ++it;
            } else {
                it = m_delayedCalls.erase(it);
            }
        } else {
            ++it;
        }
    }
    for (auto& call : due) {
        Behaviour* b = call.target.Get();
        // Checked again because an earlier call may have destroyed the target. An inactive object
        // misses the call for good, though a repeating one tries again when next due; a merely
        // disabled behaviour is still called.
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        // Starts as true so that a method that throws is reported once, as an exception, and not
        // also as unregistered.
        bool called = true;
        try {
            called = Methods::Call(*b, call.method);
        } catch (...) {
            ReportHookException(*b, "Invoke '" + call.method + "'");
        }
        if (!called)
            Log::Error("Invoke: '{0}' on '{1}' is not a registered method", call.method, b->gameObject().name());
    }
}

// --- destruction ---

void World::QueueDestroy(Object& object) {
    // Queuing an object twice does no harm: the second Ref is empty by the time RunDestruction
    // gets to it.
    m_destroyQueue.emplace_back(&object);
}

void World::DestroyTree(std::unique_ptr<GameObject> root) {
    if (!root) return;
    // Hooks run first, while Refs into the tree still work; the Refs are emptied before the memory
    // goes, so none is left pointing at a freed object.
    root->RunTeardown();
    root->InvalidateTree();
    root.reset();
}

void World::DestroyComponentNow(Component& component) {
    GameObject& go = component.gameObject();
    if (go.m_activeInHierarchy && go.m_lifecycleLive) GameObject::DeactivateComponent(component);
    // OnDestroy is owed only to a component that had its Awake. The flag is cleared before the
    // hook so that it cannot run twice.
    if (component.m_live->awoken) {
        component.m_live->awoken = false;
        CallHook(component, "OnDestroy", [&component] { component.OnDestroy(); });
    }
    component.InvalidateRefs();
    if (component.IsBehaviour()) OnBehaviourRemoved(static_cast<Behaviour&>(component));
    auto& list = go.m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        // This frees the component, so everything that reads it has to come earlier. The systems
        // are told afterwards and find the list without it.
        list.erase(it);
        ++go.m_componentsVersion;
        if (go.m_lifecycleLive) NoteComponentsChanged(go);
    }
    go.NoteStructureChange();
}

void World::NoteComponentsChanged(GameObject& go) {
    for (const auto& system : m_systems)
        if (system) system->OnComponentsChanged(go);
}

void World::RunDestruction() {
    // OnDestroy may ask for more destruction: run until the queue stays empty.
    while (!m_destroyQueue.empty()) {
        std::vector<Ref<Object>> queue;
        // Swapped into a local so that OnDestroy can queue more without disturbing this loop; the
        // outer loop picks those up in the same frame.
        queue.swap(m_destroyQueue);
        for (auto& ref : queue) {
            Object* o = ref.Get();
            if (!o) continue;  // already gone with its parent
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                std::unique_ptr<GameObject> owned;
                if (GameObject* parent = go->m_parent) {
                    auto& siblings = parent->m_children;
                    auto it =
                        std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == go; });
                    if (it != siblings.end()) {
                        // Ownership leaves the parent or the scene before any hook runs, and go
                        // stays usable until DestroyTree frees it.
                        owned = std::move(*it);
                        siblings.erase(it);
                    }
                    parent->NoteStructureChange();
                } else {
                    owned = TakeRoot(*go);
                }
                go->NoteStructureChange();
                DestroyTree(std::move(owned));
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            }
        }
    }
    // No update loop is running at this point, so entries may move. The callback gives the slot by
    // reference, so that it can be rewritten to match the new position.
    m_updateList.Compact([](Behaviour& b) -> uint32_t& { return b.m_frame->updateSlot; });
    m_lateList.Compact([](Behaviour& b) -> uint32_t& { return b.m_frame->lateSlot; });
}

}  // namespace engine
