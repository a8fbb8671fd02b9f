#pragma once
// World: owns the scenes, the behaviour lists, the routines, the delayed calls, the systems
// and the main-thread queue, and runs one frame per Tick(dt) in this order:
//   1 input snapshot, 2 main-thread queue, 3 scene loads and unloads, 4 physics systems,
//   5 Start, 6 Update, 7 delayed calls, timed destroys, then routines, 8 animate systems, 9 LateUpdate,
//   10 deferred destruction, then the render systems between the render backend's BeginFrame
//      and EndFrame.
// The world takes its devices from the Platform it is given (see Platform.h).
// It owns the state behind the static facades (Time, Input, Random, Screen, Application, Scenes,
// Routines) and, as services, the state of the layers above. One world is current at a time on
// the main thread and the facades act on it: a new world becomes current, Tick and the
// destructor make their world current while they run, and WorldScope (below) makes one current
// for a scope, so several worlds can live and run in turn in one process.

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"
#include "engine/core/internal/BehaviourList.h"
#include "engine/core/internal/RoutineScheduler.h"
#include "engine/ports/InputSource.h"
#include "engine/ports/Platform.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;
class CloneTable;
class Component;
class GameObject;
class Object;

// Fills a scene being loaded with its objects (GameObject::Create puts them in that scene).
using SceneBuilder = std::function<void(Scene)>;
// Fallback for names without a builder (the scene-file reader): false when it cannot give the
// scene, with the reason in `error` (left empty: it has no scene of that name).
using SceneLoader = std::function<bool(const std::string& name, Scene scene, std::string& error)>;

class World {
public:
    // A world without devices (no input, sound, drawing, files or worker threads). It becomes
    // the current world.
    World();
    // A world on `platform`, whose ports must outlive it. It becomes the current world.
    explicit World(const Platform& platform);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static facades act on; null when there is none.
    static World* Current() { return s_current; }

    // Runs one frame with `dt` seconds of unscaled time.
    void Tick(double dt);
    // Draws the world as the last frame left it into `backend`, without running a frame: the
    // render systems of step 10 between its BeginFrame and EndFrame, as if it were the
    // platform's. For a tool that wants what a frame draws only now and then (a world without a
    // render backend collects nothing while it runs).
    void DrawFrame(RenderBackend& backend);

    const Platform& platform() const { return m_platform; }

    // Not owned; null gives no input. Replaces the platform's input source.
    void SetInputSource(InputSource* source) { m_platform.input = source; }

    // Thread-safe: `fn` runs on the main thread in step 2 of the next frame.
    void Post(std::function<void()> fn);

    // Runs before the first scene's behaviours are created (in step 3 of the first frame).
    void AddStartupHook(std::function<void()> hook) { m_startupHooks.push_back(std::move(hook)); }

    // The world's system of type T, made on first use; it runs where its slot stands in
    // kSystemOrder (WorldSystem.h).
    template <typename T>
    T& GetSystem() {
        if (T* found = FindSystem<T>()) return *found;
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(typeid(T), std::move(sys));
        return ref;
    }
    template <typename T>
    T* FindSystem() const {
        auto it = m_systemIndex.find(typeid(T));
        return it == m_systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The world's service of type T (a WorldService), made on first use.
    template <typename T>
    T& GetService() {
        if (T* found = FindService<T>()) return *found;
        auto service = std::make_unique<T>();
        T& ref = *service;
        AddService(typeid(T), std::move(service));
        return ref;
    }
    template <typename T>
    T* FindService() const {
        auto it = m_serviceIndex.find(typeid(T));
        return it == m_serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The current world's service of type T, made on first use; null without a current world.
    template <typename T>
    static T* CurrentService() {
        return s_current ? &s_current->GetService<T>() : nullptr;
    }

    // How Instantiate copies component types that do not copy themselves (not owned; the
    // scene-data registry's, see CloneTable.h). Null: such components are left out of clones.
    void SetCloneTable(const CloneTable* table) { m_cloneTable = table; }
    const CloneTable* cloneTable() const { return m_cloneTable; }

    RoutineScheduler& routines() { return m_routines; }

    // Grows with every change to the components or children of an object under structure watch
    // (GameObject::WatchStructure), and with its destruction: caches of object trees compare it.
    uint64_t structureVersion() const { return m_structureVersion; }

    // Counts, for tests and benchmarks.
    size_t LiveObjectCount() const { return m_liveObjects; }
    size_t BehaviourCount() const { return m_behaviourCount; }

    // --- scenes (the Scenes facade forwards here) ---
    void RegisterSceneBuilder(std::string name, SceneBuilder builder);
    void SetSceneLoader(SceneLoader loader) { m_sceneLoader = std::move(loader); }
    bool HasSceneSource(const std::string& name) const;
    Scene LoadScene(const std::string& name);
    bool UnloadScene(const std::string& name);
    Scene GetSceneByName(const std::string& name) const;
    Scene ActiveScene() const { return Scene(m_activeSceneId); }
    bool SetActiveScene(Scene scene);
    std::vector<Scene> Scenes() const;
    // True when a scene of the world could not be loaded.
    bool AnySceneFailed() const;

private:
    friend class Scene;
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class WorldScope;
    // The facades over the state below.
    friend class Time;
    friend class Input;
    friend class Random;
    friend class Screen;
    friend class Application;

    struct SceneData {
        uint32_t id = 0;
        std::string name;
        SceneState state = SceneState::Loading;
        uint64_t requestFrame = 0;
        bool unloadRequested = false;
        bool failed = false;  // no builder or loader could give it: loaded empty
        std::vector<std::unique_ptr<GameObject>> roots;
    };
    struct TimedDestroy {
        Ref<Object> object;
        int64_t dueTick = 0;
    };
    struct DelayedCall {
        Ref<Behaviour> target;
        std::string method;
        int64_t dueTick = 0;
        int64_t repeatTicks = 0;
    };

    // Everything the destructor puts away, with this world current.
    void TearDown();
    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
    void AddService(std::type_index type, std::unique_ptr<WorldService> service);
    void StepSystems(SystemPhase phase);
    void ProcessScenes();
    void BuildScene(SceneData& scene);
    void DestroySceneObjects(SceneData& scene);
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunDelayedCalls();
    void RunTimedDestroys();
    void RunDestruction();

    SceneData* FindScene(uint32_t id);
    const SceneData* FindScene(uint32_t id) const;
    // The scene new root objects go to: the one being built, else the active one (made on demand).
    SceneData& TargetScene();

    // Bookkeeping called by the object model.
    void OnBehaviourAdded(Behaviour& b);
    void OnBehaviourRemoved(Behaviour& b);
    void QueueStart(Behaviour& b);
    void QueueDestroy(Object& object);
    void AddRoot(std::unique_ptr<GameObject> root, uint32_t sceneId);
    std::unique_ptr<GameObject> TakeRoot(GameObject& root);
    // Tears down a detached tree: OnDisable, OnDestroy, refs emptied, memory freed.
    void DestroyTree(std::unique_ptr<GameObject> root);
    void DestroyComponentNow(Component& component);
    // Tells the systems that a live object's component list changed.
    void NoteComponentsChanged(GameObject& go);
    void AddDelayedCall(DelayedCall call);
    // Object::Destroy(object, seconds): destroys `object` in step 7 of the first frame whose game
    // time reaches `dueTick`.
    void DestroyAt(Object& object, int64_t dueTick);
    void CancelDelayedCalls(const Behaviour& target, std::string_view method, bool all);
    bool HasDelayedCall(const Behaviour& target, std::string_view method, bool any) const;

    // Main thread only: worker threads never ask for the current world.
    static inline World* s_current = nullptr;

    Platform m_platform;
    TimeState m_time;
    InputFrame m_input;
    RandomState m_random;
    ScreenSize m_screen;
    AppState m_app;
    std::vector<std::unique_ptr<SceneData>> m_scenes;
    std::unordered_map<std::string, SceneBuilder> m_builders;
    SceneLoader m_sceneLoader;
    uint32_t m_nextSceneId = 1;
    uint32_t m_activeSceneId = 0;
    uint32_t m_buildingSceneId = 0;
    int m_constructionDepth = 0;  // > 0 while a scene or a clone is being put together
    std::vector<std::function<void()>> m_startupHooks;
    bool m_startupDone = false;

    // Creation order. A behaviour whose Update / LateUpdate is the empty default leaves the list
    // after its first call.
    BehaviourList m_updateList;
    BehaviourList m_lateList;
    size_t m_behaviourCount = 0;
    std::vector<Behaviour*> m_startQueue;  // entries are nulled when their behaviour goes
    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<DelayedCall> m_delayedCalls;
    std::vector<TimedDestroy> m_timedDestroys;
    RoutineScheduler m_routines;

    std::array<std::unique_ptr<WorldSystem>, kSystemOrder.size()> m_systems;  // by row of kSystemOrder
    std::unordered_map<std::type_index, WorldSystem*> m_systemIndex;
    std::vector<std::unique_ptr<WorldService>> m_services;  // creation order
    std::unordered_map<std::type_index, WorldService*> m_serviceIndex;

    const CloneTable* m_cloneTable = nullptr;

    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;

    size_t m_liveObjects = 0;  // GameObjects alive in this world
    uint64_t m_structureVersion = 0;
};

// Makes `world` the current world until the end of the scope, then the one before again:
//
//   { engine::WorldScope use(other); engine::Scenes::LoadAdditive("Menu"); }
class WorldScope {
public:
    explicit WorldScope(World& world) : m_previous(World::s_current) { World::s_current = &world; }
    ~WorldScope() { World::s_current = m_previous; }
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* m_previous;
};

}  // namespace engine
