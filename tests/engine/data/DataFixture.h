/*
 * Supplies the scene-data tests with components whose fields cover many value kinds, the registry
 * entries that tie scene keys to those fields, and a fixture that loads scenes from strings. A
 * test puts scene text in `files`, and templates in `templates` if needed, then calls LoadScene,
 * which ticks the world while the loader's callbacks look both maps up. It then finds objects
 * through Root and compares their fields, or reads the logged complaints through Errors. The
 * fixture's constructor fills the registry before handing it to the loader, so a scene can name
 * the test types from the first load.
 */
#pragma once
// Component types and a registry shared by the scene-data tests.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Methods.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"
#include "support/TestWorld.h"

#include <map>
#include <string>
#include <vector>

namespace datatest {

enum class Mode { Idle, Run, Jump };

// A settings group nested in a component.
struct Wave {
    float time = 0;
    int count = 0;
    engine::Ref<engine::GameObject> spawnAt;
    // Wave lists its own keys here and has no entry in RegisterTestComponents. Its keys carry no
    // leading underscore, unlike those of Holder.
    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("time", &Wave::time), engine::JsonField("count", &Wave::count),
                                     engine::JsonField("spawnAt", &Wave::spawnAt));
    }
};

class Target : public engine::Behaviour {
public:
    Target() : Behaviour(FrameHooks::None) {}
    int hits = 0;
    int lastInt = 0;
    std::string said;
    int awakes = 0;
    void Hit() { ++hits; }
    // Sums rather than overwrites, so repeated calls show: Add(2) and then Add(3) leave 5 in
    // lastInt.
    void Add(int n) { lastInt += n; }
    // Appends, so the text also records the order of the calls: "a" and then "b" leaves "ab".
    void Say(std::string s) { said += s; }

protected:
    void Awake() override { ++awakes; }
};

class Holder : public engine::Behaviour {
public:
    Holder() : Behaviour(FrameHooks::None) {}
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Mode mode = Mode::Idle;
    uint8_t small = 0;
    glm::vec3 offset{0.0f};
    // glm takes w first here, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color tint;
    std::vector<int> numbers;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Target> target;
    std::vector<engine::Ref<engine::GameObject>> list;
    engine::TemplateRef prefab;
    engine::DataEvent onFire;
    Wave wave;
    std::vector<Wave> waves;
    // What Awake saw.
    int countAtAwake = -1;
    bool otherAtAwake = false;

protected:
    // Copies the state at this moment, so a test can tell whether fields and references were
    // filled before Awake or only later. A countAtAwake still at -1 means Awake has not run, which
    // a count of 0 could not show.
    void Awake() override {
        countAtAwake = count;
        otherAtAwake = bool(other);
    }
};

// Registered after Holder: inherits its fields.
class FastHolder : public Holder {
public:
    float boost = 0;
};

// The static's initialiser runs on the first call only, so the methods are registered once per
// process however many fixtures are built.
inline void RegisterMethodsOnce() {
    static const bool done = [] {
        engine::Methods::Register<Target>("Hit", &Target::Hit);
        engine::Methods::Register<Target>("Add", &Target::Add);
        engine::Methods::Register<Target>("Say", &Target::Say);
        return true;
    }();
    (void)done;
}

// Only the members listed here get a key. countAtAwake and otherAtAwake stay out because Awake
// writes them, and Target lists none because its members record calls.
inline void RegisterTestComponents(engine::ComponentRegistry& reg) {
    RegisterMethodsOnce();
    engine::RegisterEngineComponents(reg);
    reg.AddEnum<Mode>({{"Idle", Mode::Idle}, {"Run", Mode::Run}, {"Jump", Mode::Jump}});
    reg.Add<Target>("Target");
    reg.Add<Holder>("Holder")
        .Field("_Count", &Holder::count)
        .Field("_Speed", &Holder::speed)
        .Field("_Flag", &Holder::flag)
        .Field("_Label", &Holder::label)
        .Field("_Mode", &Holder::mode)
        .Field("_Small", &Holder::small)
        .Field("_Offset", &Holder::offset)
        .Field("_Turn", &Holder::turn)
        .Field("_Tint", &Holder::tint)
        .Field("_Numbers", &Holder::numbers)
        .Field("_Other", &Holder::other)
        .Field("_Target", &Holder::target)
        .Field("_List", &Holder::list)
        .Field("_Prefab", &Holder::prefab)
        .Field("_OnFire", &Holder::onFire)
        .Field("_Wave", &Holder::wave)
        .Field("_Waves", &Holder::waves);
    reg.Add<FastHolder>("FastHolder").Base<Holder>().Field("_Boost", &FastHolder::boost);
}

// A world with the test registry and scene files served from memory.
class DataTest : public test::WorldTest {
protected:
    DataTest() {
        RegisterTestComponents(registry);
        engine::InstallSceneFileLoader(
            world, registry,
            [this](const std::string& address, std::string&) -> std::optional<std::string> {
                // The lookup happens when a scene is requested, so a test may add files after
                // construction. An unknown address gives nullopt and leaves the error string
                // untouched.
                auto it = files.find(address);
                if (it == files.end()) return std::nullopt;
                return it->second;
            },
            [this](const std::string& address) -> engine::GameObject* {
                // Hands out a plain pointer; the map keeps ownership, so an entry must outlive its
                // use by the loader.
                auto it = templates.find(address);
                return it == templates.end() ? nullptr : it->second.get();
            });
    }

    // Loads "Scenes/<name>.scene" through the world and returns the scene once loaded.
    engine::Scene LoadScene(const std::string& name) {
        engine::Scene s = world.LoadScene(name);
        // The outcome of the wait is not examined here: the scene is returned whatever IsLoaded
        // says by then, so a test of a failing load can inspect it.
        tw.TickUntil([&] { return s.IsLoaded(); }, 5);
        return s;
    }
    // Searches root objects only, not their children. With duplicate names the first in
    // RootObjects order wins, and no match gives null.
    engine::GameObject* Root(engine::Scene s, const std::string& name) {
        for (engine::GameObject* r : s.RootObjects())
            if (r->name() == name) return r;
        return nullptr;
    }
    std::vector<std::string> Errors() const { return log.Sink().Lines(engine::LogLevel::Error); }

    engine::ComponentRegistry registry;
    // Scene text by full address, so a scene loaded as "A" is looked up under "Scenes/A.scene".
    std::map<std::string, std::string> files;
    std::map<std::string, std::unique_ptr<engine::GameObject>> templates;
};

}  // namespace datatest
