#pragma once
// Scenes for the scene-manager tests: a persistent "GameWorld" holding the SceneManager, and
// layer scenes whose controllers write every hook into the log ("hook A.OnBuild"), so one
// list of captured lines shows the manager's steps and the hooks in their true order.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "framework/SceneController.h"
#include "framework/SceneManager.h"
#include "support/TestWorld.h"

#include <map>
#include <string>
#include <vector>

namespace test {

// Logs "effect <label> begin", waits `frames` frames, logs "effect <label> end".
inline engine::Routine FrameEffect(std::string label, int frames) {
    engine::Log::Info("effect {0} begin", label);
    const engine::NextFrame next;
    for (int i = 0; i < frames; ++i) co_await next;
    engine::Log::Info("effect {0} end", label);
}

// How a layer scene's controller behaves.
struct LayerSpec {
    int buildFrames = 0;  // frames between OnBuild and EndBuild (0: EndBuild inside OnBuild)
    int inFrames = -1;    // in-effect length in frames; -1: no in-effector
    int outFrames = -1;   // out-effect length in frames; -1: no out-effector
    int controllers = 1;  // controllers in the scene (the second is a duplicate)
};

class RecordingController : public TavikLib::SceneController {
public:
    // Off while the test world is torn down, so the teardown writes nothing.
    static inline bool s_recording = false;

    explicit RecordingController(LayerSpec spec, std::string label) : m_spec(spec), m_label(std::move(label)) {}

    int updates = 0;
    int updatesBeforeInitialize = -1;
    uint64_t awakeFrame = 0;

protected:
    void OnAwake() override {
        awakeFrame = engine::Time::frameCount();
        Hook("OnAwake");
    }
    void OnInitialize() override {
        updatesBeforeInitialize = updates;
        Hook("OnInitialize");
        if (m_spec.inFrames >= 0) SetChangeEffectorIn(FrameEffect(m_label + ".in", m_spec.inFrames));
        if (m_spec.outFrames >= 0) SetChangeEffectorOut(FrameEffect(m_label + ".out", m_spec.outFrames));
    }
    void OnBuild() override {
        Hook("OnBuild");
        m_buildLeft = m_spec.buildFrames;
        if (m_buildLeft == 0) EndBuild();
    }
    void OnActive() override { Hook("OnActive"); }
    void OnUpdate() override {
        ++updates;
        if (m_buildLeft > 0 && --m_buildLeft == 0) {
            Hook("EndBuild");
            EndBuild();
        }
    }
    void OnTerminate() override { Hook("OnTerminate"); }
    void OnReset() override { Hook("OnReset"); }
    void OnDestroy() override {
        if (s_recording) Hook("OnDestroy");
    }

private:
    void Hook(const char* name) const { engine::Log::Info("hook {0}.{1}", m_label, name); }

    LayerSpec m_spec;
    std::string m_label;
    int m_buildLeft = 0;
};

// A world with "GameWorld" (the SceneManager) loaded and the manager initialised with the
// given configurations. Layer scenes are built from `specs` when they load; a name without a
// spec loads as an empty scene.
class SceneWorldTest : public WorldTest {
protected:
    std::map<std::string, LayerSpec> specs;

    void SetUpWorld(std::vector<TavikLib::SceneConfig> configs, bool initialize = true) {
        RecordingController::s_recording = true;
        engine::Scenes::RegisterBuilder("GameWorld", [](engine::Scene) {
            engine::GameObject::Create("SceneManager")->AddComponent<TavikLib::SceneManager>();
        });
        for (const auto& config : configs)
            for (const auto& layer : config.sceneLayerNameList) RegisterLayer(layer);
        engine::Scenes::LoadAdditive("GameWorld");
        Tick();
        manager = TavikLib::SceneManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->OnBeginChangeSceneListener += [] { engine::Log::Info("listener begin"); };
        manager->OnEndChangeSceneListener += [this] {
            endFrame = engine::Time::frameCount();
            engine::Log::Info("listener end");
        };
        if (initialize) {
            ASSERT_TRUE(TavikLib::SceneManager::Initialize(std::move(configs)));
        }
        log.Clear();
    }

    void TearDown() override { RecordingController::s_recording = false; }

    void RegisterLayer(const std::string& name) {
        engine::Scenes::RegisterBuilder(name, [this, name](engine::Scene) {
            auto it = specs.find(name);
            if (it == specs.end()) return;
            for (int i = 0; i < it->second.controllers; ++i) {
                const std::string label = i == 0 ? name : name + "#" + std::to_string(i + 1);
                engine::GameObject::Create(label + "Controller")->AddComponent<RecordingController>(it->second, label);
            }
        });
    }

    // Changes and runs frames until the change is over; false if it never ends.
    bool ChangeAndWait(const std::string& key) {
        if (!TavikLib::SceneManager::ChangeScene(key)) return false;
        return tw.TickUntil([] { return !TavikLib::SceneManager::IsDoingSceneChange(); });
    }

    RecordingController* Controller(const std::string& sceneName) {
        return dynamic_cast<RecordingController*>(manager->SearchSceneController(sceneName));
    }

    std::vector<std::string> LogLines() const { return log.Lines(); }

    TavikLib::SceneManager* manager = nullptr;
    uint64_t endFrame = 0;
};

}  // namespace test
