// scene_reader_fuzz: any text as a scene file (loaded by the world) and as an object template
// (instantiated twice). Beyond "no fault, no leak, no hang" it checks that no reference of a
// clone points into the template it was cloned from.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Methods.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace engine;

enum class Kind { A, B };

struct Group {
    float time = 0;
    std::vector<int> counts;
    Ref<GameObject> at;
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("time", &Group::time), JsonField("counts", &Group::counts),
                             JsonField("at", &Group::at));
    }
};

class Target : public Behaviour {
public:
    int calls = 0;
    void Ping() { ++calls; }
    // Adding only the lowest bit keeps the count from overflowing on huge arguments: 3 adds 1, -4
    // adds 0.
    void Take(int n) { calls += n & 1; }
    void Name(std::string s) { calls += int(s.size() & 1); }
};

// Holds one field of each shape the reader has to convert: numbers, text, an enum, vectors,
// colours, references, a template, events and nested records, alone and in lists.
class Holder : public Behaviour {
public:
    Holder() : Behaviour(FrameHooks::None) {}
    int i = 0;
    uint8_t u8 = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    Kind kind = Kind::A;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    Color color;
    std::vector<float> floats;
    std::vector<Color> colors;
    Ref<GameObject> object;
    Ref<Target> target;
    Ref<Holder> holder;
    std::vector<Ref<GameObject>> objects;
    TemplateRef prefab;
    DataEvent onEvent;
    std::vector<DataEvent> events;
    Group group;
    std::vector<Group> groups;
};

// Registered with Holder as its base, so the inherited fields are read through Base as well as its
// own one.
class Child : public Holder {
public:
    int extra = 0;
};

// A function-local static is built on the first call and stays until the process ends, so it
// outlives the World that each input creates.
ComponentRegistry& Registry() {
    static ComponentRegistry reg;
    return reg;
}

// Runs once per process. The names given here are the vocabulary an input has to hit, so a renamed
// string makes existing corpus entries miss that field or method.
void Register() {
    Methods::Register<Target>("Ping", &Target::Ping);
    Methods::Register<Target>("Take", &Target::Take);
    Methods::Register<Target>("Name", &Target::Name);
    ComponentRegistry& reg = Registry();
    RegisterEngineComponents(reg);
    reg.AddEnum<Kind>({{"A", Kind::A}, {"B", Kind::B}});
    reg.Add<Target>("Target");
    reg.Add<Holder>("Holder")
        .Field("_I", &Holder::i)
        .Field("_U8", &Holder::u8)
        .Field("_F", &Holder::f)
        .Field("_D", &Holder::d)
        .Field("_B", &Holder::b)
        .Field("_S", &Holder::s)
        .Field("_Kind", &Holder::kind)
        .Field("_V2", &Holder::v2)
        .Field("_V3", &Holder::v3)
        .Field("_V4", &Holder::v4)
        .Field("_Color", &Holder::color)
        .Field("_Floats", &Holder::floats)
        .Field("_Colors", &Holder::colors)
        .Field("_Object", &Holder::object)
        .Field("_Target", &Holder::target)
        .Field("_Holder", &Holder::holder)
        .Field("_Objects", &Holder::objects)
        .Field("_Prefab", &Holder::prefab)
        .Field("_OnEvent", &Holder::onEvent)
        .Field("_Events", &Holder::events)
        .Field("_Group", &Holder::group)
        .Field("_Groups", &Holder::groups);
    reg.Add<Child>("Child").Base<Holder>().Field("_Extra", &Child::extra);
}

// Gathers the addresses of the objects and of their components in one set, because a reference may
// lead to either. The recursion goes as deep as the tree.
void Collect(const GameObject& go, std::unordered_set<const Object*>& out) {
    out.insert(&go);
    for (const auto& c : go.components()) out.insert(c.get());
    for (const auto& child : go.children()) Collect(*child, out);
}

// Fires every event once and checks that no reference leads into `forbidden`.
void Exercise(const GameObject& go, const std::unordered_set<const Object*>* forbidden) {
    // False for an empty reference, and for everything when no forbidden set is given.
    auto bad = [&](const Object* o) { return forbidden && o && forbidden->count(o) != 0; };
    for (Holder* h : go.GetComponentsInChildren<Holder>(true)) {
        if (bad(h->object.Get()) || bad(h->target.Get()) || bad(h->holder.Get())) __builtin_trap();
        for (const auto& r : h->objects)
            if (bad(r.Get())) __builtin_trap();
        for (const auto& l : h->onEvent.listeners())
            if (bad(l.target.Get())) __builtin_trap();
        if (bad(h->group.at.Get())) __builtin_trap();
        for (const Group& g : h->groups)
            if (bad(g.at.Get())) __builtin_trap();
        // The single event gets an integer and the listed ones get a string, so listeners meet
        // both argument kinds, whatever their method takes.
        h->onEvent.Invoke(3);
        for (const DataEvent& e : h->events) e.Invoke(std::string("x"));
    }
}

}  // namespace

// libFuzzer calls this once before the first input, which is why the registration can fill a
// static registry. Console output is off because malformed inputs would otherwise flood it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit length, so zero bytes inside the input stay part of the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    World world;
    std::unique_ptr<GameObject> shared = GameObject::CreateDetached("Shared");
    // The length of the address decides, so an input can reach both outcomes and repeats exactly:
    // "ab" gives the shared object, "abc" gives null.
    TemplateResolver resolver = [&](const std::string& address) -> GameObject* {
        return address.size() % 2 == 0 ? shared.get() : nullptr;
    };
    // The loader ignores the requested name and returns the input, so the scene name used below is
    // arbitrary.
    InstallSceneFileLoader(
        world, Registry(), [&](const std::string&, std::string&) -> std::optional<std::string> { return text; },
        resolver);

    Scene scene = world.LoadScene("Fuzz");
    world.Tick(1.0 / 60);
    world.Tick(1.0 / 60);
    // There is no template to keep out of here, so this pass only fires the events.
    for (GameObject* root : scene.RootObjects()) Exercise(*root, nullptr);

    // The same text is now read as a template; a null result skips the cloning.
    std::unique_ptr<GameObject> tmpl = SceneReader(Registry(), resolver).ReadTemplate(text, "fuzz.prefab");
    if (tmpl) {
        // The set holds raw addresses, so it is only meaningful while the template is alive; both
        // checks run before it is released.
        std::unordered_set<const Object*> inTemplate;
        Collect(*tmpl, inTemplate);
        GameObject* a = GameObject::Instantiate(*tmpl);
        GameObject* b = GameObject::Instantiate(*tmpl, a);
        Exercise(*a, &inTemplate);
        Exercise(*b, &inTemplate);
        // One frame runs with both clones in place and one after the Destroy call, so the world is
        // ticked in both states.
        world.Tick(1.0 / 60);
        Object::Destroy(a);
        world.Tick(1.0 / 60);
    }
    // The template goes before the shared object, which the resolver may have handed out while it
    // was read. The world, declared earlier, is destroyed after both and so is torn down without
    // them.
    tmpl.reset();
    shared.reset();
    return 0;
}
